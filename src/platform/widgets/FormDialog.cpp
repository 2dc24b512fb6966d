/*
 * Centres the dialog before the base class handles its showing, and keeps the cancel key from
 * closing it.
 */
#include "platform/widgets/FormDialog.h"

#include "platform/widgets/Application.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace pl {

TFormDialog::TFormDialog(QWidget* owner, Qt::WindowFlags flags, TPlacement placement)
    : QDialog(owner, flags), placement_(placement) {}

void TFormDialog::showEvent(QShowEvent* event) {
  if (placement_ == CentreOnShow && !event->spontaneous()) CenterOnScreen(this);
  QDialog::showEvent(event);
}

void TFormDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject on this key.
  if (event->matches(QKeySequence::Cancel)) {
    // Accepted, the key is not passed on to a parent widget either.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pl
