#pragma once

// The tables of a TrueType or OpenType font file that listing its glyphs
// needs: the table directory, the character map (formats 4 and 12), the
// glyph count, the glyph names of the post table, the family of the name
// table and, for TrueType outlines, which glyphs have none. Every offset and
// count is checked against the file before it is used. No drawing.

#include "platform/files/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace pl {

// A file that is no font this program can use: "Not a usable font: <path>
// (<what>)".
class EInvalidFont : public Exception {
 public:
  EInvalidFont(const QString& path, const QString& what);
};

// Private use: U+E000-U+F8FF, and planes 15 and 16.
bool IsPrivateUse(char32_t c);
// The order glyphs are listed in: private use first (the basic plane's,
// then planes 15 and 16), then the rest, each in code-point order.
bool ListedBefore(char32_t a, char32_t b);

struct TFontTables {
  // The largest font file read (CJK text fonts reach some 20 MB).
  static constexpr qint64 kMaxFileBytes = qint64(64) << 20;
  static constexpr char32_t kNoCode = 0xFFFFFFFF;

  enum class TOutlines { TrueType, Cff };
  TOutlines Outlines = TOutlines::TrueType;
  int GlyphCount = 0;  // maxp
  QString Family;      // the name table's (typographic) family; may be empty
  // For each glyph: the code point it is listed at, the first in listing
  // order of those the character map gives it; kNoCode for none. Glyph 0
  // (.notdef) never has one.
  std::vector<char32_t> Code;
  // The post table's glyph names by glyph (empty for a glyph without one);
  // empty when the table has none.
  std::vector<QString> Names;
  // For TrueType outlines: where each glyph's data begins in the glyf table,
  // and after the last where it ends (GlyphCount + 1 offsets, ascending,
  // none past the table); the table's place in the file; the units of the
  // em. Empty and 0 for CFF outlines.
  std::vector<quint32> Loca;
  qint64 GlyfOffset = 0;
  qint64 GlyfLength = 0;
  int UnitsPerEm = 0;
  // A TrueType glyph without data draws nothing; of CFF outlines the tables
  // cannot tell.
  bool Blank(quint32 glyph) const {
    return glyph + 1 < Loca.size() && Loca[glyph] == Loca[glyph + 1];
  }

  // What is read: everything, or all but the glyph names (the list of
  // installed fonts).
  enum class TPart { All, NoNames };

  // Reads the font file at path, only the tables it needs; throws EFOpenError
  // or EReadError when it cannot be read, EInvalidFont when it is no usable
  // font.
  static TFontTables Read(const QString& path, TPart part = TPart::All);
  // The same over the file's bytes (tests, fuzzing); path names it in errors.
  static TFontTables Parse(const QByteArray& bytes, const QString& path, TPart part = TPart::All);

  // The table fetcher behind both: offset and length within a file of
  // fileSize bytes, already checked against it.
  using TFetch = std::function<QByteArray(qint64 offset, qint64 length)>;
  static TFontTables Parse(qint64 fileSize, const TFetch& fetch, const QString& path, TPart part);
};

// The 258 glyph names of the standard Macintosh order, which post tables of
// version 1 and 2 refer to by number.
QString StandardMacGlyphName(int index);

}  // namespace pl
