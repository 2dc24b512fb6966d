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

namespace {

// Where PlaceGlyph puts a glyph of `glyph` pixels at scale n, along one side
// of a button of `button` logical pixels: inside it, pressed or not.
bool InsideWhenPressed(qreal devicePixelRatio, int glyph, int button, int n) {
  const int device = int(std::lround(button * devicePixelRatio));
  const int at = (device - glyph * n + n) / 2;
  return at >= 0 && at + n + glyph * n <= device;
}

}  // namespace

int GridPixelScale(qreal devicePixelRatio, QSize largest, QSize button) {
  int n = GlyphPixelScale(devicePixelRatio, largest, button);
  while (n > 1 && !(InsideWhenPressed(devicePixelRatio, largest.width(), button.width(), n) &&
                    InsideWhenPressed(devicePixelRatio, largest.height(), button.height(), n))) {
    --n;
  }
  return n;
}

int GridButtonSide(int glyph, qreal devicePixelRatio) {
  if (glyph <= kClassicGlyphSide) return kClassicButtonSide;
  const QSize square(glyph, glyph);
  // The scale the screen suggests for it, were the button large enough.
  const int suggested = GlyphPixelScale(devicePixelRatio, square, square * 4);
  const int side = glyph + kClassicButtonSide - kClassicGlyphSide;
  // A few pixels more at most: the glyph's own scale fits a button that much
  // larger than the glyph at that scale.
  for (int more = 0; more <= glyph + 4 * suggested; ++more) {
    if (GridPixelScale(devicePixelRatio, square, QSize(side + more, side + more)) >= suggested)
      return side + more;
  }
  return side;
}

TGlyphPlacement PlaceGlyph(qreal devicePixelRatio, QSize glyph, QSize button, QPointF buttonOrigin,
                           bool sunken, int scale) {
  TGlyphPlacement at;
  at.Scale = scale > 0 ? scale : GlyphPixelScale(devicePixelRatio, glyph, button);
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
