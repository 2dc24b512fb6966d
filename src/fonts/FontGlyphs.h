#pragma once

#include "fonts/FontTables.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace pl {

// One glyph of a font as a source lists it: the code point it is typed by
// and its name.
struct TFontGlyph {
  char32_t CodePoint = 0;
  quint32 Glyph = 0;
  QString Name;  // the post table's name, else the code point ("U+F101")
};

// "U+F101", at least four hex digits.
QString CodePointText(char32_t c);

// The glyphs of a font that a character reaches and that draw something, in
// listing order (ListedBefore): each once, at the first code point of that
// order that reaches it. What draws something is asked of `draws` when
// given; without it a TrueType glyph with an outline draws, and every CFF
// glyph does.
std::vector<TFontGlyph> ListFontGlyphs(const TFontTables& tables,
                                       const std::function<bool(quint32 glyph)>& draws = {});

}  // namespace pl
