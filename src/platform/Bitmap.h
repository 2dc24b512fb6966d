#pragma once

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
  // Throws EFCreateError when the file cannot be created, EWriteError when
  // writing fails part-way.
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

// The number of button images in a glyph strip, as the grid shows it: width
// div height, 1 to 4; 1 for a strip narrower than high or without a picture.
inline int ImageCount(const TBitmap& glyph) {
  if (glyph.Height() <= 0) return 1;
  return std::clamp(glyph.Width() / glyph.Height(), 1, 4);
}

// A whole file as bytes, and bytes as a whole file, with the framework's
// errors: EFOpenError or EReadError; EFCreateError or EWriteError. Glyph
// files come by the thousand, so these take the fewest system calls.
QByteArray ReadFileBytes(const QString& fileName);
void WriteFileBytes(const QString& fileName, const QByteArray& data);

}  // namespace pl
