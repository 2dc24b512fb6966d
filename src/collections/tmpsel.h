#pragma once

#include "collections/GlyphListBox.h"

#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace pl {

namespace Ui {
class TTmpForm;
}

// The current selection: a throw-away list of glyphs beside the main window,
// from which they are copied and saved one by one.
class TTmpForm : public QWidget {
  Q_OBJECT
 public:
  explicit TTmpForm(QWidget* parent = nullptr);
  ~TTmpForm() override;

  // Enables the commands that need an item while the list holds one.
  void UpdateSelectionState();

  TGlyphListBox* ListBox;

 private:
  std::unique_ptr<Ui::TTmpForm> ui_;
  QMenu* Menu;
  QAction* CopyGlyph1;
  QAction* SaveGlyph1;
  QAction* DeleteGlyph1;
  QAction* ClearList1;
  QAction* Help1;
};

}  // namespace pl
