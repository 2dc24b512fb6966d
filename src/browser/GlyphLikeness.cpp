// "More Like This" in the main window: from the glyph menu and from the
// magnifier, with its progress in the status bar and the wait cursor while
// the signatures are built; Esc stops the building, and leaves a ranking.
#include "browser/Glyphmain.h"

#include "platform/widgets/ErrorReport.h"

#include "browser/ViewMenu.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/widgets/StatusBar.h"
#include "settings/GlyphFavos.h"
#include "sources/GlyphSourceController.h"
#include "sources/SourceLikeness.h"

#include "ui_Glyphmain.h"

#include <QGuiApplication>

#include <algorithm>

namespace pl {

namespace {

// How long a note of a favourite left out stays in the status bar.
constexpr int kNoteMs = 5000;
const QString kBuilding = QStringLiteral("Comparing glyphs: %p%");

}  // namespace

void TGlyphMainForm::SetUpLikeness() {
  likeness_ = std::make_unique<TSourceLikeness>(*sources_);
  likeness_->setObjectName(QStringLiteral("Likeness"));
  likeness_->SetFavourites([this] { return favorites_ ? favorites_->Sources() : QStringList(); });
  connect(likeness_.get(), &TSourceLikeness::Progress, this,
          [this](int done, int total) { ui_->SBar->ShowProgress(0, done, total, kBuilding); });
  connect(likeness_.get(), &TSourceLikeness::BuildingChanged, this, [this](bool building) {
    // The first query on a source without its signatures waits for them.
    if (building) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      ui_->SBar->ShowProgress(0, 0, 1, kBuilding);
    } else {
      QGuiApplication::restoreOverrideCursor();
      ui_->SBar->EndProgress();
    }
  });
  connect(likeness_.get(), &TSourceLikeness::SourceSkipped, this,
          [this](const QString& source, const QString& why) {
            ui_->SBar->showMessage(QStringLiteral("Left out: %1 (%2)").arg(source, why), kNoteMs);
          });
}

int TGlyphMainForm::CellOf(const TGlyphSpeedButton* button) const {
  const auto it = std::find(buttons_.begin(), buttons_.end(), button);
  return it == buttons_.end() ? -1 : int(it - buttons_.begin());
}

void TGlyphMainForm::MoreLikeThisClick(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || b->Glyph().Empty()) return;
  likeness_->SetWidened(viewMenu_->Options().LikeInFavourites);
  // The list of a pack still loading comes when it is loaded.
  const TWaitCursor wait(sources_->Loading());
  likeness_->MoreLikeThis(CellOf(b));
}

void TGlyphMainForm::MoreLikeMagnified() {
  // The glyph the magnifier shows: the one last pressed, while it shows it.
  const TGlyphSpeedButton* b = pressed_;
  if (!b || !b->isVisible() || b->Glyph().Empty()) return;
  likeness_->SetWidened(viewMenu_->Options().LikeInFavourites);
  const TWaitCursor wait(sources_->Loading());
  likeness_->MoreLikeThis(CellOf(b));
}

bool TGlyphMainForm::EscapeLikeness() {
  if (likeness_->Building()) {
    likeness_->Stop();
    return true;
  }
  if (sources_->Ranked()) {
    sources_->EndRanking();
    return true;
  }
  return false;
}

}  // namespace pl
