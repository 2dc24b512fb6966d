#pragma once

#include "platform/Bitmap.h"

#include <QAbstractButton>

#include <functional>

namespace pl {

// A speed button that draws a glyph strip of 1 to 4 images: image 1 raised
// and enabled, image 2 disabled (a greyed image 1 when the strip has one
// image), image 3 while pressed, image 4 while down; the bottom-left pixel
// colour of each image is transparent. Buttons of the same parent and the
// same non-zero GroupIndex act as a group: a click leaves the clicked one down
// and raises the one that was down before (unless AllowAllUp lets a click
// raise the down one).
class TGlyphSpeedButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TGlyphSpeedButton(QWidget* parent = nullptr);

  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);

  // 1 to 4; a larger value becomes 4, a value below 1 is not accepted.
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int count);

  bool Flat() const { return flat_; }
  void SetFlat(bool flat);

  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int index) { groupIndex_ = index; }

  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }

  bool Down() const { return down_; }
  void SetDown(bool down);

  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint) { setToolTip(hint); }

  // Raised at every mouse press, before the button acts on it; x and y are
  // in the button's client area.
  std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                     int x, int y)>
      OnMouseDown;

  QSize sizeHint() const override { return {25, 25}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void nextCheckState() override;

 private:
  TBitmap glyph_;
  int numGlyphs_ = 1;
  bool flat_ = false;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  bool down_ = false;
};

}  // namespace pl
