#include "settings/Dirs.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FileCtrls.h"
#include "settings/Global.h"

#include "ui_Dirs.h"

#include <algorithm>

namespace pl {

TDirForm::TDirForm(QWidget* owner, const QString& mask)
    : TFormDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint, CentreOnShow),
      ui_(std::make_unique<Ui::DirForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("DirForm"));
  QLabel* pathLabel = ui_->Label1;
  QLabel* caption = ui_->Label2;
  TDirectoryListBox* dirList = ui_->DirListBox;
  TFileListBox* fileList = ui_->FileListBox1;
  setFixedSize(size());

  // The caption "Directory:" keeps its place; the path follows it however
  // wide the platform's font sets it.
  caption->adjustSize();
  const int pathLeft = std::max(pathLabel->x(), caption->geometry().right() + 5);
  pathLabel->setGeometry(pathLeft, pathLabel->y(), width() - 10 - pathLeft, pathLabel->height());

  // Whole lines only: the list ends below its last full line.
  const int frame = 2 * dirList->frameWidth();
  dirList->resize(dirList->width(), frame + (dirList->height() - frame) / 16 * 16);

  // The file list is for viewing only: grey, but readable.
  QPalette grey = fileList->palette();
  grey.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
  fileList->setPalette(grey);

  fileList->SetMask(mask);
  dirList->SetFileList(fileList);
  dirList->SetDirLabel(pathLabel);
  ui_->DriveComboBox1->SetDirList(dirList);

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
