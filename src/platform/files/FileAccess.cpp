#include "platform/files/FileAccess.h"

#include "platform/files/FileSystem.h"

#include <QFileInfo>

#ifdef PL_POSIX_FS
#include <unistd.h>
#endif

namespace pl {

#ifdef PL_POSIX_FS

namespace {
bool Access(const QString& path, int mode) {
  return ::access(EncodeFileName(path).constData(), mode) == 0;
}
}  // namespace

bool MayRead(const QString& path) { return Access(path, R_OK); }
bool MayWrite(const QString& path) { return Access(path, W_OK); }
bool MayList(const QString& path) { return Access(path, R_OK | X_OK); }

#else  // Qt's files, which ask the system where it can tell

namespace {

namespace fs = std::filesystem;

// A name Qt cannot hold (bytes that are not UTF-8) is asked of the standard
// library instead, which tells the permission bits only: any of them.
bool Permits(const QString& path, fs::perms bits) {
  std::error_code ec;
  const fs::file_status status = fs::status(FsPath(path), ec);
  return !ec && fs::exists(status) && (status.permissions() & bits) != fs::perms::none;
}

constexpr fs::perms kRead = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
constexpr fs::perms kEnter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

}  // namespace

bool MayRead(const QString& path) {
  if (HasEscapedBytes(path)) return Permits(path, kRead);
  return QFileInfo(path).isReadable();
}

bool MayWrite(const QString& path) {
  if (HasEscapedBytes(path)) return Permits(path, kWrite);
  return QFileInfo(path).isWritable();
}

bool MayList(const QString& path) {
  if (HasEscapedBytes(path)) return Permits(path, kRead) && Permits(path, kEnter);
  const QFileInfo info(path);
#ifdef Q_OS_UNIX
  return info.isReadable() && info.isExecutable();
#else
  return info.isReadable();  // folders carry no execute permission here
#endif
}

#endif

}  // namespace pl
