// Writes N glyph files (half 16 x 16 in 16 colours, half 64 x 16 in true
// colour, all different) into a folder, and the same BMP bytes into one blob
// of (32-bit little-endian length, bytes) records for the decoding anchor.
//   pack-bench-gen FOLDER BLOB [N]
#include "common/BmpMaker.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: pack-bench-gen FOLDER BLOB [N]\n", stderr);
    return 2;
  }
  const QString folder = QFile::decodeName(argv[1]);
  const int n = argc > 3 ? std::atoi(argv[3]) : 10000;
  QDir().mkpath(folder);
  QFile blob(QFile::decodeName(argv[2]));
  if (!blob.open(QIODevice::WriteOnly)) return 1;
  for (int i = 0; i < n; ++i) {
    const QByteArray bmp = i % 2 ? pl::test::Bmp24(64, 16, i) : pl::test::Bmp4(16, 16, i);
    QFile f(QDir(folder).filePath(QStringLiteral("Glyph%1.bmp").arg(i, 5, 10, QLatin1Char('0'))));
    if (!f.open(QIODevice::WriteOnly) || f.write(bmp) != bmp.size()) return 1;
    char len[4];
    qToLittleEndian<qint32>(qint32(bmp.size()), len);
    blob.write(len, 4);
    blob.write(bmp);
  }
  return blob.flush() ? 0 : 1;
}
