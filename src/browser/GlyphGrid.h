#pragma once

#include <QString>
#include <QStringList>

#include <array>

class QWidget;

namespace pl {

class TBitmap;
class TGlyphSpeedButton;

// The paging of the glyph grid over the found list of a search. It works on
// a copy of that list taken when the search ended: a newer search may be
// clearing and refilling the list on its worker while the user pages through
// the glyphs still shown.
class TGlyphGrid {
 public:
  static constexpr int kButtons = 42;
  using TButtons = std::array<TGlyphSpeedButton*, kButtons>;

  TGlyphGrid(const TButtons& buttons, QWidget* nextBtn, QWidget* prevBtn);

  // The found list of the last search, in its sorted order.
  const QStringList& Entries() const { return entries_; }
  // Entries at the last fill from a search (0 while a pack is shown directly).
  int GlyphCount() const { return glyphCount_; }
  // The next entry to show: also the number of entries up to the end of the page.
  int GlyphIndex() const { return glyphIndex_; }
  // The number of visible grid buttons, which always run from the first one.
  int VisibleCount() const;

  // A search has ended: hides the grid, takes its entries and enables Next.
  void Reset(const QStringList& entries);
  // The first page after Reset; Prev is disabled, Next only while more follow.
  void FillFirstPage();
  // Fills all 42 buttons with the entries from first on.
  void FillGlyphPage(int first);
  void NextBtnClick();
  void PrevBtnClick();
  // For glyphs put on the grid without a search: hides the grid, leaves
  // nothing to page through and disables Next and Prev. The entries stay.
  void ClearForDirectShow();
  // The k-th glyph (from 0) of a pack shown without a search, on button k + 1,
  // with its stored name as the first line of its hint and k + 1 as its
  // number. Nothing beyond the last button.
  void ShowPackGlyph(int k, const QString& storedName, const TBitmap& glyph);
  // The files behind the entries are going away (the folder of an unpacked
  // pack is rewritten): the page stays on the buttons, but nothing is left to
  // page through or to add, and Next and Prev are disabled.
  void ForgetEntries();

  // Loads entry i onto button b with the number GlyphIndex + 1, then advances
  // GlyphIndex and shows b. A file that cannot be shown leaves b empty with a
  // hint that says so; the page goes on.
  void ShowEntry(int i, TGlyphSpeedButton* b);

  // "name" LF CR "Number Of Glyphs: n" LF CR "Glyph No.:k"
  static QString GlyphHint(const QString& name, int numGlyphs, int number);
  // The hint of a button whose file could not be shown.
  static QString FailedHint(const QString& name, const QString& reason, int number);

  const TButtons& Buttons() const { return buttons_; }

 private:
  void HideAll();

  TButtons buttons_;
  QWidget* next_;
  QWidget* prev_;
  QStringList entries_;
  int glyphCount_ = 0;
  int glyphIndex_ = 0;
};

}  // namespace pl
