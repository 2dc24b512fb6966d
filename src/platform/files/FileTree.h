#pragma once

#include <filesystem>

namespace pl {

// Removes the entry at path for good, and a folder with everything in it. A
// link is removed itself and never followed, at any depth. A file system's
// root is never removed, nor a path whose last part is "." or "..". False
// when anything could not be removed (what could be, is gone).
//
// The fast path goes by descriptors from the parent folder down, so that a
// folder swapped for a link while it runs leads nowhere else, and a tree
// deeper than the longest path the system takes still goes. The portable
// one is the standard library's removal, which (with libstdc++) goes by
// descriptors as well.
bool RemoveTree(const std::filesystem::path& path);

}  // namespace pl
