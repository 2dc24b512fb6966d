/*
 * Tells pack paths from folder paths by their spelling alone, and writes a pack's glyphs out one
 * by one as separate files from inside the callback handed to ReadPack.
 */
#include "browser/PackSource.h"

#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"

#include <QFile>

#include <algorithm>

namespace pl {

bool IsPackPath(const QString& path) {
  qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
  cut = std::max(cut, path.lastIndexOf(QLatin1Char('\\')));
#endif
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  // Without a dot the index is -1, which is never greater than cut, so such a path is no pack. In
  // "a.plk/b" the dot at 1 lies before the cut at 5, so that is no pack either.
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
  ReadPack(file, [&](const QString& name, TBitmap bitmap) {
    // Counted before the name is checked, so the result includes glyphs that were left out.
    ++read;
    const QString fileName = UnpackedFileName(name);
    if (fileName.isEmpty()) return;
    // The bytes the glyph was stored with: its own pixel format, unchanged.
    WriteFileBytes(prefix + fileName, bitmap.SaveToBytes());
  });
  return read;
}

}  // namespace pl
