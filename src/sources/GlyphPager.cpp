#include "sources/GlyphPager.h"

#include "platform/Exception.h"
#include "platform/GlyphImage.h"

#include <algorithm>

namespace pl {

namespace {

// Line feed then carriage return: the order the hints have always used.
const QString kBreak = QStringLiteral("\n\r");

// The name of a path's file, as QFileInfo gives it, without asking the file
// system: a page shows 42 of them at every click.
QString FileNameOf(const QString& path) {
  qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
  cut = std::max(cut, path.lastIndexOf(QLatin1Char('\\')));
#endif
  return path.mid(cut + 1);
}

}  // namespace

QString TGlyphPager::GlyphHint(const QString& name, int numGlyphs, int number) {
  return name + kBreak + QStringLiteral("Number Of Glyphs: ") + QString::number(numGlyphs) +
         kBreak + QStringLiteral("Glyph No.:") + QString::number(number);
}

QString TGlyphPager::FailedHint(const QString& name, const QString& reason, int number) {
  return name + kBreak + QStringLiteral("Cannot be shown: ") + reason + kBreak +
         QStringLiteral("Glyph No.:") + QString::number(number);
}

void TGlyphPager::SetCell(int k, TBitmap glyph, int numGlyphs, QString hint, QImage first) {
  TGlyphCell& cell = cells_[static_cast<std::size_t>(k)];
  cell.Glyph = std::move(glyph);
  cell.NumGlyphs = numGlyphs;
  cell.First = std::move(first);
  cell.Hint = std::move(hint);
  cell.Alpha = false;
  cell.Failed = false;
  cell.Serial = ++serial_;
  visible_ = std::max(visible_, k + 1);
}

void TGlyphPager::Reset(const QStringList& entries) {
  previewing_ = false;
  HideAll();
  glyphIndex_ = 0;
  next_ = true;
  entries_ = entries;
  glyphCount_ = static_cast<int>(entries_.size());
}

void TGlyphPager::FillFirstPage() {
  // A fresh source starts on its first page, whatever page the last one was on.
  prev_ = false;
  FillGlyphPage(glyphIndex_);
  if (glyphCount_ <= kButtons) next_ = false;
}

void TGlyphPager::FillGlyphPage(int first) {
  // Never past the list, whatever the caller.
  const int count = std::clamp(int(entries_.size()) - first, 0, kButtons);
  if (count == 0) return;
  std::vector<TLoadedGlyph> glyphs;
  if (loader_) {
    glyphs = loader_(entries_, first, count);
  } else {
    glyphs.reserve(size_t(count));
    for (int i = first; i < first + count; ++i) glyphs.push_back(LoadGlyph(entries_.at(i), readOptions_));
  }
  for (int k = 0; k < count; ++k) ShowEntry(first + k, k, std::move(glyphs[size_t(k)]));
}

void TGlyphPager::Next() {
  if (previewing_) return;  // nothing to page through yet
  const int rest = glyphCount_ - glyphIndex_;
  if (rest <= 0) {
    next_ = false;
    prev_ = true;
  } else if (rest > kButtons) {
    FillGlyphPage(glyphIndex_);
    prev_ = true;
  } else {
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
  glyphIndex_ = std::max(0, glyphIndex_ - visible_ - kButtons);
  next_ = true;
  FillGlyphPage(glyphIndex_);
  if (glyphIndex_ <= kButtons) prev_ = false;
}

void TGlyphPager::ClearForDirectShow() {
  previewing_ = false;
  HideAll();
  glyphIndex_ = 0;
  glyphCount_ = 0;
  next_ = false;
  prev_ = false;
}

void TGlyphPager::ShowPackGlyph(int k, const QString& storedName, const TBitmap& glyph) {
  if (k < 0 || k >= kButtons) return;
  const int count = ImageCount(glyph);
  SetCell(k, glyph, count, GlyphHint(storedName, count, k + 1));
}

void TGlyphPager::ForgetEntries() {
  previewing_ = false;
  entries_.clear();
  glyphIndex_ = 0;
  glyphCount_ = 0;
  next_ = false;
  prev_ = false;
}

TLoadedGlyph TGlyphPager::LoadGlyph(const QString& path, const TGlyphReadOptions& options) {
  TLoadedGlyph out;
  try {
    TGlyph glyph = pl::LoadGlyph(path, options);
    if (glyph.Bitmap.Height() <= 0) throw EInvalidGraphic();
    out.Glyph = std::move(glyph.Bitmap);
    out.Alpha = glyph.Alpha;
    out.First = GlyphImage(out.Glyph.Image(), ImageCount(out.Glyph), 0, !out.Alpha);
  } catch (const Exception& e) {
    out.Glyph = TBitmap();
    out.Failure = e.Message();
  }
  return out;
}

TLoadedGlyph TGlyphPager::DecodeGlyph(const QByteArray& bmpFile) {
  TLoadedGlyph out;
  try {
    out.Glyph.LoadFromBytes(bmpFile);
    if (out.Glyph.Height() <= 0) throw EInvalidGraphic();
    out.First = GlyphImage(out.Glyph.Image(), ImageCount(out.Glyph), 0);
  } catch (const Exception& e) {
    out.Glyph = TBitmap();
    out.Failure = e.Message();
  }
  return out;
}

void TGlyphPager::ShowGlyph(int k, const QString& path, int number, TLoadedGlyph glyph) {
  const QString name = FileNameOf(path);
  if (glyph.Failure.isEmpty()) {
    const int count = ImageCount(glyph.Glyph);
    SetCell(k, std::move(glyph.Glyph), count, GlyphHint(name, count, number),
            std::move(glyph.First));
    cells_[static_cast<std::size_t>(k)].Alpha = glyph.Alpha;
  } else {
    SetCell(k, TBitmap(), 1, FailedHint(name, glyph.Failure, number));
    cells_[static_cast<std::size_t>(k)].Failed = true;
  }
}

void TGlyphPager::ShowEntry(int i, int k, TLoadedGlyph glyph) {
  ShowGlyph(k, entries_.at(i), glyphIndex_ + 1, std::move(glyph));
  ++glyphIndex_;
}

void TGlyphPager::ShowPreview(const std::vector<TPreviewGlyph>& page, int expected) {
  HideAll();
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
  if (entries.mid(0, kButtons) != previewPaths_) return false;
  entries_ = entries;
  glyphCount_ = int(entries_.size());
  next_ = glyphCount_ > kButtons;
  prev_ = false;
  return true;
}

void TGlyphPager::RestoreFrom(const TGlyphPager& earlier) {
  const std::uint64_t serial = std::max(serial_, earlier.serial_);
  TPageLoader loader = std::move(loader_);
  *this = earlier;
  loader_ = std::move(loader);
  serial_ = serial;
  // Serials only grow: a window that drew the cells in between draws these.
  for (TGlyphCell& cell : cells_) cell.Serial = ++serial_;
}

}  // namespace pl
