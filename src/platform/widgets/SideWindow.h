#pragma once

#include <QWidget>

namespace pl {

// A window that stands beside the main window or a list window (the pack
// editor, the current selection, the magnifier, the mock-up): a tool window
// with a caption and a close button in the forms' font, which places itself
// beside the window it belongs to.
class TSideWindow : public QWidget {
  Q_OBJECT
 public:
  // Puts the window right of `anchor`, tops level, and makes its outer
  // height `anchor`'s; again once a window manager has framed it. Its frame
  // may differ from the anchor's (a tool window's caption is smaller), so its
  // client area takes up the difference.
  void PlaceBeside(QWidget* anchor);

 protected:
  explicit TSideWindow(QWidget* parent, Qt::WindowFlags extra = {});

 private:
  void MatchOuterHeight(const QWidget* anchor);
};

}  // namespace pl
