#pragma once

// The naming rules of glyphs that the main window, the pack editor, the
// unpacking of a pack and the pack tool share.

#include <QString>

namespace pl {

// The base name of a glyph: the text before its first "." or its first line
// break, whichever comes first. The text is a file name ("Tool.Open.bmp"
// gives "Tool"), or a hint whose first line is a stored name, which need not
// hold a dot ("arrow\n\rNumber Of Glyphs: 1..." gives "arrow").
QString GlyphBaseName(const QString& text);

// The display text of a glyph list item: two blanks, the base name with A-Z
// lowered, then ".bmp" ("Tool.Open.bmp" gives "  tool.bmp").
QString GlyphItemText(const QString& text);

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

}  // namespace pl
