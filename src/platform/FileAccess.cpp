#include "platform/FileAccess.h"

#include "platform/FileSystem.h"

#include <QFile>
#include <QFileInfo>

#ifdef PL_POSIX_FS
#include <unistd.h>
#endif

namespace pl {

#ifdef PL_POSIX_FS

namespace {
bool Access(const QString& path, int mode) {
  return ::access(QFile::encodeName(path).constData(), mode) == 0;
}
}  // namespace

bool MayRead(const QString& path) { return Access(path, R_OK); }
bool MayWrite(const QString& path) { return Access(path, W_OK); }
bool MayList(const QString& path) { return Access(path, R_OK | X_OK); }

#else  // Qt's files, which ask the system where it can tell

bool MayRead(const QString& path) { return QFileInfo(path).isReadable(); }
bool MayWrite(const QString& path) { return QFileInfo(path).isWritable(); }

bool MayList(const QString& path) {
  const QFileInfo info(path);
#ifdef Q_OS_UNIX
  return info.isReadable() && info.isExecutable();
#else
  return info.isReadable();  // folders carry no execute permission here
#endif
}

#endif

}  // namespace pl
