#pragma once

#include "glyphview/GlyphScale.h"

#include <QRect>
#include <QSize>

namespace pl {

// The glyph grid of the main window: 42 square buttons in 7 rows of 6. The
// classic grid has 25-pixel buttons, the first at 5, 6 in its panel, 30
// pixels apart across and 32 down, in a panel of 185 x 230. A grid of larger
// buttons keeps the gaps between them and the panel's margins, so the panel
// (and the window round it) grows by 6 times across and 7 times down what
// each button grows.
class TGridGeometry {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kRows = 7;

  explicit TGridGeometry(int side = kClassicButtonSide);

  int Side() const { return side_; }
  // Button `index` (from 0) in the panel.
  QRect Button(int index) const;
  QSize Panel() const;
  // How much wider and higher the panel is than the classic one.
  QSize Growth() const;

 private:
  int side_;
};

// The side of the grid's buttons for glyphs up to `glyph` pixels on a screen
// of this ratio: GridButtonSide's, but no larger than lets the window stay
// within `room` when it measures `classicWindow` (with its frame) around the
// classic grid; never below the classic side.
int GridSide(int glyph, qreal devicePixelRatio, QSize room, QSize classicWindow);

}  // namespace pl
