#pragma once

#include <QFrame>

namespace pl {

// A bevel: a lowered or raised box, etched frame or single line drawn in the
// palette's Dark and Light colours, as a frame of QFrame's. A line runs
// along the edge its shape names. It takes no mouse input.
class TBevel : public QFrame {
  Q_OBJECT
 public:
  enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
  Q_ENUM(TBevelShape)
  enum TBevelStyle { bsLowered, bsRaised };
  Q_ENUM(TBevelStyle)

  explicit TBevel(QWidget* parent = nullptr);

  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape shape);

  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle style);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Sets QFrame's shape, shadow and frame rectangle from ours.
  void UpdateFrame();

  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

}  // namespace pl
