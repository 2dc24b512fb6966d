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

// The scale of every glyph of a grid whose largest glyph is `largest`, so
// that the glyphs shown side by side keep their sizes to one another: the
// scale GlyphPixelScale gives the largest, or as much less as keeps it
// inside a button of `button` logical pixels even while pressed; at least 1.
int GridPixelScale(qreal devicePixelRatio, QSize largest, QSize button);

// The side of a square grid button that holds glyphs up to `glyph` pixels
// wide and high: the classic 25 up to 16 pixels, else the glyph with the
// margin the classic button leaves around a 16-pixel glyph (9 pixels); on a
// screen between two whole ratios, as much more as lets such a glyph keep
// the scale GlyphPixelScale gives it, pressed or not.
inline constexpr int kClassicButtonSide = 25;
inline constexpr int kClassicGlyphSide = 16;
int GridButtonSide(int glyph, qreal devicePixelRatio);

// Where a glyph's top-left pixel goes on a button, in whole device pixels of
// the surface the button is painted on, and its scale. buttonOrigin is the
// button's top-left corner in that surface's device pixels (a fraction at
// ratio 1.5). The glyph is centred as it is at ratio 1, and moves one glyph
// pixel right and down while the button is pressed or down. The scale is
// `scale` when given (above 0), else GlyphPixelScale's.
struct TGlyphPlacement {
  int Scale = 1;
  QPoint Device;
};
TGlyphPlacement PlaceGlyph(qreal devicePixelRatio, QSize glyph, QSize button, QPointF buttonOrigin,
                           bool sunken, int scale = 0);

// The image scaled by a whole factor, every pixel repeated (no smoothing).
QImage ScaleByPixelRepeat(const QImage& image, int scale);

}  // namespace pl
