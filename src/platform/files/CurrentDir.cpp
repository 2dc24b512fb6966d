#include "platform/files/CurrentDir.h"

#include "platform/files/DirList.h"
#include "platform/files/PosixFs.h"

#include <cerrno>

namespace pl {

namespace fs = std::filesystem;

#ifdef PL_POSIX_FS

int ChangeCurrentDir(const QString& path) {
  return ::chdir(EncodeFileName(path).constData()) == 0 ? 0 : errno;
}

int ChangeCurrentDir(const TDirHandle& dir) { return ::fchdir(dir.NativeFd()) == 0 ? 0 : errno; }

// Device and inode, from the current directory up to the root.
bool HoldsCurrentDir(const fs::path& path) {
  struct stat target {};
  if (::lstat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return false;
  int fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;  // no current folder to lose
  bool holds = false;
  for (;;) {
    struct stat here {};
    if (::fstat(fd, &here) != 0) break;
    if (here.st_dev == target.st_dev && here.st_ino == target.st_ino) {
      holds = true;
      break;
    }
    const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat parent {};
    const bool root = up < 0 || ::fstat(up, &parent) != 0 ||
                      (parent.st_dev == here.st_dev && parent.st_ino == here.st_ino);
    ::close(fd);
    fd = up;
    if (root) break;
  }
  if (fd >= 0) ::close(fd);
  return holds;
}

#else  // the standard library's file system

int ChangeCurrentDir(const QString& path) {
  std::error_code ec;
  fs::current_path(FsPath(path), ec);
  return ErrorNumber(ec);
}

int ChangeCurrentDir(const TDirHandle& dir) { return ChangeCurrentDir(dir.Path()); }

// The system's own sameness of files (device and inode on POSIX systems),
// from the current directory's path up to its root. A current directory that
// is gone has no path: nothing to lose.
bool HoldsCurrentDir(const fs::path& path) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() != fs::file_type::directory || ec) return false;
  const fs::path current = fs::current_path(ec);
  if (ec) return false;
  for (fs::path here = current;; here = here.parent_path()) {
    if (fs::equivalent(here, path, ec) && !ec) return true;
    if (!here.has_relative_path()) return false;  // the root
  }
}

#endif

}  // namespace pl
