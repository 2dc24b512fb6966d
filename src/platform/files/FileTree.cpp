#include "platform/files/FileTree.h"

#include "platform/files/PosixFs.h"

#include <string>
#include <system_error>
#include <vector>

#ifdef PL_POSIX_FS
#include <cstring>
#endif

namespace pl {

namespace fs = std::filesystem;

namespace {

#ifdef PL_POSIX_FS

// Removes the entry `name` of directory parentFd for good, and a directory
// with everything in it; a link is removed itself, never followed.
bool RemoveAt(int parentFd, const char* name) {
  struct stat st {};
  if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name, 0) == 0;
  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  std::vector<std::string> children;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      children.emplace_back(e->d_name);
    }
  }
  bool ok = true;
  for (const std::string& child : children) ok = RemoveAt(::dirfd(dir), child.c_str()) && ok;
  ::closedir(dir);
  return ok && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

bool RemoveIn(const fs::path& parent, const fs::path& base) {
  const int parentFd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const bool ok = RemoveAt(parentFd, base.c_str());
  ::close(parentFd);
  return ok;
}

#else  // the standard library's file system

// The entry at p, and a directory with everything in it, going on past what
// cannot be removed; a link (or, on Windows, a junction) is removed itself,
// never followed.
bool RemoveEntry(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(p, ec);
  if (ec) return false;
  if (st.type() != fs::file_type::directory) return fs::remove(p, ec) && !ec;
  std::vector<fs::path> children;
  fs::directory_iterator it(p, ec);
  if (ec) return false;
  // A failed read ends the listing there, as on the fast path; removing the
  // folder then fails.
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    children.push_back(it->path());
  }
  bool ok = true;
  for (const fs::path& child : children) ok = RemoveEntry(child) && ok;
  return ok && fs::remove(p, ec) && !ec;
}

bool RemoveIn(const fs::path& parent, const fs::path& base) {
  const fs::path p = parent / base;
  std::error_code ec;
  if (fs::symlink_status(p, ec).type() == fs::file_type::not_found || ec) return false;
  // The library's own removal never follows links and takes trees deeper
  // than the longest path; it stops at the first entry that does not go, so
  // the rest that can go is then removed entry by entry.
  fs::remove_all(p, ec);
  return !ec || RemoveEntry(p);
}

#endif

}  // namespace

bool RemoveTree(const fs::path& path) {
  const fs::path full = fs::absolute(path).lexically_normal();
  fs::path base = full.filename();
  fs::path parent = full.parent_path();
  if (base.empty()) {  // "dir/" reads as "dir"
    base = parent.filename();
    parent = parent.parent_path();
  }
  // Never a root, and nothing that names a directory by "." or "..".
  if (base.empty() || base == "." || base == "..") return false;
  return RemoveIn(parent, base);
}

}  // namespace pl
