#include "collections/packs.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/AppPaths.h"
#include "platform/files/TextCompare.h"
#include "platform/store/FormStorage.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Help.h"

#include "collections/CheckReport.h"
#include "collections/GlyphSetCheck.h"
#include "collections/PackFile.h"

#include "resources/Resources.h"

#include "ui_packs.h"

#include <QCloseEvent>
#include <QMenu>
#include <QScopeGuard>

namespace pl {

TPackForm::TPackForm(QWidget* parent)
    : TGlyphListWindow(parent),
      TStoredWindow(this, QStringLiteral("Storage")),
      ui_(new ::Ui::TPackForm),
      loadDlg_(new TOpenDialog(this)),
      saveDlg_(new TSaveDialog(this)) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("PackForm"));

  ui_->OpenBtn->setIcon(Picture("open"));
  ui_->Savebtn->setIcon(Picture("savepack"));
  ui_->Del1Btn->setIcon(Picture("delete"));
  ui_->ClearBtn->setIcon(Picture("clear"));
  ui_->HelpBtn->setIcon(Picture("helpbook"));

  // Keeps the pack last opened and the focused control; no placement, since
  // the main window places this window whenever it shows it.
  Store()->SetIniSection(QStringLiteral("PackDir"));
  Store()->SetOptions(fpActiveControl);
  Store()->SetStoredProps({QStringLiteral("LoadDlg.FileName")});
  loadDlg_->setObjectName(QStringLiteral("LoadDlg"));
  saveDlg_->setObjectName(QStringLiteral("SaveDlg"));
  saveDlg_->DialogOptions =
      TOpenDialog::Options(TOpenDialog::ofOverwritePrompt) | TOpenDialog::ofHideReadOnly;

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Menu"));
  savePack_ = AddPictureItem(menu, "SaveGlyph1", QStringLiteral("&Save Pack"), "savepack");
  menu->addSeparator();
  deleteGlyph_ = AddPictureItem(menu, "DeleteGlyph1", QStringLiteral("&Delete Glyph"), "delete");
  menu->addSeparator();
  clearList_ = AddPictureItem(menu, "ClearList1", QStringLiteral("Cl&ear List"), "clear");
  menu->addSeparator();
  help_ = AddPictureItem(menu, "Help1", QStringLiteral("&Help"), "helpbook");
  AddExportItems(menu);
  checkGlyphs_ = menu->addAction(QStringLiteral("Chec&k Glyphs..."));
  checkGlyphs_->setObjectName(QStringLiteral("CheckGlyphs1"));
  SetUp(ui_->ListBox, menu);

  OnCommand(ui_->OpenBtn, nullptr, &TPackForm::OpenBtnClick);
  OnCommand(ui_->Savebtn, savePack_, &TPackForm::SavebtnClick);
  OnCommand(ui_->Del1Btn, deleteGlyph_, &TPackForm::Del1BtnClick);
  OnCommand(ui_->ClearBtn, clearList_, &TPackForm::ClearBtnClick);
  OnCommand(ui_->HelpBtn, help_, &TPackForm::HelpBtnClick);
  OnCommand(nullptr, checkGlyphs_, &TPackForm::CheckGlyphsClick);

  FormCreate();
}

TPackForm::~TPackForm() = default;

void TPackForm::OpenBtnClick(QObject*) {
  // The list is about to be replaced: unsaved glyphs are saved or given up
  // first, or the list stays.
  if (!QueryUnsavedGlyphs()) return;
  loadDlg_->Title = QStringLiteral("Load Pictolumina Pack");
  loadDlg_->DefaultExt = QStringLiteral(".plk");
  loadDlg_->Filter = QStringLiteral("Pictolumina Pack (*.plk)|*.plk");
  if (loadDlg_->Execute()) {
    std::vector<TGlyphListModel::TItem> items;
    // Whatever ends the reading, the list holds what was read and nothing
    // unsaved; a failure then goes on to be shown.
    const auto shown = qScopeGuard([&] {
      ListBox()->Assign(std::move(items));
      SetPackModified(false);
    });
    ReadPack(loadDlg_->FileName, [&items](const QString& name, TBitmap bitmap) {
      items.push_back({ListTextOfStoredName(name), std::move(bitmap)});
    });
    return;
  }
  SetPackModified(false);
}

QString TPackForm::ListTextOfStoredName(const QString& name) {
  // A pack saved here stores the list's texts, blanks included: opening it
  // again must not add two more at every round.
  const QString blanks = QStringLiteral("  ");
  return name.startsWith(blanks) ? LowerAZ(name) : blanks + LowerAZ(name);
}

QString TPackForm::PackFileName(const QString& name) {
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  int separator = -1;
  for (QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')}) {
    separator = std::max(separator, static_cast<int>(name.lastIndexOf(c)));
  }
  return (dot > separator ? name.left(dot) : name) + QStringLiteral(".plk");
}

void TPackForm::SavebtnClick(QObject*) { SavePack(); }

bool TPackForm::SavePack() {
  // The commands follow the flag however the save ends.
  const auto refresh = qScopeGuard([this] { UpdatePackState(); });
  saveDlg_->Title = QStringLiteral("Save all glyphs As pack To disk");
  saveDlg_->Filter = QStringLiteral("Pictolumina Library (*.plk)|*.plk");
  saveDlg_->DefaultExt.clear();
  if (!saveDlg_->Execute()) return false;
  saveDlg_->FileName = PackFileName(saveDlg_->FileName);
  std::vector<TPackItem> items;
  items.reserve(ListBox()->Count());
  for (int i = 0; i < ListBox()->Count(); ++i) {
    const TGlyphListModel::TItem& item = ListBox()->Items().Item(i);
    items.push_back({item.Text, item.Bitmap});
  }
  WritePack(saveDlg_->FileName, items);
  // Only a pack that is on the disk makes the glyphs saved: a failed write
  // leaves them unsaved, and the next close asks again.
  packModified_ = false;
  return true;
}

void TPackForm::Del1BtnClick(QObject*) {
  const int i = ListBox()->ItemIndex();
  if (i < 0) return;
  ListBox()->Delete(i);
  if (ListBox()->Count() == 0) packModified_ = false;
  UpdatePackState();
}

void TPackForm::ClearBtnClick(QObject*) {
  // Before the change, which brings the panel and the commands up to date.
  packModified_ = false;
  ListBox()->Clear();
}

void TPackForm::SetPackModified(bool modified) {
  packModified_ = modified;
  UpdatePackState();
}

bool TPackForm::AddGlyph(const QString& text, const TBitmap& bitmap, const TOwnPicture& picture) {
  if (ListBox()->IndexOf(text) >= 0) return false;
  // Set before the addition, which brings the window up to date.
  packModified_ = true;
  ListBox()->Add(text, bitmap, picture);
  return true;
}

bool TPackForm::HasUnsavedGlyphs() const { return packModified_ && ListBox()->Count() > 0; }

bool TPackForm::QueryUnsavedGlyphs() {
  if (!HasUnsavedGlyphs()) return true;
  switch (MessageDlg(QStringLiteral("Save changes To Pack?"), TMsgDlgType::mtConfirmation,
                     TMsgDlgButtons(mbYes) | mbNo | mbCancel)) {
    case mrYes:
      return SavePack();
    case mrNo:
      return true;
    default:
      return false;
  }
}

void TPackForm::HelpBtnClick(QObject*) { ShowHelp(6); }

void TPackForm::CheckGlyphsClick(QObject*) {
  if (ListBox()->Count() == 0) return;
  TReportDialog report(this, QStringLiteral("Check Glyphs"), CheckReport(Glyphs()));
  ShowModal(&report);
}

void TPackForm::UpdatePackState() {
  const int n = ListBox()->Count();
  ui_->Panel1->setText(QStringLiteral("%1 Glyphs").arg(n));
  for (QWidget* w : {static_cast<QWidget*>(ui_->Del1Btn), static_cast<QWidget*>(ui_->ClearBtn)}) {
    w->setEnabled(n > 0);
  }
  for (QAction* a : {savePack_, deleteGlyph_, clearList_, checkGlyphs_}) a->setEnabled(n > 0);
  EnableExport(n > 0);
  ui_->Savebtn->setEnabled(packModified_);
}

void TPackForm::FormCreate() {
  UpdatePackState();
  Store()->SetIniFileName(SettingsFilePath());
}

void TPackForm::FormShow() { UpdatePackState(); }

bool TPackForm::FormCloseQuery() { return QueryUnsavedGlyphs(); }

void TPackForm::FormClose() {
  ListBox()->Clear();
  emit Closed();
}

void TPackForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Guard([this] { FormShow(); });
}

void TPackForm::closeEvent(QCloseEvent* event) {
  bool close = false;
  Guard([&] { close = FormCloseQuery(); });
  if (!close) {
    event->ignore();
    return;
  }
  event->accept();
  Guard([this] { FormClose(); });
}

}  // namespace pl
