#pragma once

#include <QImage>

namespace pl {

// Image `index` (from 0) of a glyph strip of `count` images, as a glyph
// button draws it: ARGB32, with the colour of its bottom-left pixel
// transparent when `keyed` (a glyph drawn by its own alpha is not). Null for a strip too narrow to
// hold the images. A pure image operation, so that it can be made off the GUI thread.
QImage GlyphImage(const QImage& strip, int count, int index, bool keyed = true);

}  // namespace pl
