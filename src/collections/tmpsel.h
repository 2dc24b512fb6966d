#pragma once

#include "collections/GlyphListBox.h"

#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class TTmpForm;
}

namespace pl {

class TSavePictureDialog;

// The current selection: a throw-away list of glyphs beside the main window,
// from which they are copied and saved one by one.
class TTmpForm : public QWidget {
  Q_OBJECT
 public:
  explicit TTmpForm(QWidget* parent = nullptr);
  ~TTmpForm() override;

  // Adds a glyph unless an item of the same text is there already; returns
  // whether it was added.
  bool AddGlyph(const QString& text, const TBitmap& bitmap);

  // Enables the commands that need an item while the list holds one.
  void UpdateSelectionState();

  TGlyphListBox* ListBox;
  // The main window's glyph save dialog, which this window saves through too.
  TSavePictureDialog* Save = nullptr;

  void CopyGlyph1Click(QObject* sender);
  void SaveGlyph1Click(QObject* sender);
  void DeleteGlyph1Click(QObject* sender);
  void ClearList1Click(QObject* sender);
  void Help1Click(QObject* sender);

 private:
  std::unique_ptr<::Ui::TTmpForm> ui_;
  QMenu* Menu;
  QAction* CopyGlyph1;
  QAction* SaveGlyph1;
  QAction* DeleteGlyph1;
  QAction* ClearList1;
  QAction* Help1;
};

}  // namespace pl
