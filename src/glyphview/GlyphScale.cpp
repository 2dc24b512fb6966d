#include "glyphview/GlyphScale.h"

#include <algorithm>
#include <cmath>

namespace pl {

int GlyphPixelScale(qreal devicePixelRatio, QSize glyph, QSize button) {
  const qreal whole = std::floor(devicePixelRatio);
  const int down = std::max(1, int(whole));
  if (devicePixelRatio == whole) return down;
  const int rounded = std::max(1, int(std::floor(devicePixelRatio + 0.5)));
  const bool fits = glyph.width() * rounded <= button.width() * devicePixelRatio &&
                    glyph.height() * rounded <= button.height() * devicePixelRatio;
  return fits ? rounded : down;
}

TGlyphPlacement PlaceGlyph(qreal devicePixelRatio, QSize glyph, QSize button, QPointF buttonOrigin,
                           bool sunken) {
  TGlyphPlacement at;
  at.Scale = GlyphPixelScale(devicePixelRatio, glyph, button);
  const int n = at.Scale;
  const int buttonWidth = int(std::lround(button.width() * devicePixelRatio));
  const int buttonHeight = int(std::lround(button.height() * devicePixelRatio));
  // The rule of the classic button, (button - glyph + 1) div 2, in device
  // pixels with one glyph pixel for the 1.
  int x = (buttonWidth - glyph.width() * n + n) / 2;
  int y = (buttonHeight - glyph.height() * n + n) / 2;
  if (sunken) {
    x += n;
    y += n;
  }
  at.Device =
      QPoint(int(std::lround(buttonOrigin.x())) + x, int(std::lround(buttonOrigin.y())) + y);
  return at;
}

QImage ScaleByPixelRepeat(const QImage& image, int scale) {
  if (scale <= 1 || image.isNull()) return image;
  return image.scaled(image.width() * scale, image.height() * scale, Qt::IgnoreAspectRatio,
                      Qt::FastTransformation);
}

}  // namespace pl
