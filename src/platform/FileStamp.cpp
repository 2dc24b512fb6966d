/*
 * Takes a stamp of a file's time, size and, with stat, identity. A path that cannot be examined
 * yields a default TFileStamp instead of an error.
 */
#include "platform/FileStamp.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX) && !defined(PL_PORTABLE_FS)
#include <sys/stat.h>
#endif

namespace pl {

#if defined(Q_OS_UNIX) && !defined(PL_PORTABLE_FS)

TFileStamp FileStampOf(const QString& path) {
  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  TFileStamp stamp;
#if defined(Q_OS_MACOS)
  stamp.Time = std::int64_t(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
#else
  // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
  stamp.Time = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
  stamp.Size = std::int64_t(st.st_size);
  // Inode numbers are unique only within one device, so the device number is mixed into the upper
  // bits.
  stamp.Id = std::uint64_t(st.st_ino) ^ (std::uint64_t(st.st_dev) << 40);
  return stamp;
}

#else

TFileStamp FileStampOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  TFileStamp stamp;
  // Milliseconds here, not nanoseconds, and Id keeps its default, so stamps from the two branches
  // are not comparable.
  stamp.Time = info.lastModified().toMSecsSinceEpoch();
  stamp.Size = info.size();
  return stamp;
}

#endif

}  // namespace pl
