#include "platform/Bitmap.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace pl {

namespace {

// Qt allocates the whole picture before it reads a single pixel, so a header
// that claims a huge picture in a few bytes would cost gigabytes. No BMP
// encoding stores more than 256 pixels per byte except by skipping (RLE
// deltas), so a picture beyond that, and beyond a small floor that any glyph
// fits in, is refused before it is decoded.
bool PlausiblePictureSize(const QByteArray& bmp) {
  constexpr qsizetype kInfoStart = 14;
  if (bmp.size() < kInfoStart + 12) return true;  // too short to decode anyway
  const auto* p = reinterpret_cast<const uchar*>(bmp.constData()) + kInfoStart;
  qint64 width = 0;
  qint64 height = 0;
  if (qFromLittleEndian<quint32>(p) == 12) {  // OS/2 core header: 16-bit sizes
    width = qFromLittleEndian<quint16>(p + 4);
    height = qFromLittleEndian<quint16>(p + 6);
  } else {
    width = qFromLittleEndian<qint32>(p + 4);
    height = qFromLittleEndian<qint32>(p + 8);  // negative: top-down rows
  }
  const qint64 pixels = std::abs(width) * std::abs(height);
  return pixels <= std::max<qint64>(qint64(1) << 20, qint64(256) * bmp.size());
}

}  // namespace

void TBitmap::LoadFromFile(const QString& fileName) { LoadFromBytes(ReadFileBytes(fileName)); }

void TBitmap::LoadFromBytes(const QByteArray& bmpFile) {
  if (bmpFile.isEmpty()) {
    bytes_.clear();
    image_ = QImage();
    return;
  }
  if (!bmpFile.startsWith("BM") || !PlausiblePictureSize(bmpFile)) throw EInvalidGraphic();
  QImage decoded;
  if (!decoded.loadFromData(bmpFile, "BMP") || decoded.isNull()) throw EInvalidGraphic();
  bytes_ = bmpFile;
  image_ = std::move(decoded);
}

QByteArray TBitmap::SaveToBytes() const {
  if (!bytes_.isEmpty() || image_.isNull()) return bytes_;
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image_.save(&buffer, "BMP");
  return out;
}

void TBitmap::SaveToFile(const QString& fileName) const { SaveFileBytes(fileName, SaveToBytes()); }

void TBitmap::SetImage(const QImage& image) {
  bytes_.clear();
  image_ = image;
}

}  // namespace pl
