#pragma once

#include "collections/GlyphListBox.h"
#include "platform/Events.h"

#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class TPackForm;
}

namespace pl {

class TFormStorage;
class TOpenDialog;
class TSaveDialog;

// The pack editor: a narrow tool window beside the main window in which the
// user assembles a pack from the glyphs that the main window adds.
class TPackForm : public QWidget {
  Q_OBJECT
 public:
  explicit TPackForm(QWidget* parent = nullptr);
  ~TPackForm() override;

  // Glyphs were added since the list was last loaded, saved or emptied.
  bool PackModified = false;

  // Brings the count panel and the enabled state of the commands up to date
  // with the list and PackModified.
  void UpdatePackState();

  TGlyphListBox* ListBox;
  TFormStorage* Storage;
  TOpenDialog* LoadDlg;
  TSaveDialog* SaveDlg;

  // Raised when the window has closed, after its list was emptied: the main
  // window switches its glyph menu back from the pack commands.
  TNotifyEvent OnFormClose;

  void OpenBtnClick(QObject* sender);
  void SavebtnClick(QObject* sender);
  void Del1BtnClick(QObject* sender);
  void ClearBtnClick(QObject* sender);
  void HelpBtnClick(QObject* sender);

  void FormCreate();
  void FormShow();
  // Whether the window may close: asks about unsaved additions.
  bool FormCloseQuery();
  void FormClose();

  // The name a pack is saved under: the extension (from the last "." after
  // the last separator or ":") replaced by ".plk", or ".plk" appended.
  static QString PackFileName(const QString& name);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<::Ui::TPackForm> ui_;
  QMenu* Menu;
  QAction* SaveGlyph1;
  QAction* DeleteGlyph1;
  QAction* ClearList1;
  QAction* Help1;
};

}  // namespace pl
