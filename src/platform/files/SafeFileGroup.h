#pragma once

// Several files written as one: whole or not at all, together.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace pl {

// Files, each with the bytes it is to hold.
using TFileContents = std::vector<std::pair<QString, QByteArray>>;

// Files that replace their targets together, all or none, for what belongs
// together (the files of one export). Each is written to a new file beside
// its target as TSafeFile does, and only once every one is written (and
// synced where it replaces a file) are they renamed over their targets. A
// failure at any step removes every new file and leaves every target as it
// was: a target replaced already when a later rename fails gets its old file
// back (kept meanwhile under a second name beside it, a hard link; on a file
// system without hard links it keeps the new file), a new one goes again.
// Throws EFCreateError naming the file that failed.
//
// SafeFileHooks reach it as they reach TSafeFile; a step other than Write
// fails once it has succeeded afterBytes times (the third rename, say).
void SaveFilesTogether(const TFileContents& files);

}  // namespace pl
