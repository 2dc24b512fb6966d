#pragma once

#include "collections/GlyphListBox.h"

#include <QWidget>

class QAbstractButton;
class QAction;
class QMenu;

namespace pl {

// What the pack editor and the current selection share: a narrow tool
// window beside the main window with a glyph list, a row of buttons and the
// list's popup menu, each button sharing its handler with the menu item of
// the same command. The commands follow the list: UpdateState runs after
// every change, whoever made it.
class TGlyphListWindow : public QWidget {
  Q_OBJECT
 public:
  // The glyph list of the window.
  TGlyphListBox* ListBox() const { return listBox_; }

  // Adds a glyph unless an item of the same text is there already; returns
  // whether it was added.
  virtual bool AddGlyph(const QString& text, const TBitmap& bitmap);

 protected:
  explicit TGlyphListWindow(QWidget* parent);

  // After the window's layout is set up: the list, and the popup menu that
  // its right button opens.
  void SetUp(TGlyphListBox* list, QMenu* menu);
  // A button and a menu item that run the same command.
  template <class Window>
  void OnCommand(QAbstractButton* button, QAction* item, void (Window::*handler)(QObject*)) {
    auto* self = static_cast<Window*>(this);
    Connect(button, item, [self, handler](QObject* sender) { (self->*handler)(sender); });
  }
  // Opens the help document at a topic of this window.
  static void ShowHelp(int topic);
  // Brings the commands up to date with the list.
  virtual void UpdateState() = 0;

 private:
  void Connect(QAbstractButton* button, QAction* item,
               const std::function<void(QObject*)>& handler);

  TGlyphListBox* listBox_ = nullptr;
};

}  // namespace pl
