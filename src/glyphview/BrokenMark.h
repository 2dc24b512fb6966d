#pragma once

#include <QPoint>

class QPainter;

namespace pl {

// The mark of a glyph that cannot be shown: a small white picture frame with
// a red cross, kBrokenMarkSize logical pixels square, drawn in fixed colours
// so that it stands out on a light and on a dark face alike.
inline constexpr int kBrokenMarkSize = 11;
void DrawBrokenMark(QPainter& painter, QPoint topLeft);

}  // namespace pl
