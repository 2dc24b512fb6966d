#include "Theme.h"

#include "Report.h"
#include "Similar.h"

#include "collections/GlyphName.h"
#include "collections/GlyphSetCheck.h"
#include "collections/PackFile.h"
#include "glyphview/BmpStrip.h"
#include "glyphview/GlyphReader.h"
#include "platform/files/Exception.h"
#include "platform/store/StringList.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace pl::pack {

namespace {

// The icons asked for, or a message when there are none: nothing checked or
// packed is no success.
bool Listed(const TThemeInput& theme, std::vector<TThemeIcon>& icons) {
  try {
    icons = ThemeIcons(theme);
  } catch (const Exception& e) {
    // The tool's report: standard error and the exit status.
    Err(e.Message());
    return false;
  }
  if (icons.empty()) {
    Err(theme.Context.isEmpty()
            ? QStringLiteral("%1: no icons at size %2").arg(theme.Index).arg(theme.Size)
            : QStringLiteral("%1: no icons of context \"%2\"").arg(theme.Index, theme.Context));
    return false;
  }
  return true;
}

}  // namespace

std::vector<TThemeIcon> ThemeIcons(const TThemeInput& theme) {
  std::vector<TThemeIcon> icons = TIconTheme::List(theme.Index, theme.Size).Icons;
  if (theme.Context.isEmpty()) return icons;
  const QString wanted = theme.Context.toCaseFolded();
  std::erase_if(icons, [&](const TThemeIcon& icon) {
    return !icon.Context.toCaseFolded().startsWith(wanted);
  });
  return icons;
}

int CheckTheme(const TThemeInput& theme, int near) {
  std::vector<TThemeIcon> icons;
  if (!Listed(theme, icons)) return 1;
  TGlyphReadOptions options;
  options.GlyphSize = theme.Size;
  TGlyphSetCheck check;
  // Each icon is read once: its likeness is taken on the other cores.
  std::optional<TLikenessCollector> likeness;
  if (near > 0) likeness.emplace();
  for (const TThemeIcon& icon : icons) {
    try {
      const TGlyph glyph = LoadThemeIcon(icon.File, options);
      check.Add(icon.Name, glyph.Bitmap, glyph.Alpha);
      if (likeness) likeness->Add(icon.Name, glyph);
    } catch (const Exception& e) {
      // A reading failure is a finding, named with the others.
      check.AddUnreadable(icon.Name, e.Message());
      if (likeness) likeness->AddUnreadable(icon.Name);
    }
  }
  std::vector<TGlyphFinding> findings = check.Findings();
  if (likeness && check.Count() > 1) {
    for (TGlyphFinding& f : LookAlikes(likeness->Finish(), near)) findings.push_back(std::move(f));
  }
  QByteArray out;
  for (const TGlyphFinding& f : findings) out += FindingText(f).toUtf8() + '\n';
  Out(out);
  return findings.empty() ? 0 : 1;
}

int CreateFromTheme(const QString& pack, const TThemeInput& theme) {
  std::vector<TThemeIcon> icons;
  if (!Listed(theme, icons)) return 1;
  QStringList iconNames;
  for (const TThemeIcon& icon : icons) iconNames << icon.Name;
  // Named as the grid names the icons when they are added to the editor.
  const TGlyphNames names(iconNames);
  QHash<QString, int> byText;
  std::vector<QString> texts;
  for (int i = 0; i < int(icons.size()); ++i) {
    const QString text = names.ItemText(icons[size_t(i)].Name);
    // The editor refuses a glyph whose text its list holds already; the
    // user is told which, as "Add all" tells.
    if (const auto it = byText.constFind(text.toCaseFolded()); it != byText.cend()) {
      Err(QStringLiteral("%1: left out, \"%2\" holds the name \"%3\" already")
              .arg(icons[size_t(i)].Name, icons[size_t(*it)].Name, text));
      continue;
    }
    byText.insert(text.toCaseFolded(), i);
    texts.push_back(text);
  }
  SortByAnsiText(texts);
  TGlyphReadOptions options;
  options.GlyphSize = theme.Size;
  QString reading;
  try {
    WritePack(pack, int(texts.size()), [&](TPackWriter& out) {
      for (const QString& text : texts) {
        const TThemeIcon& icon = icons[size_t(byText.value(text.toCaseFolded()))];
        reading = icon.File;
        // Keyed over the editor's matte; a symbolic icon keeps the theme's colour.
        out.Add(text, BmpGlyph(LoadThemeIcon(icon.File, options)));
      }
      reading.clear();
    });
  } catch (const Exception& e) {
    // The tool's report: standard error and the exit status.
    Err(QStringLiteral("%1: %2").arg(reading.isEmpty() ? pack : reading, e.Message()));
    return 1;
  }
  Out(QByteArray::number(qsizetype(texts.size())) + " glyphs\n");
  return 0;
}

}  // namespace pl::pack
