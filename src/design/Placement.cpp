#include "design/Placement.h"

#include "platform/WindowFrame.h"

#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pl {

void ShowRightOf(QWidget* window, QWidget* anchor) {
  QPointer<QWidget> by(anchor);
  auto place = [window, by] {
    if (!by) return;
    const QRect a = by->frameGeometry();
    QPoint at(a.left() + a.width(), a.top());
    if (const QScreen* screen = by->screen()) {
      const QRect room = screen->geometry();
      const int width = OuterWidth(window, by);
      const int right = room.left() + room.width();
      if (at.x() + width > right) at.setX(std::max(room.left(), right - width));
    }
    window->move(at);
  };
  window->show();
  place();
  WhenFramed(window, place);
}

}  // namespace pl
