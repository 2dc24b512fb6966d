#pragma once

#include <QString>

namespace pl::pack {

// A font file given to check or create, and the size its glyphs are drawn
// at.
struct TFontInput {
  QString Path;
  int Size = 16;
};

// check FONT: the findings of the consistency check over the glyphs the
// program lists of the font, each drawn as the grid draws it (in black).
// The exit status as for a folder.
int CheckFont(const TFontInput& input);

// create PACK FONT: the pack that the pack editor saves after those glyphs
// were added to it, each a BMP strip keyed as the editor keys it, named as
// the grid names it; an existing pack is replaced only when the new one is
// complete. The exit status as for files.
int CreateFromFont(const QString& pack, const TFontInput& input);

}  // namespace pl::pack
