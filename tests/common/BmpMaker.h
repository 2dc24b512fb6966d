#pragma once

// Small BMP files built byte by byte, so that tests know every byte of them.

#include <QByteArray>
#include <QtEndian>

namespace pl::test {

namespace detail {
inline void Put16(QByteArray& b, quint16 v) {
  char x[2];
  qToLittleEndian(v, x);
  b.append(x, 2);
}
inline void Put32(QByteArray& b, quint32 v) {
  char x[4];
  qToLittleEndian(v, x);
  b.append(x, 4);
}
inline QByteArray Headers(int width, int height, int bits, quint32 colours, quint32 pixelBytes) {
  const quint32 offset = 14 + 40 + colours * 4;
  QByteArray b;
  b.append("BM");
  Put32(b, offset + pixelBytes);
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, quint32(width));
  Put32(b, quint32(height));
  Put16(b, 1);
  Put16(b, quint16(bits));
  Put32(b, 0);  // uncompressed
  Put32(b, pixelBytes);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colours);
  Put32(b, 0);
  return b;
}
}  // namespace detail

// A 16-colour bitmap: 14 + 40 + 64 + rows; 246 bytes at 16 x 16. The variant
// changes the pixels, so that glyphs differ.
inline QByteArray Bmp4(int width = 16, int height = 16, int variant = 0) {
  const int stride = ((width * 4 + 31) / 32) * 4;
  QByteArray b = detail::Headers(width, height, 4, 16, quint32(stride * height));
  for (int i = 0; i < 16; ++i) detail::Put32(b, quint32(i * 0x101010) ^ quint32(variant));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < stride; ++x) b.append(char((x + y + variant) * 0x11));
  }
  return b;
}

// A true-colour bitmap: 54 bytes of headers, then rows of 3 bytes a pixel.
inline QByteArray Bmp24(int width, int height, int variant = 0) {
  const int stride = ((width * 24 + 31) / 32) * 4;
  QByteArray b = detail::Headers(width, height, 24, 0, quint32(stride * height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < stride; ++x) b.append(char(x * 7 + y * 13 + variant));
  }
  return b;
}

}  // namespace pl::test
