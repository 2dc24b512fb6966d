#pragma once

// Small glyph files of every format, made in the test so that it knows every
// pixel of them.

#include "common/BmpMaker.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace pl::test {

constexpr QRgb kInk = 0xff000080;     // navy
constexpr QRgb kGround = 0xff808000;  // olive: the colour key of keyed strips
constexpr QRgb kClear = 0x00000000;   // fully transparent

// A strip of width x height: ground everywhere but one ink pixel in the
// middle of each square image. With ground kClear it has transparency.
inline QImage Strip(int width, int height, QRgb ground = kGround) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(ground);
  for (int x0 = 0; x0 + height <= width; x0 += height) {
    image.setPixel(x0 + height / 2, height / 2, kInk);
  }
  return image;
}

inline QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.write(image);
  return bytes;
}

inline QByteArray Png(const QImage& image) { return Encode(image, "png"); }
// A PNG without an alpha channel (colour type 2): how legacy keyed strips
// are often saved.
inline QByteArray PngRgb(const QImage& image) {
  return Png(image.convertToFormat(QImage::Format_RGB32));
}
inline QByteArray Xpm(const QImage& image) { return Encode(image, "xpm"); }

// An SVG picture of width x height user units: a navy square in its middle.
inline QByteArray Svg(int width, int height) {
  return QStringLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2' viewBox='0 0 %1 %2'>"
             "<rect x='%3' y='%4' width='%5' height='%5' fill='#000080'/></svg>")
      .arg(width)
      .arg(height)
      .arg(width / 4.0)
      .arg(height / 4.0)
      .arg(std::min(width, height) / 2.0)
      .toUtf8();
}

// An icon file holding one picture of each size (square, a PNG inside), in
// this order; bitCounts gives the colour depth its directory claims.
inline QByteArray Ico(const QList<int>& sizes, const QList<int>& bitCounts = {}) {
  QByteArray head;
  detail::Put16(head, 0);
  detail::Put16(head, 1);
  detail::Put16(head, quint16(sizes.size()));
  QByteArray data;
  const quint32 start = quint32(6 + 16 * sizes.size());
  for (int i = 0; i < sizes.size(); ++i) {
    const int s = sizes[i];
    QImage picture(s, s, QImage::Format_ARGB32);
    picture.fill(kClear);
    picture.setPixel(s / 2, s / 2, kInk);
    const QByteArray png = Png(picture);
    head.append(char(s >= 256 ? 0 : s));
    head.append(char(s >= 256 ? 0 : s));
    head.append(char(0));
    head.append(char(0));
    detail::Put16(head, 1);
    detail::Put16(head, quint16(i < bitCounts.size() ? bitCounts[i] : 32));
    detail::Put32(head, quint32(png.size()));
    detail::Put32(head, start + quint32(data.size()));
    data.append(png);
  }
  return head + data;
}

// A GIF of width x height in two colours (index 0 olive, 1 navy), navy at
// the ink pixels of Strip, or everywhere when solid; with transparent set,
// index 0 is transparent. With more than one frame it is animated (each
// frame the same, a tenth of a second). Its LZW data starts afresh every two
// pixels, so every code is 3 bits.
inline QByteArray Gif(int width, int height, bool transparent, int frames = 1, bool solid = false) {
  QByteArray b("GIF89a");
  detail::Put16(b, quint16(width));
  detail::Put16(b, quint16(height));
  b.append(char(0x80));  // global colour table of 2 entries
  b.append(char(0));
  b.append(char(0));
  b.append("\x80\x80\x00\x00\x00\x80", 6);
  if (frames > 1) b.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop
  const QImage strip = Strip(width, height);
  std::vector<int> codes;
  int n = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (n++ % 2 == 0) codes.push_back(4);  // clear
      codes.push_back(solid || strip.pixel(x, y) == kInk ? 1 : 0);
    }
  }
  codes.push_back(5);  // end of information
  QByteArray packed;
  quint32 bits = 0;
  int count = 0;
  for (int code : codes) {
    bits |= quint32(code) << count;
    count += 3;
    while (count >= 8) {
      packed.append(char(bits & 0xff));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) packed.append(char(bits & 0xff));
  for (int frame = 0; frame < frames; ++frame) {
    if (transparent) {
      b.append("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);
    } else if (frames > 1) {
      b.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8);  // a tenth of a second
    }
    b.append(char(0x2c));
    detail::Put16(b, 0);
    detail::Put16(b, 0);
    detail::Put16(b, quint16(width));
    detail::Put16(b, quint16(height));
    b.append(char(0));
    b.append(char(2));  // minimum code size
    for (qsizetype at = 0; at < packed.size(); at += 255) {
      const QByteArray block = packed.mid(at, 255);
      b.append(char(block.size()));
      b.append(block);
    }
    b.append(char(0));
  }
  b.append(char(0x3b));
  return b;
}

// An SVG picture of width x height user units filled whole with squares as
// high as it is, side by side, each in a colour of its own, opaque: nothing
// in it is transparent.
inline QByteArray SvgSquares(int width, int height) {
  static const char* const colours[] = {"#000080", "#008000", "#800000", "#808000"};
  QString body;
  for (int x = 0, i = 0; x < width; x += height, ++i) {
    body += QStringLiteral("<rect x='%1' y='0' width='%2' height='%2' fill='%3'/>")
                .arg(x)
                .arg(height)
                .arg(QLatin1String(colours[i % 4]));
  }
  return QStringLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' width='%1' height='%2' viewBox='0 0 %1 %2'>"
             "%3</svg>")
      .arg(width)
      .arg(height)
      .arg(body)
      .toUtf8();
}

// A monochrome icon: a 16-unit square in currentColor with a clear one-unit
// border, as icon themes draw symbols.
inline QByteArray SvgCurrentColour(const QString& rootAttributes = {}) {
  return QStringLiteral(
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16' %1>"
             "<rect x='1' y='1' width='14' height='14' fill='currentColor'/></svg>")
      .arg(rootAttributes)
      .toUtf8();
}

}  // namespace pl::test
