/*
 * Derives the base names, item texts and file names of glyphs from file names, stored names and
 * hints, and words the message about refused ones. A base ends at the first dot or line break, a
 * stem at the last dot. TGlyphNames takes a source's whole name list at once to find the bases
 * that different stems share; its lookups then use the stem for those and the base otherwise.
 */
#include "collections/GlyphName.h"

#include "platform/files/FileName.h"
#include "platform/files/TextCompare.h"

#include <QHash>

#include <algorithm>

namespace pl {

// A text that begins with a dot or a line break gives an empty base.
QString GlyphBaseName(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('.') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
      return text.left(i);
  }
  return text;
}

QString GlyphItemText(const QString& text) {
  return QStringLiteral("  ") + LowerAZ(GlyphBaseName(text)) + QStringLiteral(".bmp");
}

QString GlyphStem(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

namespace {

// Where a name's base name and its stem end.
struct TCuts {
  qsizetype Base = 0;
  qsizetype Stem = 0;
};

// Both cuts start at the full size, which stands when nothing is found. Base never exceeds Stem:
// "arrow.left.bmp" gives 5 and 10, "open.bmp" gives 4 and 4.
TCuts CutsOf(QStringView name) {
  TCuts cuts{name.size(), name.size()};
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    if (c == QLatin1Char('.') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
      cuts.Base = i;
      break;
    }
  }
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0) cuts.Stem = dot;
  return cuts;
}

}  // namespace

TGlyphNames::TGlyphNames(const QStringList& names) {
  // Case-folded, as the lists compare their texts. Only a name whose stem
  // is longer than its base can share its base with another name: most
  // names have one dot, and cost a look at their characters.
  QHash<QString, QSet<QString>> stems;  // base -> the stems of the names with more
  QSet<qsizetype> sizes;                // the sizes of those bases
  for (const QString& raw : names) {
    const QString name = DisplayFileName(raw);
    const TCuts cuts = CutsOf(name);
    if (cuts.Stem == cuts.Base) continue;
    stems[name.left(cuts.Base).toCaseFolded()].insert(name.left(cuts.Stem).toCaseFolded());
    sizes.insert(cuts.Base);
  }
  // Without a stem longer than its base no base can be shared, so the second pass is spared.
  if (stems.isEmpty()) return;
  // The names whose stem is their base join a shared base as one more stem.
  for (const QString& raw : names) {
    const TCuts cuts = CutsOf(raw);
    // Comparing lengths first spares a name the string copies and the lookup.
    if (cuts.Stem != cuts.Base || !sizes.contains(cuts.Base)) continue;
    const QString base = DisplayFileName(raw).left(cuts.Base).toCaseFolded();
    const auto it = stems.find(base);
    // "arrow.left.bmp" alone leaves one stem under "arrow"; "arrow.bmp" adds "arrow" as the
    // second, which makes the base shared.
    if (it != stems.end()) it->insert(base);
  }
  for (auto it = stems.cbegin(); it != stems.cend(); ++it) {
    if (it->size() > 1) shared_.insert(it.key());
  }
}

QString TGlyphNames::BaseName(const QString& name) const {
  const QString shown = DisplayFileName(name);
  QString base = GlyphBaseName(shown);
  // The key must be converted and folded as in the constructor, or it would miss; the name
  // returned keeps its letter case.
  if (!shared_.isEmpty() && shared_.contains(base.toCaseFolded())) return GlyphStem(shown);
  return base;
}

QString TGlyphNames::ItemText(const QString& name) const {
  return QStringLiteral("  ") + LowerAZ(BaseName(name)) + QStringLiteral(".bmp");
}

QString StoredNameFilePart(const QString& storedName) {
  // lastIndexOf gives -1 for a missing separator, so without either the cut starts at 0 and the
  // whole name remains. A trailing separator gives an empty part.
  const qsizetype cut =
      std::max(storedName.lastIndexOf(QLatin1Char('\\')), storedName.lastIndexOf(QLatin1Char('/')));
  return storedName.mid(cut + 1);
}

QString ExtractedFileName(const QString& storedName) {
  const QString part = StoredNameFilePart(storedName);
  qsizetype first = 0;
  qsizetype end = part.size();
  while (first < end && part[first] == QLatin1Char(' ')) ++first;
  while (end > first && part[end - 1] == QLatin1Char(' ')) --end;
  // A part of blanks only ends with first equal to end and gives an empty name, which
  // IsSafeFilePart refuses.
  return part.mid(first, end - first);
}

// Separators are not looked for, so the part has to be cut by StoredNameFilePart first.
bool IsSafeFilePart(const QString& part) {
  return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..") &&
         !part.contains(QChar(u'\0'));
}

bool SameGlyphText(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

int CompareGlyphText(const QString& a, const QString& b) { return AnsiCompareText(a, b); }

QString RefusedGlyphsMessage(const std::vector<TRefusedGlyph>& refused, int shown) {
  if (refused.empty()) return {};
  const int count = int(refused.size());
  QStringList parts;
  for (int i = 0; i < std::min(count, shown); ++i) {
    // Both values go into one arg call, so a "%1" or "%2" inside a file name is not taken for a
    // place marker.
    parts << QStringLiteral("%1 (%2)").arg(refused[size_t(i)].Name, refused[size_t(i)].Reason);
  }
  QString text = QStringLiteral("%1 %2 not added: ")
                     .arg(count)
                     .arg(count == 1 ? QStringLiteral("glyph") : QStringLiteral("glyphs")) +
                 parts.join(QStringLiteral(", "));
  // With 12 refused and 10 shown, the text ends in " and 2 more".
  if (count > shown) text += QStringLiteral(" and %1 more").arg(count - shown);
  return text;
}

}  // namespace pl
