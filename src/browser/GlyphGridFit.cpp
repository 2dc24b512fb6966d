// The grid's size: its buttons hold the largest glyph shown since the source
// changed, as far as the screen leaves room, and the window grows round it.
#include "browser/Glyphmain.h"

#include "ui_Glyphmain.h"

#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "glyphview/GridGeometry.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/StatusBar.h"
#include "sources/GlyphSourceController.h"

#include <QScreen>

namespace pl {

void TGlyphMainForm::FitGrid() {
  const int glyph = sources_->Pager().LargestGlyph();
  for (TGlyphSpeedButton* b : buttons_) b->SetScaleFor(QSize(glyph, glyph));
  QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (const QScreen* s = screen()) room = s->availableGeometry().size();
  const QSize frame = frameGeometry().size() - size();
  SetGridSide(pl::GridSide(glyph, devicePixelRatioF(), room, kClassicWindow + frame));
}

std::vector<TSideWindow*> TGlyphMainForm::WindowsBeside() const {
  std::vector<TSideWindow*> beside;
  const QRect me = frameGeometry();
  for (TSideWindow* side :
       {static_cast<TSideWindow*>(tmpForm_.data()), static_cast<TSideWindow*>(packForm_.data()),
        static_cast<TSideWindow*>(magnifier_.data())}) {
    if (side && side->isVisible() &&
        side->frameGeometry().topLeft() == QPoint(me.left() + me.width(), me.top())) {
      beside.push_back(side);
    }
  }
  return beside;
}

void TGlyphMainForm::SetGridSide(int side) {
  if (side == gridSide_) return;
  const QSize before = TGridGeometry(gridSide_).Growth();
  const TGridGeometry grid(side);
  const QSize grow = grid.Growth() - before;
  const std::vector<TSideWindow*> beside = WindowsBeside();
  gridSide_ = side;
  ui_->Panel1->resize(grid.Panel());
  for (int k = 0; k < kButtons; ++k) buttons_[k]->setGeometry(grid.Button(k));
  // The command column stays right of the grid, the bottom row below it,
  // Help and Exit at the right; the status bar runs along the bottom.
  auto shift = [](QWidget* w, int dx, int dy) { w->move(w->pos() + QPoint(dx, dy)); };
  for (QWidget* w : {static_cast<QWidget*>(ui_->Bevel2), static_cast<QWidget*>(ui_->RxSpeedButton1),
                     static_cast<QWidget*>(ui_->NextBtn), static_cast<QWidget*>(ui_->PrevBtn),
                     static_cast<QWidget*>(ui_->FlatBtn), static_cast<QWidget*>(ui_->DisableBtn),
                     static_cast<QWidget*>(ui_->PackBtn)}) {
    shift(w, grow.width(), 0);
  }
  shift(ui_->PathBtn, 0, grow.height());
  shift(ui_->DropdownBtn, 0, grow.height());
  shift(ui_->HelpBtn, grow.width(), grow.height());
  shift(ui_->ExitBtn, grow.width(), grow.height());
  ui_->SBar->setGeometry(
      ui_->SBar->geometry().translated(0, grow.height()).adjusted(0, 0, grow.width(), 0));
  ui_->SBar->SetPanelWidth(0, kClassicSourcePanel + grid.Growth().width());
  setFixedSize(kClassicWindow + grid.Growth());
  KeepOnScreen(this);
  for (TSideWindow* w : beside) {
    MakeRoomFor(w);
    w->PlaceBeside(this);
  }
}

}  // namespace pl
