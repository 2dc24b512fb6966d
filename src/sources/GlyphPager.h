#pragma once

#include "glyphview/GlyphReader.h"
#include "platform/Bitmap.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace pl {

// What one grid button shows: a glyph with its image count and hint. Serial
// grows with every change, so that a window redraws only what changed.
struct TGlyphCell {
  TBitmap Glyph;  // empty when the file could not be shown
  int NumGlyphs = 1;
  QString Hint;
  bool Alpha = false;   // drawn by its alpha channel, not by a colour key
  bool Failed = false;  // the file could not be shown
  std::uint64_t Serial = 0;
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

  // The found list of the last search, in its sorted order.
  const QStringList& Entries() const { return entries_; }
  // Entries at the last fill from a search (0 while a pack is shown directly).
  int GlyphCount() const { return glyphCount_; }
  // The next entry to show: also the number of entries up to the end of the page.
  int GlyphIndex() const { return glyphIndex_; }
  // How many cells are shown, from the first on.
  int VisibleCount() const { return visible_; }
  const TCells& Cells() const { return cells_; }
  bool NextEnabled() const { return next_; }
  bool PrevEnabled() const { return prev_; }

  // A search has ended: hides the grid, takes its entries and enables Next.
  void Reset(const QStringList& entries);
  // The first page after Reset; Prev is disabled, Next only while more follow.
  void FillFirstPage();
  // Fills all 42 cells with the entries from first on.
  void FillGlyphPage(int first);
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

  // How glyph files are read from now on (formats, glyph size).
  const TGlyphReadOptions& ReadOptions() const { return readOptions_; }
  void SetReadOptions(const TGlyphReadOptions& options) { readOptions_ = options; }

  // "name" LF CR "Number Of Glyphs: n" LF CR "Glyph No.:k"
  static QString GlyphHint(const QString& name, int numGlyphs, int number);
  // The hint of a cell whose file could not be shown.
  static QString FailedHint(const QString& name, const QString& reason, int number);

 private:
  // Loads entry i into cell k with the number GlyphIndex + 1, then advances
  // GlyphIndex and shows the cell. A file that cannot be shown leaves the
  // cell empty with a hint that says so; the page goes on.
  void ShowEntry(int i, int k);
  void SetCell(int k, TBitmap glyph, int numGlyphs, QString hint);
  void HideAll() { visible_ = 0; }

  TCells cells_{};
  int visible_ = 0;
  bool next_ = true;
  bool prev_ = false;
  QStringList entries_;
  int glyphCount_ = 0;
  int glyphIndex_ = 0;
  std::uint64_t serial_ = 0;
  TGlyphReadOptions readOptions_;
};

}  // namespace pl
