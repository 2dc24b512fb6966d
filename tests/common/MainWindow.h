#pragma once

// The parts of the main window that tests look at or set up, found by the
// names the window gives them, as a user's tools would find them.

#include "browser/ViewMenu.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "glyphwidgets/SavePictureDialog.h"
#include "platform/store/FormStorage.h"
#include "platform/store/MRUManager.h"

#include <QMenu>
#include <QString>
#include <QWidget>

namespace pl::test {

template <typename T>
T* NamedChild(const QWidget& main, const QString& name) {
  T* child = main.findChild<T*>(name);
  if (!child) qFatal("the main window has no %s", qPrintable(name));
  return child;
}

// SpeedButton1 to SpeedButton42 by number.
inline TGlyphSpeedButton* GridButton(const QWidget& main, int number) {
  return NamedChild<TGlyphSpeedButton>(main, QStringLiteral("SpeedButton%1").arg(number));
}
// The recent-sources drop-down menu and the list behind it.
inline QMenu* RecentMenu(const QWidget& main) { return NamedChild<QMenu>(main, "MRU"); }
inline TMRUManager* RecentList(const QWidget& main) {
  return NamedChild<TMRUManager>(main, "Favmru");
}
// The dialog Save Glyph asks in.
inline TSavePictureDialog* SaveDialog(const QWidget& main) {
  return NamedChild<TSavePictureDialog>(main, "Save");
}
// The view menu's options (formats, glyph size, background, colour key).
inline TViewMenu* ViewMenu(const QWidget& main) {
  return NamedChild<TViewMenu>(main, "ViewOptions");
}
// The store of the window's settings.
inline TFormStorage* Store(const QWidget& main) {
  return NamedChild<TFormStorage>(main, "FormStorage1");
}

}  // namespace pl::test
