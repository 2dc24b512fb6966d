#pragma once

#include "glyphview/GlyphReader.h"
#include "platform/files/Bitmap.h"

#include <QColor>
#include <QImage>

namespace pl {

// What a partly transparent pixel of a glyph is blended over when it goes
// into a BMP strip: a fixed light grey, the face of today's Windows buttons,
// where such strips end up. Never the face the glyph was viewed on: the
// view's colours stay out of files.
inline const QColor kBmpMatte = QColor(0xF0, 0xF0, 0xF0);

// Packs and saved glyphs hold Windows bitmaps only, which every reader of
// them shows by their colour key. A glyph drawn by its alpha channel is
// therefore turned into a 24-bit BMP strip with a colour key, from its own
// picture (Own):
// - the key is a colour that no kept pixel of the strip has (magenta when
//   free);
// - a pixel less than half opaque becomes the key; any other pixel becomes
//   opaque, blended over matte when it was partly transparent;
// - the bottom-left pixel of each of the strip's images is the key, since
//   that pixel says which colour is transparent in its image.
// A glyph with a colour key is a bitmap already and comes back as it is.
TBitmap BmpGlyph(const TGlyph& glyph, const QColor& matte = kBmpMatte);

// The keyed strip of an alpha picture holding `images` images side by side.
QImage KeyedStrip(const QImage& picture, int images, const QColor& matte);

}  // namespace pl
