#pragma once

#include "collections/GlyphListWindow.h"

#include <memory>

namespace Ui {
class TTmpForm;
}

namespace pl {

class TSavePictureDialog;

// The current selection: a throw-away list of glyphs beside the main window,
// from which they are copied and saved one by one.
class TTmpForm : public TGlyphListWindow {
  Q_OBJECT
 public:
  explicit TTmpForm(QWidget* parent = nullptr);
  ~TTmpForm() override;

  // The main window's glyph save dialog, which this window saves through too.
  void SetSaveDialog(TSavePictureDialog* save) { save_ = save; }

  // Enables the commands that need an item while the list holds one.
  void UpdateSelectionState();

  void CopyGlyph1Click(QObject* sender);
  void SaveGlyph1Click(QObject* sender);
  void DeleteGlyph1Click(QObject* sender);
  void ClearList1Click(QObject* sender);
  void Help1Click(QObject* sender);

 protected:
  void UpdateState() override { UpdateSelectionState(); }

 private:
  std::unique_ptr<::Ui::TTmpForm> ui_;
  TSavePictureDialog* save_ = nullptr;
  QAction* copyGlyph1_;
  QAction* saveGlyph1_;
  QAction* deleteGlyph1_;
  QAction* clearList1_;
  QAction* help1_;
};

}  // namespace pl
