// The anchor of "verify": reads a blob of BMP files into memory and decodes
// each with QImage, nothing more.
//   pack-bench-decode BLOB
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  QFile file(QFile::decodeName(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QByteArray blob = file.readAll();
  qsizetype at = 0;
  int decoded = 0;
  while (at + 4 <= blob.size()) {
    const qint32 size = qFromLittleEndian<qint32>(blob.constData() + at);
    at += 4;
    QImage image;
    if (image.loadFromData(reinterpret_cast<const uchar*>(blob.constData() + at), size, "BMP"))
      ++decoded;
    at += size;
  }
  std::printf("%d decoded\n", decoded);
  return 0;
}
