#include "settings/Dirs.h"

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
  Label1 = ui_->Label1;
  Label2 = ui_->Label2;
  DirListBox = ui_->DirListBox;
  FileListBox1 = ui_->FileListBox1;
  DriveComboBox1 = ui_->DriveComboBox1;
  Button1 = ui_->Button1;
  Button2 = ui_->Button2;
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
  DriveComboBox1->SetDirList(DirListBox);

  connect(Button1, &QPushButton::clicked, this, Guarded([this](bool) { Button1Click(Button1); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this](bool) { Button2Click(Button2); }));
}

TDirForm::~TDirForm() = default;

void TDirForm::Button1Click(QObject*) {
  SelectedPath = DirListBox->Directory();
  accept();
}

void TDirForm::Button2Click(QObject*) { reject(); }

}  // namespace pl
