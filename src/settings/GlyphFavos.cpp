#include "settings/GlyphFavos.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/AppPaths.h"
#include "platform/store/FormStorage.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DropDownButton.h"
#include "platform/widgets/FileCtrls.h"
#include "resources/Resources.h"
#include "settings/Dirs.h"
#include "settings/FontDialog.h"
#include "settings/Global.h"
#include "settings/ThemeDialog.h"

#include "ui_GlyphFavos.h"

#include <QMenu>
#include <QPushButton>

namespace pl {

TFavorites::TFavorites(QWidget* owner)
    : TFormDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint, CentreOnShow),
      TStoredWindow(this, QStringLiteral("FormStorage1")),
      ui_(std::make_unique<Ui::Favorites>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("Favorites"));
  setFixedSize(size());
  tree_ = ui_->Tree;

  QPalette silver = tree_->palette();
  silver.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  tree_->setPalette(silver);

  auto* addMenu = new QMenu(this);
  addMenu->setObjectName(QStringLiteral("PopupMenu1"));
  addMenu->addAction(ui_->AddPath1);
  addMenu->addAction(ui_->AddPack1);
  addMenu->addAction(ui_->AddTheme1);
  addMenu->addAction(ui_->AddFont1);
  ui_->AddBtn->SetDropDownMenu(addMenu);

  ui_->AddBtn->setIcon(Picture("add"));
  ui_->BitBtn2->setIcon(Picture("remove"));
  ui_->CloseBtn->setIcon(Picture("ok"));

  loadDlg_ = new TOpenDialog(this);
  loadDlg_->setObjectName(QStringLiteral("LoadDlg"));

  Store()->SetIniSection(QStringLiteral("Favorites"));
  Store()->SetOptions({});
  Store()->SetStoredProps({QStringLiteral("Tree.Items"), QStringLiteral("Tree.CheckedIndex")});
  Store()->OnRestorePlacement = [this](QObject* sender) { CheckCurrentSource(sender); };

  QAction* addPath = ui_->AddPath1;
  QAction* addPack = ui_->AddPack1;
  QAction* addTheme = ui_->AddTheme1;
  QAction* addFont = ui_->AddFont1;
  QPushButton* remove = ui_->BitBtn2;
  QPushButton* ok = ui_->CloseBtn;
  ConnectGuarded(addPath, &QAction::triggered, this, [this, addPath] { AddPathClick(addPath); });
  ConnectGuarded(addPack, &QAction::triggered, this, [this, addPack] { AddPackClick(addPack); });
  ConnectGuarded(addTheme, &QAction::triggered, this,
                 [this, addTheme] { AddThemeClick(addTheme); });
  ConnectGuarded(addFont, &QAction::triggered, this, [this, addFont] { AddFontClick(addFont); });
  ConnectGuarded(remove, &QPushButton::clicked, this, [this, remove] { RemoveBtnClick(remove); });
  ConnectGuarded(ok, &QPushButton::clicked, this, [this, ok] { CloseBtnClick(ok); });

  FormCreate(this);
}

TFavorites::~TFavorites() = default;

void TFavorites::SetOwner(std::function<QString()> currentSource) {
  currentSource_ = std::move(currentSource);
}

QStringList TFavorites::Sources() const { return tree_->Items(); }

void TFavorites::AddSource(const QString& source) { tree_->Add(source); }

void TFavorites::FormCreate(QObject*) { Store()->SetIniFileName(SettingsFilePath()); }

void TFavorites::CheckCurrentSource(QObject*) {
  // Until SetOwner has supplied a callback, the current source counts as empty.
  const QString source = currentSource_ ? currentSource_() : QString();
  tree_->SetCheckedIndex(tree_->IndexOf(source));
}

void TFavorites::AddPathClick(QObject*) {
  // The picker writes SelectedPath only on Ok. Without this clearing, Cancel would leave a path
  // from an earlier choice there, and the test below would add it to the list.
  SelectedPath.clear();
  TDirForm DirForm(this, QStringLiteral("*.bmp"));
  DirForm.setWindowTitle(QStringLiteral("Select Glyph Directory"));
  ShowModal(&DirForm);
  if (!SelectedPath.isEmpty()) tree_->Add(SelectedPath);
}

void TFavorites::AddPackClick(QObject*) {
  loadDlg_->Title = QStringLiteral("Load Pictolumina Pack");
  loadDlg_->DefaultExt = QStringLiteral(".plk");
  loadDlg_->Filter = QStringLiteral("Pictolumina Pack (*.plk)|*.plk");
  if (loadDlg_->Execute() && !loadDlg_->FileName.isEmpty()) tree_->Add(loadDlg_->FileName);
}

void TFavorites::AddThemeClick(QObject*) {
  const QString index = TThemeDialog::Choose(this);
  if (!index.isEmpty()) tree_->Add(index);
}

void TFavorites::AddFontClick(QObject*) {
  const QString font = TFontDialog::Choose(this);
  if (!font.isEmpty()) tree_->Add(font);
}

void TFavorites::RemoveBtnClick(QObject*) {
  if (MessageDlg(QStringLiteral("Really delete this entry?"), TMsgDlgType::mtConfirmation,
                 mbYes | mbNo) != mrYes) {
    return;
  }
  // With no row selected the index is negative, and nothing is removed even after Yes.
  if (tree_->ItemIndex() >= 0) tree_->Delete(tree_->ItemIndex());
}

void TFavorites::CloseBtnClick(QObject*) {
  if (tree_->CheckedIndex() < 0) {
    // With nothing checked, the empty path tells the caller that no choice was made. The signal is
    // not sent then, so the owner gets no new list of sources.
    SelectedPath.clear();
  } else {
    SelectedPath = tree_->Strings(tree_->CheckedIndex());
    emit SourcesChosen(tree_->Items());
  }
  close();
}

}  // namespace pl
