#pragma once

#include <QString>

namespace pl::pack {

// pictolumina-pack check PACK|DIR: the findings of the consistency check of
// a pack, or of a folder's glyph files, one line each on stdout. Returns the
// exit status: 0 when nothing is found, 1 when something is, and 1 with a
// message on stderr (and no findings) when the pack or the folder cannot be
// read; a glyph file of a folder that cannot be read is a finding.
int Check(const QString& target);

}  // namespace pl::pack
