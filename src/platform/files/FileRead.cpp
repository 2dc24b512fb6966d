#include "platform/files/FileRead.h"

#include "platform/files/DirList.h"
#include "platform/files/Exception.h"
#include "platform/files/PosixFs.h"

#ifdef PL_POSIX_FS
#include <QScopeGuard>

#include <cerrno>
#else
#include <fstream>
#endif

namespace pl {

#ifdef PL_POSIX_FS

QByteArray ReadFileBytes(const QString& fileName) {
  const int fd = ::open(EncodeFileName(fileName).constData(), O_RDONLY | O_CLOEXEC);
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
    : impl_(std::make_unique<TImpl>(::open(EncodeFileName(fileName).constData(), kReadFlags))) {}

TFileReader::TFileReader(const TDirHandle& dir, const char* name)
    : impl_(std::make_unique<TImpl>(::openat(dir.NativeFd(), name, kReadFlags))) {}

#else  // the standard library's files

QByteArray ReadFileBytes(const QString& fileName) {
  const std::filesystem::path path = FsPath(fileName);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw EFOpenError(fileName);
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) throw EFOpenError(fileName);
  QByteArray data;
  char buffer[64 * 1024];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    data.append(buffer, qsizetype(file.gcount()));
  }
  if (file.bad()) throw EReadError();
  return data;
}

class TFileReader::TImpl {
 public:
  explicit TImpl(const QString& fileName) {
    // Asked before opening, as opening a fifo would wait for a writer. A
    // file swapped for a fifo in between would be waited on.
    const std::filesystem::path path = FsPath(fileName);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) file_.open(path, std::ios::binary);
  }

  bool IsOpen() const { return file_.is_open(); }

  qint64 Read(char* data, qint64 size) {
    file_.read(data, std::streamsize(size));
    if (file_.bad()) return -1;
    const qint64 got = file_.gcount();
    file_.clear();  // the end of the file is no failure: the next read gives 0
    return got;
  }

 private:
  std::ifstream file_;
};

TFileReader::TFileReader(const QString& fileName) : impl_(std::make_unique<TImpl>(fileName)) {}

TFileReader::TFileReader(const TDirHandle& dir, const char* name)
    : impl_(std::make_unique<TImpl>(dir.EntryPath(name))) {}

#endif

TFileReader::~TFileReader() = default;

bool TFileReader::IsOpen() const { return impl_->IsOpen(); }

qint64 TFileReader::Read(char* data, qint64 size) { return impl_->Read(data, size); }

}  // namespace pl
