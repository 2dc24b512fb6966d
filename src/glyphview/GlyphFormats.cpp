/*
 * Translates between glyph formats, file extensions and search masks. FormatExtension is the one
 * table of names; the other functions walk kGlyphFormats and compare against it, so a mask written
 * by SearchMask reads back through FormatsOfMask. BMP is the fallback throughout.
 */
#include "glyphview/GlyphFormats.h"

#include <QStringList>

namespace pl {

QString FormatExtension(TGlyphFormat format) {
  switch (format) {
    case TGlyphFormat::Bmp:
      return QStringLiteral("bmp");
    case TGlyphFormat::Png:
      return QStringLiteral("png");
    case TGlyphFormat::Svg:
      return QStringLiteral("svg");
    case TGlyphFormat::Ico:
      return QStringLiteral("ico");
    case TGlyphFormat::Xpm:
      return QStringLiteral("xpm");
    case TGlyphFormat::Gif:
      return QStringLiteral("gif");
  }
  // Reached only by a value that is none of the enumerators.
  return QStringLiteral("bmp");
}

TGlyphFormat FormatOfFile(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  // A dot before the last slash belongs to a folder: "icons.d/close" has no extension.
  if (dot < 0 || dot < slash) return TGlyphFormat::Bmp;
  const QString extension = fileName.mid(dot + 1);
  for (TGlyphFormat format : kGlyphFormats) {
    if (extension.compare(FormatExtension(format), Qt::CaseInsensitive) == 0) return format;
  }
  return TGlyphFormat::Bmp;
}

QString SearchMask(TGlyphFormats formats) {
  QStringList patterns;
  for (TGlyphFormat format : kGlyphFormats) {
    if (format == TGlyphFormat::Bmp || formats.testFlag(format)) {
      patterns << QStringLiteral("*.") + FormatExtension(format);
    }
  }
  return patterns.join(QLatin1Char(';'));
}

TGlyphFormats FormatsOfMask(const QString& mask) {
  // Starting from BMP makes an empty or unknown mask yield BMP alone.
  TGlyphFormats formats = TGlyphFormat::Bmp;
  for (const QString& entry : mask.split(QLatin1Char(';'))) {
    // Trimmed, so "*.bmp; *.PNG" gives both formats.
    const QString pattern = entry.trimmed();
    for (TGlyphFormat format : kGlyphFormats) {
      if (pattern.compare(QStringLiteral("*.") + FormatExtension(format), Qt::CaseInsensitive) ==
          0) {
        formats |= format;
      }
    }
  }
  return formats;
}

}  // namespace pl
