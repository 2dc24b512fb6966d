#include "sources/GlyphPager.h"

#include "platform/Exception.h"

#include <QFileInfo>

#include <algorithm>

namespace pl {

namespace {

// Line feed then carriage return: the order the hints have always used.
const QString kBreak = QStringLiteral("\n\r");

}  // namespace

QString TGlyphPager::GlyphHint(const QString& name, int numGlyphs, int number) {
  return name + kBreak + QStringLiteral("Number Of Glyphs: ") + QString::number(numGlyphs) +
         kBreak + QStringLiteral("Glyph No.:") + QString::number(number);
}

QString TGlyphPager::FailedHint(const QString& name, const QString& reason, int number) {
  return name + kBreak + QStringLiteral("Cannot be shown: ") + reason + kBreak +
         QStringLiteral("Glyph No.:") + QString::number(number);
}

void TGlyphPager::SetCell(int k, TBitmap glyph, int numGlyphs, QString hint) {
  TGlyphCell& cell = cells_[static_cast<std::size_t>(k)];
  cell.Glyph = std::move(glyph);
  cell.NumGlyphs = numGlyphs;
  cell.Hint = std::move(hint);
  cell.Alpha = false;
  cell.Failed = false;
  cell.Serial = ++serial_;
  visible_ = std::max(visible_, k + 1);
}

void TGlyphPager::Reset(const QStringList& entries) {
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
  for (int k = 0; k < kButtons; ++k) {
    if (first >= entries_.size()) break;  // never past the list, whatever the caller
    ShowEntry(first++, k);
  }
}

void TGlyphPager::Next() {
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
  entries_.clear();
  glyphIndex_ = 0;
  glyphCount_ = 0;
  next_ = false;
  prev_ = false;
}

void TGlyphPager::ShowEntry(int i, int k) {
  const QString path = entries_.at(i);
  const QString name = QFileInfo(path).fileName();
  TGlyph glyph;
  QString failure;
  try {
    glyph = LoadGlyph(path, readOptions_);
  } catch (const Exception& e) {
    failure = e.Message();
  }
  const int number = glyphIndex_ + 1;
  if (failure.isEmpty()) {
    const int count = ImageCount(glyph.Bitmap);
    SetCell(k, std::move(glyph.Bitmap), count, GlyphHint(name, count, number));
    cells_[static_cast<std::size_t>(k)].Alpha = glyph.Alpha;
  } else {
    SetCell(k, TBitmap(), 1, FailedHint(name, failure, number));
    cells_[static_cast<std::size_t>(k)].Failed = true;
  }
  ++glyphIndex_;
}

}  // namespace pl
