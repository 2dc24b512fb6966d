#pragma once

#include "fonts/IconFont.h"
#include "sources/GlyphSource.h"

#include <QHash>

#include <memory>

namespace pl {

// A font file (.ttf, .otf) as a source: one glyph for each of its glyphs that
// a character reaches and that draws something, drawn at the glyph size of
// the view in the text colour; listed anew when that size changes.
class TFontKind : public TGlyphSourceKind {
 public:
  bool Takes(const QString& path) const override;
  void Open(TGlyphSourceController& controller, const QString& path) const override;
  bool ListsAnew(const TGlyphReadOptions& before, const TGlyphReadOptions& now) const override {
    return now.GlyphSize != before.GlyphSize;
  }
  bool EntriesAreFiles() const override { return false; }
  TListedSource ListNow(const QString& path, const TGlyphReadOptions& options) const override;
};

const std::shared_ptr<const TGlyphSourceKind>& FontKind();

// The glyphs of a font as the grid reads its entries. An entry is no file but
// "U+F101" US "name" (US: the unit separator, U+001F), which no glyph name
// holds: named by the name, described with its code point and character.
class TFontEntries : public TGlyphSourceKind {
 public:
  explicit TFontEntries(std::shared_ptr<const TIconFont> font);

  const TIconFont& Font() const { return *font_; }
  // One for each glyph of the font, in its order.
  QStringList Entries() const;

  bool Takes(const QString&) const override { return false; }
  void Open(TGlyphSourceController&, const QString&) const override {}
  QStringView EntryName(const QString& entry) const override;
  QString Describe(const QString& entry) const override;
  TGlyph ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const override;
  bool EntriesAreFiles() const override { return false; }
  QString EntryText(const QString& entry) const override;
  // The font's stamp stands for every glyph of it.
  TFileStamp EntryStamp(const TGlyphSource& source, const QString& entry) const override;

  static QString Entry(const TFontGlyph& glyph);
  // "fa-copy" LF CR "U+F0C5, type: " and the character (left out where it is
  // a control character, which a tooltip cannot show).
  static QString GlyphText(const TFontGlyph& glyph);

 private:
  std::shared_ptr<const TIconFont> font_;
  QHash<QString, int> byEntry_;  // entry -> glyph of the list
};

}  // namespace pl
