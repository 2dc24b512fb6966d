#pragma once

#include <QMenu>
#include <QToolButton>

namespace pl {

// A button with a picture and an optional caption. With a DropDownMenu set,
// pressing it drops that menu down below the button instead of clicking.
class TRxSpeedButton : public QToolButton {
  Q_OBJECT
 public:
  explicit TRxSpeedButton(QWidget* parent = nullptr);

  void SetFlat(bool flat) { setAutoRaise(flat); }
  bool Flat() const { return autoRaise(); }

  void SetDropDownMenu(QMenu* menu);
  QMenu* DropDownMenu() const { return menu(); }

  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint) { setToolTip(hint); }
};

}  // namespace pl
