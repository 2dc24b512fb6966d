#pragma once

#include "collections/PackFile.h"
#include "sources/GlyphSource.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pl {

// The glyphs of a pack read from the pack itself, each by its place in it,
// without unpacking it: for what goes through every glyph of a pack that
// the grid does not list (the likeness of a pack shown directly, or of a
// favourite pack). An entry is its record's number, a unit separator and
// its stored name; the pack's stamp stands for every entry.
class TPackGlyphsKind : public TGlyphSourceKind {
 public:
  // Reads the pack's index; throws what reading it throws.
  explicit TPackGlyphsKind(QString pack);

  const QString& Pack() const { return pack_; }
  // Every glyph of the pack, in the pack's order.
  QStringList Entries() const;

  bool Takes(const QString&) const override { return false; }
  void Open(TGlyphSourceController&, const QString&) const override {}
  bool ListsAnew(const TGlyphReadOptions&, const TGlyphReadOptions&) const override {
    return false;
  }
  QStringView EntryName(const QString& entry) const override;
  QString Describe(const QString& entry) const override;
  TGlyph ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const override;
  QString EntryKey(const TGlyphSource& source, const QString& entry) const override;
  TFileStamp EntryStamp(const TGlyphSource& source, const QString& entry) const override;
  bool EntriesAreFiles() const override { return false; }

 private:
  QString pack_;
  std::vector<TPackRecord> records_;
};

}  // namespace pl
