#include "collections/tmpsel.h"

#include "platform/SavePictureDialog.h"

#include "resources/Resources.h"

#include "ui_tmpsel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

namespace pl {

TTmpForm::TTmpForm(QWidget* parent) : TGlyphListWindow(parent), ui_(new ::Ui::TTmpForm) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TmpForm"));

  ui_->BtnCopy->setIcon(Picture("copy"));
  ui_->BtnSave->setIcon(Picture("save"));
  ui_->BtnDel->setIcon(Picture("delete"));
  ui_->BtnClear->setIcon(Picture("clear"));
  ui_->ToolButton7->setIcon(Picture("helpbook"));

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Menu"));
  copyGlyph1_ = AddPictureItem(menu, "CopyGlyph1", QStringLiteral("&Copy Glyph"), "copy");
  saveGlyph1_ = AddPictureItem(menu, "SaveGlyph1", QStringLiteral("&Save Glyph"), "save");
  menu->addSeparator();
  deleteGlyph1_ = AddPictureItem(menu, "DeleteGlyph1", QStringLiteral("&Delete Glyph"), "delete");
  menu->addSeparator();
  clearList1_ = AddPictureItem(menu, "ClearList1", QStringLiteral("Cl&ear List"), "clear");
  menu->addSeparator();
  help1_ = AddPictureItem(menu, "Help1", QStringLiteral("&Help"), "helpbook");
  SetUp(ui_->ListBox, menu);

  OnCommand(ui_->BtnCopy, copyGlyph1_, &TTmpForm::CopyGlyph1Click);
  OnCommand(ui_->BtnSave, saveGlyph1_, &TTmpForm::SaveGlyph1Click);
  OnCommand(ui_->BtnDel, deleteGlyph1_, &TTmpForm::DeleteGlyph1Click);
  OnCommand(ui_->BtnClear, clearList1_, &TTmpForm::ClearList1Click);
  OnCommand(ui_->ToolButton7, help1_, &TTmpForm::Help1Click);
  UpdateSelectionState();
}

TTmpForm::~TTmpForm() = default;

void TTmpForm::CopyGlyph1Click(QObject*) {
  const int i = ListBox()->ItemIndex();
  if (i < 0) return;
  QGuiApplication::clipboard()->setImage(ListBox()->Items().Item(i).Bitmap.Image());
}

void TTmpForm::SaveGlyph1Click(QObject*) {
  const int i = ListBox()->ItemIndex();
  if (i < 0 || !save_) return;
  const TGlyphListModel::TItem& item = ListBox()->Items().Item(i);
  save_->SaveGlyph(item.Text, item.Bitmap);
}

// The list's ItemsChanged brings the commands up to date.
void TTmpForm::DeleteGlyph1Click(QObject*) {
  const int i = ListBox()->ItemIndex();
  if (i >= 0) ListBox()->Delete(i);
}

void TTmpForm::ClearList1Click(QObject*) { ListBox()->Clear(); }

void TTmpForm::Help1Click(QObject*) { ShowHelp(22); }

void TTmpForm::UpdateSelectionState() {
  const bool any = ListBox()->Count() > 0;
  for (QAction* a : {copyGlyph1_, saveGlyph1_, deleteGlyph1_, clearList1_}) a->setEnabled(any);
  for (QWidget* w : {ui_->BtnCopy, ui_->BtnSave, ui_->BtnDel, ui_->BtnClear}) w->setEnabled(any);
}

}  // namespace pl
