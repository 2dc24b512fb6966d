/*
 * A tool button that opens its menu at once when pressed and paints itself as a plain down arrow
 * when it has neither glyph nor text. The menu set here decides both the popup mode and, with the
 * icon and text, which face is painted.
 */
#include "platform/widgets/DropDownButton.h"

#include <QMouseEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace pl {

TDropDownButton::TDropDownButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // A click leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
}

void TDropDownButton::SetDropDownMenu(QMenu* menu) {
  setMenu(menu);
  setPopupMode(menu ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
  update();
}

void TDropDownButton::SetGlyph(const QPixmap& glyph) {
  setIcon(QIcon(glyph));
  // Logical pixels: a 32 by 32 glyph with a device pixel ratio of 2 gets an icon size of 16 by 16.
  // A null glyph clears the icon but keeps the size.
  if (!glyph.isNull()) setIconSize(glyph.deviceIndependentSize().toSize());
}

void TDropDownButton::SetLayout(TButtonLayout layout) {
  layout_ = layout;
  setToolButtonStyle(layout == blGlyphTop ? Qt::ToolButtonTextUnderIcon
                                          : Qt::ToolButtonTextBesideIcon);
}

void TDropDownButton::mousePressEvent(QMouseEvent* event) {
  if (QMenu* m = menu()) {
    bool anyItem = false;
    for (const QAction* a : m->actions())
      anyItem = anyItem || (a->isVisible() && !a->isSeparator());
    // With no visible entry besides separators, the press ends here; the base class would open an
    // empty menu.
    if (!anyItem) {
      event->accept();
      return;
    }
  }
  QToolButton::mousePressEvent(event);
}

// Changes go into the local style option, so the button's own settings stay as they are.
void TDropDownButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  if (menu() && icon().isNull() && text().isEmpty()) {
    // A bare drop-down button: the arrow is its whole face, not a corner mark.
    opt.features &= ~QStyleOptionToolButton::HasMenu;
    opt.features |= QStyleOptionToolButton::Arrow;
    opt.arrowType = Qt::DownArrow;
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    opt.iconSize = QSize(7, 7);
  }
  p.drawComplexControl(QStyle::CC_ToolButton, opt);
}

}  // namespace pl
