#include "platform/files/DirList.h"

#include "platform/files/FileAccess.h"
#include "platform/files/FileName.h"
#include "platform/files/PosixFs.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace pl {

TFileMask::TFileMask(const QString& mask)
    : everything_(mask == QLatin1String("*.*")), wildcard_(mask, false) {}

bool TFileMask::Matches(std::string_view name) const {
  return everything_ || wildcard_.Matches(name);
}

bool TFileMask::Matches(const QString& name) const {
  return everything_ || wildcard_.Matches(QStringView(name));
}

namespace {

// The path of the entry `name` (its bytes as listed) of the directory at dir.
QString JoinPath(const QString& dir, const char* name) {
  return (dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/')) +
         DecodeFileName(std::string_view(name));
}

}  // namespace

QString TDirHandle::EntryPath(const char* name) const { return JoinPath(path_, name); }

bool TDirReader::Next(const char*& name, TEntryType& type) {
  if (!ok_) return false;
  // "." and ".." come first, as the framework lists them, whatever order
  // (or absence) the file system has for them.
  if (dots_ < 2) {
    name = dots_ == 0 ? "." : "..";
    type = TEntryType::Directory;
    ++dots_;
    return true;
  }
  while (NextFromSystem(name, type)) {
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) return true;
  }
  return false;
}

TDirHandle::TDirHandle(TDirHandle&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      valid_(std::exchange(other.valid_, false)),
      readable_(other.readable_) {}

TDirHandle& TDirHandle::operator=(TDirHandle&& other) noexcept {
  if (this != &other) {
    TDirHandle old(std::move(*this));
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    valid_ = std::exchange(other.valid_, false);
    readable_ = other.readable_;
  }
  return *this;
}

#ifdef PL_POSIX_FS

namespace {

#ifdef __linux__
constexpr std::size_t kDirBufferSize = std::size_t{32} * 1024;
#endif

TEntryType TypeOf(unsigned char dtype) {
  switch (dtype) {
    case DT_DIR:
      return TEntryType::Directory;
    case DT_REG:
      return TEntryType::Regular;
    case DT_LNK:
      return TEntryType::Link;
    case DT_UNKNOWN:
      return TEntryType::Unknown;
    default:
      return TEntryType::Other;
  }
}

// Opens a directory to hold it: for reading when it may be read, else only
// to name it.
int OpenDirAt(int at, const char* name, bool* readable, int* error) {
  int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  *readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  *error = fd < 0 ? errno : 0;
  return fd;
}

}  // namespace

TDirHandle::~TDirHandle() {
  if (fd_ >= 0) ::close(fd_);
}

TDirHandle TDirHandle::Open(const QString& path) {
  TDirHandle dir;
  dir.path_ = path;
  dir.fd_ = OpenDirAt(AT_FDCWD, EncodeFileName(path).constData(), &dir.readable_, &dir.error_);
  dir.valid_ = dir.fd_ >= 0;
  return dir;
}

TDirHandle TDirHandle::OpenChild(const QByteArray& name) const {
  TDirHandle dir;
  dir.path_ = JoinPath(path_, name.constData());
  dir.fd_ = OpenDirAt(fd_, name.constData(), &dir.readable_, &dir.error_);
  dir.valid_ = dir.fd_ >= 0;
  return dir;
}

TDirId TDirHandle::Id() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return {};
  return {quint64(st.st_dev), quint64(st.st_ino), {}};
}

struct TDirReader::TImpl {
  int fd = -1;
  bool ownsFd = false;
#ifdef __linux__
  std::unique_ptr<char[]> buffer;  // getdents64 records
  std::size_t length = 0;
  std::size_t offset = 0;
  bool end = false;
#else
  DIR* dir = nullptr;
#endif

  ~TImpl() {
#ifdef __linux__
    if (ownsFd) ::close(fd);
#else
    if (dir) ::closedir(dir);
#endif
  }
};

TDirReader::TDirReader(const TDirHandle& dir) : impl_(std::make_unique<TImpl>()) {
  // A description of its own, so that reading starts at the beginning
  // whatever the caller's descriptor has read, and needs read permission.
  const int fd = ::openat(dir.NativeFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
#ifdef __linux__
  impl_->fd = fd;
  impl_->ownsFd = true;
#else
  impl_->dir = ::fdopendir(fd);  // closedir closes it
  if (!impl_->dir) {
    ::close(fd);
    return;
  }
  impl_->fd = fd;
#endif
  ok_ = true;
}

TDirReader::TDirReader(const TDirHandle& dir, InPlace) : impl_(std::make_unique<TImpl>()) {
#ifdef __linux__
  impl_->fd = dir.NativeFd();
  ok_ = impl_->fd >= 0;
#else
  const int fd = ::fcntl(dir.NativeFd(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return;
  impl_->dir = ::fdopendir(fd);
  if (!impl_->dir) {
    ::close(fd);
    return;
  }
  impl_->fd = fd;
  ok_ = true;
#endif
}

TDirReader::~TDirReader() = default;

#ifdef __linux__
// The records straight from the system call: no stream, no extra descriptor.
bool TDirReader::NextFromSystem(const char*& name, TEntryType& type) {
  TImpl& d = *impl_;
  if (d.offset >= d.length) {
    if (d.end) return false;
    if (!d.buffer) d.buffer = std::make_unique<char[]>(kDirBufferSize);
    ssize_t got = 0;
    do {
      got = ::getdents64(d.fd, d.buffer.get(), kDirBufferSize);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {  // the end, or a failed read: the listing ends there
      d.end = true;
      return false;
    }
    d.length = static_cast<std::size_t>(got);
    d.offset = 0;
  }
  const auto* record = reinterpret_cast<const dirent64*>(d.buffer.get() + d.offset);
  d.offset += record->d_reclen;
  name = record->d_name;
  type = TypeOf(record->d_type);
  return true;
}
#else
bool TDirReader::NextFromSystem(const char*& name, TEntryType& type) {
  const dirent* entry = ::readdir(impl_->dir);
  if (!entry) return false;
  name = entry->d_name;
  type = TypeOf(entry->d_type);
  return true;
}
#endif

namespace {

// What a link or an entry of unknown type is, links followed: a directory, a
// regular file, or other (a dangling link is neither file nor directory).
TEntryType Followed(const TDirHandle& dir, const char* name) {
  struct stat st {};
  if (::fstatat(dir.NativeFd(), name, &st, 0) != 0) return TEntryType::Other;
  if (S_ISDIR(st.st_mode)) return TEntryType::Directory;
  if (S_ISREG(st.st_mode)) return TEntryType::Regular;
  return TEntryType::Other;
}

bool MayWriteEntry(const TDirHandle& dir, const char* name) {
  return ::faccessat(dir.NativeFd(), name, W_OK, 0) == 0;
}

}  // namespace

#else  // the standard library's file system

namespace fs = std::filesystem;

namespace {

TEntryType TypeOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return TEntryType::Directory;
    case fs::file_type::regular:
      return TEntryType::Regular;
    case fs::file_type::symlink:
      return TEntryType::Link;
    case fs::file_type::none:
    case fs::file_type::not_found:
    case fs::file_type::unknown:
      return TEntryType::Unknown;
    default:
      return TEntryType::Other;
  }
}

// A name's bytes as a listing gives them: as stored on POSIX systems, UTF-8
// where the system's names are UTF-16.
std::string NameBytes(const fs::path& name) {
#ifdef Q_OS_WIN
  return QString::fromStdWString(name.native()).toStdString();
#else
  return name.native();
#endif
}

// The type the listing gave, without asking the system again where it gave
// one: symlink_status() would ask by the entry's full path, which may be
// longer than the system takes.
TEntryType ListedType(const fs::directory_entry& entry) {
  std::error_code ec;
  if (entry.is_symlink(ec)) return TEntryType::Link;
  if (ec) return TEntryType::Unknown;
  if (entry.is_directory(ec)) return TEntryType::Directory;
  if (entry.is_regular_file(ec)) return TEntryType::Regular;
  return ec ? TEntryType::Unknown : TEntryType::Other;
}

}  // namespace

TDirHandle::~TDirHandle() = default;

TDirHandle TDirHandle::Open(const QString& path) {
  TDirHandle dir;
  dir.path_ = path;
  std::error_code ec;
  const fs::file_status status = fs::status(FsPath(path), ec);
  if (ec) {
    dir.error_ = ErrorNumber(ec);
  } else if (status.type() != fs::file_type::directory) {
    dir.error_ = ENOTDIR;
  }
  dir.valid_ = dir.error_ == 0;
  dir.readable_ = dir.valid_;
  return dir;
}

TDirHandle TDirHandle::OpenChild(const QByteArray& name) const {
  return Open(JoinPath(path_, name.constData()));
}

TDirId TDirHandle::Id() const {
  // Without inodes: every link resolved, a folder has one path.
  std::error_code ec;
  const fs::path canonical = fs::canonical(FsPath(path_), ec);
  return {0, 0, ec ? path_ : FromFsPath(canonical)};
}

struct TDirReader::TImpl {
  fs::directory_iterator it;
  std::string name;
};

TDirReader::TDirReader(const TDirHandle& dir) : impl_(std::make_unique<TImpl>()) {
  if (!dir.Valid()) return;
  std::error_code ec;
  impl_->it = fs::directory_iterator(FsPath(dir.Path()), ec);
  ok_ = !ec;
}

TDirReader::TDirReader(const TDirHandle& dir, InPlace) : TDirReader(dir) {}

TDirReader::~TDirReader() = default;

bool TDirReader::NextFromSystem(const char*& name, TEntryType& type) {
  TImpl& d = *impl_;
  if (d.it == fs::directory_iterator()) return false;
  std::error_code ec;
  d.name = NameBytes(d.it->path().filename());
  type = ListedType(*d.it);
  name = d.name.c_str();
  d.it.increment(ec);
  if (ec) d.it = fs::directory_iterator();  // a failed read: the listing ends after this one
  return true;
}

namespace {

TEntryType Followed(const TDirHandle& dir, const char* name) {
  std::error_code ec;
  const fs::file_status status = fs::status(FsPath(dir.EntryPath(name)), ec);
  const TEntryType type = ec ? TEntryType::Other : TypeOf(status.type());
  return type == TEntryType::Directory || type == TEntryType::Regular ? type : TEntryType::Other;
}

bool MayWriteEntry(const TDirHandle& dir, const char* name) {
  return MayWrite(dir.EntryPath(name));
}

}  // namespace

#endif

quint16 EntryAttributes(const TDirHandle& dir, const char* name, TEntryType type, quint16 wanted) {
  const bool dots = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
  quint16 attr = 0;
  if (name[0] == '.' && !dots) attr |= faHidden;
  if (wanted & (faDirectory | faSysFile | faArchive)) {
    if (dots) type = TEntryType::Directory;
    // Links are followed; a dangling one is neither file nor directory.
    if (type == TEntryType::Link || type == TEntryType::Unknown) type = Followed(dir, name);
    if (type == TEntryType::Directory) {
      attr |= faDirectory;
    } else if (type == TEntryType::Regular) {
      attr |= faArchive;
    } else {
      attr |= faSysFile;
    }
  }
  if ((wanted & faReadOnly) && !MayWriteEntry(dir, name)) attr |= faReadOnly;
  return attr;
}

QList<TSearchRec> ListDirectory(const QString& dir, const QString& mask, quint16 attr) {
  QList<TSearchRec> out;
  const TDirHandle handle = TDirHandle::Open(dir);
  if (!handle.Valid()) return out;
  const TFileMask fileMask(mask);
  TDirReader reader =
      handle.Readable() ? TDirReader(handle, TDirReader::InPlace{}) : TDirReader(handle);
  const char* name = nullptr;
  TEntryType type = TEntryType::Unknown;
  while (reader.Next(name, type)) {
    if (!fileMask.Matches(std::string_view(name))) continue;
    const quint16 a = EntryAttributes(handle, name, type);
    if (DroppedByMask(a, attr)) continue;
    out.append({DecodeFileName(std::string_view(name)), a});
  }
  return out;
}

}  // namespace pl
