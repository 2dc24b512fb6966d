/*
 * Docks one window to the right of another and keeps it there. ShowRightOf finds or creates the
 * window's single TDock, a child that dies with it, gives it the anchor and shows the window.
 * Place then runs at once, after framing, and from the event filter on the anchor.
 */
#include "design/Placement.h"

#include "platform/WindowFrame.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pl {

namespace {

// Keeps a window right of its anchor: placed when shown beside it, and
// again whenever the anchor moves or changes size while both are shown.
class TDock : public QObject {
 public:
  explicit TDock(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("Dock"));
  }

  void SetAnchor(QWidget* anchor) {
    if (anchor_ == anchor) return;
    // Without this the old anchor's moves would still reach eventFilter.
    if (anchor_) anchor_->removeEventFilter(this);
    anchor_ = anchor;
    if (anchor_) anchor_->installEventFilter(this);
  }

  void Place() {
    if (!anchor_) return;
    const QRect a = anchor_->frameGeometry();
    // QRect::right() is one pixel short of the edge, hence left plus width.
    QPoint at(a.left() + a.width(), a.top());
    if (const QScreen* screen = anchor_->screen()) {
      const QRect room = screen->geometry();
      const int width = OuterWidth(window_, anchor_);
      const int right = room.left() + room.width();
      // On a screen from 0 to 1920, a 400-wide window wanted at 1700 goes to 1520; one wider than
      // the screen starts at its left edge.
      if (at.x() + width > right) at.setX(std::max(room.left(), right - width));
    }
    window_->move(at);
    KeepOnScreen(window_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == anchor_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        window_->isVisible() && anchor_->isVisible()) {
      Place();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  // Becomes null when the anchor is destroyed, which Place checks first.
  QPointer<QWidget> anchor_;
};

}  // namespace

void ShowRightOf(QWidget* window, QWidget* anchor) {
  auto* dock = window->findChild<TDock*>(QStringLiteral("Dock"), Qt::FindDirectChildrenOnly);
  if (!dock) dock = new TDock(window);
  dock->SetAnchor(anchor);
  window->show();
  dock->Place();
  // The callback may run after the window and its dock are gone.
  QPointer<TDock> placing(dock);
  WhenFramed(window, [placing] {
    if (placing) placing->Place();
  });
  window->raise();
  window->activateWindow();
}

}  // namespace pl
