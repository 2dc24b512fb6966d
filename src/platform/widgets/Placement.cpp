#include "platform/widgets/Placement.h"

#include "platform/widgets/ScreenFit.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace pl {

namespace {

constexpr int kPollMs = 40;
// How long a window that is on the screen may stay without a frame before
// there is taken to be no window manager to give it one.
constexpr int kNoFrameAfterMs = 1000;
// How long after framing a window manager may still carry out a place asked
// for before it.
constexpr int kLateMovesMs = 2000;
constexpr char kFitPending[] = "plFitOnceFramed";

}  // namespace

void WhenFramed(QWidget* window, std::function<void()> framed) {
  if (!window) return;
  auto* poll = new QTimer(window);
  poll->setInterval(kPollMs);
  auto exposedFor = std::make_shared<QElapsedTimer>();
  QObject::connect(poll, &QTimer::timeout, window,
                   [poll, window, exposedFor, framed = std::move(framed)] {
                     QWindow* handle = window->windowHandle();
                     if (!window->isVisible() || !handle) {
                       poll->deleteLater();
                       return;
                     }
                     if (!handle->isExposed()) return;
                     if (!exposedFor->isValid()) exposedFor->start();
                     const bool hasFrame = !handle->frameMargins().isNull();
                     if (!hasFrame && exposedFor->elapsed() < kNoFrameAfterMs) return;
                     poll->stop();
                     poll->deleteLater();
                     framed();
                   });
  poll->start();
}

namespace {

class TMoveCheck : public QObject {
 public:
  TMoveCheck(QWidget* window, int ms, std::function<void()> check)
      : QObject(window), check_(std::move(check)) {
    window->installEventFilter(this);
    QTimer::singleShot(ms, this, [this] { deleteLater(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move && watched == parent()) check_();
    return false;
  }

 private:
  std::function<void()> check_;
};

}  // namespace

void CheckMovesFor(QWidget* window, int ms, std::function<void()> check) {
  if (window) new TMoveCheck(window, ms, std::move(check));
}

void KeepOnScreen(QWidget* window) {
  if (!window) return;
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  // By the size it is to have: with a window manager, what Qt last heard of
  // its size may be an earlier one.
  const bool fixed = window->minimumSize() == window->maximumSize();
  const QRect now = window->frameGeometry();
  const QRect frame(now.topLeft(),
                    (fixed ? window->minimumSize() : window->size()) + now.size() - window->size());
  const QRect fitted = FitOnScreen(frame, areas);
  if (fitted == frame) return;
  if (fitted.size() != frame.size() && !fixed) {
    window->resize(window->size() - (frame.size() - fitted.size()));
  }
  // The place is the frame's, as far as a window manager has framed it.
  QWindow* handle = window->windowHandle();
  if (handle) handle->setFramePosition(fitted.topLeft());
  window->move(fitted.topLeft());
  // Not framed yet, the place was reckoned without the caption, and a window
  // manager may carry it out only after framing: fitted again by the frame.
  if (handle && window->isVisible() && handle->frameMargins().isNull() &&
      !window->property(kFitPending).toBool()) {
    window->setProperty(kFitPending, true);
    WhenFramed(window, [window] {
      window->setProperty(kFitPending, false);
      KeepOnScreen(window);
      CheckMovesFor(window, kLateMovesMs, [window] { KeepOnScreen(window); });
    });
  }
}

int OuterWidth(const QWidget* window, const QWidget* like) {
  const QWindow* handle = window->windowHandle();
  QMargins frame = handle && window->isVisible() ? handle->frameMargins() : QMargins();
  if (frame.isNull() && like && like->windowHandle()) frame = like->windowHandle()->frameMargins();
  return window->width() + frame.left() + frame.right();
}

void MakeRoomRightOf(QWidget* window, int width) {
  const QScreen* s = window->screen();
  if (!s) return;
  const QRect screenRect = s->geometry();
  const int screenRight = screenRect.x() + screenRect.width();
  const QRect me = window->frameGeometry();
  if (me.left() + me.width() + width >= screenRight) {
    window->move(screenRight - me.width() - width - 10, me.top());
    // A screen too narrow for both: the window stays whole on it.
    KeepOnScreen(window);
  }
}

void PlaceRightOf(QWidget* window, QWidget* anchor) {
  auto place = [window, anchor] {
    const QRect a = anchor->frameGeometry();
    if (QWindow* handle = window->windowHandle())
      handle->setFramePosition(a.topRight() + QPoint(1, 0));
    window->move(a.left() + a.width(), a.top());
    KeepOnScreen(window);
  };
  place();
  // Shown for the first time, it has no frame until the window manager gives
  // it one: placed by its outer size once it has.
  QPointer<QWidget> anchored(anchor);
  WhenFramed(window, [place, anchored] {
    if (anchored) place();
  });
}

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
    if (anchor_) anchor_->removeEventFilter(this);
    anchor_ = anchor;
    if (anchor_) anchor_->installEventFilter(this);
  }

  void Place() {
    if (!anchor_) return;
    const QRect a = anchor_->frameGeometry();
    QPoint at(a.left() + a.width(), a.top());
    if (const QScreen* screen = anchor_->screen()) {
      const QRect room = screen->geometry();
      const int width = OuterWidth(window_, anchor_);
      const int right = room.left() + room.width();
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
  QPointer<QWidget> anchor_;
};

}  // namespace

void ShowRightOf(QWidget* window, QWidget* anchor) {
  auto* dock = window->findChild<TDock*>(QStringLiteral("Dock"), Qt::FindDirectChildrenOnly);
  if (!dock) dock = new TDock(window);
  dock->SetAnchor(anchor);
  window->show();
  dock->Place();
  QPointer<TDock> placing(dock);
  WhenFramed(window, [placing] {
    if (placing) placing->Place();
  });
  window->raise();
  window->activateWindow();
}

}  // namespace pl
