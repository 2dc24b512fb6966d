#pragma once

#include <QString>

namespace pl {

// What a window hands to the one that showed it: the directory or pack path
// chosen in the favourites window or the directory picker; empty when
// nothing was chosen.
extern QString SelectedPath;

}  // namespace pl
