#pragma once

#include "platform/files/Wildcard.h"

#include <QList>
#include <QString>

#include <climits>
#include <memory>
#include <string_view>

namespace pl {

// The attribute values of the directory listing, numbered as the framework
// numbers them. On this system: directory = a directory (links followed);
// hidden = a name that begins with "." other than "." and ".."; system =
// neither a regular file nor a directory (device, fifo, socket, dangling
// link); volume label = never; read-only = not writable by the user;
// archive = a regular file.
enum : quint16 {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faAnyFile = 0x3F,
};

// Find-first name matching: "*" any run of characters, "?" one character,
// the letters A-Z without regard to case; "*.*" matches every name, with or
// without a dot.
class TFileMask {
 public:
  explicit TFileMask(const QString& mask);
  bool Matches(std::string_view name) const;  // the name's bytes
  bool Matches(const QString& name) const;

 private:
  bool everything_ = false;
  TWildcard wildcard_;
};

// The bits that decide whether a listing keeps an entry.
constexpr quint16 kDroppingAttributes = faHidden | faSysFile | faVolumeID | faDirectory;

// True when a listing with attribute mask `mask` leaves out an entry with
// attributes `attr`: a hidden, system, volume or directory entry needs its
// bit in the mask; read-only and archive change nothing.
constexpr bool DroppedByMask(quint16 attr, quint16 mask) {
  return (attr & kDroppingAttributes & ~mask) != 0;
}

// The longest full path the system takes, in bytes: a walk stops at a
// folder whose path would be longer (which also bounds how deep it goes).
#ifdef PATH_MAX
inline constexpr qsizetype kMaxPathBytes = PATH_MAX;
#else
inline constexpr qsizetype kMaxPathBytes = 4096;
#endif

// What a listing tells of an entry's type without asking the system again.
enum class TEntryType : unsigned char { Unknown, Directory, Regular, Link, Other };

// Who a directory is, to tell it again under another path (a link back to a
// folder a walk is in): device and inode on the fast path, the path with
// every link resolved on the portable one.
struct TDirId {
  quint64 Device = 0;
  quint64 Inode = 0;
  QString Canonical;
  bool operator==(const TDirId&) const = default;
};

// A directory held for a walk. The fast path holds it open by a descriptor,
// so that it stays the same directory whatever happens to its path; the
// portable one holds its path.
class TDirHandle {
 public:
  TDirHandle() = default;
  ~TDirHandle();
  TDirHandle(TDirHandle&& other) noexcept;
  TDirHandle& operator=(TDirHandle&& other) noexcept;
  TDirHandle(const TDirHandle&) = delete;
  TDirHandle& operator=(const TDirHandle&) = delete;

  // The directory at a path: for reading when it may be read, else only to
  // name it (entering needs search permission, listing read permission, as
  // with chdir and find-first).
  static TDirHandle Open(const QString& path);
  // The entry `name` (its bytes as listed) of this directory, likewise.
  TDirHandle OpenChild(const QByteArray& name) const;

  bool Valid() const { return valid_; }
  // The errno value of a failed open.
  int Error() const { return error_; }
  TDirId Id() const;
  // The path it was opened by, and the path of its entry `name` (bytes as listed).
  const QString& Path() const { return path_; }
  QString EntryPath(const char* name) const;
  // The descriptor on the fast path, for the other files of this layer;
  // -1 on the portable one.
  int NativeFd() const { return fd_; }
  // Whether the descriptor may be read: only then can TDirReader read it in place.
  bool Readable() const { return readable_; }

 private:
  QString path_;
  int fd_ = -1;
  int error_ = 0;
  bool valid_ = false;
  bool readable_ = false;
};

// The raw entries of a directory, in the order the system returns them,
// with "." and ".." first. For a walk that filters one listing twice.
class TDirReader {
 public:
  // Lists the directory (which stays the caller's) through a reading of its
  // own, from the beginning.
  explicit TDirReader(const TDirHandle& dir);
  // Reads a Readable() directory's own descriptor, at its start and read by
  // no one else meanwhile: no further descriptor is needed.
  struct InPlace {};
  TDirReader(const TDirHandle& dir, InPlace);
  ~TDirReader();
  TDirReader(const TDirReader&) = delete;
  TDirReader& operator=(const TDirReader&) = delete;

  // False when the directory cannot be read: then it lists nothing at all.
  bool Ok() const { return ok_; }
  // The next entry: its NUL-terminated name (valid until the next call) and
  // the type the listing gives.
  bool Next(const char*& name, TEntryType& type);

 private:
  struct TImpl;
  bool NextFromSystem(const char*& name, TEntryType& type);

  std::unique_ptr<TImpl> impl_;
  bool ok_ = false;
  int dots_ = 0;  // "." and ".." given so far
};

// The attributes of the entry `name` of directory dir, from the name and the
// listing's type; asks the system only for what `wanted` needs.
quint16 EntryAttributes(const TDirHandle& dir, const char* name, TEntryType type,
                        quint16 wanted = faAnyFile);

// One entry of a listing.
struct TSearchRec {
  QString Name;
  quint16 Attr = 0;
};

// Find first / next / close over a whole directory: the entries whose names
// match `mask` and that attribute mask `attr` keeps, in the system's order.
// A directory that cannot be read lists nothing.
QList<TSearchRec> ListDirectory(const QString& dir, const QString& mask, quint16 attr);

}  // namespace pl
