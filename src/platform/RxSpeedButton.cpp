/*
 * Sets up a tool button that opens its menu at once on a press when it has one.
 */
#include "platform/RxSpeedButton.h"

namespace pl {

TRxSpeedButton::TRxSpeedButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TRxSpeedButton::SetDropDownMenu(QMenu* menu) {
  setMenu(menu);
  setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

}  // namespace pl
