/*
 * Reads the tables of a TrueType or OpenType font to learn which glyphs it has, the code point
 * that types each, their names, the family and where the outlines lie. The work is done in one
 * Parse that gets its bytes through a fetch function; the Parse over a byte array and Read only
 * supply that function. It goes from header and directory to maxp, cmap, outlines, name and post.
 * The glyph count of maxp has to come first, since the cmap, loca and post readers bound their
 * work by it. A fault that cannot be passed over throws, so a caller gets no half filled result.
 */
#include "fonts/FontTables.h"

#include "fonts/FontData.h"

#include "platform/files/FileName.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileStamp.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace pl {

// Both texts go into one arg call, which fills the places in a single pass: a path that itself
// holds "%2" is left as it is.
EInvalidFont::EInvalidFont(const QString& path, const QString& what)
    : Exception(QStringLiteral("Not a usable font: %1 (%2)").arg(path, what)) {}

// The private use area of the basic plane, then planes 15 and 16 taken as one span.
bool IsPrivateUse(char32_t c) {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFD);
}

// Private use code points come first, each group ascending: U+F101 goes before U+0041, and U+0041
// before U+0042. It is a strict order (false for equal arguments), as std::sort needs where glyph
// lists are sorted by it.
bool ListedBefore(char32_t a, char32_t b) {
  const bool pa = IsPrivateUse(a);
  const bool pb = IsPrivateUse(b);
  if (pa != pb) return pa;
  return a < b;
}

namespace {

// The position of a name is its number in the post table, so the order must stay as it is: 0 is
// ".notdef" and 36 is "A". The size matters as well, since version 2 tables count their own
// strings from 258 on. A name dropped from the list would still compile, shifting those after it
// and leaving a null at the end.
constexpr std::array<const char*, 258> kMacNames = {".notdef",
                                                    ".null",
                                                    "nonmarkingreturn",
                                                    "space",
                                                    "exclam",
                                                    "quotedbl",
                                                    "numbersign",
                                                    "dollar",
                                                    "percent",
                                                    "ampersand",
                                                    "quotesingle",
                                                    "parenleft",
                                                    "parenright",
                                                    "asterisk",
                                                    "plus",
                                                    "comma",
                                                    "hyphen",
                                                    "period",
                                                    "slash",
                                                    "zero",
                                                    "one",
                                                    "two",
                                                    "three",
                                                    "four",
                                                    "five",
                                                    "six",
                                                    "seven",
                                                    "eight",
                                                    "nine",
                                                    "colon",
                                                    "semicolon",
                                                    "less",
                                                    "equal",
                                                    "greater",
                                                    "question",
                                                    "at",
                                                    "A",
                                                    "B",
                                                    "C",
                                                    "D",
                                                    "E",
                                                    "F",
                                                    "G",
                                                    "H",
                                                    "I",
                                                    "J",
                                                    "K",
                                                    "L",
                                                    "M",
                                                    "N",
                                                    "O",
                                                    "P",
                                                    "Q",
                                                    "R",
                                                    "S",
                                                    "T",
                                                    "U",
                                                    "V",
                                                    "W",
                                                    "X",
                                                    "Y",
                                                    "Z",
                                                    "bracketleft",
                                                    "backslash",
                                                    "bracketright",
                                                    "asciicircum",
                                                    "underscore",
                                                    "grave",
                                                    "a",
                                                    "b",
                                                    "c",
                                                    "d",
                                                    "e",
                                                    "f",
                                                    "g",
                                                    "h",
                                                    "i",
                                                    "j",
                                                    "k",
                                                    "l",
                                                    "m",
                                                    "n",
                                                    "o",
                                                    "p",
                                                    "q",
                                                    "r",
                                                    "s",
                                                    "t",
                                                    "u",
                                                    "v",
                                                    "w",
                                                    "x",
                                                    "y",
                                                    "z",
                                                    "braceleft",
                                                    "bar",
                                                    "braceright",
                                                    "asciitilde",
                                                    "Adieresis",
                                                    "Aring",
                                                    "Ccedilla",
                                                    "Eacute",
                                                    "Ntilde",
                                                    "Odieresis",
                                                    "Udieresis",
                                                    "aacute",
                                                    "agrave",
                                                    "acircumflex",
                                                    "adieresis",
                                                    "atilde",
                                                    "aring",
                                                    "ccedilla",
                                                    "eacute",
                                                    "egrave",
                                                    "ecircumflex",
                                                    "edieresis",
                                                    "iacute",
                                                    "igrave",
                                                    "icircumflex",
                                                    "idieresis",
                                                    "ntilde",
                                                    "oacute",
                                                    "ograve",
                                                    "ocircumflex",
                                                    "odieresis",
                                                    "otilde",
                                                    "uacute",
                                                    "ugrave",
                                                    "ucircumflex",
                                                    "udieresis",
                                                    "dagger",
                                                    "degree",
                                                    "cent",
                                                    "sterling",
                                                    "section",
                                                    "bullet",
                                                    "paragraph",
                                                    "germandbls",
                                                    "registered",
                                                    "copyright",
                                                    "trademark",
                                                    "acute",
                                                    "dieresis",
                                                    "notequal",
                                                    "AE",
                                                    "Oslash",
                                                    "infinity",
                                                    "plusminus",
                                                    "lessequal",
                                                    "greaterequal",
                                                    "yen",
                                                    "mu",
                                                    "partialdiff",
                                                    "summation",
                                                    "product",
                                                    "pi",
                                                    "integral",
                                                    "ordfeminine",
                                                    "ordmasculine",
                                                    "Omega",
                                                    "ae",
                                                    "oslash",
                                                    "questiondown",
                                                    "exclamdown",
                                                    "logicalnot",
                                                    "radical",
                                                    "florin",
                                                    "approxequal",
                                                    "Delta",
                                                    "guillemotleft",
                                                    "guillemotright",
                                                    "ellipsis",
                                                    "nonbreakingspace",
                                                    "Agrave",
                                                    "Atilde",
                                                    "Otilde",
                                                    "OE",
                                                    "oe",
                                                    "endash",
                                                    "emdash",
                                                    "quotedblleft",
                                                    "quotedblright",
                                                    "quoteleft",
                                                    "quoteright",
                                                    "divide",
                                                    "lozenge",
                                                    "ydieresis",
                                                    "Ydieresis",
                                                    "fraction",
                                                    "currency",
                                                    "guilsinglleft",
                                                    "guilsinglright",
                                                    "fi",
                                                    "fl",
                                                    "daggerdbl",
                                                    "periodcentered",
                                                    "quotesinglbase",
                                                    "quotedblbase",
                                                    "perthousand",
                                                    "Acircumflex",
                                                    "Ecircumflex",
                                                    "Aacute",
                                                    "Edieresis",
                                                    "Egrave",
                                                    "Iacute",
                                                    "Icircumflex",
                                                    "Idieresis",
                                                    "Igrave",
                                                    "Oacute",
                                                    "Ocircumflex",
                                                    "apple",
                                                    "Ograve",
                                                    "Uacute",
                                                    "Ucircumflex",
                                                    "Ugrave",
                                                    "dotlessi",
                                                    "circumflex",
                                                    "tilde",
                                                    "macron",
                                                    "breve",
                                                    "dotaccent",
                                                    "ring",
                                                    "cedilla",
                                                    "hungarumlaut",
                                                    "ogonek",
                                                    "caron",
                                                    "Lslash",
                                                    "lslash",
                                                    "Scaron",
                                                    "scaron",
                                                    "Zcaron",
                                                    "zcaron",
                                                    "brokenbar",
                                                    "Eth",
                                                    "eth",
                                                    "Yacute",
                                                    "yacute",
                                                    "Thorn",
                                                    "thorn",
                                                    "minus",
                                                    "multiply",
                                                    "onesuperior",
                                                    "twosuperior",
                                                    "threesuperior",
                                                    "onehalf",
                                                    "onequarter",
                                                    "threequarters",
                                                    "franc",
                                                    "Gbreve",
                                                    "gbreve",
                                                    "Idotaccent",
                                                    "Scedilla",
                                                    "scedilla",
                                                    "Cacute",
                                                    "cacute",
                                                    "Ccaron",
                                                    "ccaron",
                                                    "dcroat"};

// Packs a four letter tag as the file stores it, first letter in the top byte: "OTTO" gives
// 0x4F54544F. The fifth char is the closing zero, so a shorter tag has to be written with its
// blank, as "CFF ". The uchar casts keep a char from spreading its sign over the upper bits.
constexpr quint32 Tag(const char (&t)[5]) {
  return quint32(uchar(t[0])) << 24 | quint32(uchar(t[1])) << 16 | quint32(uchar(t[2])) << 8 |
         quint32(uchar(t[3]));
}

// Where a table lies in the file. Both values are 32 bits wide in the directory and are held in
// 64, so that sums and differences with the file size cannot wrap.
struct TEntry {
  qint64 Offset = 0;
  qint64 Length = 0;
};

// The subtable of the character map to read: the first of these that the
// font has, each in a format read here.
int SubtableRank(quint16 platform, quint16 encoding, quint16 format) {
  // A lower rank is better. Format 12 leads because it reaches code points above U+FFFF, which
  // format 4 cannot. A font with a 3/1 subtable in format 4 and a 3/10 one in format 12 gets the
  // ranks 2 and 0, and the second is read.
  if (format == 12) {
    if (platform == 3 && encoding == 10) return 0;
    if (platform == 0 && (encoding == 4 || encoding == 6)) return 1;
  }
  if (format == 4) {
    if (platform == 3 && encoding == 1) return 2;
    if (platform == 0 && encoding <= 3) return 3;
    // Symbol fonts put their glyphs at U+F020-U+F0FF.
    if (platform == 3 && encoding == 0) return 4;
  }
  // Platform, encoding and format have to fit together: a 3/10 record whose subtable is in format
  // 4 ends here too. ReadCmap passes over such a record.
  return -1;
}

// Notes that c types the glyph, unless a code point listed earlier already does. The outcome does
// not depend on the order of the calls: a glyph reached by U+0041 and by U+F101 ends with U+F101
// either way.
void Map(TFontTables& out, char32_t c, quint32 glyph) {
  // Glyph 0 is the font's picture for a missing character, so a code point mapped to it counts as
  // not mapped. The second test guards the index into Code, which has GlyphCount entries.
  if (glyph == 0 || glyph >= quint32(out.GlyphCount)) return;
  // Surrogates, U+FFFE, U+FFFF and values above the Unicode range are no characters and must not
  // become the code of a glyph.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFF || c == 0xFFFE) return;
  char32_t& code = out.Code[glyph];
  if (code == TFontTables::kNoCode || ListedBefore(c, code)) code = c;
}

// Format 4 describes runs of code points in four parallel arrays of 16 bit values: last code,
// first code, delta and range offset. Each run finds its glyphs either by adding the delta to the
// code or through a glyph array behind the four.
void ReadFormat4(const TFontData& cmap, qint64 at, TFontTables& out) {
  // The subtable's own length is not trusted (some fonts give one that
  // cuts their glyph array): the table's end is the bound.
  const qint64 segments = cmap.U16(at + 6) / 2;
  // The arrays follow a header of 14 bytes, with two bytes of padding after the ends. For two
  // segments the ends start at 14, the starts at 20, the deltas at 24 and the ranges at 28,
  // counted from the subtable.
  const qint64 ends = at + 14;
  const qint64 starts = ends + 2 * segments + 2;
  const qint64 deltas = starts + 2 * segments;
  const qint64 ranges = deltas + 2 * segments;
  // Covers the header and all four arrays at once, so a wrong segment count fails here, before a
  // code point is mapped.
  cmap.Need(at, ranges + 2 * segments - at);
  // Signed and below zero, so that a first segment starting at code 0 is not taken for an overlap.
  qint64 previousEnd = -1;
  for (qint64 i = 0; i < segments; ++i) {
    const quint32 last = cmap.U16(ends + 2 * i);
    const quint32 first = cmap.U16(starts + 2 * i);
    const quint16 delta = cmap.U16(deltas + 2 * i);
    const quint16 range = cmap.U16(ranges + 2 * i);
    // Segments come in order and apart; one that does not is left out, so
    // that no code point is looked at twice.
    if (first > last || qint64(first) <= previousEnd) continue;
    previousEnd = last;
    // The counter is wider than the 16 bit codes: with last at 0xFFFF a 16 bit one would wrap to 0
    // and go on.
    for (quint32 c = first; c <= last; ++c) {
      // The format closes with a segment for 0xFFFF, which is no character. Leaving before the
      // lookup keeps its range offset from being followed, which could fail a font that is
      // otherwise readable.
      if (c == 0xFFFF) break;
      quint32 glyph = 0;
      if (range == 0) {
        // The sum is taken modulo 65536, so a delta can also lower the number: code 0x41 with
        // delta 0xFFC2 gives 0x10003, which is glyph 3.
        glyph = (c + delta) & 0xFFFF;
      } else {
        // The range offset counts bytes from its own place in the ranges array, not from the start
        // of the subtable. For segment 1 with a range of 4 and the fourth code of the run, the
        // place is ranges + 2 + 4 + 6, that is ranges + 12.
        const qint64 where = ranges + 2 * i + range + 2 * qint64(c - first);
        if (!cmap.Holds(where, 2)) cmap.Fail(QStringLiteral("cmap glyph array past its end"));
        glyph = cmap.U16(where);
        // A zero in the glyph array means no glyph and has to stay zero; with the delta added it
        // would point to some unrelated glyph.
        if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
      }
      Map(out, c, glyph);
    }
  }
}

// Format 12 has a header of 16 bytes with the group count at 12, then groups of three 32 bit
// values: first code, last code and the glyph of the first code. The glyphs of a group run on by
// one for each code.
void ReadFormat12(const TFontData& cmap, qint64 at, TFontTables& out) {
  const qint64 groups = cmap.U32(at + 12);
  // The count is a 32 bit value from the file; multiplied in 64 bits it cannot wrap. Checking the
  // whole array here refuses an overlong count before the loop starts.
  if (!cmap.Holds(at + 16, groups * 12)) cmap.Fail(QStringLiteral("cmap groups past its end"));
  qint64 previousEnd = -1;
  for (qint64 i = 0; i < groups; ++i) {
    const qint64 g = at + 16 + 12 * i;
    const quint32 first = cmap.U32(g);
    // The cut to the last Unicode code point also ends the loop below: with last at 0xFFFFFFFF, c
    // <= last would hold for every value of c. A group that starts above the limit then has first
    // > last and is skipped.
    const quint32 last = std::min<quint32>(cmap.U32(g + 4), 0x10FFFF);
    const quint32 glyph = cmap.U32(g + 8);
    // Groups that overlap or go backwards are skipped as in format 4, which keeps the total work
    // within one pass over the Unicode range, however many groups there are.
    if (first > last || qint64(first) <= previousEnd) continue;
    previousEnd = last;
    // No glyph past the count: the group ends there.
    for (quint32 c = first; c <= last; ++c) {
      // Added in 64 bits, since a start glyph near the 32 bit limit would otherwise wrap round to
      // small, valid looking numbers. With 100 glyphs and a group from U+E000 starting at glyph
      // 98, U+E000 and U+E001 are mapped and the group ends at U+E002.
      const quint64 mapped = quint64(glyph) + (c - first);
      if (mapped >= quint64(out.GlyphCount)) break;
      Map(out, c, quint32(mapped));
    }
  }
}

// Picks one subtable by SubtableRank and reads that one alone; the maps of several subtables are
// not merged.
void ReadCmap(const TFontData& cmap, TFontTables& out) {
  const qint64 count = cmap.U16(2);
  // The records start at byte 4 and take 8 bytes each: platform, encoding and a 32 bit offset from
  // the start of the cmap table.
  cmap.Need(4, count * 8);
  int best = -1;
  qint64 bestAt = 0;
  for (qint64 i = 0; i < count; ++i) {
    const quint16 platform = cmap.U16(4 + 8 * i);
    const quint16 encoding = cmap.U16(6 + 8 * i);
    const qint64 at = cmap.U32(8 + 8 * i);
    // The format is the first value of a subtable and is needed for the rank, so this holds for
    // each record: an offset outside the table refuses the font, even if another subtable would be
    // usable.
    if (!cmap.Holds(at, 2)) cmap.Fail(QStringLiteral("cmap subtable past its end"));
    const int rank = SubtableRank(platform, encoding, cmap.U16(at));
    // Of two subtables with the same rank the earlier record stays, as only a lower rank replaces
    // it.
    if (rank >= 0 && (best < 0 || rank < best)) {
      best = rank;
      bestAt = at;
    }
  }
  if (best < 0) cmap.Fail(QStringLiteral("no Unicode character map"));
  // SubtableRank accepts formats 12 and 4 and no other, so whatever is not 12 here is 4. A further
  // format needs a branch here as well as a rank.
  if (cmap.U16(bestAt) == 12) {
    ReadFormat12(cmap, bestAt, out);
  } else {
    ReadFormat4(cmap, bestAt, out);
  }
}

// Glyph names as file names and list texts can take them: printable ASCII
// without blanks and folder separators; other bytes are left out, and a name
// of none of these is no name.
QString CleanName(const QByteArray& raw) {
  // For example, "arrow left/2" becomes "arrowleft2". Two different names may become the same one
  // this way; nothing here keeps them apart.
  QString name;
  for (const char ch : raw) {
    const auto c = uchar(ch);
    if (c > 0x20 && c < 0x7F && c != '/' && c != '\\') name += QLatin1Char(char(c));
  }
  return name;
}

// Fills Names with one entry for each glyph, or leaves it untouched when the table's version gives
// no names. A glyph without a name has an empty string, for which ListFontGlyphs puts the code
// point.
void ReadPost(const TFontData& post, TFontTables& out) {
  const quint32 version = post.U32(0);
  const auto count = size_t(out.GlyphCount);
  if (version == 0x00010000) {
    out.Names.resize(count);
    // Version 1 means the glyphs are in the standard order. Glyphs from 258 on keep an empty name,
    // and a font with fewer glyphs stops at its own count.
    for (size_t g = 0; g < std::min(count, kMacNames.size()); ++g)
      out.Names[g] = QLatin1String(kMacNames[g]);
    return;
  }
  if (version != 0x00020000) return;  // 2.5, 3 and 4 give no names
  // Version 2 gives the number of glyphs at byte 32 and from byte 34 on a 16 bit name number for
  // each; the font's own strings come after those.
  const qint64 numbered = post.U16(32);
  // Names for every glyph of its own count, which must be what the file holds.
  post.Need(34, 2 * numbered);
  std::vector<QByteArray> strings;
  // Each string is a length byte followed by that many characters, so the strings can be found
  // only by walking them from the first. An empty string still takes a place, as the name numbers
  // count it. The position grows by at least 1 each time, so the loop ends.
  for (qint64 at = 34 + 2 * numbered; at < post.Size();) {
    const qint64 length = post.U8(at);
    if (!post.Holds(at + 1, length)) post.Fail(QStringLiteral("post name past its end"));
    strings.push_back(post.Mid(at + 1, length));
    at += 1 + length;
  }
  out.Names.resize(count);
  // The table's count and that of maxp may differ: the smaller one bounds the loop, which keeps
  // both the reads and the writes to Names in range.
  for (qint64 g = 0; g < std::min<qint64>(numbered, qint64(count)); ++g) {
    const quint16 index = post.U16(34 + 2 * g);
    // Numbers below 258 mean a standard name, those above the font's own strings: 36 is "A", 258
    // is the first string and 260 the third. Only the font's strings pass through CleanName, as
    // the standard ones are fixed in this code.
    if (index < kMacNames.size()) {
      out.Names[size_t(g)] = QLatin1String(kMacNames[index]);
    } else if (size_t(index - kMacNames.size()) < strings.size()) {
      out.Names[size_t(g)] = CleanName(strings[size_t(index - kMacNames.size())]);
    } else {
      post.Fail(
          QStringLiteral("post name %1 of %2").arg(index - kMacNames.size()).arg(strings.size()));
    }
  }
}

// Goes through the name records and keeps the best ranked family name that has text. The result is
// empty when there is none, which Parse accepts.
QString ReadFamily(const TFontData& name) {
  const qint64 count = name.U16(2);
  const qint64 strings = name.U16(4);
  // The records of 12 bytes start at byte 6. Their strings are addressed from the start of the
  // string area, whose offset was read from byte 4.
  name.Need(6, count * 12);
  // The typographic family before the family; Windows English before
  // other Windows names, those before Unicode and Macintosh ones.
  int best = -1;
  QString family;
  for (qint64 i = 0; i < count; ++i) {
    const qint64 r = 6 + 12 * i;
    const quint16 platform = name.U16(r);
    const quint16 encoding = name.U16(r + 2);
    const quint16 language = name.U16(r + 4);
    const quint16 id = name.U16(r + 6);
    const qint64 length = name.U16(r + 8);
    const qint64 offset = name.U16(r + 10);
    // Name 1 is the family and name 16 the typographic family; records for styles, versions and
    // the like are passed over.
    if (id != 1 && id != 16) continue;
    // The step of 8 is larger than what the platform can add (0 to 3), so a typographic family
    // wins over a plain one whatever the platforms: a Macintosh name 16 has rank 3, a Windows
    // English name 1 has rank 8.
    int rank = id == 16 ? 0 : 8;
    bool utf16 = true;
    if (platform == 3 && (encoding == 1 || encoding == 10 || encoding == 0)) {
      // 0x409 is the Windows language number for English (United States).
      rank += language == 0x409 ? 0 : 1;
    } else if (platform == 0) {
      rank += 2;
    } else if (platform == 1 && encoding == 0) {
      rank += 3;
      utf16 = false;
    } else {
      continue;
    }
    // Equal ranks keep the earlier record. The test stands before the string is read, so a record
    // that cannot win is not checked against the table and cannot fail the font.
    if (best >= 0 && rank >= best) continue;
    const QByteArray raw = name.Mid(strings + offset, length);
    QString text;
    if (utf16) {
      // The text is big-endian UTF-16, put together from pairs of bytes; an odd byte at the end is
      // dropped.
      for (qsizetype k = 0; k + 1 < raw.size(); k += 2)
        text += QChar(char16_t(uchar(raw[k]) << 8 | uchar(raw[k + 1])));
    } else {
      text = QString::fromLatin1(raw);  // Mac Roman, as near as Latin-1 comes
    }
    // Blanks are tidied before unprintable characters go: a tab or line break between two words
    // first becomes a space, where removing it at once would join the words.
    text = text.simplified();
    text.removeIf([](QChar c) { return !c.isPrint(); });
    // An empty name leaves best alone, so that a later record of lower standing can still give the
    // family.
    if (text.isEmpty()) continue;
    best = rank;
    family = text.left(128);
  }
  return family;
}

// Takes the units per em from head and the place of each glyph's outline from loca. Of glyf only
// the length is needed: its bytes are not read.
void ReadOutlines(const TFontData& head, const TFontData& loca, qint64 glyfLength,
                  TFontTables& out) {
  // Byte 50 of head tells how loca stores its offsets: 0 for 16 bit values, 1 for 32 bit ones.
  const qint16 format = head.S16(50);
  if (format != 0 && format != 1) head.Fail(QStringLiteral("head gives no loca format"));
  out.UnitsPerEm = head.U16(18);
  // 16 to 16384 is the range the font format allows. The check also keeps a zero from reaching
  // code that scales by this value.
  if (out.UnitsPerEm < 16 || out.UnitsPerEm > 16384) {
    head.Fail(QStringLiteral("head gives no units per em"));
  }
  out.GlyfLength = glyfLength;
  const auto count = size_t(out.GlyphCount);
  const qint64 step = format == 0 ? 2 : 4;
  // There is one entry more than there are glyphs: the outline of glyph g runs from entry g to
  // entry g + 1, so the last glyph needs an end too.
  loca.Need(0, step * (qint64(count) + 1));
  const auto offset = [&](size_t g) -> qint64 {
    // The short form stores half the offset, so a stored 150 means byte 300 of glyf.
    return format == 0 ? qint64(loca.U16(qint64(g) * 2)) * 2 : qint64(loca.U32(qint64(g) * 4));
  };
  out.Loca.resize(count + 1);
  for (size_t g = 0; g <= count; ++g) {
    const qint64 at = offset(g);
    // Offsets may repeat, which is a glyph of no length, but must not fall or pass the end of
    // glyf. Whoever subtracts neighbouring entries can therefore count on a length that is not
    // negative and lies inside the table.
    if (at > glyfLength || (g > 0 && at < out.Loca[g - 1])) {
      loca.Fail(QStringLiteral("loca points past glyf"));
    }
    // Nothing is lost in the cast: the offset is at most the length of glyf, which came from a 32
    // bit field of the directory.
    out.Loca[g] = quint32(at);
  }
}

}  // namespace

// A number outside 0 to 257 gives an empty string instead of an error.
QString StandardMacGlyphName(int index) {
  if (index < 0 || size_t(index) >= kMacNames.size()) return {};
  return QLatin1String(kMacNames[size_t(index)]);
}

// Every fetch is preceded by a check of its range against fileSize, so the fetch function may
// count on being asked only for bytes inside the file. Part decides only whether the post table is
// read.
TFontTables TFontTables::Parse(qint64 fileSize, const TFetch& fetch, const QString& path,
                               TPart part) {
  const auto fail = [&](const QString& what) -> void { throw EInvalidFont(path, what); };
  if (fileSize < 12) fail(QStringLiteral("too short"));
  // TFontData keeps a reference to path and a bare pointer to the name. Both last long enough
  // here: path belongs to the caller and the names are literals.
  const TFontData header(fetch(0, 12), path, "header");
  TFontTables out;
  const quint32 version = header.U32(0);
  // OTTO marks a font with CFF outlines. The other versions let through leave Outlines at the
  // value TFontTables starts with.
  if (version == Tag("OTTO")) {
    out.Outlines = TOutlines::Cff;
  } else if (version == Tag("ttcf")) {
    // A collection holds several fonts behind a header of its own, so what follows is not the
    // table directory the code below expects.
    fail(QStringLiteral("a font collection"));
  } else if (version != 0x00010000 && version != Tag("true")) {
    fail(QStringLiteral("no TrueType or OpenType font"));
  }
  const qint64 count = header.U16(4);
  // Tested before the fetch, so that a false table count is reported as a fault of the font rather
  // than as a failed read.
  if (12 + 16 * count > fileSize) fail(QStringLiteral("table directory cut short"));
  const TFontData directory(fetch(12, 16 * count), path, "directory");
  std::map<quint32, TEntry> tables;
  for (qint64 i = 0; i < count; ++i) {
    const quint32 tag = directory.U32(16 * i);
    // A directory record is 16 bytes: tag, checksum, offset and length. The checksum at byte 4 is
    // not looked at.
    const TEntry entry{directory.U32(16 * i + 8), directory.U32(16 * i + 12)};
    // When a tag appears twice, emplace keeps the first entry and ignores the later one.
    tables.emplace(tag, entry);
  }
  // A table is checked against the file where it is used: one that is not
  // read may lie where it likes, as font readers let it.
  const auto inside = [&](const char(&name)[5]) {
    const auto it = tables.find(Tag(name));
    if (it == tables.end()) return it;
    const TEntry& entry = it->second;
    // The offset is compared first, so the subtraction cannot go below zero. A table that ends
    // exactly at the end of the file passes.
    if (entry.Offset > fileSize || entry.Length > fileSize - entry.Offset) {
      fail(QStringLiteral("table %1 past the end").arg(QLatin1String(name).trimmed()));
    }
    return it;
  };
  // Fetches a whole table. With needed set, a missing table throws, which is why the calls that
  // pass true may use the result without testing it; with false the caller has to test.
  const auto table = [&](const char(&name)[5], bool needed) -> std::optional<TFontData> {
    const auto it = inside(name);
    if (it == tables.end()) {
      if (needed) fail(QStringLiteral("no %1 table").arg(QLatin1String(name).trimmed()));
      return std::nullopt;
    }
    return TFontData(fetch(it->second.Offset, it->second.Length), path, name);
  };

  // The glyph count is at byte 4 of maxp. It is read before the other tables because Map, ReadPost
  // and ReadOutlines all rely on it.
  out.GlyphCount = table("maxp", true)->U16(4);
  if (out.GlyphCount == 0) fail(QStringLiteral("no glyphs"));
  // Map writes into this by glyph number without growing it, so it must have its full size before
  // ReadCmap. An entry still at kNoCode afterwards is a glyph that no character reaches.
  out.Code.assign(size_t(out.GlyphCount), kNoCode);
  ReadCmap(*table("cmap", true), out);
  if (out.Outlines == TOutlines::TrueType) {
    // Only the directory entry of glyf is looked up: inside checks that it lies in the file, but
    // its bytes, often the largest part of a font, are not fetched.
    const auto glyf = inside("glyf");
    if (glyf == tables.end()) fail(QStringLiteral("no glyf table"));
    ReadOutlines(*table("head", true), *table("loca", true), glyf->second.Length, out);
    out.GlyfOffset = glyf->second.Offset;
  } else if (!tables.count(Tag("CFF ")) && !tables.count(Tag("CFF2"))) {
    // For CFF fonts it is enough that the directory names such a table; its place and content are
    // not checked here.
    fail(QStringLiteral("no CFF table"));
  }
  // A font may lack the name table and then has an empty family, but one that is there and cut
  // short still refuses the font.
  if (const auto name = table("name", false)) out.Family = ReadFamily(*name);
  if (part == TPart::All) {
    if (const auto post = table("post", false)) ReadPost(*post, out);
  }
  return out;
}

// The lambda refers to the caller's bytes, which is fine because fetch is used only while Parse
// runs. QByteArray::mid would quietly return less past the end; the range checks in Parse come
// before that.
TFontTables TFontTables::Parse(const QByteArray& bytes, const QString& path, TPart part) {
  return Parse(
      bytes.size(), [&](qint64 offset, qint64 length) { return bytes.mid(offset, length); }, path,
      part);
}

// Reads a font from disk, either table by table or, for names QFile cannot take, from a copy of
// the whole file in memory.
TFontTables TFontTables::Read(const QString& path, TPart part) {
  // The size is checked before anything is read, so that the branch that loads the whole file is
  // bounded as well.
  if (FileStampOf(path).Size > kMaxFileBytes) {
    throw EInvalidFont(path, QStringLiteral("larger than 64 MB"));
  }
  // Qt's files cannot take every name: such a one is read whole.
  if (HasEscapedBytes(path)) return Parse(ReadFileBytes(path), path, part);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(path);
  const qint64 size = file.size();
  // Only the tables it needs: the glyph outlines stay on the disk.
  return Parse(
      size,
      [&](qint64 offset, qint64 length) {
        QByteArray bytes;
        // A read that comes back short, as when the file shrinks after its size was taken, is an
        // error of reading and not of the font, hence EReadError and not EInvalidFont. Without the
        // length check TFontData would blame the table.
        if (!file.seek(offset) || (bytes = file.read(length)).size() != length) throw EReadError();
        return bytes;
      },
      path, part);
}

}  // namespace pl
