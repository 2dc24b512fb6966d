/*
 * Lists an icon theme as glyph entries, one chosen file per icon. Both ways in, showing the list
 * in the controller or returning it to the caller, build the theme for one glyph size and pass on
 * its file paths together with the object that reads them. That object keeps the theme and finds
 * an icon again by its file path, so the entry strings must stay exactly as listed.
 */
#include "sources/ThemeKind.h"

#include "platform/files/FileName.h"
#include "sources/GlyphSourceController.h"

namespace pl {

bool TThemeKind::Takes(const QString& path) const {
  return FileNamePart(path) == QLatin1String("index.theme");
}

void TThemeKind::Open(TGlyphSourceController& controller, const QString& path) const {
  // The size the view draws glyphs at, as the theme has it or nearest.
  auto entries = std::make_shared<const TThemeEntries>(
      TIconTheme::List(path, controller.Pager().ReadOptions().GlyphSize));
  controller.ShowListed(entries->Entries(), entries);
}

TListedSource TThemeKind::ListNow(const QString& path, const TGlyphReadOptions& options) const {
  auto entries = std::make_shared<const TThemeEntries>(TIconTheme::List(path, options.GlyphSize));
  return {entries->Entries(), entries};
}

const std::shared_ptr<const TGlyphSourceKind>& ThemeKind() {
  static const std::shared_ptr<const TGlyphSourceKind> kind = std::make_shared<TThemeKind>();
  return kind;
}

// The map holds positions in theme_.Icons, so that vector must not be reordered or shortened
// afterwards.
TThemeEntries::TThemeEntries(TIconTheme theme) : theme_(std::move(theme)) {
  byFile_.reserve(qsizetype(theme_.Icons.size()));
  for (int i = 0; i < int(theme_.Icons.size()); ++i)
    byFile_.insert(theme_.Icons[size_t(i)].File, i);
}

QStringList TThemeEntries::Entries() const {
  QStringList entries;
  entries.reserve(qsizetype(theme_.Icons.size()));
  for (const TThemeIcon& icon : theme_.Icons) entries << icon.File;
  return entries;
}

// Null for a path that was not listed, which callers must handle; otherwise the pointer lives as
// long as this object.
const TThemeIcon* TThemeEntries::IconOf(const QString& entry) const {
  const auto it = byFile_.constFind(entry);
  return it == byFile_.cend() ? nullptr : &theme_.Icons[size_t(*it)];
}

QStringView TThemeEntries::EntryName(const QString& entry) const {
  // The file's name without its extension: the icon's name.
  const QStringView file = FileNamePart(entry);
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  // Only the last dot counts: "a.b.svg" gives "a.b", while ".png", with its dot at 0, stays whole.
  return dot > 0 ? file.left(dot) : file;
}

// Without a context the second line starts at once with the sizes, as in "sizes 16 22".
QString TThemeEntries::IconText(const TThemeIcon& icon) {
  QStringList sizes;
  for (const int size : icon.Sizes) sizes << QString::number(size);
  if (icon.Scalable) sizes << QStringLiteral("scalable");
  QString text = icon.Name + QStringLiteral("\n\r");
  if (!icon.Context.isEmpty()) text += icon.Context + QStringLiteral(", ");
  return text + QStringLiteral("sizes ") + sizes.join(QLatin1Char(' '));
}

QString TThemeEntries::Describe(const QString& entry) const {
  const TThemeIcon* icon = IconOf(entry);
  return icon ? IconText(*icon) : EntryName(entry).toString();
}

QString TThemeEntries::EntryContext(const QString& entry) const {
  const TThemeIcon* icon = IconOf(entry);
  return icon ? icon->Context : QString();
}

TGlyph TThemeEntries::ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const {
  // Symbolic icons in the text colour of the face, so that they read on a
  // dark one.
  return LoadThemeIcon(entry, options);
}

}  // namespace pl
