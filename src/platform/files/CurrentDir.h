#pragma once

#include <QString>

#include <filesystem>

namespace pl {

class TDirHandle;

// The process's current directory: one for the whole process, as the walk
// and the directory picker rely on.

// Makes the directory at path current: 0, or the errno value of the failure.
int ChangeCurrentDir(const QString& path);
// Makes a held directory current: on the fast path the very directory held,
// whatever has become of its path meanwhile.
int ChangeCurrentDir(const TDirHandle& dir);

// Whether path (a directory, not a link to one) is the current directory or
// one of its parents: deleting it would pull the ground from under the
// process. Told by identity, not by name, so that neither links nor a
// current directory that is itself gone can mislead it.
bool HoldsCurrentDir(const std::filesystem::path& path);

}  // namespace pl
