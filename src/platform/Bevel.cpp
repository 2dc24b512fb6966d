/*
 * Paints a bevel from two palette colours; the setters store a value and request a repaint, and
 * paintEvent reads both.
 */
#include "platform/Bevel.h"

#include <QPainter>

namespace pl {

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  update();
}

void TBevel::SetStyle(TBevelStyle style) {
  style_ = style;
  update();
}

void TBevel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor first = palette().color(QPalette::Dark);
  QColor second = palette().color(QPalette::Light);
  // Every shape below uses first for its upper or left part, so this one swap turns lowered into
  // raised.
  if (style_ == bsRaised) std::swap(first, second);
  const int w = width(), h = height();
  const auto hline = [&](int y, QColor c) { p.fillRect(0, y, w, 1, c); };
  const auto vline = [&](int x, QColor c) { p.fillRect(x, 0, 1, h, c); };
  switch (shape_) {
    case bsBox:
      hline(0, first);
      vline(0, first);
      // Starting at 1 leaves the bottom-left corner in the first colour, as the next line does for
      // the top-right.
      p.fillRect(1, h - 1, w - 1, 1, second);
      p.fillRect(w - 1, 1, 1, h - 1, second);
      break;
    case bsFrame:
      // Etched: the outline twice, one pixel apart, in the two colours.
      p.setPen(second);
      // At width 10 this outline occupies columns 1 and 9, the next one 0 and 8; drawn later, the
      // first colour wins where they cross.
      p.drawRect(1, 1, w - 2, h - 2);
      p.setPen(first);
      p.drawRect(0, 0, w - 2, h - 2);
      break;
    case bsTopLine:
      hline(0, first);
      hline(1, second);
      break;
    case bsBottomLine:
      hline(h - 2, first);
      hline(h - 1, second);
      break;
    case bsLeftLine:
      vline(0, first);
      vline(1, second);
      break;
    case bsRightLine:
      vline(w - 2, first);
      vline(w - 1, second);
      break;
    case bsSpacer:
      break;
  }
}

}  // namespace pl
