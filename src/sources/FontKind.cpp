/*
 * Serves the glyphs of an icon font as a list of text keys. Opening a font builds one shared
 * TFontEntries, whose constructor maps each key to the glyph's position in the font. Describe,
 * EntryText and ReadGlyph go back through that map, so they know a key only as Entry spells it.
 */
#include "sources/FontKind.h"

#include "fonts/InstalledFonts.h"
#include "sources/GlyphSourceController.h"

namespace pl {

namespace {

// EntryName cuts at the first of these, so a glyph name holding one itself still comes back whole.
constexpr QChar kSeparator(0x1F);

}  // namespace

bool TFontKind::Takes(const QString& path) const { return IsFontPath(path); }

void TFontKind::Open(TGlyphSourceController& controller, const QString& path) const {
  auto entries = std::make_shared<const TFontEntries>(TIconFont::Open(path));
  controller.ShowListed(entries->Entries(), entries);
}

TListedSource TFontKind::ListNow(const QString& path, const TGlyphReadOptions&) const {
  auto entries = std::make_shared<const TFontEntries>(TIconFont::Open(path));
  return {entries->Entries(), entries};
}

const std::shared_ptr<const TGlyphSourceKind>& FontKind() {
  // Made on the first call and shared by all callers afterwards.
  static const std::shared_ptr<const TGlyphSourceKind> kind = std::make_shared<TFontKind>();
  return kind;
}

TFontEntries::TFontEntries(std::shared_ptr<const TIconFont> font) : font_(std::move(font)) {
  const auto& glyphs = font_->Glyphs();
  byEntry_.reserve(qsizetype(glyphs.size()));
  // The position kept here is also the index Draw takes in ReadGlyph.
  for (int i = 0; i < int(glyphs.size()); ++i) byEntry_.insert(Entry(glyphs[size_t(i)]), i);
}

QString TFontEntries::Entry(const TFontGlyph& glyph) {
  return CodePointText(glyph.CodePoint) + kSeparator + glyph.Name;
}

QStringList TFontEntries::Entries() const {
  QStringList entries;
  entries.reserve(qsizetype(font_->Glyphs().size()));
  for (const TFontGlyph& glyph : font_->Glyphs()) entries << Entry(glyph);
  return entries;
}

QStringView TFontEntries::EntryName(const QString& entry) const {
  const qsizetype at = entry.indexOf(kSeparator);
  // The view points into the caller's string and must not outlive it; with the separator at 6, the
  // name starts at 7.
  return at < 0 ? QStringView(entry) : QStringView(entry).mid(at + 1);
}

QString TFontEntries::GlyphText(const TFontGlyph& glyph) {
  QString text = glyph.Name + QStringLiteral("\n\r") + CodePointText(glyph.CodePoint);
  const QChar::Category category = QChar::category(glyph.CodePoint);
  // A line feed or U+2028 would break the line it is shown on, so these get no sample character.
  if (category != QChar::Other_Control && category != QChar::Separator_Line &&
      category != QChar::Separator_Paragraph) {
    text += QStringLiteral(", type: ") + QString::fromUcs4(&glyph.CodePoint, 1);
  }
  return text;
}

QString TFontEntries::Describe(const QString& entry) const {
  const auto it = byEntry_.constFind(entry);
  if (it == byEntry_.cend()) return EntryName(entry).toString();
  return GlyphText(font_->Glyphs()[size_t(*it)]);
}

QString TFontEntries::EntryText(const QString& entry) const {
  const auto it = byEntry_.constFind(entry);
  if (it == byEntry_.cend()) return {};
  const char32_t c = font_->Glyphs()[size_t(*it)].CodePoint;
  // Above U+FFFF this is a surrogate pair, two QChars long.
  return QString::fromUcs4(&c, 1);
}

TGlyph TFontEntries::ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const {
  const auto it = byEntry_.constFind(entry);
  if (it == byEntry_.cend()) throw EInvalidGraphic();
  // In the text colour of the face, its own picture black.
  const int size = IsGlyphSize(options.GlyphSize) ? options.GlyphSize : kDefaultGlyphSize;
  return SymbolicGlyph(font_->Draw(size_t(*it), size), options.CurrentColour);
}

TFileStamp TFontEntries::EntryStamp(const TGlyphSource&, const QString&) const {
  // All glyphs share the font file's stamp, so a changed file makes every entry count as changed.
  return FileStampOf(font_->Path());
}

}  // namespace pl
