#pragma once

#include "collections/GlyphListWindow.h"
#include "design/MockupForm.h"

#include <QColor>
#include <QPointer>

#include <memory>

namespace Ui {
class TTmpForm;
}

namespace pl {

// The current selection: a throw-away list of glyphs beside the main window,
// from which they are copied and saved one by one.
class TTmpForm : public TGlyphListWindow {
  Q_OBJECT
 public:
  explicit TTmpForm(QWidget* parent = nullptr);
  ~TTmpForm() override;

  // Enables the commands that need an item while the list holds one.
  void UpdateSelectionState();

  // The buttons and the list's menu items ("CopyGlyph1", "SaveGlyph1",
  // "DeleteGlyph1", "ClearList1", "Help1") of the same command.
  void CopyGlyphClick(QObject* sender);
  void SaveGlyphClick(QObject* sender);
  void DeleteGlyphClick(QObject* sender);
  void ClearListClick(QObject* sender);
  void HelpClick(QObject* sender);
  // The list's menu item "Mockup1": opens the toolbar mock-up of the list
  // beside this window.
  void MockupClick(QObject* sender);

  // The face of the mock-up's buttons; invalid for the system's.
  void SetMockupFace(const QColor& face);
  // The mock-up, once it was opened.
  TMockupForm* Mockup() const { return mockup_; }

 signals:
  // Save Glyph: the main window saves it through its glyph save dialog, which
  // keeps the folder last used for both windows.
  void SaveGlyphRequested(const QString& text, const TBitmap& bitmap);

 protected:
  void UpdateState() override { UpdateSelectionState(); }
  // Once the mock-up was opened, in the order the designer gave it there.
  std::vector<TPackItem> Glyphs() const override;

 private:
  std::unique_ptr<::Ui::TTmpForm> ui_;
  QAction* copyGlyph_;
  QAction* saveGlyph_;
  QAction* deleteGlyph_;
  QAction* clearList_;
  QAction* help_;
  QPointer<TMockupForm> mockup_;
  QColor mockupFace_;
};

}  // namespace pl
