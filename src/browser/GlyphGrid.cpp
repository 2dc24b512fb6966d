/*
 * Shows a list of image files on a fixed set of buttons, one page at a time. Reset takes the list
 * but shows nothing until FillFirstPage; NextBtnClick and PrevBtnClick then move on from
 * glyphIndex_, which ShowEntry advances once for each button filled. So between calls glyphIndex_
 * is the end of the shown page, not its start, and going back has to work out the start from the
 * visible buttons. Pack glyphs bypass the list: after ClearForDirectShow, ShowPackGlyph puts them
 * straight on the buttons.
 */
#include "browser/GlyphGrid.h"

#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/GlyphSpeedButton.h"

#include <QFileInfo>

namespace pl {

namespace {

// Line feed then carriage return: the order the hints have always used.
const QString kBreak = QStringLiteral("\n\r");

// Puts a glyph that can be shown on b, with its image count and its hint.
void ShowGlyph(TGlyphSpeedButton* b, const TBitmap& glyph, const QString& name, int number) {
  b->SetGlyph(glyph);
  b->SetNumGlyphs(ImageCount(glyph));
  b->SetHint(TGlyphGrid::GlyphHint(name, b->NumGlyphs(), number));
}

}  // namespace

TGlyphGrid::TGlyphGrid(const TButtons& buttons, QWidget* nextBtn, QWidget* prevBtn)
    : buttons_(buttons), next_(nextBtn), prev_(prevBtn) {}

int TGlyphGrid::VisibleCount() const {
  int visible = 0;
  for (TGlyphSpeedButton* b : buttons_) {
    // isHidden looks at the button's own state, so the count also holds while the window itself is
    // not shown.
    if (!b->isHidden()) ++visible;
  }
  return visible;
}

QString TGlyphGrid::GlyphHint(const QString& name, int numGlyphs, int number) {
  return name + kBreak + QStringLiteral("Number Of Glyphs: ") + QString::number(numGlyphs) +
         kBreak + QStringLiteral("Glyph No.:") + QString::number(number);
}

QString TGlyphGrid::FailedHint(const QString& name, const QString& reason, int number) {
  return name + kBreak + QStringLiteral("Cannot be shown: ") + reason + kBreak +
         QStringLiteral("Glyph No.:") + QString::number(number);
}

void TGlyphGrid::HideAll() {
  for (TGlyphSpeedButton* b : buttons_) b->hide();
}

void TGlyphGrid::Reset(const QStringList& entries) {
  HideAll();
  glyphIndex_ = 0;
  next_->setEnabled(true);
  entries_ = entries;
  glyphCount_ = static_cast<int>(entries_.size());
}

void TGlyphGrid::FillFirstPage() {
  // A fresh source starts on its first page, whatever page the last one was on.
  prev_->setEnabled(false);
  FillGlyphPage(glyphIndex_);
  if (glyphCount_ <= kButtons) next_->setEnabled(false);
}

void TGlyphGrid::FillGlyphPage(int first) {
  for (TGlyphSpeedButton* b : buttons_) {
    if (first >= entries_.size()) break;  // never past the list, whatever the caller
    ShowEntry(first++, b);
  }
}

void TGlyphGrid::NextBtnClick() {
  const int rest = glyphCount_ - glyphIndex_;
  if (rest <= 0) {
    next_->setEnabled(false);
    prev_->setEnabled(true);
  } else if (rest > kButtons) {
    // A full page overwrites all 42 buttons, so nothing needs hiding first; the last page below
    // may be shorter and must hide the old ones.
    FillGlyphPage(glyphIndex_);
    prev_->setEnabled(true);
  } else {
    HideAll();
    FillGlyphPage(glyphIndex_);
    next_->setEnabled(false);
    prev_->setEnabled(true);
  }
}

void TGlyphGrid::PrevBtnClick() {
  if (glyphIndex_ <= kButtons) {
    next_->setEnabled(true);
    return;
  }
  // With 100 entries the third page shows 16 and glyphIndex_ is 100: 100 - 16 - 42 = 42, the start
  // of the second page. The buttons must be counted before the refill, which then moves
  // glyphIndex_ to 84.
  glyphIndex_ = std::max(0, glyphIndex_ - VisibleCount() - kButtons);
  next_->setEnabled(true);
  FillGlyphPage(glyphIndex_);
  if (glyphIndex_ <= kButtons) prev_->setEnabled(false);
}

void TGlyphGrid::ClearForDirectShow() {
  HideAll();
  glyphIndex_ = 0;
  glyphCount_ = 0;
  next_->setEnabled(false);
  prev_->setEnabled(false);
}

void TGlyphGrid::ShowPackGlyph(int k, const QString& storedName, const TBitmap& glyph) {
  if (k < 0 || k >= kButtons) return;
  TGlyphSpeedButton* b = buttons_[k];
  ShowGlyph(b, glyph, storedName, k + 1);
  b->show();
}

void TGlyphGrid::ForgetEntries() {
  entries_.clear();
  glyphIndex_ = 0;
  glyphCount_ = 0;
  next_->setEnabled(false);
  prev_->setEnabled(false);
}

void TGlyphGrid::ShowEntry(int i, TGlyphSpeedButton* b) {
  const QString path = entries_.at(i);
  const QString name = QFileInfo(path).fileName();
  TBitmap glyph;
  QString failure;
  try {
    glyph.LoadFromFile(path);
    if (glyph.Height() <= 0) throw EInvalidGraphic();
  } catch (const Exception& e) {
    failure = e.Message();
  }
  if (failure.isEmpty()) {
    ShowGlyph(b, glyph, name, glyphIndex_ + 1);
  } else {
    // Clears what an earlier page left on this button.
    b->SetGlyph(TBitmap());
    b->SetNumGlyphs(1);
    b->SetHint(FailedHint(name, failure, glyphIndex_ + 1));
  }
  // Failed entries advance too, keeping the numbers and the paging in step with the list.
  ++glyphIndex_;
  b->show();
}

}  // namespace pl
