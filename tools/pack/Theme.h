#pragma once

#include "themes/IconTheme.h"

#include <QString>

#include <vector>

namespace pl::pack {

// An icon theme given to check or create: its index.theme, the size its
// icons are taken at and, when given, the context they are taken from (the
// first letters of its name, A-Z without regard to case, as the grid's
// "context:" filter takes it).
struct TThemeInput {
  QString Index;
  int Size = 16;
  QString Context;
};

// The theme's own icons at that size, of that context, by name. Throws what
// reading the index throws.
std::vector<TThemeIcon> ThemeIcons(const TThemeInput& theme);

// check THEME: the findings of the consistency check over those icons, each
// read as the grid reads it; look-alikes under near as Check finds them.
// The exit status as for a folder.
int CheckTheme(const TThemeInput& theme, int near);

// create PACK THEME: the pack that the pack editor saves after those icons
// were added to it, each a BMP strip keyed as the editor keys it, named as
// the editor names it; an existing pack is replaced only when the new one is
// complete. The exit status as for files.
int CreateFromTheme(const QString& pack, const TThemeInput& theme);

}  // namespace pl::pack
