#pragma once

#include <QColor>
#include <QLabel>

namespace pl {

// A label whose text carries a shadow: the text drawn once in ShadowColor,
// ShadowSize pixels towards ShadowPos, and once in the label's own colour.
// Text and shadow together stay inside the label.
class TShadowLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(int ShadowSize READ ShadowSize WRITE SetShadowSize)
  Q_PROPERTY(QColor ShadowColor READ ShadowColor WRITE SetShadowColor)
 public:
  enum TShadowPosition { spLeftTop, spLeftBottom, spRightBottom, spRightTop };
  Q_ENUM(TShadowPosition)

  explicit TShadowLabel(QWidget* parent = nullptr);

  int ShadowSize() const { return shadowSize_; }
  void SetShadowSize(int size);

  TShadowPosition ShadowPos() const { return shadowPos_; }
  void SetShadowPos(TShadowPosition pos);

  // The highlight colour of the palette unless set.
  QColor ShadowColor() const;
  void SetShadowColor(const QColor& colour);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int shadowSize_ = 1;
  TShadowPosition shadowPos_ = spLeftTop;
  QColor shadowColor_;
};

}  // namespace pl
