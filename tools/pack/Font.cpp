#include "Font.h"

#include "Report.h"
#include "Similar.h"

#include "collections/GlyphName.h"
#include "collections/GlyphSetCheck.h"
#include "collections/PackFile.h"
#include "fonts/IconFont.h"
#include "glyphview/BmpStrip.h"
#include "glyphview/GlyphReader.h"
#include "platform/files/Exception.h"
#include "platform/store/StringList.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

namespace pl::pack {

// The font's glyphs, or a message when it has none: nothing checked or
// packed is no success.
std::shared_ptr<const TIconFont> OpenFont(const TFontInput& input) {
  std::shared_ptr<const TIconFont> font;
  try {
    font = TIconFont::Open(input.Path);
  } catch (const Exception& e) {
    // The tool's report: standard error and the exit status.
    Err(dynamic_cast<const EInvalidFont*>(&e) || dynamic_cast<const EFOpenError*>(&e)
            ? e.Message()
            : input.Path + QStringLiteral(": ") + e.Message());
    return nullptr;
  }
  if (font->Glyphs().empty()) {
    Err(QStringLiteral("%1: no glyph draws anything").arg(input.Path));
    return nullptr;
  }
  return font;
}

// As the grid shows it on no face: black, its own picture kept.
TGlyph DrawnGlyph(const TIconFont& font, size_t i, int size) {
  return SymbolicGlyph(font.Draw(i, size), {});
}

int CheckFont(const TFontInput& input, int near) {
  const std::shared_ptr<const TIconFont> font = OpenFont(input);
  if (!font) return 1;
  TGlyphSetCheck check;
  // Each glyph is drawn once: its likeness is taken on the other cores.
  std::optional<TLikenessCollector> likeness;
  if (near > 0) likeness.emplace();
  for (size_t i = 0; i < font->Glyphs().size(); ++i) {
    const TGlyph glyph = DrawnGlyph(*font, i, input.Size);
    check.Add(font->Glyphs()[i].Name, glyph.Bitmap, glyph.Alpha);
    if (likeness) likeness->Add(font->Glyphs()[i].Name, glyph);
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

int CreateFromFont(const QString& pack, const TFontInput& input) {
  const std::shared_ptr<const TIconFont> font = OpenFont(input);
  if (!font) return 1;
  const std::vector<TFontGlyph>& glyphs = font->Glyphs();
  QStringList glyphNames;
  for (const TFontGlyph& glyph : glyphs) glyphNames << glyph.Name;
  // Named as the grid names the glyphs when they are added to the editor.
  const TGlyphNames names(glyphNames);
  QHash<QString, int> byText;
  std::vector<QString> texts;
  for (int i = 0; i < int(glyphs.size()); ++i) {
    const QString text = names.ItemText(glyphs[size_t(i)].Name);
    // The editor refuses a glyph whose text its list holds already; the
    // user is told which, as "Add all" tells.
    if (const auto it = byText.constFind(text.toCaseFolded()); it != byText.cend()) {
      Err(QStringLiteral("%1: left out, \"%2\" holds the name \"%3\" already")
              .arg(glyphs[size_t(i)].Name, glyphs[size_t(*it)].Name, text));
      continue;
    }
    byText.insert(text.toCaseFolded(), i);
    texts.push_back(text);
  }
  SortByAnsiText(texts);
  try {
    WritePack(pack, int(texts.size()), [&](TPackWriter& out) {
      for (const QString& text : texts) {
        // Keyed over the editor's matte, in black.
        const auto i = size_t(byText.value(text.toCaseFolded()));
        out.Add(text, BmpGlyph(DrawnGlyph(*font, i, input.Size)));
      }
    });
  } catch (const Exception& e) {
    // The tool's report: standard error and the exit status.
    Err(QStringLiteral("%1: %2").arg(pack, e.Message()));
    return 1;
  }
  Out(QByteArray::number(qsizetype(texts.size())) + " glyphs\n");
  return 0;
}

}  // namespace pl::pack
