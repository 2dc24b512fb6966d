#include "platform/Bitmap.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace pl {

void TBitmap::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName);
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EReadError();
  LoadFromBytes(data);
}

void TBitmap::LoadFromBytes(const QByteArray& bmpFile) {
  if (bmpFile.isEmpty()) {
    bytes_.clear();
    image_ = QImage();
    return;
  }
  if (!bmpFile.startsWith("BM")) throw EInvalidGraphic();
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

void TBitmap::SaveToFile(const QString& fileName) const {
  const QByteArray data = SaveToBytes();
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EFCreateError(fileName);
  if (file.write(data) != data.size() || !file.flush()) throw EWriteError();
}

void TBitmap::SetImage(const QImage& image) {
  bytes_.clear();
  image_ = image;
}

}  // namespace pl
