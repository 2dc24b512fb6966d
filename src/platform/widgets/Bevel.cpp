#include "platform/widgets/Bevel.h"

namespace pl {

TBevel::TBevel(QWidget* parent) : QFrame(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setLineWidth(1);
  setMidLineWidth(0);
  UpdateFrame();
}

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  UpdateFrame();
}

void TBevel::SetStyle(TBevelStyle style) {
  style_ = style;
  UpdateFrame();
}

void TBevel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  UpdateFrame();  // a line keeps to its edge
}

void TBevel::UpdateFrame() {
  const int w = width(), h = height();
  QRect frame = rect();
  QFrame::Shape shape = QFrame::NoFrame;
  switch (shape_) {
    case bsBox:
      shape = QFrame::Panel;
      break;
    case bsFrame:
      shape = QFrame::Box;  // etched: the outline twice, one pixel apart
      break;
    // A line is drawn two pixels wide in the middle of its frame rectangle:
    // the rectangle is the two pixels along the edge.
    case bsTopLine:
      shape = QFrame::HLine;
      frame = QRect(0, 0, w, 2);
      break;
    case bsBottomLine:
      shape = QFrame::HLine;
      frame = QRect(0, h - 2, w, 2);
      break;
    case bsLeftLine:
      shape = QFrame::VLine;
      frame = QRect(0, 0, 2, h);
      break;
    case bsRightLine:
      shape = QFrame::VLine;
      frame = QRect(w - 2, 0, 2, h);
      break;
    case bsSpacer:
      break;
  }
  setFrameStyle(shape | (style_ == bsRaised ? QFrame::Raised : QFrame::Sunken));
  setFrameRect(frame);
  update();
}

}  // namespace pl
