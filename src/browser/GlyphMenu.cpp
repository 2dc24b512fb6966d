// The glyph menu of the main window: opened by a right press on a grid
// button, its commands act on the button it was opened for.
#include "browser/Glyphmain.h"

#include "platform/widgets/ErrorReport.h"

#include "collections/GlyphName.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "glyphview/BmpStrip.h"
#include "glyphwidgets/GlyphDrag.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "glyphwidgets/SavePictureDialog.h"
#include "platform/files/Bitmap.h"
#include "platform/files/Exception.h"
#include "platform/files/FileName.h"
#include "platform/files/TextCompare.h"
#include "platform/widgets/Dialogs.h"
#include "resources/Resources.h"
#include "sources/GlyphSourceController.h"
#include "sources/SourceLikeness.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <vector>

namespace pl {

namespace {

// What a glyph of the grid becomes in a list or a file: packs and saved
// glyphs are BMP strips, so one drawn by its alpha channel gets a colour key,
// made of its own picture (never of the face it is shown on).
TBitmap KeptGlyph(const TGlyphSpeedButton* b, const TOwnPicture& own) {
  if (own.IsNull()) return b->Glyph();
  return BmpGlyph(TGlyph{b->Glyph(), true, own});
}

}  // namespace

void TGlyphMainForm::BuildGlyphMenu() {
  // Its pictures come from the image list in this order: 0 copy, 1 save,
  // 2 image count, 3 add, 4 add all.
  const std::array<QIcon, 5> List = {Picture("copy"), Picture("save"), Picture("numglyphs"),
                                     Picture("add"), Picture("addall")};
  pmNumGl_->setObjectName(QStringLiteral("PMNumGl"));
  auto item = [this](const char* name, const QString& caption, const QIcon& icon = {}) {
    QAction* a = pmNumGl_->addAction(icon, caption);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  auto on = [this](QAction* a, void (TGlyphMainForm::*handler)(QObject*)) {
    ConnectGuarded(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
  };
  item("CmNumGlyphs", QStringLiteral("Num Glyphs:"), List[2]);
  cm1glyph_ = item("cm1glyph", QStringLiteral(" 1"));
  cm2Glyph_ = item("cm2Glyph", QStringLiteral(" 2"));
  cm3Glyph_ = item("cm3Glyph", QStringLiteral(" 3"));
  cm4Glyph_ = item("cm4Glyph", QStringLiteral(" 4"));
  for (QAction* a : {cm1glyph_, cm2Glyph_, cm3Glyph_, cm4Glyph_}) a->setCheckable(true);
  pmNumGl_->addSeparator()->setObjectName(QStringLiteral("N2"));
  addToPack_ = item("AddtoPack1", QStringLiteral("&Add to Pack"), List[3]);
  addAllToPack_ = item("AddallGlypstoPack1", QStringLiteral("A&dd all Glyphs to Pack"), List[4]);
  addToSelection_ = item("AddtoSelection1", QStringLiteral("&Add to Selection"), List[3]);
  pmNumGl_->addSeparator()->setObjectName(QStringLiteral("cmBreak2"));
  cmCopy_ = item("cmCopy", QStringLiteral("&Copy Glyph"), List[0]);
  pmNumGl_->addSeparator()->setObjectName(QStringLiteral("N1"));
  saveGlyph_ = item("SaveGlyph1", QStringLiteral("&Save Glyph"), List[1]);
  pmNumGl_->addSeparator()->setObjectName(QStringLiteral("N3"));
  moreLike_ = item("MoreLikeThis1", QStringLiteral("More &Like This"));
  SwitchMenuToPack(false);
  on(cm1glyph_, &TGlyphMainForm::cm1glyphClick);
  on(cm2Glyph_, &TGlyphMainForm::cm2GlyphClick);
  on(cm3Glyph_, &TGlyphMainForm::cm3GlyphClick);
  on(cm4Glyph_, &TGlyphMainForm::cm4GlyphClick);
  on(addToPack_, &TGlyphMainForm::AddToPackClick);
  on(addAllToPack_, &TGlyphMainForm::AddAllGlyphsToPackClick);
  on(addToSelection_, &TGlyphMainForm::AddToSelectionClick);
  on(cmCopy_, &TGlyphMainForm::cmCopyClick);
  on(saveGlyph_, &TGlyphMainForm::SaveGlyphClick);
  on(moreLike_, &TGlyphMainForm::MoreLikeThisClick);
}

void TGlyphMainForm::SpeedButtonMouseDown(QObject* sender, Qt::MouseButton button,
                                          Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::RightButton) return;
  auto* b = qobject_cast<TGlyphSpeedButton*>(sender);
  if (!b) return;
  const QPoint at = b->mapToGlobal(QPoint(x, y));
  menuButtonName_ = b->objectName();
  const std::array<QAction*, 4> counts = {cm1glyph_, cm2Glyph_, cm3Glyph_, cm4Glyph_};
  for (QAction* a : counts) a->setChecked(false);
  counts.at(b->NumGlyphs() - 1)->setChecked(true);
  // A button whose file could not be shown has nothing to copy, save or add.
  const bool hasGlyph = !b->Glyph().Empty();
  for (QAction* a : {cmCopy_, saveGlyph_, addToSelection_, addToPack_}) a->setEnabled(hasGlyph);
  // One ranking is built at a time.
  moreLike_->setEnabled(hasGlyph && !likeness_->Building());
  pmNumGl_->popup(at);
}

TGlyphSpeedButton* TGlyphMainForm::MenuButton() const {
  if (menuButtonName_.isEmpty()) return nullptr;
  return findChild<TGlyphSpeedButton*>(menuButtonName_);
}

void TGlyphMainForm::SetMenuButtonCount(int count) {
  TGlyphSpeedButton* b = MenuButton();
  if (!b) return;
  b->SetNumGlyphs(count);
  if (b == pressed_) ShowPressedGlyph();
}

void TGlyphMainForm::cm1glyphClick(QObject*) { SetMenuButtonCount(1); }
void TGlyphMainForm::cm2GlyphClick(QObject*) { SetMenuButtonCount(2); }
void TGlyphMainForm::cm3GlyphClick(QObject*) { SetMenuButtonCount(3); }
void TGlyphMainForm::cm4GlyphClick(QObject*) { SetMenuButtonCount(4); }

TOwnPicture TGlyphMainForm::OwnPicture(const TGlyphSpeedButton* button) const {
  const auto at = std::find(buttons_.begin(), buttons_.end(), button);
  if (at == buttons_.end()) return {};
  const TGlyphCell& cell = sources_->Pager().Cells()[size_t(at - buttons_.begin())];
  return cell.Alpha ? cell.Own : TOwnPicture();
}

QImage TGlyphMainForm::OwnImage(const TGlyphSpeedButton* button) const {
  const TOwnPicture own = OwnPicture(button);
  return own.IsNull() ? button->Glyph().Image() : own.Image;
}

void TGlyphMainForm::cmCopyClick(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || b->Glyph().Empty()) return;
  // The whole strip, whatever number of images the button shows; the
  // picture's own pixels, alpha and all; a font glyph's character beside it.
  const auto at = std::find(buttons_.begin(), buttons_.end(), b);
  const QString text = sources_->GlyphText(int(at - buttons_.begin()));
  if (text.isEmpty()) {
    QGuiApplication::clipboard()->setImage(OwnImage(b));
  } else {
    QGuiApplication::clipboard()->setMimeData(GlyphMimeData(OwnImage(b), {}, text).release());
  }
}

QString TGlyphMainForm::MenuGlyphName(bool itemText) {
  const TGlyphSpeedButton* b = MenuButton();
  const auto it = std::find(buttons_.begin(), buttons_.end(), b);
  if (!b || it == buttons_.end()) return {};
  // The name goes by the whole list, which a pack still loading has yet to give.
  const TWaitCursor wait(sources_->Loading());
  const int k = int(it - buttons_.begin());
  return itemText ? sources_->GlyphItemText(k) : sources_->GlyphBaseName(k);
}

void TGlyphMainForm::SaveGlyphClick(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || b->Glyph().Empty()) return;
  // Named first: waiting for a pack still loading may refill the page.
  const QString name = MenuGlyphName(false);
  if (name.isEmpty() || b->Glyph().Empty()) return;
  save_->SaveGlyph(name + QStringLiteral(".bmp"), KeptGlyph(b, OwnPicture(b)));
}

void TGlyphMainForm::AddToSelectionClick(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || !tmpForm_ || b->Glyph().Empty()) return;
  const QString text = MenuGlyphName(true);
  if (text.isEmpty() || b->Glyph().Empty()) return;
  const TOwnPicture own = OwnPicture(b);
  const TBitmap copy = KeptGlyph(b, own);
  if (!tmpForm_->isVisible()) {
    MakeRoomFor(tmpForm_);
    tmpForm_->show();
    tmpForm_->PlaceBeside(this);
    KeepMagnifierBeside(tmpForm_);
  }
  tmpForm_->AddGlyph(text, copy, own);
}

void TGlyphMainForm::AddToPackClick(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || !packForm_ || b->Glyph().Empty()) return;
  const QString text = MenuGlyphName(true);
  if (text.isEmpty() || b->Glyph().Empty()) return;
  const TOwnPicture own = OwnPicture(b);
  packForm_->AddGlyph(text, KeptGlyph(b, own), own);
}

void TGlyphMainForm::AddAllGlyphsToPackClick(QObject*) {
  if (!packForm_) return;
  {
    // The list of a pack still loading comes when it is loaded.
    const TWaitCursor wait(sources_->Loading());
    if (!sources_->FinishLoading()) return;
  }
  // The copy of the found list taken when the last search ended: never the
  // list that a running search is refilling.
  const QStringList entries = sources_->Pager().Entries();
  // Every glyph the pack does not hold yet; what it refuses is named at the end.
  std::vector<TRefusedGlyph> refused;
  for (const QString& path : entries) {
    const QString text = sources_->EntryItemText(path);
    const QString name = sources_->DescribeEntry(path);
    if (packForm_->ListBox()->IndexOf(text) >= 0) {
      refused.push_back({name, QStringLiteral("already in the pack")});
      continue;
    }
    TGlyph glyph;
    try {
      glyph = sources_->ReadEntry(path);
    } catch (const Exception& e) {
      // A reading failure is a finding: named with the others, and the run goes on.
      refused.push_back({name, QStringLiteral("cannot be read: ") + e.Message()});
      continue;
    }
    packForm_->AddGlyph(text, BmpGlyph(glyph), glyph.Own);
  }
  if (!refused.empty()) ShowMessage(RefusedGlyphsMessage(refused));
}

}  // namespace pl
