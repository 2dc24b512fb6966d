/*
 * Finds the font files under the standard folders and turns each readable one into a list entry
 * with its family and glyph counts. The folder list feeds a recursive walk, whose files are
 * filtered by extension, then by real path, then by parsing. Nothing is kept between calls, so
 * each call walks the folders and reads the fonts again.
 */
#include "fonts/InstalledFonts.h"

#include "fonts/FontGlyphs.h"
#include "fonts/FontTables.h"
#include "platform/files/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace pl {

bool IsFontPath(const QString& path) {
  return path.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive);
}

QStringList FontBaseDirs() {
  QStringList bases;
  bases << XdgDataHome() + QStringLiteral("/fonts") << QDir::homePath() + QStringLiteral("/.fonts");
  for (const QString& dir : XdgDataDirs()) bases << dir + QStringLiteral("/fonts");
  bases << QStringLiteral("/usr/local/share/fonts");
  QStringList found;
  for (const QString& base : bases) {
    // Cleaned before comparing, so "/usr/share//fonts" and "/usr/share/fonts" count as one folder.
    const QString clean = QDir::cleanPath(base);
    if (!found.contains(clean) && QFileInfo(clean).isDir()) found << clean;
  }
  return found;
}

std::vector<TInstalledFont> InstalledFonts() {
  std::vector<TInstalledFont> fonts;
  QSet<QString> seen;
  for (const QString& base : FontBaseDirs()) {
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext()) {
      const QString path = it.next();
      if (!IsFontPath(path)) continue;
      const QString real = QFileInfo(path).canonicalFilePath();
      // The real path is empty for a dangling link. It is recorded before parsing, so a broken
      // font reached twice is read once.
      if (real.isEmpty() || seen.contains(real)) continue;
      seen.insert(real);
      TFontTables tables;
      try {
        tables = TFontTables::Read(path, TFontTables::TPart::NoNames);
      } catch (const Exception&) {
        // A font that does not read is not offered: the list is of fonts.
        continue;
      }
      TInstalledFont font{path, tables.Family, 0, 0};
      if (font.Family.isEmpty()) font.Family = QFileInfo(path).completeBaseName();
      for (const TFontGlyph& glyph : ListFontGlyphs(tables)) {
        ++font.GlyphCount;
        if (IsPrivateUse(glyph.CodePoint)) ++font.PrivateUseCount;
      }
      if (font.GlyphCount > 0) fonts.push_back(std::move(font));
    }
  }
  // Paths break ties because std::sort is not stable: "Arial" and "arial" with equal private-use
  // counts compare equal by family.
  std::sort(fonts.begin(), fonts.end(), [](const TInstalledFont& a, const TInstalledFont& b) {
    if (a.PrivateUseCount != b.PrivateUseCount) return a.PrivateUseCount > b.PrivateUseCount;
    const int byFamily = QString::compare(a.Family, b.Family, Qt::CaseInsensitive);
    return byFamily != 0 ? byFamily < 0 : a.Path < b.Path;
  });
  return fonts;
}

}  // namespace pl
