#include "platform/files/Bitmap.h"

#include "platform/files/Exception.h"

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

bool BmpDecodesByHeader(const QByteArray& bmpFile) {
  constexpr qsizetype kFileHeader = 14;
  constexpr qsizetype kInfoHeader = 40;
  constexpr qint64 kMaxSide = 16384;
  constexpr qint64 kMaxPixels = qint64(1) << 20;  // below what PlausiblePictureSize refuses
  if (bmpFile.size() < kFileHeader + kInfoHeader || !bmpFile.startsWith("BM")) return false;
  const auto* p = reinterpret_cast<const uchar*>(bmpFile.constData());
  const qint64 dataStart = qFromLittleEndian<quint32>(p + 10);
  const uchar* info = p + kFileHeader;
  if (qFromLittleEndian<quint32>(info) != quint32(kInfoHeader)) return false;
  const qint64 width = qFromLittleEndian<qint32>(info + 4);
  const qint64 rows = std::abs(qint64(qFromLittleEndian<qint32>(info + 8)));  // < 0: top-down
  const quint16 planes = qFromLittleEndian<quint16>(info + 12);
  const quint16 bits = qFromLittleEndian<quint16>(info + 14);
  const quint32 compression = qFromLittleEndian<quint32>(info + 16);
  const quint32 coloursUsed = qFromLittleEndian<quint32>(info + 32);
  if (planes != 1 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide || width * rows > kMaxPixels) {
    return false;
  }
  qint64 colours = 0;
  if (bits <= 8) {
    colours = coloursUsed != 0 ? qint64(coloursUsed) : qint64(1) << bits;
    if (colours > 256) return false;
  }
  // The rows start after the colour table, so that the table is followed by
  // more bytes, as the reader demands of it.
  const qint64 stride = (width * bits + 31) / 32 * 4;
  return dataStart >= kFileHeader + kInfoHeader + colours * 4 &&
         dataStart + stride * rows <= bmpFile.size();
}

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
