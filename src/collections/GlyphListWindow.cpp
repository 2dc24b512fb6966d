/*
 * Wires a glyph list to its commands and exports its glyphs. SetUp has to run before anything that
 * reads the list, because the list pointer is null until then. An export copies the glyphs, has
 * them checked, asks for a name, asks about existing files and only then writes; an early return
 * at any step writes nothing. Both exports share one dialog, so the name left by one is the base
 * of the other's proposal.
 */
#include "collections/GlyphListWindow.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/AppPaths.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Help.h"

#include "collections/ImageListExport.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace pl {

TGlyphListWindow::TGlyphListWindow(QWidget* parent)
    : TSideWindow(parent, Qt::MSWindowsFixedSizeDialogHint), exportDlg_(new TSaveDialog(this)) {
  exportDlg_->setObjectName(QStringLiteral("ExportDlg"));
  // An export writes several files: the window asks about all that exist,
  // not the dialog about the one named.
  exportDlg_->DialogOptions = TOpenDialog::ofHideReadOnly;
}

void TGlyphListWindow::SetUp(TGlyphListBox* list, QMenu* menu) {
  listBox_ = list;
  setFixedSize(162, 286);
  // For a scroll area such as this list, Qt gives the position in viewport coordinates, so the
  // viewport does the mapping, not the list.
  connect(listBox_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(listBox_->viewport()->mapToGlobal(at)); });
  // The commands follow the list whoever changes it.
  ConnectGuarded(listBox_, &TGlyphListBox::ItemsChanged, this, [this] { UpdateState(); });
}

void TGlyphListWindow::Connect(QAbstractButton* button, QAction* item,
                               const std::function<void(QObject*)>& handler) {
  // Either one may be null and is then skipped. The lambdas hold their own copy of the handler,
  // since the one passed in may be a temporary, as in OnCommand.
  if (button)
    ConnectGuarded(button, &QAbstractButton::clicked, this, [button, handler] { handler(button); });
  if (item) ConnectGuarded(item, &QAction::triggered, this, [item, handler] { handler(item); });
}

bool TGlyphListWindow::AddGlyph(const QString& text, const TBitmap& bitmap,
                                const TOwnPicture& picture) {
  // The model itself accepts equal texts, so this test is what keeps duplicates out.
  if (listBox_->IndexOf(text) >= 0) return false;
  listBox_->Add(text, bitmap, picture);
  return true;
}

void TGlyphListWindow::AddExportItems(QMenu* menu) {
  menu->addSeparator();
  exportImageList_ = menu->addAction(QStringLiteral("E&xport Image List..."));
  exportImageList_->setObjectName(QStringLiteral("ExportImageList1"));
  exportFiles_ = menu->addAction(QStringLiteral("Export &Files..."));
  exportFiles_->setObjectName(QStringLiteral("ExportFiles1"));
  OnCommand(nullptr, exportImageList_, &TGlyphListWindow::ExportImageListClick);
  OnCommand(nullptr, exportFiles_, &TGlyphListWindow::ExportFilesClick);
}

void TGlyphListWindow::EnableExport(bool any) {
  for (QAction* a : {exportImageList_, exportFiles_}) {
    // Both pointers stay null until AddExportItems has run, so a call before that does nothing.
    if (a) a->setEnabled(any);
  }
}

std::vector<TPackItem> TGlyphListWindow::Glyphs() const {
  std::vector<TPackItem> glyphs;
  const TGlyphListModel& items = listBox_->Items();
  glyphs.reserve(size_t(items.Count()));
  // Passes Picture.Image rather than Image(), which would fall back to the strip: a keyed glyph
  // keeps a null picture here.
  for (int i = 0; i < items.Count(); ++i)
    glyphs.push_back({items.Item(i).Text, items.Item(i).Bitmap, items.Item(i).Picture.Image});
  return glyphs;
}

void TGlyphListWindow::ProposeExportName(const QString& ext) {
  // The last export's name, in the form this export writes.
  const QString last = exportDlg_->FileName;
  if (last.isEmpty()) {
    exportDlg_->FileName = QStringLiteral("toolbar.") + ext;
    return;
  }
  const QFileInfo info(last);
  // Only the last extension is replaced: "icons.v2.png" with "qrc" gives "icons.v2.qrc" in the
  // same folder.
  exportDlg_->FileName = info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + ext);
}

bool TGlyphListWindow::MayReplace(const QStringList& paths) {
  QStringList existing;
  for (const QString& path : paths) {
    if (QFileInfo::exists(path)) existing << path;
  }
  // With nothing to replace, no question appears. An answer other than Yes counts as a refusal.
  return existing.isEmpty() || MessageDlg(ReplaceQuestion(existing), TMsgDlgType::mtConfirmation,
                                          TMsgDlgButtons(mbYes) | mbNo) == mrYes;
}

void TGlyphListWindow::ExportImageListClick(QObject*) {
  if (listBox_->Count() == 0) return;
  const std::vector<TPackItem> glyphs = Glyphs();
  // Glyphs that make no image list are refused before a name is asked for.
  CheckImageList(glyphs);
  // Title, filter and extension are set on each run, as the other export leaves its own in the
  // shared dialog.
  exportDlg_->Title = QStringLiteral("Export Image List");
  exportDlg_->Filter = QStringLiteral("Image list (*.png)|*.png");
  exportDlg_->DefaultExt = QStringLiteral("png");
  ProposeExportName(QStringLiteral("png"));
  if (!exportDlg_->Execute()) return;
  if (!MayReplace(ImageListFiles(exportDlg_->FileName))) return;
  ExportImageList(exportDlg_->FileName, glyphs);
}

void TGlyphListWindow::ExportFilesClick(QObject*) {
  if (listBox_->Count() == 0) return;
  const std::vector<TPackItem> glyphs = Glyphs();
  CheckGlyphFiles(glyphs);
  exportDlg_->Title = QStringLiteral("Export Glyph Files");
  exportDlg_->Filter = QStringLiteral("Qt resource file (*.qrc)|*.qrc");
  exportDlg_->DefaultExt = QStringLiteral("qrc");
  ProposeExportName(QStringLiteral("qrc"));
  if (!exportDlg_->Execute()) return;
  // The paths depend on the glyphs as well as on the name, so the same copy serves the check, the
  // question and the writing.
  if (!MayReplace(GlyphFiles(exportDlg_->FileName, glyphs))) return;
  ExportGlyphFiles(exportDlg_->FileName, glyphs);
}

void TGlyphListWindow::ShowHelp(int topic) {
  // HelpContext gets only a topic number, so the help file is set first.
  SetHelpFile(HelpFilePath());
  HelpContext(topic);
}

}  // namespace pl
