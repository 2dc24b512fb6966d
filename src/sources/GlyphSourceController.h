#pragma once

#include "sources/GlyphPager.h"
#include "sources/GlyphSource.h"
#include "sources/PackSource.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;

namespace pl {

class TFileFind;
class TFileOperation;
class TPageCache;

// The source of the glyph grid, without a window: choosing and opening a
// directory or a pack (shown directly when it fills one page, else unpacked
// into the "Tmp" folder and searched), the search and its end, paging, and
// the folder's removal at the end. It owns the current source (Source()),
// the search component ("Find"), which is told where to search, and the file
// operation that deletes the folder ("Delete").
//
// A window draws what it announces: PageChanged for the cells and the
// paging buttons of Pager(), StatusChanged for the status bar, NothingFound
// for the message that a search found no glyph. Commands throw what fails
// (the framework's errors); the state they leave is the one the grid then
// shows, so a window shows the failure and goes on.
class TGlyphSourceController : public QObject {
  Q_OBJECT
 public:
  explicit TGlyphSourceController(QObject* parent = nullptr);
  ~TGlyphSourceController() override;

  TFileFind& Find() const { return *find_; }
  TFileOperation& Delete() const { return *delete_; }
  const TGlyphPager& Pager() const { return pager_; }

  // The source shown and stored: what was opened last, as long as it stands
  // (a search that finds nothing gives it up). A pack that failed is the
  // source all the same.
  const TGlyphSource& Source() const { return source_; }
  QString CurrentSource() const { return source_.Path; }
  // The source that the settings name, before it is opened (at start-up):
  // its stored text.
  void RestoreSource(const QString& stored);
  // Whether the source is a pack opened for unpacking into the folder, which
  // the running (or last) search lists.
  bool PackBrowsing() const { return !source_.Unpacked.isEmpty(); }
  // Where large packs are unpacked (see TTmpFolder).
  const QString& TmpFolder() const { return tmp_.Path(); }
  void SetTmpFolder(const QString& path) { tmp_.SetPath(path); }
  // The source becomes the current one and is opened by its kind. Also the
  // stored source at start-up, and the same source again (searched anew).
  void Open(const TGlyphSource& source);
  // The source a path names (the favourites' choice, an entry of the recent
  // list, the command line): a pack or a directory.
  void Open(const QString& path) { Open(TGlyphSource::Of(path)); }
  // A search of path as a directory source, whatever its name.
  void StartDirectorySearch(const QString& path) { Open(TGlyphSource::Folder(path)); }
  // The pack at path as the source: a pack of one page is shown directly; a
  // larger one is unpacked and its folder searched.
  void OpenPack(const QString& path);

  // For the kinds of source, as they open the current one. A search of the
  // folder fills the grid with what it finds.
  void SearchFolder(const QString& folder);
  // Shows a pack as the current source.
  void BrowsePack(const QString& path);
  // The entries of the current source, listed by its kind: shown as the end
  // of a search shows what it found (status, count, nothing found). They are
  // named and read by `reader` when given (a kind that holds what listing
  // found), else by the source's kind.
  void ShowListed(const QStringList& entries,
                  std::shared_ptr<const TGlyphSourceKind> reader = nullptr);

  // Which files a folder search lists and how glyph files are read, for
  // every search and page from now on. A new currentColor draws the SVG
  // glyphs and the symbolic ones shown again (PageChanged); what was read
  // ahead is dropped.
  void SetReadOptions(const TGlyphReadOptions& options);

  // The read options changed from these (SetReadOptions): a source whose
  // kind lists it by them is opened anew.
  void ReadOptionsChanged(const TGlyphReadOptions& before);

  // A search is running (listing a folder, or a pack's unpacking folder).
  bool Searching() const;

  // The first page of a large pack is shown while the pack is still being
  // unpacked and its folder searched: true until that search has ended.
  bool Loading() const { return static_cast<bool>(unpacker_); }
  // Waits until the loading of a pack is over (the search's end has filled
  // in the count and the list, or reported the failure). False when it
  // failed.
  bool FinishLoading();

  // Both wait for a pack still loading first. While a page is shown, the
  // pages before and after it are read ahead, so that these only draw.
  void Next();
  void Prev();
  // Blocks until the pages being read ahead are read (tests, benchmarks).
  void WaitForReadingAhead();
  // The first entries of the pages kept read: the one shown and those read
  // ahead (tests).
  std::vector<int> PagesHeld() const;
  // The name filter: the grid shows the first page of what it leaves of the
  // source, and paging and "Add all" go by that. No search runs; the empty
  // text shows the whole source again. A new source starts without one;
  // before the first, there is nothing to filter.
  void SetNameFilter(const QString& text);
  const QString& NameFilter() const { return pager_.NameFilter().Text(); }
  // The file a glyph of the grid (cell k, from 0) may be handed to other
  // programs as: its file, unless it lives in the "Tmp" folder (which goes
  // when the program ends), it is a glyph of a pack shown directly, or the
  // source's entries are no files (a font's glyphs).
  QString GlyphFile(int k) const;
  // The text the glyph of cell k stands for (a font glyph's character), which
  // copies of it carry besides the picture; empty for a picture file.
  QString GlyphText(int k) const;

  // What the glyph of cell k is called (see TGlyphNames): the name Save
  // Glyph proposes before ".bmp", and the text of its item in the lists.
  // They go by the whole list: a pack still loading is waited for. Empty
  // when its loading failed (reported), or past the cells shown.
  QString GlyphBaseName(int k);
  QString GlyphItemText(int k);
  // The text of the list item of an entry of the found list ("Add all"), its
  // name in a message, and its glyph, read as the grid reads it (throws what
  // fails).
  QString EntryItemText(const QString& entry) const;
  QString DescribeEntry(const QString& entry) const;
  TGlyph ReadEntry(const QString& entry) const;

  // Puts these files on the grid, in this order, as a search that found them
  // would: the first page, and the list that paging and "Add all" go by.
  void ShowFound(const QStringList& entries);

  // Shows entries of the source in this order ("More Like This": the most
  // alike first), named and read by reader (else by the source's kind), with
  // title where the status bar names the source: paging, the name filter,
  // the names and "Add all" go by them until EndRanking, or until the source
  // is listed anew. A ranking in place of a ranking keeps the source as it
  // was before the first.
  void ShowRanked(const QString& title, const QStringList& ranked,
                  std::shared_ptr<const TGlyphSourceKind> reader = nullptr);
  bool Ranked() const { return ranked_; }
  // The pager of the source as it is without a ranking: the one shown, or
  // the one a ranking gives back.
  const TGlyphPager& SourcePager() const { return ranked_ ? unranked_ : pager_; }
  // Back to the source as it was before the ranking: its page, its filter
  // and its status.
  void EndRanking();

  // The program is about to end: the source to store is the pack, not its
  // folder, and the search stops. Close does it too.
  void EndBrowsing();
  // The program ends: EndBrowsing, and the folder goes.
  void Close();
  // Deletes the "Tmp" folder, silently, when it is the program's own.
  void RemoveTmpFolder();

 signals:
  void PageChanged();
  // The status bar's source (also its hint) and count.
  void StatusChanged(const QString& source, const QString& count);
  // While a name filter is set: the filter where the source is shown, and
  // what it leaves of the count. Cleared, StatusChanged gives the source
  // back.
  void FilterStatusChanged(const QString& filter, const QString& count);
  // The search that just ended found nothing; its source is given up next.
  void NothingFound();

 private:
  void FindTerminated();
  void ShowPackGlyphs(const QString& path);
  void ExtractPack(const QString& path);
  // Shows the first page at once when it can be told from the pack's index,
  // and leaves the unpacking of the pack into folder and the search of it to
  // the search's worker. False, with nothing changed, for a pack
  // whose index does not read (or no folder), for ExtractPack to unpack it
  // here, which reports what is wrong as it always did.
  bool UnpackInBackground(const QString& path, const QString& folder);
  // The first page of a pack being unpacked into folder, shown before the
  // search lists it: when it can be told for sure beforehand (the folder was
  // empty, letter case counts there, the names give files), else nothing
  // changes until the search ends.
  void PreviewFirstPage(QFile& pack, const std::vector<TPackRecord>& records,
                        const QString& folder);
  // The source changes without a search: the search still running is
  // stopped, so that it neither fills the grid nor goes on in a folder about
  // to be deleted.
  void StopSearch();
  // The unpacking of a pack still loading stops, and writes no more.
  void StopUnpacking();
  // Reads the pages beside the one shown ahead; later: once what the page
  // change left to paint is painted.
  void ReadAhead();
  void ReadAheadLater();
  bool event(QEvent* e) override;
  // Shows the status and remembers it for the filter to give back.
  void AnnounceStatus(const QString& source, const QString& count);
  // The status of what the filter leaves, or with none the status that a
  // filter gives back: the ranking's title, or the source's.
  void AnnounceFiltered();
  // The grid's entries from now on come from the current source, read by
  // reader when given.
  void UseSourceKind(std::shared_ptr<const TGlyphSourceKind> reader = nullptr);

  TFileFind* find_;
  TFileOperation* delete_;
  std::unique_ptr<TPageCache> pages_;  // before the pager, whose loader it is
  TGlyphPager pager_;
  TTmpFolder tmp_;
  TGlyphSource source_;
  // While a pack loads: its unpacking, and what the grid showed before, for
  // a failure to go back to.
  std::shared_ptr<TPackUnpacker> unpacker_;
  TGlyphPager before_;
  bool readAheadPosted_ = false;
  bool backwards_ = false;  // the last page change was Prev
  QString statusSource_;    // the status last announced
  QString statusCount_;
  bool announced_ = false;  // a source has been shown
  // While a ranking is shown: what the grid showed before it, and its title.
  bool ranked_ = false;
  TGlyphPager unranked_;
  QString rankTitle_;
};

}  // namespace pl
