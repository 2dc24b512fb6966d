/*
 * Lists directories and classifies their entries. ListDirectory opens the directory, pulls raw
 * names from a TDirReader, filters them by name, and only then asks EntryAttributes for the bits
 * that DroppedByMask tests. TDirReader hides two system interfaces, getdents64 on Linux and a
 * readdir stream elsewhere, behind Next. Its descriptor and the caller's are separate unless
 * InPlace is used on Linux, and names it returns point into its own storage.
 */
#include "platform/DirList.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

TFileMask::TFileMask(const QString& mask)
    : everything_(mask == QLatin1String("*.*")), wildcard_(mask, false) {}

bool TFileMask::Matches(std::string_view name) const {
  return everything_ || wildcard_.Matches(name);
}

bool TFileMask::Matches(const QString& name) const {
  return everything_ || wildcard_.Matches(QStringView(name));
}

bool IsFaithfulName(std::string_view name) {
  bool ascii = true;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return true;
  // Wraps the caller's bytes without copying, so they must outlive this array. A lone byte 0xFF,
  // for example, decodes to a replacement character that encodes as three other bytes, and the
  // comparison fails.
  const QByteArray bytes =
      QByteArray::fromRawData(name.data(), static_cast<qsizetype>(name.size()));
  return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

namespace {
#ifdef __linux__
constexpr std::size_t kDirBufferSize = 32 * 1024;
#endif
}  // namespace

TDirReader::TDirReader(int dirFd) {
  // A description of its own, so that reading starts at the beginning
  // whatever the caller's descriptor has read, and needs read permission.
  fd_ = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ownsFd_ = fd_ >= 0;
#ifndef __linux__
  if (fd_ >= 0) {
    dir_ = ::fdopendir(fd_);
    if (!dir_) {
      ::close(fd_);
      fd_ = -1;
    }
    ownsFd_ = false;  // closedir closes it
  }
#endif
}

TDirReader::TDirReader(int readableFd, InPlace) {
#ifdef __linux__
  // ownsFd_ stays false, so the destructor leaves the caller's descriptor open.
  fd_ = readableFd;
#else
  // closedir closes the descriptor it was given, so the stream gets a duplicate; the duplicate
  // still shares the caller's read position.
  const int fd = ::fcntl(readableFd, F_DUPFD_CLOEXEC, 0);
  if (fd >= 0) {
    dir_ = ::fdopendir(fd);
    if (dir_) {
      fd_ = fd;
    } else {
      ::close(fd);
    }
  }
#endif
}

TDirReader::~TDirReader() {
#ifdef __linux__
  if (ownsFd_) ::close(fd_);
#else
  if (dir_) ::closedir(dir_);
#endif
}

bool TDirReader::Next(const char*& name, unsigned char& type) {
  if (fd_ < 0) return false;
  // "." and ".." come first, as the framework lists them, whatever order
  // (or absence) the file system has for them.
  if (dots_ < 2) {
    name = dots_ == 0 ? "." : "..";
    type = DT_DIR;
    ++dots_;
    return true;
  }
  // Skips the system's own dot entries, which would otherwise appear twice.
  while (NextFromSystem(name, type)) {
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) return true;
  }
  return false;
}

#ifdef __linux__
// The records straight from the system call: no stream, no extra descriptor.
bool TDirReader::NextFromSystem(const char*& name, unsigned char& type) {
  // One call fills the buffer with several variable-length records, and later calls step through
  // them. With records of 24 and 32 bytes, length_ is 56 and offset_ goes 0, 24, 56; the next call
  // then refills, overwriting the names handed out before.
  if (offset_ >= length_) {
    if (end_) return false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kDirBufferSize);
    ssize_t got = 0;
    do {
      got = ::getdents64(fd_, buffer_.get(), kDirBufferSize);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {  // the end, or a failed read: the listing ends there
      end_ = true;
      return false;
    }
    length_ = static_cast<std::size_t>(got);
    offset_ = 0;
  }
  const auto* record = reinterpret_cast<const dirent64*>(buffer_.get() + offset_);
  offset_ += record->d_reclen;
  name = record->d_name;
  type = record->d_type;
  return true;
}
#else
bool TDirReader::NextFromSystem(const char*& name, unsigned char& type) {
  const dirent* entry = ::readdir(dir_);
  if (!entry) return false;
  name = entry->d_name;
  type = entry->d_type;
  return true;
}
#endif

quint16 EntryAttributes(int dirFd, const char* name, unsigned char type, quint16 wanted) {
  const bool dots = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
  quint16 attr = 0;
  if (name[0] == '.' && !dots) attr |= faHidden;
  if (wanted & (faDirectory | faSysFile | faArchive)) {
    if (dots) type = DT_DIR;
    // Only these types need a system call; the others are taken from the listing as they are.
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st {};
      // Links are followed; a dangling one is neither file nor directory.
      if (::fstatat(dirFd, name, &st, 0) != 0) {
        // DT_CHR merely marks "neither file nor directory" here, which becomes faSysFile below.
        type = DT_CHR;
      } else if (S_ISDIR(st.st_mode)) {
        type = DT_DIR;
      } else if (S_ISREG(st.st_mode)) {
        type = DT_REG;
      } else {
        type = DT_CHR;
      }
    }
    if (type == DT_DIR) {
      attr |= faDirectory;
    } else if (type == DT_REG) {
      attr |= faArchive;
    } else {
      attr |= faSysFile;
    }
  }
  // Follows links, so a dangling one also counts as read-only.
  if ((wanted & faReadOnly) && ::faccessat(dirFd, name, W_OK, 0) != 0) attr |= faReadOnly;
  return attr;
}

QList<TSearchRec> ListDirectory(const QString& dir, const QString& mask, quint16 attr) {
  QList<TSearchRec> out;
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return out;
  const TFileMask fileMask(mask);
  {
    TDirReader reader(fd);
    const char* name = nullptr;
    unsigned char type = DT_UNKNOWN;
    while (reader.Next(name, type)) {
      const std::string_view bytes(name);
      // The name tests come first because they spare rejected entries the system calls in
      // EntryAttributes.
      if (!IsFaithfulName(bytes) || !fileMask.Matches(bytes)) continue;
      const quint16 a = EntryAttributes(fd, name, type);
      // A directory ".x" has at least 0x12; with a mask of faDirectory (0x10) the hidden bit 0x02
      // remains, so it is dropped.
      if (DroppedByMask(a, attr)) continue;
      out.append({QFile::decodeName(name), a});
    }
  }
  ::close(fd);
  return out;
}

}  // namespace pl
