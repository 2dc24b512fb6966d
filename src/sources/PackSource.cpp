#include "sources/PackSource.h"

#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "search/FileOp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace pl {

bool IsPackPath(const QString& path) {
  qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
  cut = std::max(cut, path.lastIndexOf(QLatin1Char('\\')));
#endif
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > cut && QStringView(path).mid(dot) == QLatin1String(".plk");
}

QString UnpackedFileName(const QString& storedName) {
  const QString part = StoredNameFilePart(storedName);
  return IsSafeFilePart(part) ? part : QString();
}

int UnpackGlyphs(const QString& pack, const QString& folder, const std::function<void()>& opened) {
  QFile file(pack);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(pack);
  if (opened) opened();
  const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  int read = 0;
  ReadPack(
      file,
      [&](const QString& name, const TBitmap& bitmap) {
        ++read;
        const QString fileName = UnpackedFileName(name);
        if (fileName.isEmpty()) return;
        // The bytes the glyph was stored with: its own pixel format, unchanged.
        WriteFileBytes(prefix + fileName, bitmap.SaveToBytes());
      },
      pack);
  return read;
}

TTmpFolder::TTmpFolder(QString path) : standard_(path), path_(std::move(path)) {}

void TTmpFolder::SetPath(const QString& path) {
  standard_ = path;
  path_ = path;
}

bool TTmpFolder::IsOwnFolder(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isDir()) return false;
  const QFileInfo mark(QDir(path).filePath(QLatin1String(kMark)));
  return mark.isFile() && !mark.isSymLink();
}

namespace {

bool MarkFolder(const QString& path) {
  QFile mark(QDir(path).filePath(QLatin1String(TTmpFolder::kMark)));
  return mark.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

}  // namespace

QString TTmpFolder::Renew(TFileOperation& remover) {
  Remove(remover);
  // Back to the standard folder when it is free or the program's own.
  path_ = standard_;
  const QFileInfo standard(standard_);
  if (!standard.exists() && !standard.isSymLink()) {
    if (QDir().mkpath(standard_) && MarkFolder(standard_)) return path_;
  }
  if (IsOwnFolder(standard_)) return path_;  // could not be emptied: written over
  // A folder of someone else's, a link, or a file is in the way.
  QTemporaryDir own(standard_ + QStringLiteral("-XXXXXX"));
  if (!own.isValid()) return path_;
  own.setAutoRemove(false);
  path_ = own.path();
  MarkFolder(path_);
  return path_;
}

void TTmpFolder::Remove(TFileOperation& remover) {
  if (!IsOwnFolder(path_)) return;
  // A search of the folder leaves the process in it, and the remover keeps
  // away from the current folder: step out first.
  const QString inside = QDir::cleanPath(path_);
  const QString current = QDir::cleanPath(QDir::currentPath());
  if (current == inside || current.startsWith(inside + QLatin1Char('/'))) {
    QDir::setCurrent(QFileInfo(inside).path());
  }
  // One name, whatever characters it holds: never split into several.
  remover.DeletePath(path_);
  QDir().rmdir(path_);  // nothing when it is gone already
}

}  // namespace pl
