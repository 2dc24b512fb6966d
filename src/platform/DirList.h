#pragma once

#include "platform/Wildcard.h"

#include <QList>
#include <QString>

#include <dirent.h>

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

// True when a name's bytes read as text and written back give the same
// bytes (valid UTF-8). A path built from any other name could open a
// different file, so listings leave such names out.
bool IsFaithfulName(std::string_view name);

// The raw entries of an open directory, in the order the system returns
// them, with "." and ".." first. For a walk that filters one listing twice.
class TDirReader {
 public:
  // Lists the directory that dirFd refers to (which stays the caller's),
  // through a reading of its own, from the beginning.
  explicit TDirReader(int dirFd);
  // Reads readableFd itself (a directory opened for reading, at its start,
  // and read by no one else meanwhile): no further descriptor is needed.
  struct InPlace {};
  TDirReader(int readableFd, InPlace);
  ~TDirReader();
  TDirReader(const TDirReader&) = delete;
  TDirReader& operator=(const TDirReader&) = delete;

  // False when the directory cannot be read: then it lists nothing at all.
  bool Ok() const { return fd_ >= 0; }
  // The next entry: its NUL-terminated name (valid until the next call) and
  // the type the listing gives (a DT_ value, DT_UNKNOWN when not known).
  bool Next(const char*& name, unsigned char& type);

 private:
  bool NextFromSystem(const char*& name, unsigned char& type);

  int fd_ = -1;
  bool ownsFd_ = false;
  int dots_ = 0;  // "." and ".." given so far
#ifdef __linux__
  std::unique_ptr<char[]> buffer_;  // getdents64 records
  std::size_t length_ = 0;
  std::size_t offset_ = 0;
  bool end_ = false;
#else
  DIR* dir_ = nullptr;
#endif
};

// The attributes of the entry `name` of directory dirFd, from the name and
// the listing's type; asks the system only for what `wanted` needs.
quint16 EntryAttributes(int dirFd, const char* name, unsigned char type,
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
