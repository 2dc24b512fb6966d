#include "collections/tmpsel.h"

#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/SavePictureDialog.h"

#include "resources/Resources.h"

#include "ui_tmpsel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

namespace pl {

TTmpForm::TTmpForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui_(new ::Ui::TTmpForm) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TmpForm"));
  setFont(FormFont());
  setFixedSize(162, 286);
  ListBox = ui_->ListBox;

  ui_->BtnCopy->setIcon(Picture("copy"));
  ui_->BtnSave->setIcon(Picture("save"));
  ui_->BtnDel->setIcon(Picture("delete"));
  ui_->BtnClear->setIcon(Picture("clear"));
  ui_->ToolButton7->setIcon(Picture("helpbook"));

  Menu = new QMenu(this);
  Menu->setObjectName(QStringLiteral("Menu"));
  CopyGlyph1 = AddPictureItem(Menu, "CopyGlyph1", QStringLiteral("&Copy Glyph"), "copy");
  SaveGlyph1 = AddPictureItem(Menu, "SaveGlyph1", QStringLiteral("&Save Glyph"), "save");
  Menu->addSeparator();
  DeleteGlyph1 = AddPictureItem(Menu, "DeleteGlyph1", QStringLiteral("&Delete Glyph"), "delete");
  Menu->addSeparator();
  ClearList1 = AddPictureItem(Menu, "ClearList1", QStringLiteral("Cl&ear List"), "clear");
  Menu->addSeparator();
  Help1 = AddPictureItem(Menu, "Help1", QStringLiteral("&Help"), "helpbook");
  connect(ListBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Menu->popup(ListBox->viewport()->mapToGlobal(at)); });

  // The commands follow the list whoever changes it.
  connect(ListBox, &TGlyphListBox::ItemsChanged, this,
          [this] { Guard([this] { UpdateSelectionState(); }); });
  // A tool button and the menu item of the same name share one handler.
  auto on = [this](QToolButton* b, QAction* a, void (TTmpForm::*handler)(QObject*)) {
    connect(b, &QToolButton::clicked, this,
            [this, b, handler] { Guard([&] { (this->*handler)(b); }); });
    connect(a, &QAction::triggered, this,
            [this, a, handler] { Guard([&] { (this->*handler)(a); }); });
  };
  on(ui_->BtnCopy, CopyGlyph1, &TTmpForm::CopyGlyph1Click);
  on(ui_->BtnSave, SaveGlyph1, &TTmpForm::SaveGlyph1Click);
  on(ui_->BtnDel, DeleteGlyph1, &TTmpForm::DeleteGlyph1Click);
  on(ui_->BtnClear, ClearList1, &TTmpForm::ClearList1Click);
  on(ui_->ToolButton7, Help1, &TTmpForm::Help1Click);
  UpdateSelectionState();
}

TTmpForm::~TTmpForm() = default;

bool TTmpForm::AddGlyph(const QString& text, const TBitmap& bitmap) {
  if (ListBox->IndexOf(text) >= 0) return false;
  ListBox->Add(text, bitmap);
  return true;
}

void TTmpForm::CopyGlyph1Click(QObject*) {
  const int i = ListBox->ItemIndex();
  if (i < 0) return;
  QGuiApplication::clipboard()->setImage(ListBox->Items().Item(i).Bitmap.Image());
}

void TTmpForm::SaveGlyph1Click(QObject*) {
  const int i = ListBox->ItemIndex();
  if (i < 0 || !Save) return;
  const TGlyphListModel::TItem& item = ListBox->Items().Item(i);
  Save->SaveGlyph(item.Text, item.Bitmap);
}

// The list's ItemsChanged brings the commands up to date.
void TTmpForm::DeleteGlyph1Click(QObject*) {
  const int i = ListBox->ItemIndex();
  if (i >= 0) ListBox->Delete(i);
}

void TTmpForm::ClearList1Click(QObject*) { ListBox->Clear(); }

void TTmpForm::Help1Click(QObject*) {
  SetHelpFile(HelpFilePath());
  HelpContext(22);
}

void TTmpForm::UpdateSelectionState() {
  const bool any = ListBox->Count() > 0;
  for (QAction* a : {CopyGlyph1, SaveGlyph1, DeleteGlyph1, ClearList1}) a->setEnabled(any);
  for (QWidget* w : {ui_->BtnCopy, ui_->BtnSave, ui_->BtnDel, ui_->BtnClear}) w->setEnabled(any);
}

}  // namespace pl
