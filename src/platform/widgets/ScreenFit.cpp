/*
 * Chooses one area in two passes, by largest overlap and then, only if nothing overlaps, by
 * distance from the frame's centre; the size is cut before the position is clamped, because the
 * clamp's upper bound depends on it.
 */
#include "platform/widgets/ScreenFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pl {

namespace {

std::int64_t AreaOf(const QRect& r) {
  // Widened before multiplying, so the product is computed in 64 bits; an empty intersection
  // counts as 0.
  return r.isValid() ? std::int64_t(r.width()) * r.height() : 0;
}

// How far a point is from a rectangle, squared (0 inside it).
std::int64_t DistanceSquared(const QPoint& p, const QRect& r) {
  const std::int64_t dx = p.x() < r.left() ? r.left() - p.x() : std::max(0, p.x() - r.right());
  const std::int64_t dy = p.y() < r.top() ? r.top() - p.y() : std::max(0, p.y() - r.bottom());
  return dx * dx + dy * dy;
}

}  // namespace

QRect FitOnScreen(const QRect& frame, const QList<QRect>& areas) {
  if (areas.isEmpty()) return frame;
  qsizetype best = -1;
  std::int64_t most = 0;
  for (qsizetype i = 0; i < areas.size(); ++i) {
    const std::int64_t shared = AreaOf(frame & areas[i]);
    // Strictly greater, so the earlier area wins a tie and zero overlap leaves best at -1.
    if (shared > most) {
      most = shared;
      best = i;
    }
  }
  if (best < 0) {
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (qsizetype i = 0; i < areas.size(); ++i) {
      const std::int64_t d = DistanceSquared(frame.center(), areas[i]);
      if (d < nearest) {
        nearest = d;
        best = i;
      }
    }
  }
  const QRect area = areas[best];
  const QSize size(std::min(frame.width(), area.width()), std::min(frame.height(), area.height()));
  // With an area from 0, 1920 wide, a frame 300 wide at 1800 moves to 1620.
  const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - size.width());
  const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - size.height());
  return {QPoint(left, top), size};
}

}  // namespace pl
