/*
 * Runs a window that gathers glyphs in a list and acts on them through buttons and a menu that
 * share the same handlers. Copying goes straight to the clipboard, while saving only emits a
 * signal with the glyph's text and bitmap and leaves the storing to whoever is connected. The
 * mock-up window is built on first use, then refilled whenever the list changes. From then on it
 * also feeds back: Glyphs() returns the list in the mock-up's order instead of its own.
 */
#include "collections/tmpsel.h"

#include "design/MockupForm.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Placement.h"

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
  QToolButton* helpButton = ui_->ToolButton7;
  helpButton->setIcon(Picture("helpbook"));

  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Menu"));
  copyGlyph_ = AddPictureItem(menu, "CopyGlyph1", QStringLiteral("&Copy Glyph"), "copy");
  saveGlyph_ = AddPictureItem(menu, "SaveGlyph1", QStringLiteral("&Save Glyph"), "save");
  menu->addSeparator();
  deleteGlyph_ = AddPictureItem(menu, "DeleteGlyph1", QStringLiteral("&Delete Glyph"), "delete");
  menu->addSeparator();
  clearList_ = AddPictureItem(menu, "ClearList1", QStringLiteral("Cl&ear List"), "clear");
  menu->addSeparator();
  help_ = AddPictureItem(menu, "Help1", QStringLiteral("&Help"), "helpbook");
  AddExportItems(menu);
  menu->addSeparator();
  QAction* mockup = menu->addAction(QStringLiteral("&Mock-up"));
  mockup->setObjectName(QStringLiteral("Mockup1"));
  SetUp(ui_->ListBox, menu);

  // Each call ties a button and its menu action to one handler; the mock-up has no button, hence
  // the null further down.
  OnCommand(ui_->BtnCopy, copyGlyph_, &TTmpForm::CopyGlyphClick);
  OnCommand(ui_->BtnSave, saveGlyph_, &TTmpForm::SaveGlyphClick);
  OnCommand(ui_->BtnDel, deleteGlyph_, &TTmpForm::DeleteGlyphClick);
  OnCommand(ui_->BtnClear, clearList_, &TTmpForm::ClearListClick);
  OnCommand(helpButton, help_, &TTmpForm::HelpClick);
  OnCommand(nullptr, mockup, &TTmpForm::MockupClick);
  // Must follow the menu set-up, because it dereferences the actions created there.
  UpdateSelectionState();
}

TTmpForm::~TTmpForm() = default;

void TTmpForm::CopyGlyphClick(QObject*) {
  const int i = ListBox()->ItemIndex();
  // The commands are enabled by the list's count, not by a selection, so a click can arrive with
  // no current item.
  if (i < 0) return;
  QGuiApplication::clipboard()->setImage(ListBox()->Items().Item(i).Image());
}

void TTmpForm::SaveGlyphClick(QObject*) {
  const int i = ListBox()->ItemIndex();
  if (i < 0) return;
  const TGlyphListModel::TItem& item = ListBox()->Items().Item(i);
  emit SaveGlyphRequested(item.Text, item.Bitmap);
}

// The list's ItemsChanged brings the commands up to date.
void TTmpForm::DeleteGlyphClick(QObject*) {
  const int i = ListBox()->ItemIndex();
  if (i >= 0) ListBox()->Delete(i);
}

void TTmpForm::ClearListClick(QObject*) { ListBox()->Clear(); }

void TTmpForm::HelpClick(QObject*) { ShowHelp(22); }

namespace {

// The list's glyphs in its order, as the mock-up takes them.
std::vector<TDesignGlyph> DesignGlyphs(const TGlyphListModel& items) {
  std::vector<TDesignGlyph> glyphs;
  for (int i = 0; i < items.Count(); ++i) {
    const TGlyphListModel::TItem& item = items.Item(i);
    // A glyph drawn by its alpha channel shows its own picture, as on the grid.
    if (item.Picture.IsNull()) {
      // The image count comes from Bitmap in both branches; the own picture replaces only what is
      // drawn. The flag after it is true just for glyphs without such a picture.
      glyphs.push_back({item.Text, item.Bitmap.Image(), ImageCount(item.Bitmap), true});
    } else {
      glyphs.push_back(
          {item.Text, item.Picture.Image, ImageCount(item.Bitmap), false, item.Picture});
    }
  }
  return glyphs;
}

}  // namespace

void TTmpForm::MockupClick(QObject*) {
  if (!mockup_) {
    mockup_ = new TMockupForm(this);
    mockup_->SetFace(mockupFace_);
    // Connected inside the creation branch so that repeated clicks don't stack up connections.
    ConnectGuarded(ListBox(), &TGlyphListBox::ItemsChanged, mockup_,
                   [this] { mockup_->SetGlyphs(DesignGlyphs(ListBox()->Items())); });
  }
  // The signal reports only later changes, so a new mock-up needs the present list handed to it
  // here.
  mockup_->SetGlyphs(DesignGlyphs(ListBox()->Items()));
  ShowRightOf(mockup_, this);
}

std::vector<TPackItem> TTmpForm::Glyphs() const {
  std::vector<TPackItem> glyphs = TGlyphListWindow::Glyphs();
  if (!mockup_) return glyphs;
  // The toolbar as the designer ordered it in the mock-up.
  QStringList names;
  for (const TPackItem& g : glyphs) names << g.Name;
  std::vector<TPackItem> ordered;
  ordered.reserve(glyphs.size());
  // The places index names, which was filled in step with glyphs, so they index glyphs too: places
  // 2, 0, 1 give the third glyph, then the first, then the second.
  for (const int i : PlacesInOrder(names, mockup_->Order().Names()))
    ordered.push_back(glyphs[size_t(i)]);
  return ordered;
}

void TTmpForm::SetMockupFace(const QColor& face) {
  // Kept even when no mock-up exists yet; MockupClick applies it on creation.
  mockupFace_ = face;
  if (mockup_) mockup_->SetFace(face);
}

void TTmpForm::UpdateSelectionState() {
  const bool any = ListBox()->Count() > 0;
  // Help and the mock-up are left out and stay usable with an empty list.
  for (QAction* a : {copyGlyph_, saveGlyph_, deleteGlyph_, clearList_}) a->setEnabled(any);
  for (QWidget* w : {ui_->BtnCopy, ui_->BtnSave, ui_->BtnDel, ui_->BtnClear}) w->setEnabled(any);
  EnableExport(any);
}

}  // namespace pl
