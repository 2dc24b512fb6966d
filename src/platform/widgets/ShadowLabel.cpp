/*
 * Paints the text twice inside a rectangle reduced by the shadow size, which sizeHint adds back so
 * that the shadow takes no room from the text.
 */
#include "platform/widgets/ShadowLabel.h"

#include <QPainter>

namespace pl {

TShadowLabel::TShadowLabel(QWidget* parent) : QLabel(parent) {}

void TShadowLabel::SetShadowSize(int size) {
  shadowSize_ = std::max(0, size);
  // The size is part of sizeHint, so layouts must ask again; position and colour only need a
  // repaint.
  updateGeometry();
  update();
}

void TShadowLabel::SetShadowPos(TShadowPosition pos) {
  shadowPos_ = pos;
  update();
}

QColor TShadowLabel::ShadowColor() const {
  // Looked up at each call, so an unset colour follows palette changes.
  return shadowColor_.isValid() ? shadowColor_ : palette().color(QPalette::Light);
}

void TShadowLabel::SetShadowColor(const QColor& colour) {
  shadowColor_ = colour;
  update();
}

QSize TShadowLabel::sizeHint() const {
  return QLabel::sizeHint() + QSize(shadowSize_, shadowSize_);
}

void TShadowLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int s = shadowSize_;
  const QRect area = contentsRect().adjusted(0, 0, -s, -s);
  // Both start at (0, 0), and each case sets only what moves: with size 2, spLeftTop leaves the
  // shadow there and puts the text at (2, 2).
  QPoint shadowAt, textAt;
  switch (shadowPos_) {
    case spLeftTop:
      textAt = {s, s};
      break;
    case spLeftBottom:
      textAt = {s, 0};
      shadowAt = {0, s};
      break;
    case spRightBottom:
      shadowAt = {s, s};
      break;
    case spRightTop:
      shadowAt = {s, 0};
      textAt = {0, s};
      break;
  }
  const int flags = int(alignment()) | Qt::TextShowMnemonic | (wordWrap() ? Qt::TextWordWrap : 0);
  p.setFont(font());
  if (s > 0) {
    p.setPen(ShadowColor());
    // Drawn first, so the text covers the shadow where they overlap.
    p.drawText(area.translated(shadowAt), flags, text());
  }
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  p.drawText(area.translated(textAt), flags, text());
}

}  // namespace pl
