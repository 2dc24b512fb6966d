#include "collections/tmpsel.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"

#include "ui_tmpsel.h"

#include <QIcon>
#include <QMenu>

namespace pl {

TTmpForm::TTmpForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), ui_(new Ui::TTmpForm) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TmpForm"));
  setFont(FormFont());
  setFixedSize(162, 286);
  ListBox = ui_->ListBox;

  ui_->BtnCopy->setIcon(QIcon(QStringLiteral(":/pictures/copy.png")));
  ui_->BtnSave->setIcon(QIcon(QStringLiteral(":/pictures/save.png")));
  ui_->BtnDel->setIcon(QIcon(QStringLiteral(":/pictures/delete.png")));
  ui_->BtnClear->setIcon(QIcon(QStringLiteral(":/pictures/clear.png")));
  ui_->ToolButton7->setIcon(QIcon(QStringLiteral(":/pictures/helpbook.png")));

  Menu = new QMenu(this);
  Menu->setObjectName(QStringLiteral("Menu"));
  auto item = [this](const char* name, const QString& caption, const char* picture) {
    QAction* a = Menu->addAction(QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(picture))),
                                 caption);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  CopyGlyph1 = item("CopyGlyph1", QStringLiteral("&Copy Glyph"), "copy");
  SaveGlyph1 = item("SaveGlyph1", QStringLiteral("&Save Glyph"), "save");
  Menu->addSeparator();
  DeleteGlyph1 = item("DeleteGlyph1", QStringLiteral("&Delete Glyph"), "delete");
  Menu->addSeparator();
  ClearList1 = item("ClearList1", QStringLiteral("Cl&ear List"), "clear");
  Menu->addSeparator();
  Help1 = item("Help1", QStringLiteral("&Help"), "helpbook");
  connect(ListBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { Menu->popup(ListBox->viewport()->mapToGlobal(at)); });

  // The commands follow the list whoever changes it.
  auto follow = [this] { Guard([this] { UpdateSelectionState(); }); };
  connect(&ListBox->Items(), &QAbstractItemModel::rowsInserted, this, follow);
  connect(&ListBox->Items(), &QAbstractItemModel::rowsRemoved, this, follow);
  connect(&ListBox->Items(), &QAbstractItemModel::modelReset, this, follow);
  UpdateSelectionState();
}

TTmpForm::~TTmpForm() = default;

void TTmpForm::UpdateSelectionState() {
  const bool any = ListBox->Count() > 0;
  for (QAction* a : {CopyGlyph1, SaveGlyph1, DeleteGlyph1, ClearList1}) a->setEnabled(any);
  for (QWidget* w : {ui_->BtnCopy, ui_->BtnSave, ui_->BtnDel, ui_->BtnClear}) w->setEnabled(any);
}

}  // namespace pl
