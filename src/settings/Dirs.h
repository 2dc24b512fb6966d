#pragma once

#include "platform/widgets/FormDialog.h"

#include <memory>

namespace Ui {
class DirForm;
}

namespace pl {

class TDirectoryListBox;

// The directory picker: the user walks the file system and chooses the
// directory that the directory list shows. Ok puts it into SelectedPath,
// Cancel and the title bar's close button leave SelectedPath alone; Cancel
// is not the window's cancel button, so Esc presses nothing. It opens at the
// process's working directory and leaves it where the user went, centred on
// the screen at every showing.
//
// The caller creates it, with the file list's mask when not "*.*", may set
// the caption, shows it with ShowModal and destroys it.
class TDirForm : public TFormDialog {
  Q_OBJECT
 public:
  // The mask is the file list's before it first reads the folder, so that
  // the folder is read once.
  explicit TDirForm(QWidget* owner = nullptr, const QString& mask = QStringLiteral("*.*"));
  ~TDirForm() override;

  // The directory list, the folder that Ok hands back.
  TDirectoryListBox* DirListBox() const;

  // Ok: the directory shown becomes SelectedPath.
  void OkBtnClick(QObject* sender);
  // Cancel: nothing is chosen.
  void CancelBtnClick(QObject* sender);

 private:
  std::unique_ptr<Ui::DirForm> ui_;
};

}  // namespace pl
