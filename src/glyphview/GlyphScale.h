#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>

namespace pl {

// How many device pixels wide and high one glyph pixel is drawn on a screen
// with this device pixel ratio: always a whole number, so every glyph pixel
// becomes a square of equal device pixels and nothing is blurred. At a whole
// ratio that is the ratio (at least 1). Between two whole numbers (1.5) it is
// the ratio rounded, unless the glyph would then be larger than the button
// (button in logical pixels): then the ratio rounded down.
int GlyphPixelScale(qreal devicePixelRatio, QSize glyph, QSize button);

// Where a glyph's top-left pixel goes on a button, in whole device pixels of
// the surface the button is painted on, and its scale. buttonOrigin is the
// button's top-left corner in that surface's device pixels (a fraction at
// ratio 1.5). The glyph is centred as it is at ratio 1, and moves one glyph
// pixel right and down while the button is pressed or down.
struct TGlyphPlacement {
  int Scale = 1;
  QPoint Device;
};
TGlyphPlacement PlaceGlyph(qreal devicePixelRatio, QSize glyph, QSize button, QPointF buttonOrigin,
                           bool sunken);

// The image scaled by a whole factor, every pixel repeated (no smoothing).
QImage ScaleByPixelRepeat(const QImage& image, int scale);

}  // namespace pl
