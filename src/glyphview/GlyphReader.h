#pragma once

#include "glyphview/GlyphFormats.h"
#include "platform/files/Bitmap.h"

#include "platform/files/Exception.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace pl {

// The sizes offered for glyphs that have no size of their own (SVG) or
// several (ICO); 16 is the classic toolbar's.
inline constexpr int kGlyphSizes[] = {16, 22, 24, 32, 48};
inline constexpr int kDefaultGlyphSize = 16;
bool IsGlyphSize(int size);

// How the grid reads glyph files: which formats a folder search lists, the
// glyph size for SVG and ICO files, and the colour an SVG's currentColor is
// drawn in there: the button text colour of the face shown (invalid: the
// SVG's own, black). That colour follows the face and is not kept.
struct TGlyphReadOptions {
  TGlyphFormats Formats = TGlyphFormat::Bmp;
  int GlyphSize = kDefaultGlyphSize;
  QColor CurrentColour{};
  QString SearchMask() const { return pl::SearchMask(Formats); }
  bool operator==(const TGlyphReadOptions&) const = default;
};

// The picture of a glyph drawn by its alpha channel, apart from any face:
// its own pixels, which files, the clipboard and the glyph lists get. An SVG
// that draws in currentColor keeps its bytes as well, so that a window can
// draw it again in the text colour of the face it shows it on.
struct TOwnPicture {
  QImage Image{};    // ARGB32; null for a glyph with a colour key
  QByteArray Svg{};  // only for an SVG that uses currentColor
  // A symbolic icon of a theme: one shape, drawn in the text colour.
  bool Symbolic = false;
  bool IsNull() const { return Image.isNull(); }
  // The picture on a face whose button text colour is text.
  QImage On(const QColor& text) const;
};

// A glyph as the grid shows it: the strip, and how its transparency is given.
// A BMP strip, and a PNG without an alpha channel (no alpha in its colour
// type, no tRNS chunk: a legacy strip saved as PNG), has a colour key (the
// bottom-left pixel of each image). Every other picture (PNG with alpha,
// SVG, ICO, GIF, XPM) is drawn by its alpha channel and keys out no colour:
// without transparent pixels it is simply opaque.
struct TGlyph {
  TBitmap Bitmap;
  bool Alpha = false;
  // For a glyph drawn by its alpha: its own picture. The same pixels as
  // Bitmap's, unless an SVG draws in currentColor in another colour than its
  // own (black).
  TOwnPicture Own{};
};

// An SVG glyph that names another file (see SvgExternalReference): "Refers
// to another file: ../icons/close32.png".
class EExternalReference : public Exception {
 public:
  explicit EExternalReference(const QString& reference);
};

// Reads a glyph file in the format its name gives (FormatOfFile). A BMP file
// is read exactly as TBitmap reads it, its bytes kept. Throws EFOpenError or
// EReadError when the file cannot be read, EInvalidGraphic when it holds no
// picture of its format, or one too large for a glyph, EExternalReference
// for an SVG that refers to anything outside it.
TGlyph LoadGlyph(const QString& fileName, const TGlyphReadOptions& options);
// An icon of an icon theme, read as LoadGlyph reads its file; a symbolic one
// (its name ends in "-symbolic", "-symbolic-rtl", "-symbolic-ltr" or
// ".symbolic": one shape meant for the text colour) is
// drawn in options.CurrentColour when that is valid, its own picture kept as
// the file has it (Own.Symbolic).
TGlyph LoadThemeIcon(const QString& fileName, const TGlyphReadOptions& options);
// A picture of one shape, meant for the text colour (a symbolic theme icon,
// a glyph of an icon font): its own picture kept as it is (Own.Symbolic),
// the glyph drawn in currentColour when that is valid.
TGlyph SymbolicGlyph(const QImage& shape, const QColor& currentColour);
// The same over the bytes of a file; currentColour as in TGlyphReadOptions.
TGlyph DecodeGlyph(const QByteArray& bytes, TGlyphFormat format, int glyphSize,
                   const QColor& currentColour = {});

// Whether PNG bytes have an alpha channel: a colour type with alpha, or a
// tRNS chunk before the image data.
bool PngHasAlpha(const QByteArray& png);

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
