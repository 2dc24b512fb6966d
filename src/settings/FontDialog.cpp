#include "settings/FontDialog.h"

#include "platform/widgets/Application.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ErrorReport.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace pl {

QString TFontDialog::ItemText(const TInstalledFont& font) {
  QString counts = font.GlyphCount == 1 ? QStringLiteral("1 glyph")
                                        : QStringLiteral("%1 glyphs").arg(font.GlyphCount);
  if (font.PrivateUseCount > 0)
    counts += QStringLiteral(", %1 private use").arg(font.PrivateUseCount);
  // The file too: a family often comes as TrueType and as OpenType.
  return QStringLiteral("%1 (%2), %3").arg(font.Family, counts, QFileInfo(font.Path).fileName());
}

TFontDialog::TFontDialog(QWidget* parent, std::vector<TInstalledFont> fonts)
    : QDialog(parent),
      fonts_(std::move(fonts)),
      list_(new QListWidget(this)),
      picker_(new TOpenDialog(this)) {
  setObjectName(QStringLiteral("FontDialog"));
  setWindowTitle(QStringLiteral("Add Font"));
  setFont(FormFont());
  list_->setObjectName(QStringLiteral("FontList"));
  for (const TInstalledFont& font : fonts_) {
    auto* item = new QListWidgetItem(ItemText(font), list_);
    item->setToolTip(font.Path);
  }
  if (list_->count() > 0) list_->setCurrentRow(0);
  picker_->setObjectName(QStringLiteral("FontFileDlg"));
  picker_->Title = QStringLiteral("Font File");
  picker_->Filter = QStringLiteral("Fonts (*.ttf, *.otf)|*.ttf;*.otf;*.TTF;*.OTF");
  picker_->DialogOptions |= TOpenDialog::ofFileMustExist;
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
  QPushButton* file =
      buttons->addButton(QStringLiteral("Font &File..."), QDialogButtonBox::ActionRole);
  file->setObjectName(QStringLiteral("FileBtn"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(480, 360);  // room for the family, the counts and the file name
  const auto accept = [this] {
    const int row = list_->currentRow();
    if (row < 0) return;
    chosen_ = fonts_[size_t(row)].Path;
    done(mrOk);
  };
  ConnectGuarded(buttons, &QDialogButtonBox::accepted, this, accept);
  ConnectGuarded(list_, &QListWidget::itemDoubleClicked, this, accept);
  ConnectGuarded(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
  ConnectGuarded(file, &QPushButton::clicked, this, [this] { PickFile(); });
}

void TFontDialog::PickFile() {
  if (!picker_->Execute() || picker_->FileName.isEmpty()) return;
  if (!IsFontPath(picker_->FileName)) {
    ShowMessage(QStringLiteral("Not a font file (.ttf, .otf): ") + picker_->FileName);
    return;
  }
  chosen_ = picker_->FileName;
  done(mrOk);
}

QString TFontDialog::Choose(QWidget* parent) {
  std::vector<TInstalledFont> fonts;
  {
    // Every font's tables are read to count its glyphs.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    fonts = InstalledFonts();
  }
  TFontDialog dialog(parent, std::move(fonts));
  ShowModal(&dialog);
  return dialog.Chosen();
}

}  // namespace pl
