#pragma once

#include "glyphview/GlyphFormats.h"
#include "platform/Bitmap.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

namespace pl {

// The sizes offered for glyphs that have no size of their own (SVG) or
// several (ICO); 16 is the classic toolbar's.
inline constexpr int kGlyphSizes[] = {16, 24, 32, 48};
inline constexpr int kDefaultGlyphSize = 16;
bool IsGlyphSize(int size);

// How the grid reads glyph files: which formats a folder search lists, and
// the glyph size for SVG and ICO files.
struct TGlyphReadOptions {
  TGlyphFormats Formats = TGlyphFormat::Bmp;
  int GlyphSize = kDefaultGlyphSize;
  QString SearchMask() const { return pl::SearchMask(Formats); }
  bool operator==(const TGlyphReadOptions&) const = default;
};

// A glyph as the grid shows it: the strip, and how its transparency is given.
// A BMP strip, and any other picture without transparent pixels, has a
// colour key (the bottom-left pixel of each image); a picture with
// transparent pixels is drawn by its alpha channel and keys out no colour.
struct TGlyph {
  TBitmap Bitmap;
  bool Alpha = false;
};

// Reads a glyph file in the format its name gives (FormatOfFile). A BMP file
// is read exactly as TBitmap reads it, its bytes kept. Throws EFOpenError or
// EReadError when the file cannot be read, EInvalidGraphic when it holds no
// picture of its format, or one too large for a glyph.
TGlyph LoadGlyph(const QString& fileName, const TGlyphReadOptions& options);
// The same over the bytes of a file.
TGlyph DecodeGlyph(const QByteArray& bytes, TGlyphFormat format, int glyphSize);

// The size an SVG picture is drawn at: glyphSize high, as wide as its own
// proportions make it (at least 1). Empty when that would be wider than a
// strip of kMaxSvgImages images.
inline constexpr int kMaxSvgImages = 16;
QSize SvgGlyphSize(QSizeF pictureSize, int glyphSize);

// One picture listed in an ICO file's directory.
struct TIcoEntry {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;
};
// The directory of an ICO file, each picture with the size of its directory
// entry, or for a PNG picture the size its own header gives; empty when the
// bytes are no icon file, its directory names more pictures, or data
// beyond, than the file holds, or a picture is far too large for a glyph.
std::vector<TIcoEntry> IcoDirectory(const QByteArray& bytes);
// The index of the picture nearest to glyphSize (by its larger side); of two
// as near, the larger one, then the one with more colours. -1 for none.
int NearestIcoEntry(const std::vector<TIcoEntry>& entries, int glyphSize);

}  // namespace pl
