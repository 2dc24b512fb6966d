// Writes N glyph files (half 16 x 16 in 16 colours, half 64 x 16 in true
// colour, all different) into a folder, and the same BMP bytes into one blob
// of (32-bit little-endian length, bytes) records for the decoding anchor;
// with PACK, also the pack that "pictolumina-pack create" makes of the files
// (for sets too large for one command line). "-" leaves out the folder or
// the blob.
//   pack-bench-gen FOLDER|- BLOB|- [N [PACK]]
#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "common/BmpMaker.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: pack-bench-gen FOLDER|- BLOB|- [N [PACK]]\n", stderr);
    return 2;
  }
  const QString folder = QFile::decodeName(argv[1]);
  const bool files = folder != QLatin1String("-");
  const int n = argc > 3 ? std::atoi(argv[3]) : 10000;
  if (files) QDir().mkpath(folder);
  std::unique_ptr<QFile> blob;
  if (QByteArray(argv[2]) != "-") {
    blob = std::make_unique<QFile>(QFile::decodeName(argv[2]));
    if (!blob->open(QIODevice::WriteOnly)) return 1;
  }
  const auto glyph = [](int i) {
    return i % 2 ? pl::test::Bmp24(64, 16, i) : pl::test::Bmp4(16, 16, i);
  };
  const auto name = [](int i) {
    return QStringLiteral("Glyph%1.bmp").arg(i, 5, 10, QLatin1Char('0'));
  };
  for (int i = 0; i < n; ++i) {
    const QByteArray bmp = glyph(i);
    if (files) {
      QFile f(QDir(folder).filePath(name(i)));
      if (!f.open(QIODevice::WriteOnly) || f.write(bmp) != bmp.size()) return 1;
    }
    if (blob) {
      char len[4];
      qToLittleEndian<qint32>(qint32(bmp.size()), len);
      blob->write(len, 4);
      blob->write(bmp);
    }
  }
  if (blob && !blob->flush()) return 1;
  if (argc > 4) {
    // The names ascend as the pack editor sorts them, so this is the pack
    // that create writes.
    pl::WritePack(QFile::decodeName(argv[4]), n, [&](pl::TPackWriter& out) {
      for (int i = 0; i < n; ++i) out.Add(pl::GlyphItemText(name(i)), glyph(i));
    });
  }
  return 0;
}
