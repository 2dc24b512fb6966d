#include "settings/GlyphFavos.h"

#include "platform/AppPaths.h"
#include "platform/CheckListBox.h"
#include "platform/Dialogs.h"
#include "platform/FileCtrls.h"
#include "platform/FormStorage.h"
#include "platform/MRUManager.h"
#include "platform/RxSpeedButton.h"
#include "resources/Resources.h"
#include "settings/Dirs.h"
#include "settings/Global.h"

#include "ui_GlyphFavos.h"

#include <QMenu>

namespace pl {

TFavorites::TFavorites(QWidget* owner)
    : TFormDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint, CentreOnShow),
      ui_(std::make_unique<Ui::Favorites>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("Favorites"));
  setFixedSize(size());
  Tree = ui_->Tree;
  AddBtn = ui_->AddBtn;
  AddPath1 = ui_->AddPath1;
  AddPack1 = ui_->AddPack1;
  BitBtn2 = ui_->BitBtn2;
  CloseBtn = ui_->CloseBtn;

  QPalette silver = Tree->palette();
  silver.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
  Tree->setPalette(silver);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(AddPath1);
  PopupMenu1->addAction(AddPack1);
  AddBtn->SetDropDownMenu(PopupMenu1);

  AddBtn->setIcon(Picture("add"));
  BitBtn2->setIcon(Picture("remove"));
  CloseBtn->setIcon(Picture("ok"));

  LoadDlg = new TOpenDialog(this);
  LoadDlg->setObjectName(QStringLiteral("LoadDlg"));

  FormStorage1 = new TFormStorage(this);
  FormStorage1->setObjectName(QStringLiteral("FormStorage1"));
  FormStorage1->SetIniSection(QStringLiteral("Favorites"));
  FormStorage1->SetOptions({});
  FormStorage1->SetStoredProps({QStringLiteral("Tree.Items"), QStringLiteral("Tree.CheckedIndex")});
  FormStorage1->OnRestorePlacement = [this](QObject* sender) {
    FormStorage1RestorePlacement(sender);
  };

  connect(AddPath1, &QAction::triggered, this, Guarded([this](bool) { AddBtnClick(AddPath1); }));
  connect(AddPack1, &QAction::triggered, this, Guarded([this](bool) { AddPack1Click(AddPack1); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this](bool) { BitBtn2Click(BitBtn2); }));
  connect(CloseBtn, &QPushButton::clicked, this,
          Guarded([this](bool) { CloseBtnClick(CloseBtn); }));

  FormCreate(this);
}

TFavorites::~TFavorites() { FormStorage1->FormDestroy(); }

void TFavorites::FormCreate(QObject*) { FormStorage1->SetIniFileName(SettingsFilePath()); }

void TFavorites::FormStorage1RestorePlacement(QObject*) {
  const QString source = CurrentSource ? CurrentSource() : QString();
  Tree->SetCheckedIndex(Tree->IndexOf(source));
}

void TFavorites::AddBtnClick(QObject*) {
  SelectedPath.clear();
  TDirForm DirForm(this, QStringLiteral("*.bmp"));
  DirForm.setWindowTitle(QStringLiteral("Select Glyph Directory"));
  ShowModal(&DirForm);
  if (!SelectedPath.isEmpty()) Tree->Add(SelectedPath);
}

void TFavorites::AddPack1Click(QObject*) {
  LoadDlg->Title = QStringLiteral("Load Pictolumina Pack");
  LoadDlg->DefaultExt = QStringLiteral(".plk");
  LoadDlg->Filter = QStringLiteral("Pictolumina Pack (*.plk)|*.plk");
  if (LoadDlg->Execute() && !LoadDlg->FileName.isEmpty()) Tree->Add(LoadDlg->FileName);
}

void TFavorites::BitBtn2Click(QObject*) {
  if (MessageDlg(QStringLiteral("Really delete this entry?"), TMsgDlgType::mtConfirmation,
                 mbYes | mbNo) != mrYes) {
    return;
  }
  if (Tree->ItemIndex() >= 0) Tree->Delete(Tree->ItemIndex());
}

void TFavorites::CloseBtnClick(QObject*) {
  if (Tree->CheckedIndex() < 0) {
    SelectedPath.clear();
  } else {
    SelectedPath = Tree->Strings(Tree->CheckedIndex());
    if (Favmru) Favmru->Assign(Tree->Items());
    if (UpdatePathsMenu) UpdatePathsMenu();
  }
  close();
}

}  // namespace pl
