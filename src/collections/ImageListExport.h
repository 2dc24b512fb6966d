#pragma once

// Exports a list of glyphs (the current selection, the pack editor's items)
// for use in a program: as one image-list strip, or as one file per glyph
// with a Qt resource file. An image list holds one image per glyph, so each
// glyph gives its first image: the left square of its strip, as high as the
// strip (a strip narrower than that is padded with transparency on the
// right). A glyph with a colour key (a BMP strip) has its transparent
// pixels marked by its own key colour, the bottom-left pixel of its first
// image, as on a button; a glyph drawn by its alpha channel brings its own
// picture (TPackItem::Picture), whose alpha the PNG files keep whole, and its
// keyed BMP strip for the BMP files.
//
// Files written for an export named BASE:
//   image list    BASE.bmp   24-bit, n images wide, the transparent pixels
//                            in one common key colour (see CommonKeyColour),
//                            which is also the strip's bottom-left pixel
//                 BASE.png   the same with alpha: a keyed glyph's transparent
//                            pixels have alpha 0, its others are opaque; a
//                            glyph's own picture comes as it is
//                 BASE.json  the index: {"bmp", "png", "size", "key",
//                            "glyphs": [{"index", "x", "name", "text"}]}
//   one per glyph NAME.png or NAME.bmp for each glyph (PNG with alpha, or a
//                            24-bit BMP keeping the glyph's own key colour)
//                 BASE.qrc   a Qt resource file listing them, prefix "/BASE"
//                 BASE.json  the index: {"qrc", "glyphs": [{"index", "file",
//                            "name", "text", "width", "height"}]}
// "text" is the glyph's text as given, "name" the file name part made of it
// (see ExportNames). BASE is the path given without a final ".bmp", ".png",
// ".json" or ".qrc", so a name from a save dialog serves. An export is whole
// or not at all: its files are written beside their names and renamed into
// place once all are written (SaveFilesTogether); a failure leaves none of
// them, and every file that was there as it was.

#include "collections/PackFile.h"
#include "platform/files/Exception.h"

#include <QImage>
#include <QRgb>
#include <QStringList>

#include <span>

namespace pl {

// A list of glyphs that cannot be exported (no glyphs, a glyph without a
// picture, mixed heights); the message says which glyphs and why.
class EExportError : public Exception {
 public:
  using Exception::Exception;
};

// The key colour of an image list of these glyphs: the first glyph's key
// when no glyph shows that colour in a pixel that is not transparent; else
// magenta (#ff00ff) on the same terms; else the first colour counting down
// from magenta that no glyph shows. So no visible pixel turns transparent.
QRgb CommonKeyColour(std::span<const TPackItem> glyphs);

// Unique, safe file name parts (without extension) for the glyphs' texts:
// the part after the last "/" or "\", without blanks around it and without
// a final ".bmp"; "/", "\", NUL, control characters and the characters that
// Windows forbids (<>:"|?*) become "_", runs of dots one dot, leading dots
// and a leading "-" are dropped, a Windows device name gets a leading "_",
// at most 100 characters; an empty result is "glyph". Names that would be
// the same without regard to case get "_2", "_3", ... in list order.
QStringList ExportNames(std::span<const TPackItem> glyphs);

struct TImageList {
  int Size = 0;       // the height of each image, and its width
  QRgb Key = 0;       // the common key colour (opaque)
  QImage Keyed;       // Format_RGB32, transparent pixels in Key
  QImage Alpha;       // Format_ARGB32, transparent pixels 0x00000000
  QStringList Names;  // ExportNames
};

// The image list of the glyphs, in their order. Throws EExportError for an
// empty list, a glyph without a picture, glyphs whose heights differ
// (naming those whose height is not that of most of them), and a list of
// more than 64 M pixels (2 M toolbar glyphs of 24 x 24).
TImageList MakeImageList(std::span<const TPackItem> glyphs);
// Throws what MakeImageList would throw for these glyphs, without making it:
// a window asks before it asks for a name.
void CheckImageList(std::span<const TPackItem> glyphs);
// Throws what ExportGlyphFiles would refuse these glyphs for.
void CheckGlyphFiles(std::span<const TPackItem> glyphs);

// A 24-bit BMP file of the image (alpha ignored).
QByteArray EncodeBmp24(const QImage& image);

// The paths the image list of an export named basePath takes.
QStringList ImageListFiles(const QString& basePath);

// Writes the image list BASE.bmp, BASE.png and BASE.json (basePath is BASE
// with its folder) and returns the paths written. Throws EExportError as
// MakeImageList does, before anything is written; EFCreateError or
// EWriteError when a file cannot be written, with none of them written.
QStringList ExportImageList(const QString& basePath, std::span<const TPackItem> glyphs);

enum class TGlyphFileFormat { Png, Bmp };

// The paths an export of these glyphs as files takes: each glyph's, then
// BASE.qrc and BASE.json.
QStringList GlyphFiles(const QString& basePath, std::span<const TPackItem> glyphs,
                       TGlyphFileFormat format = TGlyphFileFormat::Png);

// The question before an export replaces files that exist, naming each (of
// a great many, the first ones and how many more): "Replace them?".
QString ReplaceQuestion(const QStringList& existing);

// Writes each glyph's first image to its own file in the folder of
// basePath, then BASE.qrc and BASE.json, and returns the paths written.
// Heights may differ here. Throws EExportError for an empty list or a glyph
// without a picture, before anything is written; EFCreateError or
// EWriteError when a file cannot be written, with none of them written.
QStringList ExportGlyphFiles(const QString& basePath, std::span<const TPackItem> glyphs,
                             TGlyphFileFormat format = TGlyphFileFormat::Png);

}  // namespace pl
