#pragma once

// Real file-system faults for the tests of every writer: a folder on a disk
// that is full, and files or folders that cannot be written. Each is made by
// the kernel, not simulated, so a writer meets them as a user's program does.
//
// - TFullDisk::SizeLimit: the process's file size limit (RLIMIT_FSIZE) is set
//   to nothing, so the kernel refuses every byte written to a file ("File too
//   large") in this process and the programs it starts. Needs no privileges.
// - TFullDisk::Tmpfs: a real tmpfs of a few pages mounted on the folder and
//   filled up ("No space left on device"). Mounting needs root; elsewhere
//   SkipReason() says so.
//
// Unwritable: chmod for a user; for root, whom permissions do not stop, the
// immutable flag. SkipReason() says when neither works here.

#include "platform/files/Exception.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <cerrno>
#include <cstring>

// A writer's error for a file it could not write for the system's reason
// error: the framework's text naming the file, then the reason. Qt's files
// (PL_PORTABLE_FS) word the reason their own way.
#ifdef PL_PORTABLE_FS
#define PL_COMPARE_CREATE_ERROR(message, path, error)                                    \
  do {                                                                                   \
    static_cast<void>(error);                                                            \
    QVERIFY2((message).startsWith(pl::EFCreateError(path).Message() + QLatin1Char(' ')), \
             qPrintable(message));                                                       \
  } while (false)
#else
#define PL_COMPARE_CREATE_ERROR(message, path, error) \
  QCOMPARE(message, pl::EFCreateError(path, error).Message())
#endif

namespace pl::test {

class TFullDisk {
 public:
  enum Kind { SizeLimit, Tmpfs };

  explicit TFullDisk(Kind kind) : kind_(kind) {
    if (!dir_.isValid()) {
      skip_ = QStringLiteral("no temporary folder");
      return;
    }
    if (kind_ == Tmpfs) {
      if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                  MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0) {
        skip_ = QStringLiteral(
                    "mounting a tmpfs needs root (%1); the file size limit covers "
                    "the same writes")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
      }
      mounted_ = true;
    }
  }

  ~TFullDisk() {
    Unfill();
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }

  TFullDisk(const TFullDisk&) = delete;
  TFullDisk& operator=(const TFullDisk&) = delete;

  // Not empty when this kind of full disk cannot be made here.
  QString SkipReason() const { return skip_; }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Folder() const { return dir_.path(); }

  // From now on no byte more fits.
  void Fill() {
    if (kind_ == SizeLimit) {
      if (!limited_) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // the kernel's default ends the process
      }
      rlimit none = saved_;
      none.rlim_cur = 0;
      ::setrlimit(RLIMIT_FSIZE, &none);
      limited_ = true;
      return;
    }
    const QByteArray filler = QFile::encodeName(Path(QStringLiteral(".filler")));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const char page[4096] = {};
    size_t size = sizeof page;
    while (size > 0) {  // whole pages, then what fits of one
      if (::write(fd, page, size) < 0) size /= 2;
    }
    ::close(fd);
  }

  // Room again (the file size limit lifted, the filler removed).
  void Unfill() {
    if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &saved_);
      std::signal(SIGXFSZ, oldHandler_);
      limited_ = false;
    }
    if (mounted_) QFile::remove(Path(QStringLiteral(".filler")));
  }

  // Every entry of the folder, hidden ones too, but the filler.
  QStringList Entries() const {
    QStringList names =
        QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral(".filler"));
    return names;
  }

 private:
  Kind kind_;
  QTemporaryDir dir_;
  QString skip_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit saved_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

// Makes a file or folder unwritable for as long as the object lives.
class TUnwritable {
 public:
  explicit TUnwritable(const QString& path) : path_(QFile::encodeName(path)) {
    struct stat st;
    if (::stat(path_.constData(), &st) != 0) {
      skip_ = QStringLiteral("%1 is missing").arg(path);
      return;
    }
    mode_ = st.st_mode & 07777;
    if (::geteuid() != 0) {
      ::chmod(path_.constData(), mode_ & ~mode_t(0222));
      done_ = Mode::Chmod;
      return;
    }
    const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) done_ = Mode::Immutable;
    }
    if (done_ == Mode::None) {
      skip_ = QStringLiteral("root cannot make %1 unwritable here (%2)")
                  .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (fd >= 0) ::close(fd);
  }

  ~TUnwritable() {
    if (done_ == Mode::Chmod) ::chmod(path_.constData(), mode_);
    if (done_ == Mode::Immutable) {
      const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    }
  }

  TUnwritable(const TUnwritable&) = delete;
  TUnwritable& operator=(const TUnwritable&) = delete;

  QString SkipReason() const { return skip_; }

 private:
  enum class Mode { None, Chmod, Immutable };
  QByteArray path_;
  mode_t mode_ = 0;
  Mode done_ = Mode::None;
  QString skip_;
};

}  // namespace pl::test
