#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace pl {

// A font file installed in one of the standard places, as the list of fonts
// to add shows it.
struct TInstalledFont {
  QString Path;
  QString Family;           // the file's name when the font names no family
  int GlyphCount = 0;       // glyphs a character reaches (TrueType: with an outline)
  int PrivateUseCount = 0;  // of those, the ones reached by private use
};

// The folders fonts are installed in: $XDG_DATA_HOME/fonts, ~/.fonts, each
// of $XDG_DATA_DIRS/fonts, /usr/local/share/fonts; each once, those that
// exist.
QStringList FontBaseDirs();
// The .ttf and .otf files (any letter case) under those folders that read as
// fonts, icon fonts first (most private-use glyphs), then by family; a file
// reached twice (a link, a folder listed twice) counts once. Fonts that do
// not read are left out.
std::vector<TInstalledFont> InstalledFonts();

// Whether a path names a font file by its extension (.ttf, .otf).
bool IsFontPath(const QString& path);

}  // namespace pl
