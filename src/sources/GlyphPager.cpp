/*
 * Keeps the state of a paged grid of 42 cells: Reset takes a list of entries, SetNameFilter
 * narrows it, and page by page it becomes loaded glyphs that ShowGlyph and SetCell write into the
 * cells. glyphIndex_ ties this together: it is the next entry to load and, once a page is filled,
 * the count of entries up to its end, so Next, Prev and the hint numbers follow from it. Pack
 * glyphs shown directly and previews fill the same cells by other ways, marked by direct_ and
 * previewing_. Reset must come before FillFirstPage, and ShowPreview before CompletePreview.
 */
#include "sources/GlyphPager.h"

#include "glyphview/GlyphImage.h"
#include "platform/files/Exception.h"

#include <QStringBuilder>

#include <algorithm>

namespace pl {

namespace {

// Line feed then carriage return: the order the hints have always used.
const QString kBreak = QStringLiteral("\n\r");

}  // namespace

QString TGlyphPager::GlyphHint(const QString& name, int numGlyphs, int number) {
  // Built in one piece: a page makes 42 of them as it is drawn.
  return name % kBreak % QLatin1String("Number Of Glyphs: ") % QString::number(numGlyphs) % kBreak %
         QLatin1String("Glyph No.:") % QString::number(number);
}

QString TGlyphPager::FailedHint(const QString& name, const QString& reason, int number) {
  return name + kBreak + QStringLiteral("Cannot be shown: ") + reason + kBreak +
         QStringLiteral("Glyph No.:") + QString::number(number);
}

// Clears what belonged to the cell's last glyph, so a caller with a path, alpha or failure sets it
// after this call. visible_ and largest_ are raised here but not lowered: a shorter page needs
// HideAll first, or old cells past its end stay shown.
void TGlyphPager::SetCell(int k, TBitmap glyph, int numGlyphs, QString hint, QImage first) {
  TGlyphCell& cell = cells_[static_cast<std::size_t>(k)];
  cell.Glyph = std::move(glyph);
  cell.NumGlyphs = numGlyphs;
  cell.First = std::move(first);
  cell.Hint = std::move(hint);
  cell.Path.clear();
  cell.Alpha = false;
  cell.Own = {};
  cell.Failed = false;
  cell.Serial = ++serial_;
  visible_ = std::max(visible_, k + 1);
  largest_ = std::max(largest_, ImageSide(cell));
}

// A strip 64 wide and 16 high with 4 images gives max(64 / 4, 16) = 16. The count is held to at
// least 1 to keep the division valid.
int TGlyphPager::ImageSide(const TGlyphCell& cell) {
  if (cell.Glyph.Empty()) return 0;
  return std::max(cell.Glyph.Width() / std::max(1, cell.NumGlyphs), cell.Glyph.Height());
}

// Reads no cell again. A change that leaves SizeRead alone keeps the size reached on earlier
// pages.
void TGlyphPager::SetReadOptions(const TGlyphReadOptions& options) {
  const int before = SizeRead(readOptions_);
  readOptions_ = options;
  if (SizeRead(readOptions_) == before) return;
  // Another glyph size: back to what the page shown needs.
  largest_ = 0;
  for (int k = 0; k < visible_; ++k) largest_ = std::max(largest_, ImageSide(cells_[size_t(k)]));
}

int TGlyphPager::SizeRead(const TGlyphReadOptions& options) {
  const bool sized = options.Formats & (TGlyphFormat::Svg | TGlyphFormat::Ico);
  return sized ? options.GlyphSize : 0;
}

// With images up to 16 shown and SVG read at 32 this gives 32; with neither SVG nor ICO listed,
// SizeRead is 0 and 16 stands.
int TGlyphPager::LargestGlyph() const { return std::max(largest_, SizeRead(readOptions_)); }

// Leaves the cells and entries_ as they are, so a new kind must be set before a page is filled
// with its entries.
void TGlyphPager::SetKind(std::shared_ptr<const TGlyphSourceKind> kind) {
  if (kind == kind_) return;
  kind_ = std::move(kind);
  // Names and filters go by the kind's names.
  names_.reset();
  lists_.Reset(lists_.Whole(), kind_);
}

void TGlyphPager::Reset(const QStringList& entries) {
  previewing_ = false;
  HideAll();
  largest_ = 0;
  glyphIndex_ = 0;
  // Set without looking at the count; FillFirstPage turns it off for a list of 42 or fewer.
  next_ = true;
  filter_ = TNameFilter();
  direct_ = false;
  directGlyphs_.clear();
  lists_.Reset(entries, kind_);
  names_.reset();
  entries_ = entries;
  glyphCount_ = static_cast<int>(entries_.size());
}

void TGlyphPager::FillFirstPage() {
  // A fresh source starts on its first page, whatever page the last one was on.
  prev_ = false;
  FillGlyphPage(glyphIndex_);
  if (glyphCount_ <= kButtons) next_ = false;
}

// first must equal glyphIndex_, as it does in each call here: it only picks the entries, while
// ShowEntry numbers the cells from glyphIndex_ and moves it on. With 100 entries and first 84,
// count is 16.
void TGlyphPager::FillGlyphPage(int first) {
  // Never past the list, whatever the caller.
  const int count = std::clamp(int(entries_.size()) - first, 0, kButtons);
  if (count == 0) return;
  std::vector<TLoadedGlyph> glyphs;
  if (loader_) {
    // Must return at least count glyphs, since that many are indexed and moved out below.
    glyphs = loader_(kind_, entries_, first, count);
  } else {
    glyphs.reserve(size_t(count));
    for (int i = first; i < first + count; ++i)
      glyphs.push_back(LoadGlyph(*kind_, entries_.at(i), readOptions_));
  }
  for (int k = 0; k < count; ++k) ShowEntry(first + k, k, std::move(glyphs[size_t(k)]));
}

void TGlyphPager::ReloadCell(int k) {
  if (k < 0 || k >= visible_) return;
  // A copy, not a reference: SetCell clears the cell's Path before ShowGlyph writes it back.
  const QString path = cells_[size_t(k)].Path;
  // The number it was shown with: the page's first entry is glyphIndex_ - visible_.
  ShowGlyph(k, path, glyphIndex_ - visible_ + k + 1, LoadGlyph(*kind_, path, readOptions_));
}

bool TGlyphPager::ReloadCells(const std::function<bool(const TGlyphCell&)>& which) {
  bool any = false;
  for (int k = 0; k < visible_; ++k) {
    const TGlyphCell& cell = cells_[size_t(k)];
    // A cell without a path came straight from a pack, so there is no entry to read again.
    if (cell.Path.isEmpty() || !which(cell)) continue;
    ReloadCell(k);
    any = true;
  }
  return any;
}

// With 100 entries the pages end at glyphIndex_ 42, 84 and 100.
void TGlyphPager::Next() {
  if (previewing_) return;  // nothing to page through yet
  const int rest = glyphCount_ - glyphIndex_;
  if (rest <= 0) {
    next_ = false;
    prev_ = true;
  } else if (rest > kButtons) {
    // A full page overwrites all 42 cells, so visible_ needs no reset.
    FillGlyphPage(glyphIndex_);
    prev_ = true;
  } else {
    // The last page may be shorter: with 16 entries left, visible_ has to drop to 0 first to end
    // at 16 and not stay at 42.
    HideAll();
    FillGlyphPage(glyphIndex_);
    next_ = false;
    prev_ = true;
  }
}

void TGlyphPager::Prev() {
  if (previewing_) return;
  if (glyphIndex_ <= kButtons) {
    next_ = true;
    return;
  }
  // glyphIndex_ stands at the end of the page shown, so this steps back over that page and the one
  // before it: at 100 with 16 cells, 100 - 16 - 42 = 42, and filling from there ends at 84.
  glyphIndex_ = std::max(0, glyphIndex_ - visible_ - kButtons);
  next_ = true;
  FillGlyphPage(glyphIndex_);
  if (glyphIndex_ <= kButtons) prev_ = false;
}

// Comes before the ShowPackGlyph calls, which remember glyphs only while direct_ is set. The old
// list stays in entries_ and lists_, but WholeCount and Names now go by directGlyphs_.
void TGlyphPager::ClearForDirectShow() {
  previewing_ = false;
  filter_ = TNameFilter();
  direct_ = true;
  directGlyphs_.clear();
  names_.reset();
  HideAll();
  largest_ = 0;
  glyphIndex_ = 0;
  glyphCount_ = 0;
  next_ = false;
  prev_ = false;
}

void TGlyphPager::ShowPackGlyph(int k, const QString& storedName, const TBitmap& glyph) {
  if (k < 0 || k >= kButtons) return;
  // Remembered only when k is the next free place, so a pack is to be shown in order from 0;
  // showing the same k again redraws the cell without a second copy.
  if (direct_ && k == int(directGlyphs_.size())) {
    directGlyphs_.emplace_back(storedName, glyph);
    names_.reset();
  }
  const int count = ImageCount(glyph);
  SetCell(k, glyph, count, GlyphHint(storedName, count, k + 1));
}

int TGlyphPager::WholeCount() const {
  return direct_ ? int(directGlyphs_.size()) : int(lists_.Whole().size());
}

int TGlyphPager::FilteredCount() const { return direct_ ? visible_ : glyphCount_; }

void TGlyphPager::SetNameFilter(const TNameFilter& filter) {
  if (previewing_) return;  // the list is not there yet
  filter_ = filter;
  if (direct_) {
    // At most a page: the glyphs that match, each with its number in the pack.
    HideAll();
    int k = 0;
    for (int i = 0; i < int(directGlyphs_.size()); ++i) {
      const auto& [name, glyph] = directGlyphs_[size_t(i)];
      if (!filter_.Matches(name)) continue;
      const int count = ImageCount(glyph);
      // If only glyphs 3 and 7 match, they go to cells 0 and 1 while their hints keep the numbers
      // 3 and 7.
      SetCell(k++, glyph, count, GlyphHint(name, count, i + 1));
    }
    return;
  }
  entries_ = lists_.Apply(filter_);
  glyphCount_ = int(entries_.size());
  HideAll();
  glyphIndex_ = 0;
  // FillFirstPage only turns Next off, so it is turned on first. When nothing matches, no cell is
  // filled and the grid stays hidden.
  next_ = true;
  FillFirstPage();
}

// Leaves visible_ and the cells alone, which is what keeps the page on the grid.
void TGlyphPager::ForgetEntries() {
  previewing_ = false;
  entries_.clear();
  lists_.Reset({}, kind_);
  names_.reset();
  glyphIndex_ = 0;
  glyphCount_ = 0;
  next_ = false;
  prev_ = false;
}

// The filter does not reset names_, since the names are made from the whole list. The reference
// should not be kept past a change of source, which drops the cached object.
const TGlyphNames& TGlyphPager::Names() const {
  if (!names_) {
    QStringList names;
    if (direct_) {
      names.reserve(qsizetype(directGlyphs_.size()));
      for (const auto& glyph : directGlyphs_) names << glyph.first;
    } else {
      names.reserve(lists_.Whole().size());
      for (const QString& path : lists_.Whole()) names << kind_->EntryName(path).toString();
    }
    names_ = std::make_shared<const TGlyphNames>(names);
  }
  return *names_;
}

QString TGlyphPager::CellName(int k) const {
  if (k < 0 || k >= visible_) return {};
  const TGlyphCell& cell = cells_[size_t(k)];
  // The hint will not do for an entry: its first part comes from Describe, which may say more than
  // EntryName.
  if (!cell.Path.isEmpty()) return kind_->EntryName(cell.Path).toString();
  // A glyph of a pack shown directly: its hint begins with its stored name.
  const qsizetype end = cell.Hint.indexOf(kBreak);
  return end < 0 ? cell.Hint : cell.Hint.left(end);
}

// Uses no pager state, only its arguments. Failures thrown as Exception end up in Failure; other
// types pass on to the caller.
TLoadedGlyph TGlyphPager::LoadGlyph(const TGlyphSourceKind& kind, const QString& entry,
                                    const TGlyphReadOptions& options) {
  TLoadedGlyph out;
  try {
    TGlyph glyph = kind.ReadGlyph(entry, options);
    // Thrown inside the try, so a bitmap without height becomes a failed cell just as an
    // unreadable file does.
    if (glyph.Bitmap.Height() <= 0) throw EInvalidGraphic();
    out.Glyph = std::move(glyph.Bitmap);
    out.Alpha = glyph.Alpha;
    out.Own = std::move(glyph.Own);
    out.First = GlyphImage(out.Glyph.Image(), ImageCount(out.Glyph), 0, !out.Alpha);
  } catch (const Exception& e) {
    // A reading failure is the cell's broken mark, its message the tooltip.
    out.Glyph = TBitmap();
    out.Failure = e.Message();
  }
  return out;
}

// Alpha and Own keep their defaults, so the glyph is drawn by its colour key.
TLoadedGlyph TGlyphPager::DecodeGlyph(const QByteArray& bmpFile) {
  TLoadedGlyph out;
  try {
    out.Glyph.LoadFromBytes(bmpFile);
    if (out.Glyph.Height() <= 0) throw EInvalidGraphic();
    out.First = GlyphImage(out.Glyph.Image(), ImageCount(out.Glyph), 0);
  } catch (const Exception& e) {
    // A reading failure is the cell's broken mark, its message the tooltip.
    out.Glyph = TBitmap();
    out.Failure = e.Message();
  }
  return out;
}

void TGlyphPager::ShowGlyph(int k, const QString& path, int number, TLoadedGlyph glyph) {
  const QString name = kind_->Describe(path);
  TGlyphCell& cell = cells_[static_cast<std::size_t>(k)];
  if (glyph.Failure.isEmpty()) {
    // Counted before the bitmap is moved into the cell.
    const int count = ImageCount(glyph.Glyph);
    SetCell(k, std::move(glyph.Glyph), count, GlyphHint(name, count, number),
            std::move(glyph.First));
    cell.Alpha = glyph.Alpha;
    cell.Own = std::move(glyph.Own);
  } else {
    SetCell(k, TBitmap(), 1, FailedHint(name, glyph.Failure, number));
    cell.Failed = true;
  }
  // Set last, as SetCell clears it, and for a failed glyph too, so that ReloadCell can try its
  // file again.
  cell.Path = path;
}

void TGlyphPager::ShowEntry(int i, int k, TLoadedGlyph glyph) {
  ShowGlyph(k, entries_.at(i), glyphIndex_ + 1, std::move(glyph));
  ++glyphIndex_;
}

// Leaves glyphIndex_ at the number of glyphs shown, as a real fill would, so that paging can go on
// from there once the list has come. Until then Next() and Prev() return at once.
void TGlyphPager::ShowPreview(const std::vector<TPreviewGlyph>& page, int expected) {
  HideAll();
  largest_ = 0;
  filter_ = TNameFilter();
  direct_ = false;
  directGlyphs_.clear();
  lists_.Reset({}, kind_);
  names_.reset();
  entries_.clear();
  glyphCount_ = 0;
  glyphIndex_ = 0;
  previewPaths_.clear();
  for (const TPreviewGlyph& glyph : page) {
    if (glyphIndex_ == kButtons) break;
    previewPaths_ << glyph.Path;
    ShowGlyph(glyphIndex_, glyph.Path, glyphIndex_ + 1, glyph.Glyph);
    ++glyphIndex_;
  }
  prev_ = false;
  next_ = expected > kButtons;
  previewing_ = true;
}

bool TGlyphPager::CompletePreview(const QStringList& entries) {
  if (!previewing_) return false;
  previewing_ = false;
  // Order and length both count: with 30 glyphs previewed, a list of 31 gives 31 paths here and
  // does not match.
  if (entries.mid(0, kButtons) != previewPaths_) return false;
  lists_.Reset(entries, kind_);
  names_.reset();
  entries_ = entries;
  glyphCount_ = int(entries_.size());
  // glyphIndex_ still counts the previewed glyphs, so after a full page Next loads the 43rd entry.
  next_ = glyphCount_ > kButtons;
  prev_ = false;
  return true;
}

void TGlyphPager::RestoreFrom(const TGlyphPager& earlier) {
  const std::uint64_t serial = std::max(serial_, earlier.serial_);
  // The assignment below replaces every member, so this pager's own loader and the higher serial
  // are put aside first.
  TPageLoader loader = std::move(loader_);
  *this = earlier;
  loader_ = std::move(loader);
  // With serials at 90 here and 50 in the copy, the 42 cells get 91 to 132.
  serial_ = serial;
  // Serials only grow: a window that drew the cells in between draws these.
  for (TGlyphCell& cell : cells_) cell.Serial = ++serial_;
}

}  // namespace pl
