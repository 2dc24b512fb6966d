#include "platform/FileRead.h"

#include "platform/DirList.h"
#include "platform/Exception.h"
#include "platform/PosixFs.h"

#include <QFile>
#include <QFileInfo>

#ifdef PL_POSIX_FS
#include <QScopeGuard>

#include <cerrno>
#endif

namespace pl {

#ifdef PL_POSIX_FS

QByteArray ReadFileBytes(const QString& fileName) {
  const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError(fileName);
  const auto closeFd = qScopeGuard([fd] { ::close(fd); });
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) throw EFOpenError(fileName);
  QByteArray data;
  if (S_ISREG(st.st_mode)) {
    data.resize(st.st_size);
    qsizetype got = 0;
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EReadError();
      if (n == 0) break;  // the file shrank meanwhile
      got += n;
    }
    data.truncate(got);
    return data;
  }
  // Not a regular file (a pipe, a device): read to its end.
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError();
    if (n == 0) return data;
    data.append(buffer, n);
  }
}

class TFileReader::TImpl {
 public:
  explicit TImpl(int fd) : fd_(fd) {
    struct stat st {};
    // Only a regular file has a text: a directory, device or fifo cannot be
    // read as one.
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) Close();
  }
  ~TImpl() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }

  qint64 Read(char* data, qint64 size) {
    for (;;) {
      const ssize_t got = ::read(fd_, data, size_t(size));
      if (got >= 0) return got;
      if (errno != EINTR) return -1;
    }
  }

 private:
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  int fd_;
};

namespace {
// Non-blocking, so that a fifo cannot hang the open; it is refused after.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}  // namespace

TFileReader::TFileReader(const QString& fileName)
    : impl_(std::make_unique<TImpl>(::open(QFile::encodeName(fileName).constData(), kReadFlags))) {}

TFileReader::TFileReader(const TDirHandle& dir, const char* name)
    : impl_(std::make_unique<TImpl>(::openat(dir.NativeFd(), name, kReadFlags))) {}

#else  // Qt's files

QByteArray ReadFileBytes(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName);
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EReadError();
  return data;
}

class TFileReader::TImpl {
 public:
  explicit TImpl(const QString& fileName) : file_(fileName) {
    // Asked before opening, as Qt cannot open without waiting on a fifo. A
    // file swapped for a fifo in between would be waited on.
    if (QFileInfo(fileName).isFile()) file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

  bool IsOpen() const { return file_.isOpen(); }
  qint64 Read(char* data, qint64 size) { return file_.read(data, size); }

 private:
  QFile file_;
};

TFileReader::TFileReader(const QString& fileName) : impl_(std::make_unique<TImpl>(fileName)) {}

TFileReader::TFileReader(const TDirHandle& dir, const char* name)
    : impl_(std::make_unique<TImpl>(dir.EntryPath(name))) {}

#endif

TFileReader::~TFileReader() = default;

bool TFileReader::IsOpen() const { return impl_->IsOpen(); }

qint64 TFileReader::Read(char* data, qint64 size) { return impl_->Read(data, size); }

}  // namespace pl
