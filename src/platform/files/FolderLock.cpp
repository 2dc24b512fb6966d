#include "platform/files/FolderLock.h"

#include "platform/files/PosixFs.h"

#ifdef PL_POSIX_FS
#include <sys/file.h>

#include <cerrno>
#else
#include <QLockFile>
#endif

namespace pl {

QString TFolderLock::LockFileOf(const QString& folder) {
  QString path = folder;
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path + QStringLiteral(".lock");
}

#ifdef PL_POSIX_FS

class TFolderLock::TImpl {
 public:
  int fd = -1;
  QByteArray path;
};

TFolderLock::TResult TFolderLock::Lock(const QString& folder) {
  Release();
  const QByteArray path = EncodeFileName(LockFileOf(folder));
  // A few rounds at most: each one lost to a holder that let go meanwhile.
  for (int round = 0; round < 8; ++round) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return TResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      return error == EWOULDBLOCK ? TResult::HeldElsewhere : TResult::Failed;
    }
    // The holder before may have removed the file between the open and the
    // lock: a lock on a file that no longer has the name keeps nobody out.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      impl_->fd = fd;
      impl_->path = path;
      folder_ = folder;
      return TResult::Locked;
    }
    ::close(fd);
  }
  return TResult::Failed;
}

void TFolderLock::Release() {
  if (impl_->fd < 0) return;
  // Removed while still locked, so that no one takes the lock of a file
  // about to go (see Lock).
  ::unlink(impl_->path.constData());
  ::close(impl_->fd);
  impl_->fd = -1;
  folder_.clear();
}

bool TFolderLock::Held() const { return impl_->fd >= 0; }

#else  // Qt's lock file

class TFolderLock::TImpl {
 public:
  std::unique_ptr<QLockFile> file;
};

TFolderLock::TResult TFolderLock::Lock(const QString& folder) {
  Release();
  auto file = std::make_unique<QLockFile>(LockFileOf(folder));
  // Held for as long as the process runs: only a process that is gone
  // leaves a lock to take over.
  file->setStaleLockTime(0);
  if (!file->tryLock(0)) {
    return file->error() == QLockFile::LockFailedError ? TResult::HeldElsewhere : TResult::Failed;
  }
  impl_->file = std::move(file);
  folder_ = folder;
  return TResult::Locked;
}

void TFolderLock::Release() {
  if (!impl_->file) return;
  impl_->file->unlock();
  impl_->file.reset();
  folder_.clear();
}

bool TFolderLock::Held() const { return static_cast<bool>(impl_->file); }

#endif

TFolderLock::TFolderLock() : impl_(std::make_unique<TImpl>()) {}

TFolderLock::~TFolderLock() { Release(); }

}  // namespace pl
