#pragma once

// The naming rules of glyphs that the main window, the pack editor, the
// unpacking of a pack and the pack tool share.

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace pl {

// The base name of a glyph: the text before its first "." or its first line
// break, whichever comes first. The text is a file name ("Tool.Open.bmp"
// gives "Tool"), or a hint whose first line is a stored name, which need not
// hold a dot ("arrow\n\rNumber Of Glyphs: 1..." gives "arrow").
QString GlyphBaseName(const QString& text);

// The display text of a glyph list item: two blanks, the base name with A-Z
// lowered, then ".bmp" ("Tool.Open.bmp" gives "  tool.bmp").
QString GlyphItemText(const QString& text);

// A name up to its extension, the text from its last "." on: "arrow.left.bmp"
// gives "arrow.left". A name without a dot is whole.
QString GlyphStem(const QString& name);

// What the glyphs of one source are called in the lists and as files. Each
// goes by its base name (GlyphBaseName), unless that would give glyphs of
// different names the same item text ("arrow.left.bmp" and "arrow.right.bmp"
// both "  arrow.bmp", or "arrow.bmp" beside them): those go by their whole
// name up to the extension ("arrow.left", "arrow.right", "arrow"). Names that
// differ only in their extension ("home.svg", "home.png") or in letter case
// are one glyph, whose second the lists refuse. Bytes of a file name that are
// not UTF-8 show as U+FFFD (DisplayFileName).
class TGlyphNames {
 public:
  TGlyphNames() = default;
  // The names of the source's glyphs: file names, or the stored names of a
  // pack. One pass over them; a hundred thousand take a few milliseconds.
  explicit TGlyphNames(const QStringList& names);

  // For a name of the list: the name before ".bmp" (Save Glyph's proposal),
  // and the display text of its list item.
  QString BaseName(const QString& name) const;
  QString ItemText(const QString& name) const;

 private:
  QSet<QString> shared_;  // base names (case-folded) of different names
};

// The part of a stored glyph name that names its file: what follows the
// last "\" or "/", or the whole name. Leading blanks are kept.
QString StoredNameFilePart(const QString& storedName);

// The file name the pack tool extracts a glyph to: that part without the
// blanks before and after it. The two leading blanks of a stored name are
// the pack editor's list text, not part of a file name; the program's own
// unpacking keeps them, as its hints show the stored name.
QString ExtractedFileName(const QString& storedName);

// Whether such a part can name a file inside a folder: not empty, not "."
// and not "..", which would write outside the folder or over it, and without
// a NUL, at which the system's file calls end the name ("..\0x" is "..").
bool IsSafeFilePart(const QString& part);

// Whether two display texts are the same text but for letter case (Unicode
// case folding; nothing else is ignored). Not what a glyph list goes by: it
// finds and refuses items by CompareGlyphText.
bool SameGlyphText(const QString& a, const QString& b);

// The order of glyph lists: display texts without regard to case, in the
// locale's collation. Negative, zero or positive; zero is what a glyph list
// takes for the same item.
int CompareGlyphText(const QString& a, const QString& b);

// A glyph that a command adding many did not add, and why ("already in the
// pack", "cannot be read: ...").
struct TRefusedGlyph {
  QString Name;
  QString Reason;
};
// One message for all of them: "2 glyphs not added: a.bmp (already in the
// pack), b.bmp (cannot be read: ...)"; past the first `shown` names only
// their number ("and 5 more"). Empty when none was refused.
QString RefusedGlyphsMessage(const std::vector<TRefusedGlyph>& refused, int shown = 10);

}  // namespace pl
