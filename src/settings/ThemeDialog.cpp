/*
 * Shows the installed icon themes in a modal list and hands back the index path of the one picked.
 * The static entry point gathers the themes, builds the dialog from them and reads the choice
 * after the modal run ends. List rows are added in the order of the stored vector and neither
 * changes afterwards, so a row number doubles as an index into it.
 */
#include "settings/ThemeDialog.h"

#include "platform/widgets/Application.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ErrorReport.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace pl {

TThemeDialog::TThemeDialog(QWidget* parent, std::vector<TInstalledTheme> themes)
    : QDialog(parent), themes_(std::move(themes)), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("ThemeDialog"));
  setWindowTitle(QStringLiteral("Add Theme"));
  setFont(FormFont());
  list_->setObjectName(QStringLiteral("ThemeList"));
  for (const TInstalledTheme& theme : themes_) {
    const QString count = theme.IconCount == 1 ? QStringLiteral("1 icon")
                                               : QStringLiteral("%1 icons").arg(theme.IconCount);
    auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(theme.Name, count), list_);
    item->setToolTip(theme.IndexPath);
  }
  // With a first row selected, OK has something to accept from the start.
  if (list_->count() > 0) list_->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(320, 280);
  const auto accept = [this] {
    const int row = list_->currentRow();
    // Without a current row the dialog stays open and the choice stays empty.
    if (row < 0) return;
    chosen_ = themes_[size_t(row)].IndexPath;
    done(mrOk);
  };
  ConnectGuarded(buttons, &QDialogButtonBox::accepted, this, accept);
  ConnectGuarded(list_, &QListWidget::itemDoubleClicked, this, accept);
  ConnectGuarded(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
}

QString TThemeDialog::Choose(QWidget* parent) {
  std::vector<TInstalledTheme> themes;
  {
    // Every theme is listed to count its icons.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard puts the cursor back when the block ends, even by an exception, so the message or
    // dialog below never appears under the wait cursor.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    themes = InstalledThemes();
  }
  if (themes.empty()) {
    ShowMessage(QStringLiteral("No icon themes are installed."));
    return {};
  }
  TThemeDialog dialog(parent, std::move(themes));
  ShowModal(&dialog);
  return dialog.Chosen();
}

}  // namespace pl
