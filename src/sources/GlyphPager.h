#pragma once

#include "collections/GlyphName.h"
#include "glyphview/GlyphReader.h"
#include "platform/files/Bitmap.h"
#include "sources/GlyphSource.h"
#include "sources/NameFilter.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pl {

// What one grid button shows: a glyph with its image count and hint. Serial
// grows with every change, so that a window redraws only what changed.
struct TGlyphCell {
  TBitmap Glyph;  // empty when the file could not be shown
  int NumGlyphs = 1;
  // Image 1 as the button draws it (GlyphImage), made with the glyph, off
  // the GUI thread when read ahead; null when the button is to make it.
  QImage First;
  QString Hint;
  QString Path;         // the entry's file; empty for a glyph of a pack shown directly
  bool Alpha = false;   // drawn by its alpha channel, not by a colour key
  TOwnPicture Own;      // of an Alpha glyph: its own picture, apart from the face
  bool Failed = false;  // the file could not be shown
  std::uint64_t Serial = 0;
};

// A glyph as a cell gets it: decoded, or why it cannot be shown.
struct TLoadedGlyph {
  TBitmap Glyph;
  QImage First;        // image 1 as the button draws it
  QString Failure;     // empty when the glyph is shown
  bool Alpha = false;  // drawn by its alpha channel, not by a colour key
  TOwnPicture Own{};   // of an Alpha glyph: its own picture, apart from the face
};

// One glyph of the first page of a list that is still being made: its file
// name (the first line of its hint) and the glyph its file will hold.
struct TPreviewGlyph {
  QString Path;  // as the list will hold it
  TLoadedGlyph Glyph;
};

// The glyph grid without its buttons: the 42 cells, how many of them are
// shown (always the first ones), the paging over the found list of a search
// and whether Next and Prev are enabled. It pages over a copy of that list
// taken when the search ended: a newer search may be refilling the list on
// its worker while the user pages through the glyphs still shown.
class TGlyphPager {
 public:
  static constexpr int kButtons = 42;
  using TCells = std::array<TGlyphCell, kButtons>;

  // The found list of the last search, in its sorted order, as the name
  // filter leaves it: what paging and "Add all" go by.
  const QStringList& Entries() const { return entries_; }
  // The found list whatever the filter leaves of it; empty while a pack is
  // shown directly.
  const QStringList& WholeEntries() const { return lists_.Whole(); }
  // Whether the glyphs shown are a pack's, shown directly.
  bool DirectShow() const { return direct_; }
  // Entries at the last fill from a search (0 while a pack is shown
  // directly), after the name filter.
  int GlyphCount() const { return glyphCount_; }
  // The name filter, and how many glyphs the source has without it and with
  // it: the found list, or the glyphs of a pack shown directly.
  const TNameFilter& NameFilter() const { return filter_; }
  int WholeCount() const;
  int FilteredCount() const;
  // The next entry to show: also the number of entries up to the end of the page.
  int GlyphIndex() const { return glyphIndex_; }
  // How many cells are shown, from the first on.
  int VisibleCount() const { return visible_; }
  const TCells& Cells() const { return cells_; }
  bool NextEnabled() const { return next_; }
  bool PrevEnabled() const { return prev_; }

  // The kind of source the entries come from: what they are called and how
  // their glyphs are read. The folder kind until told otherwise.
  const std::shared_ptr<const TGlyphSourceKind>& Kind() const { return kind_; }
  void SetKind(std::shared_ptr<const TGlyphSourceKind> kind);

  // A search has ended: hides the grid, takes its entries and enables Next.
  void Reset(const QStringList& entries);
  // The first page after Reset; Prev is disabled, Next only while more follow.
  void FillFirstPage();
  // Fills all 42 cells with the entries from first on.
  void FillGlyphPage(int first);
  // Reads the glyph of shown cell k from its file again.
  void ReloadCell(int k);
  // Reads the glyphs of the shown cells (of an entry) that `which` names
  // again; false when there is none.
  bool ReloadCells(const std::function<bool(const TGlyphCell&)>& which);
  void Next();
  void Prev();
  // For glyphs put on the grid without a search: hides the grid, leaves
  // nothing to page through and disables Next and Prev. The entries stay.
  void ClearForDirectShow();
  // The k-th glyph (from 0) of a pack shown without a search, in cell k, with
  // its stored name as the first line of its hint and k + 1 as its number.
  // Nothing beyond the last cell.
  void ShowPackGlyph(int k, const QString& storedName, const TBitmap& glyph);
  // The files behind the entries are going away (the folder of an unpacked
  // pack is rewritten): the page stays, but nothing is left to page through
  // or to add, and Next and Prev are disabled.
  void ForgetEntries();
  // Shows the first page of what the filter leaves of the source: of the
  // found list, or of the glyphs of a pack shown directly (with their
  // numbers in the pack). The empty filter shows the whole source again. A
  // new list or a pack shown directly starts without a filter.
  void SetNameFilter(const TNameFilter& filter);

  // What the glyphs of the source are called in the lists and as files:
  // TGlyphNames over the whole found list (whatever the filter leaves), or
  // over the glyphs of a pack shown directly. Worked out when first asked
  // after the source changed. Empty while a preview waits for its list.
  const TGlyphNames& Names() const;
  // The name of the glyph in shown cell k as Names() takes it: its file's
  // name, or its stored name. Empty past the cells shown.
  QString CellName(int k) const;

  // How glyph files are read from now on (formats, glyph size).
  const TGlyphReadOptions& ReadOptions() const { return readOptions_; }
  void SetReadOptions(const TGlyphReadOptions& options);

  // The size, in pixels across and down, of the largest glyph the grid is to
  // hold: the largest image of the glyphs shown since the source changed,
  // and the glyph size read while SVG or ICO files are listed. It only grows
  // while paging (and filtering), so a window sized by it keeps its size;
  // a new source or glyph size starts it again from the page shown.
  int LargestGlyph() const;

  // Where the glyphs of a page come from: by default each entry is read by
  // its kind and decoded when its page is filled. Given the kind, the list
  // and the page's first entry and size, it returns one glyph for each.
  using TPageLoader =
      std::function<std::vector<TLoadedGlyph>(const std::shared_ptr<const TGlyphSourceKind>& kind,
                                              const QStringList& entries, int first, int count)>;
  void SetPageLoader(TPageLoader loader) { loader_ = std::move(loader); }

  // The first page of a list that a search is still making (the folder of a
  // pack being unpacked), from glyphs worked out beforehand: shown as a fill
  // of that list would show them, Prev disabled and Next enabled when more
  // than a page is expected. Entries() and GlyphCount() stay empty until
  // CompletePreview; paging must wait for it.
  void ShowPreview(const std::vector<TPreviewGlyph>& page, int expected);
  bool Previewing() const { return previewing_; }
  // The list has come. When its first page is the one previewed, the page
  // stays as it is and the list is taken for paging, as Reset and
  // FillFirstPage would leave it; returns true. Otherwise the preview ends
  // and nothing else changes: the caller fills the grid as usual.
  bool CompletePreview(const QStringList& entries);
  // Shows what an earlier copy of this pager showed, every cell drawn anew.
  void RestoreFrom(const TGlyphPager& earlier);

  // An entry read by its kind and decoded as a cell shows it: the failure's
  // message when it cannot be read, is no bitmap or has no height.
  static TLoadedGlyph LoadGlyph(const TGlyphSourceKind& kind, const QString& entry,
                                const TGlyphReadOptions& options);
  // The same for the bytes of a BMP file.
  static TLoadedGlyph DecodeGlyph(const QByteArray& bmpFile);

  // "name" LF CR "Number Of Glyphs: n" LF CR "Glyph No.:k"
  static QString GlyphHint(const QString& name, int numGlyphs, int number);
  // The hint of a cell whose file could not be shown.
  static QString FailedHint(const QString& name, const QString& reason, int number);

 private:
  // Shows a glyph of entry i in cell k with the number GlyphIndex + 1, then
  // advances GlyphIndex. A glyph that cannot be shown leaves the cell empty
  // with a hint that says so; the page goes on.
  void ShowEntry(int i, int k, TLoadedGlyph glyph);
  void ShowGlyph(int k, const QString& path, int number, TLoadedGlyph glyph);
  void SetCell(int k, TBitmap glyph, int numGlyphs, QString hint, QImage first = {});
  void HideAll() { visible_ = 0; }
  // The larger side of the image a cell's button shows; 0 for none.
  static int ImageSide(const TGlyphCell& cell);
  // The glyph size SVG and ICO files are read at; 0 while none are listed.
  static int SizeRead(const TGlyphReadOptions& options);

  std::shared_ptr<const TGlyphSourceKind> kind_ = FolderKind();
  TCells cells_{};
  int visible_ = 0;
  bool next_ = true;
  bool prev_ = false;
  QStringList entries_;
  TFilteredLists lists_;  // the found list, and what the latest filters left of it
  TNameFilter filter_;
  // The glyphs of a pack shown directly, by stored name, while one is shown.
  bool direct_ = false;
  std::vector<std::pair<QString, TBitmap>> directGlyphs_;
  // Names(), once asked for; shared by copies, which show the same source.
  mutable std::shared_ptr<const TGlyphNames> names_;
  int glyphCount_ = 0;
  int glyphIndex_ = 0;
  int largest_ = 0;  // the largest image shown since the source changed
  std::uint64_t serial_ = 0;
  TGlyphReadOptions readOptions_;

  TPageLoader loader_;
  bool previewing_ = false;
  QStringList previewPaths_;
};

}  // namespace pl
