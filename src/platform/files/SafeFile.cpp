#include "platform/files/SafeFile.h"
#include "platform/files/SafeFileGroup.h"

#include "platform/files/Exception.h"
#include "platform/files/FileSystem.h"
#include "platform/files/PosixFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace pl {

using SafeFileHooks::TStep;

namespace {

// --- injected faults --------------------------------------------------------

struct TFault {
  std::atomic<bool> armed{false};
  std::mutex mutex;
  TStep step = TStep::Create;
  int error = 0;
  qint64 left = 0;  // TStep::Write: the bytes still taken; else the successes left
};

TFault& Fault() {
  static TFault fault;
  return fault;
}

// The errno value injected for the step, or 0.
int Injected(TStep step) {
  TFault& f = Fault();
  if (!f.armed.load(std::memory_order_acquire)) return 0;
  const std::lock_guard lock(f.mutex);
  if (f.step != step || step == TStep::Write) return 0;
  if (f.left > 0) {
    --f.left;  // this time it still succeeds
    return 0;
  }
  return f.error;
}

// Six random letters and digits, for a new file's name.
QByteArray RandomSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray suffix(6, Qt::Uninitialized);
  for (char& c : suffix) c = kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
  return suffix;
}

// How many of size bytes the disk takes now; *error is set when it takes
// fewer than all.
qint64 Allowance(qint64 size, int* error) {
  TFault& f = Fault();
  if (!f.armed.load(std::memory_order_acquire)) return size;
  const std::lock_guard lock(f.mutex);
  if (f.step != TStep::Write) return size;
  const qint64 n = std::min(size, f.left);
  f.left -= n;
  if (n < size) *error = f.error;
  return n;
}

}  // namespace

namespace SafeFileHooks {
void FailAt(TStep step, int error, qint64 afterBytes) {
  TFault& f = Fault();
  const std::lock_guard lock(f.mutex);
  f.step = step;
  f.error = error;
  f.left = afterBytes;
  f.armed.store(true, std::memory_order_release);
}

void Reset() {
  TFault& f = Fault();
  const std::lock_guard lock(f.mutex);
  f.armed.store(false, std::memory_order_release);
}
}  // namespace SafeFileHooks

#ifdef PL_POSIX_FS

namespace {

constexpr qint64 kBufferSize = qint64{64} * 1024;
// Big files start their writeback every so many bytes.
constexpr qint64 kWritebackChunk = qint64{1024} * 1024;

// One write(2), with the injected fault applied.
ssize_t WriteSome(int fd, const char* data, qint64 size) {
  int injected = 0;
  const qint64 allowed = Allowance(size, &injected);
  if (allowed == 0 && injected) {
    errno = injected;
    return -1;
  }
  return ::write(fd, data, size_t(allowed));
}

// Writes all of it; false with errno set when the file takes no more.
bool WriteAll(int fd, const char* data, qint64 size) {
  while (size > 0) {
    const ssize_t n = WriteSome(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// The data and what it takes to read it back (the size); the times may wait.
int Sync(int fd) {
#ifdef Q_OS_LINUX
  return ::fdatasync(fd);
#else
  return ::fsync(fd);
#endif
}

}  // namespace

class TNewFile {
 public:
  TNewFile() = default;
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;
  ~TNewFile() { Discard(); }

  bool Open(const QString& fileName, bool /*together*/) {
    target_ = EncodeFileName(fileName);
    if (target_.isEmpty()) return Fail(ENOENT);
    struct stat st;
    bool exists = ::lstat(target_.constData(), &st) == 0;
    if (!exists && errno != ENOENT) return Fail(errno);
    if (exists && S_ISLNK(st.st_mode)) {
      // The file the link names is replaced; the link stays a link. A link
      // that names nothing is replaced by the file.
      if (char* real = ::realpath(target_.constData(), nullptr)) {
        target_ = real;
        std::free(real);
        exists = ::stat(target_.constData(), &st) == 0;
        if (!exists && errno != ENOENT) return Fail(errno);
      } else {
        exists = false;
      }
    }
    if (exists) {
      if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
      if (!S_ISREG(st.st_mode)) return Fail(EINVAL);
      // A file the user may not write is not replaced behind the user's back.
      if (::faccessat(AT_FDCWD, target_.constData(), W_OK, AT_EACCESS) != 0) return Fail(errno);
    }
    if (const int e = Injected(TStep::Create)) return Fail(e);

    // ".name.XXXXXX" beside the target, so that a rename can replace it and
    // a folder listing for "*.bmp" does not pick it up.
    const qsizetype slash = target_.lastIndexOf('/');
    const QByteArray dir = target_.left(slash + 1);
    const QByteArray base = target_.mid(slash + 1).left(200);  // room within NAME_MAX
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temp_ = dir + '.' + base + '.' + RandomSuffix();
      fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) {
        const int e = errno;
        temp_.clear();
        return Fail(e);
      }
    }
    if (fd_ < 0) {
      temp_.clear();
      return Fail(EEXIST);
    }
    if (exists) {
      const mode_t keep = st.st_mode & 07777;
      struct stat made;
      if (::fstat(fd_, &made) != 0 || ((made.st_mode & 07777) != keep && ::fchmod(fd_, keep) != 0))
        return Fail(errno);
    }
    // Only a file that replaces another is synced before the rename, so that
    // a crash leaves the old one or the new one whole. A new file is left to
    // the system's own writeback, as any other program's new file: a crash
    // soon after can lose it, but never a file the user had, and a big
    // pack is not kept waiting on the disk.
    replacing_ = exists;
    buffer_.reserve(kBufferSize);
    return true;
  }

  bool Write(const char* data, qint64 size) {
    if (error_) return false;
    if (qint64(buffer_.size()) + size > kBufferSize && !Flush()) return false;
    if (size >= kBufferSize) return Put(data, size);
    buffer_.insert(buffer_.end(), data, data + size);
    return true;
  }

  bool Commit() { return Finish() && Rename(); }

  // All but the rename: the new file written out, synced when it replaces
  // one, and closed.
  bool Finish() {
    if (!Flush()) return false;
    int e = Injected(TStep::Sync);
    if (!e && replacing_) {
      int rc;
      do rc = Sync(fd_);
      while (rc != 0 && errno == EINTR);
      if (rc != 0) e = errno;
    }
    if (e) return Fail(e);
    // On Linux the descriptor is gone even when close reports EINTR, and the
    // data was synced already (or is a new file's, left to the writeback).
    const int closed = ::close(fd_) == 0 || errno == EINTR ? 0 : errno;
    fd_ = -1;
    e = Injected(TStep::Close);
    if (e || closed) return Fail(e ? e : closed);
    return true;
  }

  // The new file, finished, over the target.
  bool Rename() {
    int e = Injected(TStep::Rename);
    if (!e && ::rename(temp_.constData(), target_.constData()) != 0) e = errno;
    if (e) return Fail(e);
    temp_.clear();
    return true;
  }

  // The reason of the first failure; empty when there was none.
  QString Reason() const { return SystemErrorText(error_); }
  // The file replaced (links resolved), and whether it existed.
  QString Target() const { return QFile::decodeName(target_); }
  bool Replacing() const { return replacing_; }

  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
  }

 private:
  bool Fail(int error) {
    if (!error_) error_ = error ? error : EIO;
    Discard();
    return false;
  }

  bool Flush() {
    if (error_) return false;
    if (buffer_.empty()) return true;
    const bool ok = Put(buffer_.data(), qint64(buffer_.size()));
    buffer_.clear();
    return ok;
  }

  bool Put(const char* data, qint64 size) {
    if (!WriteAll(fd_, data, size)) return Fail(errno);
    written_ += size;
#ifdef Q_OS_LINUX
    if (replacing_ && written_ - writtenBack_ >= kWritebackChunk) {
      ::sync_file_range(fd_, writtenBack_, written_ - writtenBack_, SYNC_FILE_RANGE_WRITE);
      writtenBack_ = written_;
    }
#endif
    return true;
  }

  QByteArray target_;  // symbolic links resolved
  QByteArray temp_;    // the new file while it exists
  int fd_ = -1;
  int error_ = 0;
  std::vector<char> buffer_;
  qint64 written_ = 0;
  qint64 writtenBack_ = 0;  // bytes whose writeback was started
  bool replacing_ = false;  // the target exists: synced before the rename
};

namespace {

// The file kept under a second name beside it (a hard link): that name, or
// empty when the file system cannot.
QString KeepAside(const QString& target) {
  const QByteArray path = QFile::encodeName(target);
  const qsizetype slash = path.lastIndexOf('/');
  const QByteArray base = path.mid(slash + 1).left(200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray aside = path.left(slash + 1) + '.' + base + ".old." + RandomSuffix();
    if (::link(path.constData(), aside.constData()) == 0) return QFile::decodeName(aside);
    if (errno != EEXIST) return {};
  }
  return {};
}

void PutBack(const QString& aside, const QString& target) {
  ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(target).constData());
}

void RemoveFile(const QString& path) { ::unlink(QFile::encodeName(path).constData()); }

}  // namespace

void WriteFileBytes(const QString& fileName, const QByteArray& data) {
  const QByteArray path = EncodeFileName(fileName);
  int e = Injected(TStep::Create);
  const int fd = e ? -1 : ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw EFCreateError(fileName, e ? e : errno);
  e = WriteAll(fd, data.constData(), data.size()) ? 0 : errno;
  const int closed = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  if (!e) e = Injected(TStep::Close);
  if (!e) e = closed;
  if (e) {
    ::unlink(path.constData());  // no cut glyph stays behind
    throw EFCreateError(fileName, e);
  }
}

#else  // Qt's files

namespace {

// Qt's files would write a name whose bytes are not UTF-8 (see FileName.h)
// under another name: such a name is refused, in the system's words. The
// program makes none of its own; only a folder chosen so could hold one.
constexpr int kNameQtCannotHold = EILSEQ;

}  // namespace

class TNewFile {
 public:
  TNewFile() = default;
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;
  ~TNewFile() { Discard(); }

  bool Open(const QString& fileName, bool together) {
    if (HasEscapedBytes(fileName)) return Fail(SystemErrorText(kNameQtCannotHold));
    if (const int e = Injected(TStep::Create)) return Fail(SystemErrorText(e));
    // In the system's words, as the POSIX path has it.
    if (QFileInfo(fileName).isDir()) return Fail(SystemErrorText(EISDIR));
    target_ = fileName;
    replacing_ = QFileInfo::exists(fileName);
    // Together with others, the file is first saved under a name of its own
    // beside the target, and renamed over it once all are saved.
    if (together) {
      const QFileInfo info(fileName);
      do {
        staged_ = info.dir().filePath(QLatin1Char('.') + info.fileName().left(200) +
                                      QLatin1Char('.') + QString::fromLatin1(RandomSuffix()));
      } while (QFileInfo::exists(staged_));
    }
    file_.setFileName(together ? staged_ : fileName);
    if (!file_.open(QIODevice::WriteOnly)) return Fail(file_.errorString());
    return true;
  }

  bool Write(const char* data, qint64 size) {
    if (!reason_.isEmpty()) return false;
    int injected = 0;
    const qint64 allowed = Allowance(size, &injected);
    if (file_.write(data, allowed) != allowed) return Fail(file_.errorString());
    if (allowed < size) return Fail(SystemErrorText(injected));
    return true;
  }

  bool Commit() {
    if (!reason_.isEmpty()) return false;
    // QSaveFile::commit() has been seen to report success after a write that
    // failed in its buffer, and it ignores a failed sync: flush first, and
    // check.
    if (!file_.flush()) return Fail(file_.errorString());
    for (const TStep step : {TStep::Sync, TStep::Close, TStep::Rename}) {
      if (const int e = Injected(step)) return Fail(SystemErrorText(e));
    }
    if (!file_.commit()) return Fail(file_.errorString());
    return true;
  }

  // Together with others: saved under its own name, not yet renamed.
  bool Finish() {
    if (!reason_.isEmpty()) return false;
    if (!file_.flush()) return Fail(file_.errorString());
    for (const TStep step : {TStep::Sync, TStep::Close}) {
      if (const int e = Injected(step)) return Fail(SystemErrorText(e));
    }
    if (!file_.commit()) return Fail(file_.errorString());
    return true;
  }

  bool Rename() {
    if (const int e = Injected(TStep::Rename)) return Fail(SystemErrorText(e));
    std::error_code error;
    std::filesystem::rename(FsPath(staged_), FsPath(target_), error);
    if (error) return Fail(QString::fromLocal8Bit(error.message()));
    staged_.clear();
    return true;
  }

  QString Reason() const { return reason_; }
  QString Target() const { return target_; }
  bool Replacing() const { return replacing_; }

  void Discard() {
    if (file_.isOpen()) file_.cancelWriting();
    if (!staged_.isEmpty()) QFile::remove(staged_);
    staged_.clear();
  }

 private:
  bool Fail(const QString& reason) {
    if (reason_.isEmpty()) reason_ = reason.isEmpty() ? SystemErrorText(EIO) : reason;
    Discard();
    return false;
  }

  QSaveFile file_;  // removes its temporary file unless committed
  QString target_;
  QString staged_;  // together with others: the name it is saved under first
  bool replacing_ = false;
  QString reason_;
};

namespace {

QString KeepAside(const QString& target) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString aside =
        info.dir().filePath(QLatin1Char('.') + info.fileName().left(200) + QStringLiteral(".old.") +
                            QString::fromLatin1(RandomSuffix()));
    if (QFileInfo::exists(aside)) continue;
    std::error_code error;
    std::filesystem::create_hard_link(FsPath(target), FsPath(aside), error);
    return error ? QString() : aside;
  }
  return {};
}

void PutBack(const QString& aside, const QString& target) {
  std::error_code error;
  std::filesystem::rename(FsPath(aside), FsPath(target), error);
}

void RemoveFile(const QString& path) { QFile::remove(path); }

}  // namespace

void WriteFileBytes(const QString& fileName, const QByteArray& data) {
  if (HasEscapedBytes(fileName)) throw EFCreateError(fileName, kNameQtCannotHold);
  if (const int e = Injected(TStep::Create)) throw EFCreateError(fileName, e);
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EFCreateError(fileName, file.errorString());
  int injected = 0;
  const qint64 allowed = Allowance(data.size(), &injected);
  QString reason;
  if (file.write(data.constData(), allowed) != allowed || !file.flush()) {
    reason = file.errorString();
  } else if (allowed < data.size()) {
    reason = SystemErrorText(injected);
  } else if (const int e = Injected(TStep::Close)) {
    reason = SystemErrorText(e);
  }
  file.close();
  if (reason.isEmpty() && file.error() != QFileDevice::NoError) reason = file.errorString();
  if (!reason.isEmpty()) {
    file.remove();  // no cut glyph stays behind
    throw EFCreateError(fileName, reason);
  }
}

#endif

// The file the object writes, as this system's files are made.
class TSafeFile::TImpl : public TNewFile {};

TSafeFile::TSafeFile(const QString& fileName)
    : fileName_(fileName), impl_(std::make_unique<TImpl>()) {
  if (!impl_->Open(fileName, false)) throw EFCreateError(fileName_, impl_->Reason());
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TSafeFile::~TSafeFile() = default;

void TSafeFile::Commit() {
  if (!isOpen()) return;
  const bool ok = impl_->Commit();
  QIODevice::close();
  if (!ok) ThrowFailure();
}

void TSafeFile::ThrowFailure() const { throw EFCreateError(fileName_, impl_->Reason()); }

qint64 TSafeFile::readData(char*, qint64) { return -1; }

qint64 TSafeFile::writeData(const char* data, qint64 size) {
  if (impl_->Write(data, size)) return size;
  setErrorString(EFCreateError(fileName_, impl_->Reason()).Message());
  return -1;
}

void SaveFileBytes(const QString& fileName, const QByteArray& data) {
  TSafeFile file(fileName);
  if (file.write(data) != data.size()) ThrowWriteError(file);
  file.Commit();
}

namespace {

// Replaces the targets of these finished-to-be files, all or none.
void CommitTogether(const std::vector<std::unique_ptr<TNewFile>>& files,
                    const std::vector<QString>& names) {
  for (size_t i = 0; i < files.size(); ++i) {
    // Every new file goes with the objects.
    if (!files[i]->Finish()) throw EFCreateError(names[i], files[i]->Reason());
  }
  // Each target that exists is kept aside until all are replaced.
  std::vector<QString> aside;
  aside.reserve(files.size());
  for (const auto& f : files) aside.push_back(f->Replacing() ? KeepAside(f->Target()) : QString());
  const auto dropAside = [&aside] {
    for (const QString& name : aside) {
      if (!name.isEmpty()) RemoveFile(name);
    }
  };
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i]->Rename()) continue;
    for (size_t j = 0; j < i; ++j) {
      if (!aside[j].isEmpty()) {
        PutBack(aside[j], files[j]->Target());
        aside[j].clear();
      } else if (!files[j]->Replacing()) {
        RemoveFile(files[j]->Target());
      }
    }
    dropAside();
    throw EFCreateError(names[i], files[i]->Reason());
  }
  dropAside();
}

}  // namespace

void SaveFilesTogether(const TFileContents& files) {
  std::vector<std::unique_ptr<TNewFile>> made;
  std::vector<QString> names;
  made.reserve(files.size());
  names.reserve(files.size());
  for (const auto& [name, data] : files) {
    made.push_back(std::make_unique<TNewFile>());
    names.push_back(name);
    TNewFile& file = *made.back();
    if (!file.Open(name, true) || !file.Write(data.constData(), data.size()))
      throw EFCreateError(name, file.Reason());
  }
  CommitTogether(made, names);
}

void ThrowWriteError(const QIODevice& device) {
  if (const auto* file = qobject_cast<const TSafeFile*>(&device)) file->ThrowFailure();
  throw EWriteError();
}

}  // namespace pl
