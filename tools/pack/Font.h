#pragma once

#include "glyphview/GlyphReader.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace pl {
class TIconFont;
}

namespace pl::pack {

// A font file given to check or create, and the size its glyphs are drawn
// at.
struct TFontInput {
  QString Path;
  int Size = 16;
};

// The font's glyphs, or null with a message on stderr when it cannot be
// read or none of its glyphs draws: nothing checked or packed is no success.
std::shared_ptr<const TIconFont> OpenFont(const TFontInput& input);
// Glyph i as the grid shows it on no face: black, its own picture kept.
TGlyph DrawnGlyph(const TIconFont& font, std::size_t i, int size);

// check FONT: the findings of the consistency check over the glyphs the
// program lists of the font, each drawn as the grid draws it (in black),
// and the look-alikes under `near` (0: none). The exit status as for a
// folder.
int CheckFont(const TFontInput& input, int near);

// create PACK FONT: the pack that the pack editor saves after those glyphs
// were added to it, each a BMP strip keyed as the editor keys it, named as
// the grid names it; an existing pack is replaced only when the new one is
// complete. The exit status as for files.
int CreateFromFont(const QString& pack, const TFontInput& input);

}  // namespace pl::pack
