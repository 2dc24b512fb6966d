#pragma once

#include "platform/files/FileRead.h"
#include "platform/files/SafeFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>

namespace pl {

// A glyph bitmap. It keeps the bytes of the BMP file it was loaded from next
// to the decoded image, so that saving writes those bytes back unchanged and a
// glyph keeps its own pixel format. A bitmap made from an image is written by
// Qt's BMP writer. Copies are cheap (both members are implicitly shared).
class TBitmap {
 public:
  TBitmap() = default;
  explicit TBitmap(const QImage& image) { SetImage(image); }

  // Throws EFOpenError when the file cannot be read, EInvalidGraphic when it
  // is not a BMP file that decodes.
  void LoadFromFile(const QString& fileName);
  // Empty data gives an empty bitmap; data that does not begin with "BM", or
  // does not decode, throws EInvalidGraphic.
  void LoadFromBytes(const QByteArray& bmpFile);

  // The whole BMP file: the bytes loaded, or Qt's BMP encoding of an image
  // set otherwise; empty for an empty bitmap.
  QByteArray SaveToBytes() const;
  // Replaces the file whole or not at all (SaveFileBytes); throws
  // EFCreateError naming it when that fails.
  void SaveToFile(const QString& fileName) const;

  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool Empty() const { return image_.isNull(); }

 private:
  QByteArray bytes_;  // original BMP file, empty when made from an image
  QImage image_;
};

// Whether the headers alone show that TBitmap::LoadFromBytes decodes these
// bytes: an uncompressed BMP file with the common 40-byte header, 1, 4, 8,
// 16, 24 or 32 bits a pixel, of a glyph's size (up to 2^20 pixels), whose
// colour table and rows all lie within the bytes. Qt's reader decodes every
// such file. False says only that the headers do not show it. For those who
// need a glyph file's bytes but not its picture: the check costs a small part
// of decoding.
bool BmpDecodesByHeader(const QByteArray& bmpFile);

// The number of button images in a glyph strip, as the grid shows it: width
// div height, 1 to 4; 1 for a strip narrower than high or without a picture.
inline int ImageCount(const TBitmap& glyph) {
  if (glyph.Height() <= 0) return 1;
  return std::clamp(glyph.Width() / glyph.Height(), 1, 4);
}

}  // namespace pl
