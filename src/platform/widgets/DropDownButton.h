#pragma once

#include <QMenu>
#include <QToolButton>

namespace pl {

// A tool button with a picture and an optional caption that can drop a menu
// down. With a DropDownMenu set, pressing it drops that menu down below the
// button instead of clicking (an empty menu drops nothing: it would be an
// invisible popup that swallows the next click); a drop-down button without
// picture or caption shows a down arrow. A flat button shows its frame only
// under the mouse. It takes no keyboard focus.
class TDropDownButton : public QToolButton {
  Q_OBJECT
 public:
  // Where the picture stands next to the caption.
  enum TButtonLayout { blGlyphLeft, blGlyphTop };

  explicit TDropDownButton(QWidget* parent = nullptr);

  void SetFlat(bool flat) { setAutoRaise(flat); }
  bool Flat() const { return autoRaise(); }

  void SetDropDownMenu(QMenu* menu);
  QMenu* DropDownMenu() const { return menu(); }

  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint) { setToolTip(hint); }

  // The picture, shown at its own size.
  void SetGlyph(const QPixmap& glyph);

  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout layout);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TButtonLayout layout_ = blGlyphLeft;
};

}  // namespace pl
