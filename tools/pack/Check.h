#pragma once

#include "glyphview/GlyphReader.h"

#include <QString>

#include <optional>

namespace pl::pack {

// pictolumina-pack check PACK|DIR: the findings of the consistency check of
// a pack, or of a folder's glyph files of the formats the options name, each
// read as the program reads it, one line each on stdout. Returns the exit
// status: 0 when nothing is found, 1 when something is, and 1 with a message
// on stderr (and no findings) when the pack or the folder cannot be read, or
// the folder holds no glyph file of those formats; a glyph file of a folder
// that cannot be read is a finding. A pack holds BMP strips only, so the
// options change nothing for it.
// With near above 0, two glyphs whose likeness distance is under it are a
// finding too (fkLookAlike), after the others.
int Check(const QString& target, const TGlyphReadOptions& options, int near);

// The formats a --formats list names: format names ("png", "svg", ...; A-Z
// without regard to case) separated by commas, or "all". BMP is always one
// of them. Nothing for a list that names anything else.
std::optional<TGlyphFormats> ParseFormatList(const QString& list);

}  // namespace pl::pack
