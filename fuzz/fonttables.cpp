// Parses any bytes as a font's tables and lists its glyphs, checking what the
// source relies on: one code point per glyph, valid and in listing order,
// names fit for file names and list texts, counts within the glyph count;
// then reads the outline of each TrueType glyph listed, which either reads
// within its limits or is refused.
#include "fonts/FontTables.h"
#include "fonts/FontGlyphs.h"
#include "fonts/TrueTypeOutline.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  pl::TFontTables tables;
  try {
    tables = pl::TFontTables::Parse(bytes, QStringLiteral("fuzz.ttf"));
  } catch (const pl::EInvalidFont& e) {
    // Refused, naming the file, as the source refuses it.
    Check(e.Message().startsWith(QLatin1String("Not a usable font: fuzz.ttf (")));
    return 0;
  }
  Check(tables.GlyphCount > 0 && tables.GlyphCount <= 0xFFFF);
  Check(tables.Code.size() == size_t(tables.GlyphCount));
  Check(tables.Names.empty() || tables.Names.size() == size_t(tables.GlyphCount));
  Check(tables.Loca.empty() || tables.Loca.size() == size_t(tables.GlyphCount) + 1);
  Check(tables.Code[0] == pl::TFontTables::kNoCode);
  const std::vector<pl::TFontGlyph> glyphs = pl::ListFontGlyphs(tables);
  QSet<char32_t> codes;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const pl::TFontGlyph& g = glyphs[i];
    Check(g.CodePoint <= 0x10FFFF && (g.CodePoint < 0xD800 || g.CodePoint > 0xDFFF));
    Check(g.Glyph > 0 && g.Glyph < quint32(tables.GlyphCount));
    Check(!codes.contains(g.CodePoint));
    codes.insert(g.CodePoint);
    if (i > 0) Check(pl::ListedBefore(glyphs[i - 1].CodePoint, g.CodePoint));
    Check(!g.Name.isEmpty());
    for (const QChar c : g.Name)
      Check(c.unicode() > 0x20 && c != QLatin1Char('/') && c != QLatin1Char('\\'));
  }
  if (tables.Outlines != pl::TFontTables::TOutlines::TrueType) return 0;
  const QByteArray glyf = bytes.mid(qsizetype(tables.GlyfOffset), qsizetype(tables.GlyfLength));
  for (const pl::TFontGlyph& g : glyphs) {
    try {
      const QPainterPath outline =
          pl::TrueTypeOutline(glyf, tables, g.Glyph, QStringLiteral("fuzz.ttf"));
      // Each point gives at most two elements (a curve's control and end),
      // each contour one more.
      Check(outline.elementCount() <= 3 * pl::kMaxGlyphPoints);
    } catch (const pl::EInvalidFont&) {
      // Refused: the glyph shows as broken.
    }
  }
  return 0;
}
