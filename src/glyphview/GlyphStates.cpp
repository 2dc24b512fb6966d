#include "glyphview/GlyphStates.h"

#include "glyphview/GlyphImage.h"

namespace pl {

namespace {

// A pixel that the generated image keeps: drawn and darker than silver.
// Light pixels vanish, as they do on a disabled button of the classic look.
bool IsInk(QRgb pixel) {
  if (qAlpha(pixel) == 0) return false;
  return qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114 < 192 * 1000;
}

}  // namespace

int StateImageIndex(TGlyphState state, int numGlyphs) {
  const int own = static_cast<int>(state);
  if (own < numGlyphs) return own;
  return state == TGlyphState::Disabled ? kGeneratedImage : 0;
}

QImage StripImage(const QImage& strip, int numGlyphs, int index, bool colourKeyed) {
  if (index < 0 || index >= numGlyphs) return {};
  return GlyphImage(strip, numGlyphs, index, colourKeyed);
}

QImage GeneratedDisabledImage(const QImage& image, QColor highlight, QColor shadow) {
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(source.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  const int w = source.width();
  const int h = source.height();
  // Highlights first, so that the shadow of an ink pixel covers the
  // highlight of its neighbour.
  for (int y = 0; y + 1 < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* below = reinterpret_cast<QRgb*>(out.scanLine(y + 1));
    for (int x = 0; x + 1 < w; ++x) {
      if (IsInk(in[x])) below[x + 1] = highlight.rgba();
    }
  }
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (IsInk(in[x])) line[x] = shadow.rgba();
    }
  }
  return out;
}

QImage StateImage(const QImage& strip, int numGlyphs, TGlyphState state, bool colourKeyed,
                  QColor highlight, QColor shadow) {
  const int index = StateImageIndex(state, numGlyphs);
  if (index != kGeneratedImage) return StripImage(strip, numGlyphs, index, colourKeyed);
  const QImage first = StripImage(strip, numGlyphs, 0, colourKeyed);
  if (first.isNull()) return {};
  return GeneratedDisabledImage(first, highlight, shadow);
}

}  // namespace pl
