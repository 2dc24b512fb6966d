#pragma once

// The consistency check of a set of glyphs meant for one toolbar: a pack, a
// folder of glyph files, or the items of a glyph list. Each glyph is looked
// at once, as it is added, and only a small summary of it is kept, so a set
// of any size checks in memory that does not grow with its pictures.

#include "collections/PackFile.h"
#include "glyphview/GlyphReader.h"
#include "platform/files/Bitmap.h"

#include <QRgb>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace pl {

struct TGlyphFinding {
  enum TKind {
    fkUnreadable,  // a glyph file that cannot be read or is not a BMP that decodes
    fkNoPicture,   // an empty glyph (a pack record without image bytes, an empty file)
    fkWidth,       // the width is not a whole multiple of the height
    fkHeight,      // a height other than the one most of the set has
    fkKeyAlone,    // the key colour appears nowhere else in the first image
    fkSameImage,   // the same pixels under two or more names
    fkNameCase,    // names that are the same but for letter case
    fkLookAlike,   // two shapes nearer than a threshold (the pack tool's --near)
  };
  TKind Kind = fkUnreadable;
  QStringList Names;  // the glyphs concerned, in the order of the set
  int Width = 0;
  int Height = 0;
  int SetHeight = 0;  // fkHeight: the height of most of the set
  QRgb Key = 0;       // fkKeyAlone: the key colour, without alpha
  QString Reason;     // fkUnreadable: why
  int Distance = 0;   // fkLookAlike: their likeness distance
};

// The finding as one line of text (without a line end): the names in double
// quotes, then what is wrong. Control characters and '"' in a name are
// escaped (\xHH, \"), so that a name can neither break the line nor end its
// quotes early; everything else, "\" included, is shown as it is.
QString FindingText(const TGlyphFinding& finding);

// The height most of the set has; of two heights that are equally common,
// the smaller, so the answer does not depend on the order. 0 for none.
int CommonHeight(std::span<const int> heights);

// The glyph files of a folder that AddFolder reads: of the formats the
// options name (BMP always; the extension without regard to case; regular
// files, as links lead to them, hidden ones included), by name. Throws
// EFOpenError when the folder cannot be read.
QStringList ListedGlyphFiles(const QString& dir, const TGlyphReadOptions& options);

class TGlyphSetCheck {
 public:
  // Adds a glyph under its name: a stored name, a file name, a list text.
  // A glyph drawn by its alpha channel keys out no colour, so its key is
  // not looked at.
  void Add(const QString& name, const TBitmap& bitmap, bool alpha = false);
  // Adds a glyph that could not be read; only its name is checked further.
  void AddUnreadable(const QString& name, const QString& reason);
  // Adds the folder's glyph files of the formats the options name (BMP
  // always; the extension without regard to case; regular files, as links
  // lead to them, hidden ones included), ordered by name, each under its
  // file name and read as the grid reads it (LoadGlyph). A file that cannot
  // be read is a finding; an empty file is one that holds no picture. An
  // SVG glyph with text takes a QGuiApplication, as all drawing of text does.
  // Each file is handed on to `read` as it is read (the glyph, or none when
  // it could not be read), so that others need not read it again.
  // Throws EFOpenError when the folder cannot be read.
  using TReadGlyph = std::function<void(const QString& name, const TGlyph* glyph)>;
  void AddFolder(const QString& dir, const TGlyphReadOptions& options = {},
                 const TReadGlyph& read = {});

  int Count() const { return int(glyphs_.size()); }

  // What the glyphs added so far show, rule by rule in the order of
  // TGlyphFinding::TKind; within a rule in the order of the set.
  std::vector<TGlyphFinding> Findings() const;

 private:
  struct TSummary {
    QString name;
    QString reason;  // why it could not be read; empty when it was
    bool read = false;
    int width = 0;
    int height = 0;
    QRgb key = 0;
    bool keyAlone = false;
    quint64 hash[2] = {0, 0};  // of the decoded pixels
  };
  // A deque: it grows without moving what it holds, and so without touching
  // twice the memory a growing vector would.
  std::deque<TSummary> glyphs_;
  std::vector<QRgb> scratch_;  // the pixels of a colour-table glyph, reused
};

// The check of a glyph list's items (each under its text) as a window shows
// it: a line per finding, or the one line "No findings." when there is none.
QStringList CheckReport(std::span<const TPackItem> glyphs);

}  // namespace pl
