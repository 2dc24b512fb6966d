/*
 * Keeps the glyph strip and state of a button and paints the strip's first image centred. The
 * setters that affect its look ask for a repaint, and a mouse press reaches OnMouseDown before the
 * base class.
 */
#include "platform/GlyphSpeedButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace pl {

TGlyphSpeedButton::TGlyphSpeedButton(QWidget* parent) : QAbstractButton(parent) {
  resize(25, 25);
}

void TGlyphSpeedButton::SetGlyph(const TBitmap& glyph) {
  glyph_ = glyph;
  update();
}

void TGlyphSpeedButton::SetNumGlyphs(int count) {
  // Keeps numGlyphs_ at 1 or more, as paintEvent divides by it.
  if (count < 1) return;
  numGlyphs_ = std::min(count, 4);
  update();
}

void TGlyphSpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  update();
}

void TGlyphSpeedButton::SetDown(bool down) {
  down_ = down;
  update();
}

void TGlyphSpeedButton::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) {
    OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint().x(),
                event->position().toPoint().y());
  }
  QAbstractButton::mousePressEvent(event);
}

// Empty, so that a click does not toggle the base class's checked state.
void TGlyphSpeedButton::nextCheckState() {}

void TGlyphSpeedButton::paintEvent(QPaintEvent*) {
  // Placeholder drawing: the first image of the strip.
  QPainter p(this);
  if (glyph_.Empty()) return;
  // A strip 64 wide with 4 images gives w = 16; in a button 25 wide it is drawn at x = (25 - 16) /
  // 2 = 4.
  const int w = glyph_.Width() / numGlyphs_;
  p.drawImage(QPoint((width() - w) / 2, (height() - glyph_.Height()) / 2), glyph_.Image(),
              QRect(0, 0, w, glyph_.Height()));
}

}  // namespace pl
