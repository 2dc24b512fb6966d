/*
 * Cuts one image out of a strip and, if asked, makes its key colour transparent.
 */
#include "glyphview/GlyphImage.h"

namespace pl {

QImage GlyphImage(const QImage& strip, int count, int index, bool keyed) {
  if (count < 1) return {};
  // Leftover columns are ignored: 50 pixels for 3 images gives 16 each.
  const int w = strip.width() / count;
  const int h = strip.height();
  if (w <= 0 || h <= 0) return {};
  QImage image = strip.copy(index * w, 0, w, h).convertToFormat(QImage::Format_ARGB32);
  if (!keyed) return image;
  // Taken before the loop, which clears this pixel too.
  const QRgb key = image.pixel(0, h - 1) & RGB_MASK;
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if ((line[x] & RGB_MASK) == key) line[x] = 0;
    }
  }
  return image;
}

}  // namespace pl
