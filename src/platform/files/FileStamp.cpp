/*
 * Takes a file's time, size and, on the POSIX path, identity, following links; a failed status
 * query returns the default stamp, whose Size of -1 differs from an empty file's 0.
 */
#include "platform/files/FileStamp.h"

#include "platform/files/FileSystem.h"

#ifdef PL_POSIX_FS
#include <sys/stat.h>
#else
#include <chrono>
#endif

namespace pl {

#ifdef PL_POSIX_FS

TFileStamp FileStampOf(const QString& path) {
  struct stat st;
  if (::stat(EncodeFileName(path).constData(), &st) != 0) return {};
  // Seconds are widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
  TFileStamp stamp;
#if defined(Q_OS_MACOS)
  stamp.Time = std::int64_t(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
  stamp.Time = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
  stamp.Size = std::int64_t(st.st_size);
  // Device 1 with inode 5 gives 2^40 + 5, so equal inode numbers on different devices stay apart.
  stamp.Id = std::uint64_t(st.st_ino) ^ (std::uint64_t(st.st_dev) << 40);
  return stamp;
}

#else  // the standard library's file system

TFileStamp FileStampOf(const QString& path) {
  namespace fs = std::filesystem;
  const fs::path p = FsPath(path);
  std::error_code ec;
  const fs::file_status status = fs::status(p, ec);
  if (ec || !fs::exists(status)) return {};
  TFileStamp stamp;
  const fs::file_time_type time = fs::last_write_time(p, ec);
  // Only ever compared with another stamp: the clock's own epoch will do.
  if (!ec) {
    stamp.Time =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
  }
  // Folders count as size 0, since file_size is meant for regular files.
  const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(p, ec) : 0;
  stamp.Size = ec ? 0 : std::int64_t(size);
  return stamp;
}

#endif

}  // namespace pl
