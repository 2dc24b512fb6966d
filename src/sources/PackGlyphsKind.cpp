/*
 * Serves single glyphs straight from a pack: the constructor reads the index once, Entries puts
 * each record's position into its entry string, and ReadGlyph parses that position back to find
 * the record and load its image.
 */
#include "sources/PackGlyphsKind.h"

#include "platform/files/Exception.h"
#include "platform/files/FileStamp.h"

#include <QFile>

namespace pl {

namespace {

constexpr QChar kSeparator(0x1f);

}  // namespace

TPackGlyphsKind::TPackGlyphsKind(QString pack) : pack_(std::move(pack)) {
  QFile file(pack_);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(pack_);
  records_ = ReadPackIndex(file, pack_);
}

QStringList TPackGlyphsKind::Entries() const {
  QStringList entries;
  entries.reserve(qsizetype(records_.size()));
  for (size_t i = 0; i < records_.size(); ++i)
    entries << QString::number(i) + kSeparator + records_[i].Name;
  return entries;
}

QStringView TPackGlyphsKind::EntryName(const QString& entry) const {
  // The first separator is the cut, since the digits before it hold none: a stored name with one
  // of its own stays whole. The view returned points into entry and must not outlive it.
  const qsizetype at = entry.indexOf(kSeparator);
  return at < 0 ? QStringView(entry) : QStringView(entry).mid(at + 1);
}

QString TPackGlyphsKind::Describe(const QString& entry) const {
  // As a pack shown directly names its glyphs: by the stored name.
  return EntryName(entry).toString();
}

TGlyph TPackGlyphsKind::ReadGlyph(const QString& entry, const TGlyphReadOptions&) const {
  bool ok = false;
  const qsizetype at = entry.indexOf(kSeparator);
  const qsizetype index = at < 0 ? -1 : entry.left(at).toLongLong(&ok);
  // Without a separator ok stays false; with 3 records, "3" before the separator is refused too.
  if (!ok || index < 0 || size_t(index) >= records_.size()) throw EInvalidGraphic();
  // A file of its own for each read: reads run on several threads at once.
  QFile file(pack_);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(pack_);
  TGlyph glyph;
  glyph.Bitmap.LoadFromBytes(ReadPackImage(file, records_[size_t(index)]));
  if (glyph.Bitmap.Height() <= 0) throw EInvalidGraphic();
  return glyph;
}

// The number in the entry keeps glyphs of the same stored name apart.
QString TPackGlyphsKind::EntryKey(const TGlyphSource&, const QString& entry) const { return entry; }

TFileStamp TPackGlyphsKind::EntryStamp(const TGlyphSource&, const QString&) const {
  return FileStampOf(pack_);
}

}  // namespace pl
