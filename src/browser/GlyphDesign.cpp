// The design windows the main window feeds: the magnifier, which follows
// the glyph last pressed in the grid, and the mock-up of the current
// selection, which shows the grid's face.
#include "browser/Glyphmain.h"

#include "platform/widgets/ErrorReport.h"

#include "browser/ViewMenu.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "design/MagnifierForm.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/widgets/Placement.h"

namespace pl {

namespace {

// The glyph of a grid button as the button shows it; named by the first
// line of its hint, the file name.
TDesignGlyph DesignGlyphOf(const TGlyphSpeedButton* b) {
  if (!b || b->Glyph().Empty()) return {};
  return {b->Hint().section(QLatin1Char('\n'), 0, 0), b->Glyph().Image(), b->NumGlyphs(),
          b->ColourKeyed()};
}

}  // namespace

void TGlyphMainForm::ConnectDesignWindows() {
  ConnectGuarded(viewMenu_, &TViewMenu::MagnifierRequested, this,
                 [this] { MagnifierClick(viewMenu_); });
  ConnectGuarded(viewMenu_, &TViewMenu::FaceChosen, this,
                 [this](const QColor& face) { PutFace(face); });
  ConnectGuarded(viewMenu_, &TViewMenu::Applied, this, [this] {
    if (!viewMenu_->Options().ShowColourKey) HideColourKey();
    // The glyph size may ask for another grid (a pack's glyphs are not read again).
    FitGrid();
    ShowPressedGlyph();
    if (tmpForm_) tmpForm_->SetMockupFace(FaceColourOf(viewMenu_->Options()));
  });
}

void TGlyphMainForm::GlyphPressed(QObject* sender) {
  auto* b = qobject_cast<TGlyphSpeedButton*>(sender);
  if (!b) return;
  pressed_ = b;
  ShowPressedGlyph();
}

void TGlyphMainForm::ShowPressedGlyph() {
  if (!magnifier_) return;
  // Before any press, the glyph that is down in the grid.
  const TGlyphSpeedButton* b = pressed_;
  for (int k = 1; !b && k <= kButtons; ++k) {
    if (GridButton(k)->Down() && GridButton(k)->isVisible()) b = GridButton(k);
  }
  magnifier_->ShowGlyph(DesignGlyphOf(b),
                        FaceColoursOf(b ? b->palette() : GridButton(1)->palette()));
}

void TGlyphMainForm::MagnifierClick(QObject*) {
  if (!magnifier_) {
    // Its settings live in this window's settings file.
    magnifier_ = new TMagnifierForm(this, Store()->IniFileName());
    ConnectGuarded(magnifier_.data(), &TMagnifierForm::MoreLikeThisRequested, this,
                   [this] { MoreLikeMagnified(); });
  }
  ShowPressedGlyph();
  // Beside the list window that stands beside this one, else where that
  // would stand.
  TGlyphListWindow* list = nullptr;
  if (packForm_ && packForm_->isVisible()) list = packForm_;
  if (tmpForm_ && tmpForm_->isVisible()) list = tmpForm_;
  if (list) {
    MakeRoomFor(list);  // for both: the magnifier is open now
    list->PlaceBeside(this);
    ShowRightOf(magnifier_, list);
  } else {
    MakeRoomFor(magnifier_);
    magnifier_->show();
    magnifier_->PlaceBeside(this);
    magnifier_->raise();
  }
}

void TGlyphMainForm::KeepMagnifierBeside(QWidget* list) {
  // A list window opening where the magnifier stands takes its place; the
  // magnifier moves on to the right of it.
  if (magnifier_ && magnifier_->isVisible() && list) ShowRightOf(magnifier_, list);
}

}  // namespace pl
