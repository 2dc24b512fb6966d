/*
 * Gives glyph source kinds their default behaviour, implements the folder and pack kinds, and
 * picks the kind for a path. TGlyphSource::Of asks the kinds in turn and joins the first that
 * takes the path to its normalised form; Open then hands a path to the controller, while ListNow
 * lists a source without one. The base class treats an entry as a file path, from which its name,
 * key, stamp and glyph all come, and a kind overrides what differs.
 */
#include "sources/GlyphSource.h"

#include "collections/GlyphName.h"
#include "collections/GlyphSetCheck.h"
#include "platform/files/FileName.h"
#include "platform/files/TextCompare.h"
#include "search/FileFind.h"
#include "sources/FontKind.h"
#include "sources/GlyphSourceController.h"
#include "sources/PackGlyphsKind.h"
#include "sources/PackSource.h"
#include "sources/ThemeKind.h"

#include <QDir>

namespace pl {

// As QFileInfo gives it, without asking the file system.
QStringView TGlyphSourceKind::EntryName(const QString& entry) const { return FileNamePart(entry); }

QString TGlyphSourceKind::Describe(const QString& entry) const {
  return DisplayFileName(EntryName(entry).toString());
}

TGlyph TGlyphSourceKind::ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const {
  return LoadGlyph(entry, options);
}

QString TGlyphSourceKind::EntryKey(const TGlyphSource&, const QString& entry) const {
  return entry;
}

TFileStamp TGlyphSourceKind::EntryStamp(const TGlyphSource&, const QString& entry) const {
  return FileStampOf(entry);
}

QString TPackKind::EntryKey(const TGlyphSource&, const QString& entry) const {
  return FileNamePart(entry).toString();
}

// Ignores the entry: a change to the pack file changes the stamp of all its entries at once.
TFileStamp TPackKind::EntryStamp(const TGlyphSource& source, const QString&) const {
  return FileStampOf(source.Path);
}

// With only BMP listed, going from size 16 to 32 gives false; with SVG listed it gives true.
// Looking at the new formats is enough for sized, since turning SVG or ICO on or off already makes
// Formats differ.
bool TGlyphSourceKind::ListsAnew(const TGlyphReadOptions& before,
                                 const TGlyphReadOptions& now) const {
  const bool sized = now.Formats & (TGlyphFormat::Svg | TGlyphFormat::Ico);
  return now.Formats != before.Formats || (sized && now.GlyphSize != before.GlyphSize);
}

TListedSource TGlyphSourceKind::ListNow(const QString&, const TGlyphReadOptions&) const {
  return {};
}

bool TFolderKind::Takes(const QString&) const { return true; }

TListedSource TFolderKind::ListNow(const QString& path, const TGlyphReadOptions& options) const {
  TListedSource listed{{}, FolderKind()};
  const QString folder = NormalizeStartDir(path);
  // A root such as "C:\" already ends in a separator, and a second one would get into every
  // entry's path.
  const QString prefix = folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
  for (const QString& name : ListedGlyphFiles(folder, options)) listed.Entries << prefix + name;
  return listed;
}

TListedSource TPackKind::ListNow(const QString& path, const TGlyphReadOptions&) const {
  auto pack = std::make_shared<const TPackGlyphsKind>(path);
  // The object that listed the pack is also its reader; the result shares ownership, so it lives
  // as long as the list is held.
  return {pack->Entries(), pack};
}

void TFolderKind::Open(TGlyphSourceController& controller, const QString& path) const {
  controller.SearchFolder(path);
}

bool TPackKind::Takes(const QString& path) const { return IsPackPath(path); }

void TPackKind::Open(TGlyphSourceController& controller, const QString& path) const {
  controller.BrowsePack(path);
}

const std::shared_ptr<const TGlyphSourceKind>& FolderKind() {
  static const std::shared_ptr<const TGlyphSourceKind> kind = std::make_shared<TFolderKind>();
  return kind;
}

// Has to stay a single object: IsPack() compares a source's Kind with this pointer.
const std::shared_ptr<const TGlyphSourceKind>& PackKind() {
  static const std::shared_ptr<const TGlyphSourceKind> kind = std::make_shared<TPackKind>();
  return kind;
}

// Takes sees the path as given, while the source stores it as Folder normalises it.
TGlyphSource TGlyphSource::Of(const QString& path) {
  // The folder kind takes every path: it comes last.
  for (const auto* kind : {&PackKind(), &ThemeKind(), &FontKind(), &FolderKind()}) {
    if ((*kind)->Takes(path)) {
      TGlyphSource source = Folder(path);
      source.Kind = *kind;
      return source;
    }
  }
  return Folder(path);
}

// An empty path is kept as it is, so that Empty() holds for the result. Kind keeps its default,
// the folder kind, until Of replaces it.
TGlyphSource TGlyphSource::Folder(const QString& path) {
  TGlyphSource source;
  // As the search component takes a start folder: "C:\Glyphs\" is "C:\Glyphs".
  source.Path = path.isEmpty() ? path : NormalizeStartDir(path);
  return source;
}

QString TGlyphSource::StatusText() const { return LowerAZ(Path); }

}  // namespace pl
