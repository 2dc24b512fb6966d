#pragma once

#include <QDialog>

namespace pl {

// A window of the program's own: none of them has a cancel button, so Esc
// does nothing (the title bar's close still closes).
class TFormDialog : public QDialog {
  Q_OBJECT
 public:
  // CentreOnShow: each showing that the program asks for (not one by the
  // window system, such as a restore) puts the window in the middle of its
  // screen. KeepPlace leaves placing to the window.
  enum TPlacement { KeepPlace, CentreOnShow };

  TFormDialog(QWidget* owner, Qt::WindowFlags flags, TPlacement placement);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TPlacement placement_;
};

}  // namespace pl
