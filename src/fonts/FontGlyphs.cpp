/*
 * Turns the parsed tables of a font into its glyph list, walking by glyph index and sorting by
 * code point at the end.
 */
#include "fonts/FontGlyphs.h"

#include <algorithm>

namespace pl {

QString CodePointText(char32_t c) {
  return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

std::vector<TFontGlyph> ListFontGlyphs(const TFontTables& tables,
                                       const std::function<bool(quint32)>& draws) {
  std::vector<TFontGlyph> glyphs;
  for (quint32 g = 0; g < tables.Code.size(); ++g) {
    const char32_t c = tables.Code[g];
    if (c == TFontTables::kNoCode) continue;
    if (draws ? !draws(g) : tables.Blank(g)) continue;
    // Names may be shorter than Code, or empty when the post table gave none, so the index is
    // checked first.
    QString name = g < tables.Names.size() ? tables.Names[g] : QString();
    if (name.isEmpty()) name = CodePointText(c);
    glyphs.push_back({c, g, std::move(name)});
  }
  std::sort(glyphs.begin(), glyphs.end(), [](const TFontGlyph& a, const TFontGlyph& b) {
    return ListedBefore(a.CodePoint, b.CodePoint);
  });
  return glyphs;
}

}  // namespace pl
