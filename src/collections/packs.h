#pragma once

#include "collections/GlyphListWindow.h"
#include "platform/files/Events.h"
#include "platform/store/FormStorage.h"

#include <memory>

namespace Ui {
class TPackForm;
}

namespace pl {

class TOpenDialog;
class TSaveDialog;

// The pack editor: a narrow tool window beside the main window in which the
// user assembles a pack from the glyphs that the main window adds.
class TPackForm : public TGlyphListWindow, private TStoredWindow {
  Q_OBJECT
 public:
  explicit TPackForm(QWidget* parent = nullptr);
  ~TPackForm() override;
  using TGlyphListWindow::ListBox;

  // Glyphs were added since the list was last loaded, saved or emptied.
  // Setting it brings the commands up to date at once.
  bool PackModified() const { return packModified_; }
  void SetPackModified(bool modified);

  // Adds a glyph unless an item of the same text is there already; marks the
  // pack modified when it was added. Returns whether it was added.
  bool AddGlyph(const QString& text, const TBitmap& bitmap,
                const TOwnPicture& picture = {}) override;

  // Whether the list holds glyphs that were never saved.
  bool HasUnsavedGlyphs() const;
  // Asks "Save changes To Pack?" when glyphs would be lost; true when they
  // may go (saved, or the user said No, or nothing was unsaved). Cancel, a
  // cancelled save dialog and a failed save (which throws) keep them.
  bool QueryUnsavedGlyphs();

  // Brings the count panel and the enabled state of the commands up to date
  // with the list and PackModified.
  void UpdatePackState();

  TFormStorage* Storage() const { return Store(); }
  TOpenDialog* LoadDlg() const { return loadDlg_; }
  TSaveDialog* SaveDlg() const { return saveDlg_; }

  void OpenBtnClick(QObject* sender);
  void SavebtnClick(QObject* sender);
  // Save, telling whether the pack was written (false: the dialog was
  // cancelled); a failed write throws and leaves the glyphs unsaved.
  bool SavePack();
  void Del1BtnClick(QObject* sender);
  void ClearBtnClick(QObject* sender);
  void HelpBtnClick(QObject* sender);
  // The consistency check of the list's glyphs, shown a finding a line
  // ("CheckGlyphs1" in the list's menu).
  void CheckGlyphsClick(QObject* sender);

  void FormCreate();
  void FormShow();
  // Whether the window may close: asks about unsaved additions.
  bool FormCloseQuery();
  void FormClose();

  // The name a pack is saved under: the extension (from the last "." after
  // the last separator or ":") replaced by ".plk", or ".plk" appended.
  static QString PackFileName(const QString& name);
  // The list text of a glyph read from a pack: two blanks and the stored name
  // with A-Z lowered, unless the name begins with the two blanks already.
  static QString ListTextOfStoredName(const QString& name);

 signals:
  // The window has closed and emptied its list: the main window switches its
  // glyph menu back from the pack commands.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void UpdateState() override { UpdatePackState(); }

 private:
  std::unique_ptr<::Ui::TPackForm> ui_;
  bool packModified_ = false;
  TOpenDialog* loadDlg_;
  TSaveDialog* saveDlg_;
  QAction* savePack_;
  QAction* deleteGlyph_;
  QAction* clearList_;
  QAction* help_;
  QAction* checkGlyphs_;
};

}  // namespace pl
