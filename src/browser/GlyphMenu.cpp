// The glyph menu of the main window: opened by a right press on a grid
// button, its commands act on the button it was opened for.
#include "browser/Glyphmain.h"

#include "collections/GlyphName.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "platform/Bitmap.h"
#include "platform/GlyphSpeedButton.h"
#include "platform/SavePictureDialog.h"
#include "platform/TextCompare.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace pl {

void TGlyphMainForm::SpeedButtonMouseDown(QObject* sender, Qt::MouseButton button,
                                          Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::RightButton) return;
  auto* b = qobject_cast<TGlyphSpeedButton*>(sender);
  if (!b) return;
  const QPoint at = b->mapToGlobal(QPoint(x, y));
  MenuButtonName = b->objectName();
  const std::array<QAction*, 4> counts = {cm1glyph, cm2Glyph, cm3Glyph, cm4Glyph};
  for (QAction* a : counts) a->setChecked(false);
  counts.at(b->NumGlyphs() - 1)->setChecked(true);
  // A button whose file could not be shown has nothing to copy, save or add.
  const bool hasGlyph = !b->Glyph().Empty();
  for (QAction* a : {cmCopy, SaveGlyph1, AddtoSelection1, AddtoPack1}) a->setEnabled(hasGlyph);
  PMNumGl->popup(at);
}

TGlyphSpeedButton* TGlyphMainForm::MenuButton() const {
  if (MenuButtonName.isEmpty()) return nullptr;
  return findChild<TGlyphSpeedButton*>(MenuButtonName);
}

void TGlyphMainForm::SetMenuButtonCount(int count) {
  if (TGlyphSpeedButton* b = MenuButton()) b->SetNumGlyphs(count);
}

void TGlyphMainForm::cm1glyphClick(QObject*) { SetMenuButtonCount(1); }
void TGlyphMainForm::cm2GlyphClick(QObject*) { SetMenuButtonCount(2); }
void TGlyphMainForm::cm3GlyphClick(QObject*) { SetMenuButtonCount(3); }
void TGlyphMainForm::cm4GlyphClick(QObject*) { SetMenuButtonCount(4); }

QString TGlyphMainForm::BaseName(const TGlyphSpeedButton* button) {
  return GlyphBaseName(button->Hint());
}

void TGlyphMainForm::cmCopyClick(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || b->Glyph().Empty()) return;
  // The whole strip, whatever number of images the button shows.
  QGuiApplication::clipboard()->setImage(b->Glyph().Image());
}

void TGlyphMainForm::SaveGlyph1Click(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || b->Glyph().Empty()) return;
  Save->SaveGlyph(BaseName(b) + QStringLiteral(".bmp"), b->Glyph());
}

void TGlyphMainForm::AddtoSelection1Click(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || !tmpForm_ || b->Glyph().Empty()) return;
  const TBitmap copy = b->Glyph();
  if (!tmpForm_->isVisible()) {
    MakeRoomFor(tmpForm_);
    tmpForm_->show();
    PlaceBeside(tmpForm_);
  }
  tmpForm_->AddGlyph(GlyphItemText(b->Hint()), copy);
}

void TGlyphMainForm::AddtoPack1Click(QObject*) {
  const TGlyphSpeedButton* b = MenuButton();
  if (!b || !packForm_ || b->Glyph().Empty()) return;
  packForm_->AddGlyph(GlyphItemText(b->Hint()), b->Glyph());
}

void TGlyphMainForm::AddallGlypstoPack1Click(QObject*) {
  if (!packForm_) return;
  // The copy of the found list taken when the last search ended: never the
  // list that a running search is refilling.
  const QStringList entries = grid_->Entries();
  for (const QString& path : entries) {
    const QString text = GlyphItemText(QFileInfo(path).fileName());
    TBitmap glyph;
    glyph.LoadFromFile(path);
    // The first glyph already in the pack ends the whole run.
    if (!packForm_->AddGlyph(text, glyph)) return;
  }
}

}  // namespace pl
