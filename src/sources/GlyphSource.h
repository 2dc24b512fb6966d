#pragma once

// The current source of the grid as a value, and the kinds of source behind
// it. A kind says how a source of its own is opened, what an entry of its
// list is called and how one glyph is read from it; the grid, the paging,
// the reading ahead, the name filter and "Add all" go by a kind without
// knowing which one it is.

#include "glyphview/GlyphReader.h"
#include "platform/files/FileStamp.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pl {

class TGlyphSourceController;
class TGlyphSourceKind;
struct TGlyphSource;

// A source's entries as listed at once, apart from the grid, and the kind
// that names and reads them.
struct TListedSource {
  QStringList Entries;
  std::shared_ptr<const TGlyphSourceKind> Reader;
};

class TGlyphSourceKind {
 public:
  virtual ~TGlyphSourceKind() = default;

  // Whether a path the user chose is a source of this kind.
  virtual bool Takes(const QString& path) const = 0;
  // Opens the source at path on the controller: its entries reach the grid
  // as a search's found list, or its glyphs are shown at once.
  virtual void Open(TGlyphSourceController& controller, const QString& path) const = 0;

  // Whether the source is listed and read anew when the view's read options
  // change so: a folder when the formats listed change, or the glyph size
  // while SVG or ICO files are listed.
  virtual bool ListsAnew(const TGlyphReadOptions& before, const TGlyphReadOptions& now) const;

  // What the glyph of an entry is called: in the names of the lists, by the
  // name filter and as the file name Save Glyph proposes. A part of the
  // entry: the filter asks it of every entry at every key.
  virtual QStringView EntryName(const QString& entry) const;
  // What an entry's tooltip says of it before its image count and number:
  // its name first.
  virtual QString Describe(const QString& entry) const;
  // Whether entries belong to contexts (Actions, Places, ...), which the
  // name filter can ask for, and the context of one.
  virtual bool HasContexts() const { return false; }
  virtual QString EntryContext(const QString&) const { return {}; }
  // Reads the glyph of an entry as the grid reads it; throws what fails. May
  // run on a worker thread while another runs on the GUI thread.
  virtual TGlyph ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const;
  // Whether entries are files, which may change on the disk and be handed to
  // other programs (a glyph of a font is none).
  virtual bool EntriesAreFiles() const { return true; }
  // The text an entry stands for, which Copy Glyph gives besides the
  // picture: a font glyph's character. Empty for a picture file.
  virtual QString EntryText(const QString&) const { return {}; }

  // What the likeness cache of a source keeps of an entry between runs: a
  // name of it that stays the same within its source (the entry's path; a
  // pack's entries live in an unpacking folder of another name each run, so
  // there its file name), and the stamp that tells it changed (its file's;
  // for a pack's entry, the pack's). Both may run on worker threads.
  virtual QString EntryKey(const TGlyphSource& source, const QString& entry) const;
  virtual TFileStamp EntryStamp(const TGlyphSource& source, const QString& entry) const;

  // Lists the source at path here and now, as opening it would list it for
  // these read options, without the grid: what looks through a source that
  // is not shown (every favourite, for "More Like This"). May run on a
  // worker; throws what reading the source throws. Lists nothing by
  // default.
  virtual TListedSource ListNow(const QString& path, const TGlyphReadOptions& options) const;
};

// A directory of glyph files, listed by a search.
class TFolderKind : public TGlyphSourceKind {
 public:
  bool Takes(const QString& path) const override;
  void Open(TGlyphSourceController& controller, const QString& path) const override;
  TListedSource ListNow(const QString& path, const TGlyphReadOptions& options) const override;
};

// A pack: shown at once when it fills one page, else unpacked into the
// program's folder and listed by a search of it.
class TPackKind : public TGlyphSourceKind {
 public:
  bool Takes(const QString& path) const override;
  void Open(TGlyphSourceController& controller, const QString& path) const override;
  // A pack holds BMP strips only.
  bool ListsAnew(const TGlyphReadOptions&, const TGlyphReadOptions&) const override {
    return false;
  }
  QString EntryKey(const TGlyphSource& source, const QString& entry) const override;
  TFileStamp EntryStamp(const TGlyphSource& source, const QString& entry) const override;
  // Read from the pack itself, unpacked or not.
  TListedSource ListNow(const QString& path, const TGlyphReadOptions& options) const override;
};

// The kinds the program knows, one of each.
const std::shared_ptr<const TGlyphSourceKind>& FolderKind();
const std::shared_ptr<const TGlyphSourceKind>& PackKind();

// The source the grid shows: what the user chose, the text shown in the
// status bar and stored in the settings, and where its files are listed.
struct TGlyphSource {
  std::shared_ptr<const TGlyphSourceKind> Kind = FolderKind();
  // The folder or pack as chosen; a folder without a trailing separator
  // (but for the root). Empty: no source.
  QString Path;
  // Where a pack that does not fit one page is unpacked, once it was opened
  // for it; empty otherwise.
  QString Unpacked;

  // The source that a path names: of the first kind that takes it.
  static TGlyphSource Of(const QString& path);
  // A directory of glyph files, whatever its name.
  static TGlyphSource Folder(const QString& path);

  bool Empty() const { return Path.isEmpty(); }
  bool IsPack() const { return Kind == PackKind(); }
  // The text stored in the settings and offered in the lists: the path.
  const QString& StoredText() const { return Path; }
  // The status bar's text (and hint): the path, A-Z in lower case.
  QString StatusText() const;
  // The folder whose files a search lists: the unpacking folder of a pack
  // unpacked, else the path.
  const QString& ListedFolder() const { return Unpacked.isEmpty() ? Path : Unpacked; }
};

}  // namespace pl
