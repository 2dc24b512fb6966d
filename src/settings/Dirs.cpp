#include "settings/Dirs.h"

#include "platform/ErrorReport.h"

#include "platform/Dialogs.h"
#include "platform/FileCtrls.h"
#include "settings/Global.h"

#include "ui_Dirs.h"

#include <algorithm>

namespace pl {

TDirForm::TDirForm(QWidget* owner, const QString& mask)
    : TFormDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint, CentreOnShow),
      ui_(std::make_unique<Ui::DirForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("DirForm"));
  QLabel* Label1 = ui_->Label1;
  QLabel* Label2 = ui_->Label2;
  TDirectoryListBox* DirListBox = ui_->DirListBox;
  TFileListBox* FileListBox1 = ui_->FileListBox1;
  setFixedSize(size());

  // The caption "Directory:" keeps its place; the path follows it however
  // wide the platform's font sets it.
  Label2->adjustSize();
  const int pathLeft = std::max(Label1->x(), Label2->geometry().right() + 5);
  Label1->setGeometry(pathLeft, Label1->y(), width() - 10 - pathLeft, Label1->height());

  // Whole lines only: the list ends below its last full line.
  const int frame = 2 * DirListBox->frameWidth();
  DirListBox->resize(DirListBox->width(), frame + (DirListBox->height() - frame) / 16 * 16);

  // The file list is for viewing only: grey, but readable.
  QPalette grey = FileListBox1->palette();
  grey.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
  FileListBox1->setPalette(grey);

  FileListBox1->SetMask(mask);
  DirListBox->SetFileList(FileListBox1);
  DirListBox->SetDirLabel(Label1);
  ui_->DriveComboBox1->SetDirList(DirListBox);

  QPushButton* ok = ui_->Button1;
  QPushButton* cancel = ui_->Button2;
  ConnectGuarded(ok, &QPushButton::clicked, this, [this, ok] { OkBtnClick(ok); });
  ConnectGuarded(cancel, &QPushButton::clicked, this, [this, cancel] { CancelBtnClick(cancel); });
}

TDirectoryListBox* TDirForm::DirListBox() const { return ui_->DirListBox; }

TDirForm::~TDirForm() = default;

void TDirForm::OkBtnClick(QObject*) {
  SelectedPath = ui_->DirListBox->Directory();
  accept();
}

void TDirForm::CancelBtnClick(QObject*) { reject(); }

}  // namespace pl
