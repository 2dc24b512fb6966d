#pragma once

#include <QFlags>
#include <QString>

namespace pl {

// The picture formats a glyph file may have. BMP is the classic glyph strip
// and always listed; the others are offered on top of it.
enum class TGlyphFormat {
  Bmp = 0x01,
  Png = 0x02,
  Svg = 0x04,
  Ico = 0x08,
  Xpm = 0x10,
  Gif = 0x20,
};
Q_DECLARE_FLAGS(TGlyphFormats, TGlyphFormat)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGlyphFormats)

// Every format, in the order the search mask and the menu list them.
inline constexpr TGlyphFormat kGlyphFormats[] = {TGlyphFormat::Bmp, TGlyphFormat::Png,
                                                 TGlyphFormat::Svg, TGlyphFormat::Ico,
                                                 TGlyphFormat::Xpm, TGlyphFormat::Gif};

// The extension of a format without its dot, in lower case: "png".
QString FormatExtension(TGlyphFormat format);
// The format a file is read as, by its extension without regard to case. A
// name with any other extension, or none, is read as a BMP file, as every
// glyph file always was.
TGlyphFormat FormatOfFile(const QString& fileName);

// The file pattern of a folder search for these formats: "*.bmp;*.png".
// BMP is always part of it.
QString SearchMask(TGlyphFormats formats);
// The formats named by a search mask as SearchMask writes it; entries that
// name no format are skipped. BMP is always part of the result.
TGlyphFormats FormatsOfMask(const QString& mask);

}  // namespace pl
