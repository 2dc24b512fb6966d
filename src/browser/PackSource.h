#pragma once

// What the main window needs of a pack as a source of glyphs, apart from its
// windows: which paths are packs, and the unpacking of a large pack into a
// folder that is then searched like a directory of glyph files.

#include <QString>

#include <functional>

namespace pl {

// A path is a pack when the extension of its last component (from its last
// "." on) is exactly ".plk"; letter case counts, so "x.PLK" is a directory.
bool IsPackPath(const QString& path);

// The name under which a glyph of the given stored name is unpacked: the part
// after its last "\" or "/", leading blanks kept. Empty when that part cannot
// name a file inside the folder ("", ".", "..", or one holding a NUL), which
// would land on the folder itself or outside it.
QString UnpackedFileName(const QString& storedName);

// Writes every glyph of the pack into folder as a BMP file named by
// UnpackedFileName, in pack order, each written and let go before the next is
// read; a later glyph of a name overwrites an earlier one, and a glyph whose
// name gives no file is left out. opened runs once the pack is open for
// reading. Throws what reading the pack or writing a file throws (the pack's
// errors; EFCreateError naming a file not written whole, which is then gone);
// the files written before stay. Returns the number of glyphs read.
int UnpackGlyphs(const QString& pack, const QString& folder, const std::function<void()>& opened);

}  // namespace pl
