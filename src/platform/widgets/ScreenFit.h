#pragma once

#include <QList>
#include <QRect>

namespace pl {

// Where a window's frame goes so that it lies wholly on one screen: on the
// area (a screen's available geometry) that holds the largest part of it,
// or, when none holds any of it, the nearest area. It moves no further than
// it must, and is made smaller only where it is larger than that area (its
// top-left corner then on the area's, so its caption stays in reach). The
// frame as it is when there is no area.
QRect FitOnScreen(const QRect& frame, const QList<QRect>& areas);

}  // namespace pl
