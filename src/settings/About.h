#pragma once

#include "platform/widgets/FormDialog.h"

#include <memory>

namespace Ui {
class AboutBox;
}

namespace pl {

// The about box: the program's name and version, its terms in red, and two
// links to its maker. Its caller creates it, shows it modally and destroys
// it, so every showing starts with fresh (blue) links. "Enough now!" is the
// default button and closes it with mrOk; Esc does nothing.
class TAboutBox : public TFormDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* owner = nullptr);
  ~TAboutBox() override;

 private:
  std::unique_ptr<Ui::AboutBox> ui_;
};

}  // namespace pl
