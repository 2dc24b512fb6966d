/*
 * Works out where the grid's buttons lie and how large they may be. GridSide picks a side that
 * fits the room given; a TGridGeometry of that side then yields button rectangles and the panel
 * size.
 */
#include "glyphview/GridGeometry.h"

#include <algorithm>

namespace pl {

namespace {

constexpr QPoint kFirstButton(5, 6);
constexpr QSize kGap(5, 7);  // between two buttons, and at the panel's right and bottom
constexpr QSize kClassicPanel(185, 230);

}  // namespace

TGridGeometry::TGridGeometry(int side) : side_(std::max(side, kClassicButtonSide)) {}

// Index 7 at side 25 is column 1, row 1, so its corner is at 5 + 30 = 35, 6 + 32 = 38.
QRect TGridGeometry::Button(int index) const {
  const int column = index % kColumns;
  const int row = index / kColumns;
  return {kFirstButton.x() + column * (side_ + kGap.width()),
          kFirstButton.y() + row * (side_ + kGap.height()), side_, side_};
}

QSize TGridGeometry::Panel() const { return kClassicPanel + Growth(); }

QSize TGridGeometry::Growth() const {
  const int more = side_ - kClassicButtonSide;
  return {kColumns * more, kRows * more};
}

int GridSide(int glyph, qreal devicePixelRatio, QSize room, QSize classicWindow) {
  const int wanted = GridButtonSide(glyph, devicePixelRatio);
  const int across = (room.width() - classicWindow.width()) / TGridGeometry::kColumns;
  const int down = (room.height() - classicWindow.height()) / TGridGeometry::kRows;
  // The 0 keeps `most` from falling below the classic side when room is short; std::clamp needs
  // its bounds in order.
  const int most = kClassicButtonSide + std::max(0, std::min(across, down));
  return std::clamp(wanted, kClassicButtonSide, most);
}

}  // namespace pl
