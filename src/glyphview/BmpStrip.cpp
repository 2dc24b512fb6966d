#include "glyphview/BmpStrip.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace pl {

namespace {

QRgb Blend(QRgb pixel, QRgb matte) {
  const int a = qAlpha(pixel);
  auto mix = [a](int over, int under) { return (over * a + under * (255 - a) + 127) / 255; };
  return qRgb(mix(qRed(pixel), qRed(matte)), mix(qGreen(pixel), qGreen(matte)),
              mix(qBlue(pixel), qBlue(matte)));
}

// A colour that none of the kept pixels has: the classic magenta first,
// then its neighbours, in an order fixed so that the same picture always
// gets the same key.
QRgb FreeKey(const QSet<QRgb>& used) {
  const QRgb preferred[] = {qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 0),
                            qRgb(0, 128, 128), qRgb(128, 128, 0)};
  for (QRgb key : preferred) {
    if (!used.contains(key)) return key;
  }
  // A strip has fewer pixels than there are blues to try.
  for (int r = 255; r >= 0; --r) {
    for (int b = 255; b >= 0; --b) {
      const QRgb key = qRgb(r, 0, b);
      if (!used.contains(key)) return key;
    }
  }
  return qRgb(255, 0, 255);
}

}  // namespace

QImage KeyedStrip(const QImage& picture, int images, const QColor& matte) {
  if (picture.isNull()) return {};
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  const int w = argb.width();
  const int h = argb.height();
  QImage out(w, h, QImage::Format_RGB32);
  std::vector<bool> keyed(size_t(w) * size_t(h), false);
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (qAlpha(in[x]) < 128) {
        keyed[size_t(y) * size_t(w) + size_t(x)] = true;
        line[x] = 0;
        continue;
      }
      line[x] = qAlpha(in[x]) == 255 ? in[x] : Blend(in[x], matte.rgb());
    }
  }
  images = std::clamp(images, 1, std::max(1, w));
  const int imageWidth = w / images;
  for (int i = 0; i < images; ++i) keyed[size_t(h - 1) * size_t(w) + size_t(i * imageWidth)] = true;
  // The key may be any colour that no pixel kept in the strip has.
  QSet<QRgb> used;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(out.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (!keyed[size_t(y) * size_t(w) + size_t(x)]) used.insert(line[x]);
    }
  }
  const QRgb key = FreeKey(used);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (keyed[size_t(y) * size_t(w) + size_t(x)]) line[x] = key;
    }
  }
  return out;
}

TBitmap BmpGlyph(const TGlyph& glyph, const QColor& matte) {
  if (!glyph.Alpha || glyph.Bitmap.Empty()) return glyph.Bitmap;
  const QImage& own = glyph.Own.IsNull() ? glyph.Bitmap.Image() : glyph.Own.Image;
  TBitmap bitmap(KeyedStrip(own, ImageCount(glyph.Bitmap), matte));
  // Kept as the bytes of its BMP file, as a bitmap read from one is.
  TBitmap file;
  file.LoadFromBytes(bitmap.SaveToBytes());
  return file;
}

}  // namespace pl
