#pragma once

// Small glyph files for the tests: plain 24-bit BMP strips written by Qt.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

namespace pl::test {

// A width x height strip whose images are filled with distinct colours and
// whose bottom-left pixel is magenta. Returns the full path.
inline QString WriteGlyph(const QDir& dir, const QString& name, int width = 16, int height = 16,
                          QColor fill = QColor(0, 0, 128)) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  if (width > 0 && height > 0) image.setPixelColor(0, height - 1, QColor(255, 0, 255));
  QString path = dir.filePath(name);
  image.save(path, "BMP");
  return path;
}

// n glyphs named g000.bmp, g001.bmp, ... in sorted order; returns their paths.
inline QStringList WriteGlyphs(const QDir& dir, int n) {
  QStringList paths;
  for (int i = 0; i < n; ++i) {
    paths << WriteGlyph(dir, QStringLiteral("g%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
  }
  return paths;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

}  // namespace pl::test
