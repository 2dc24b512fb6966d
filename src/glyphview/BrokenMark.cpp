#include "glyphview/BrokenMark.h"

#include <QColor>
#include <QPainter>

namespace pl {

void DrawBrokenMark(QPainter& painter, QPoint topLeft) {
  const int s = kBrokenMarkSize;
  const QColor frame(64, 64, 64);
  const QColor paper(255, 255, 255);
  const QColor cross(208, 16, 16);
  painter.save();
  painter.translate(topLeft);
  painter.fillRect(0, 0, s, s, frame);
  painter.fillRect(1, 1, s - 2, s - 2, paper);
  // The cross pixel by pixel, each stroke two pixels wide, so that it is as
  // crisp at any scale as the frame.
  for (int i = 0; i < s - 4; ++i) {
    const int y = 2 + i;
    painter.fillRect(2 + i, y, 1, 1, cross);
    painter.fillRect(s - 3 - i, y, 1, 1, cross);
    if (i + 1 < s - 4) {
      painter.fillRect(3 + i, y, 1, 1, cross);
      painter.fillRect(s - 4 - i, y, 1, 1, cross);
    }
  }
  painter.restore();
}

}  // namespace pl
