#pragma once

// Glyph strips drawn pixel by pixel, for tests of rules about their pixels.

#include <QImage>
#include <QRgb>

#include <algorithm>

namespace pl::test {

constexpr QRgb kOlive = 0xff808000;
constexpr QRgb kSilver = 0xffc0c0c0;
constexpr QRgb kTeal = 0xff008080;

// A width x height strip in the key colour with one pixel of ink in each
// image (images as wide as the strip is high), placed by the variant, so
// that strips of other variants differ. The key fills the rest.
inline QImage GlyphImage(int width, int height, QRgb key = kOlive, int variant = 0) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(key);
  const int step = height > 0 ? height : 1;
  for (int x0 = 0; x0 < width; x0 += step) {
    const int x = x0 + 1 + variant % std::max(1, step - 2);
    if (x < width && height > 1) image.setPixel(x, height / 2, qRgb(0, 0, 128 + variant % 100));
  }
  return image;
}

}  // namespace pl::test
