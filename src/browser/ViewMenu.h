#pragma once

#include "glyphview/ViewOptions.h"
#include "platform/store/FormStorage.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>  // the store holds a QPointer<QWidget>

#include <vector>

class QAction;
class QMenu;

namespace pl {

class TGlyphSourceController;
class TGlyphSpeedButton;
class TStatusBar;

// The view menu of the main window: the formats a folder lists, the glyph
// size of SVG and ICO files, the face behind the glyphs, and the colour key
// of the glyph under the mouse in the status bar, whether "More Like This"
// ranks every favourite source; it also opens the
// magnifier (F9), a window of the main window's. The window puts the face on
// its buttons and the colour key in its status bar. It opens on a right click
// on the status bar and on F10, so the window keeps its controls and size.
//
// A choice applies at once: a folder source is searched again when the files
// listed or the way they are read change. The choices live in the window's
// settings store, which loads them before the stored source opens and writes
// them once the user has changed one.
class TViewMenu : public QObject, public TStorageLink {
  Q_OBJECT
 public:
  TViewMenu(QWidget* window, TStatusBar* bar, TGlyphSourceController& sources, TFormStorage* store);
  ~TViewMenu() override;

  QMenu* Menu() const { return menu_; }
  const TViewOptions& Options() const { return options_; }
  // Applies options as the choices in the menu do.
  void SetOptions(const TViewOptions& options);
  // The colour of the faces behind the glyphs now.
  QColor FaceColour() const;
  // Opens the menu at the status bar, as F10 does.
  void PopupAtBar();
  // The colour key of the glyph on a button, for the status bar while the
  // mouse is over it: empty unless "Show Colour Key" is on and it has one.
  QString ColourKeyFor(const TGlyphSpeedButton* button) const;

  void LoadFromStorage(TFormStorage& storage) override;
  void SaveToStorage(TFormStorage& storage) override;

 signals:
  // The face behind the glyphs is to be this colour; invalid: the system's.
  void FaceChosen(const QColor& face);
  // The options apply now (the face may have changed).
  void Applied();
  // "Magnifier" was chosen, in the menu or by F9.
  void MagnifierRequested();

 private:
  void Build();
  QAction* Item(QMenu* menu, const QString& name, const QString& caption, bool checkable);
  // Puts the options on the grid and the source; reopens a folder source
  // when reopen is set and the reading changed.
  void Apply(const TViewOptions& before, bool reopen);
  void ShowChecks();
  void ChooseColour();

  QWidget* window_;
  TStatusBar* bar_;
  TGlyphSourceController& sources_;
  QPointer<TFormStorage> store_;
  QMenu* menu_;
  std::vector<std::pair<TGlyphFormat, QAction*>> formatItems_;
  std::vector<std::pair<int, QAction*>> sizeItems_;
  std::vector<std::pair<TFace, QAction*>> faceItems_;
  QAction* colourKeyItem_ = nullptr;
  QAction* likeItem_ = nullptr;
  QAction* magnifierItem_ = nullptr;

  TViewOptions options_;
  bool changed_ = false;  // by the user in this run: then the options are written
};

}  // namespace pl
