#include "similar/GlyphSignature.h"
#include "glyphview/GlyphImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pl {

namespace {

constexpr int kGrid = 32;       // the shape's grid
constexpr int kCells = 4;       // regions a side
constexpr int kDirections = 4;  // edge directions over half a turn
constexpr int kInkAlpha = 64;   // what counts towards the bounding box
static_assert(kCells * kCells * kDirections == kSignatureBytes);

using TGrid = std::array<float, size_t(kGrid) * kGrid>;

// The place of (x, y) in a grid row by row.
constexpr size_t At(int x, int y) { return size_t(y) * kGrid + size_t(x); }

// The weights with which source pixels [0, n) cover target cell i of the
// span [origin, origin + length) cut into kGrid cells: exact overlaps, so
// that a stroke keeps its weight at any size.
struct TSpan {
  int first = 0;
  std::vector<float> weights;
};
std::array<TSpan, kGrid> Spans(double origin, double length, int n) {
  std::array<TSpan, kGrid> spans;
  const double cell = length / kGrid;
  for (int i = 0; i < kGrid; ++i) {
    const double a = origin + i * cell;
    const double b = a + cell;
    const int from = std::max(0, int(std::floor(a)));
    const int to = std::min(n, int(std::ceil(b)));
    spans[size_t(i)].first = from;
    for (int x = from; x < to; ++x) {
      const double overlap = std::min<double>(x + 1, b) - std::max<double>(x, a);
      spans[size_t(i)].weights.push_back(float(std::max(0.0, overlap) / cell));
    }
  }
  return spans;
}

// Coverage of the shape's bounding box, its longer side filling the grid and
// the other centred. False for a picture without ink.
bool Coverage(const QImage& argb, TGrid& grid) {
  const int w = argb.width();
  const int h = argb.height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (qAlpha(line[x]) < kInkAlpha) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return false;
  const double bw = x1 - x0 + 1;
  const double bh = y1 - y0 + 1;
  const double side = std::max(bw, bh);
  const auto columns = Spans(x0 - (side - bw) / 2, side, w);
  const auto rows = Spans(y0 - (side - bh) / 2, side, h);
  // Rows first: each source row of the box once across, then down.
  std::vector<float> across(size_t(h) * kGrid, 0.f);
  for (int y = y0; y <= y1; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int i = 0; i < kGrid; ++i) {
      const TSpan& span = columns[size_t(i)];
      float sum = 0;
      for (size_t k = 0; k < span.weights.size(); ++k)
        sum += span.weights[k] * float(qAlpha(line[span.first + int(k)]));
      across[size_t(y) * kGrid + size_t(i)] = sum / 255.f;
    }
  }
  for (int j = 0; j < kGrid; ++j) {
    const TSpan& span = rows[size_t(j)];
    for (int i = 0; i < kGrid; ++i) {
      float sum = 0;
      for (size_t k = 0; k < span.weights.size(); ++k)
        sum += span.weights[k] * across[size_t(span.first + int(k)) * kGrid + size_t(i)];
      grid[At(i, j)] = sum;
    }
  }
  return true;
}

// A 1-2-1 smoothing each way, weights renormalised at the border: drawn
// strokes of 1 pixel at 16 and at 32 pixels then give edges alike.
void Smooth(TGrid& grid) {
  TGrid tmp;
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      float sum = 2 * grid[At(x, y)];
      float weight = 2;
      if (x > 0) sum += grid[At(x - 1, y)], weight += 1;
      if (x + 1 < kGrid) sum += grid[At(x + 1, y)], weight += 1;
      tmp[At(x, y)] = sum / weight;
    }
  }
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      float sum = 2 * tmp[At(x, y)];
      float weight = 2;
      if (y > 0) sum += tmp[At(x, y - 1)], weight += 1;
      if (y + 1 < kGrid) sum += tmp[At(x, y + 1)], weight += 1;
      grid[At(x, y)] = sum / weight;
    }
  }
}

// The direction of (x, y) over half a turn, in [0, 1): atan2 by a
// polynomial, close enough for soft binning and many times faster.
float HalfTurn(float x, float y) {
  if (y < 0 || (y == 0 && x < 0)) x = -x, y = -y;  // the twin edge
  const float ax = std::fabs(x);
  const float ay = std::fabs(y);
  const float t = std::min(ax, ay) / std::max(ax, ay);
  const float s = t * t;
  float a = ((-0.0464964749f * s + 0.15931422f) * s - 0.327622764f) * s * t + t;
  if (ay > ax) a = std::numbers::pi_v<float> / 2 - a;
  if (x < 0) a = std::numbers::pi_v<float> - a;
  const float turn = a / std::numbers::pi_v<float>;
  return turn >= 1.f ? 0.f : turn;
}

}  // namespace

TGlyphSignature SignatureOfShape(const QImage& picture) {
  TGlyphSignature signature;
  if (picture.isNull()) return signature;
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  TGrid grid;
  if (!Coverage(argb, grid)) return signature;
  Smooth(grid);
  Smooth(grid);
  std::array<float, kSignatureBytes> bins{};
  const auto at = [&](int x, int y) {
    return grid[At(std::clamp(x, 0, kGrid - 1), std::clamp(y, 0, kGrid - 1))];
  };
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      const float gx = at(x + 1, y - 1) + 2 * at(x + 1, y) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                       2 * at(x - 1, y) - at(x - 1, y + 1);
      const float gy = at(x - 1, y + 1) + 2 * at(x, y + 1) + at(x + 1, y + 1) - at(x - 1, y - 1) -
                       2 * at(x, y - 1) - at(x + 1, y - 1);
      const float strength = std::sqrt(gx * gx + gy * gy);
      if (strength < 1e-6f) continue;
      // Shared between the two nearest directions and the four nearest
      // regions, so that a small turn or shift moves little.
      const float d = HalfTurn(gx, gy) * kDirections - 0.5f;
      const int d0 = int(std::floor(d));
      const float df = d - float(d0);
      const int dA = (d0 + kDirections) % kDirections;
      const int dB = (d0 + 1) % kDirections;
      const float cx = (float(x) + 0.5f) / kGrid * kCells - 0.5f;
      const float cy = (float(y) + 0.5f) / kGrid * kCells - 0.5f;
      const int c0 = int(std::floor(cx));
      const int r0 = int(std::floor(cy));
      const float fx = cx - float(c0);
      const float fy = cy - float(r0);
      for (int dr = 0; dr < 2; ++dr) {
        const int r = r0 + dr;
        if (r < 0 || r >= kCells) continue;
        for (int dc = 0; dc < 2; ++dc) {
          const int c = c0 + dc;
          if (c < 0 || c >= kCells) continue;
          const float share = (dr ? fy : 1 - fy) * (dc ? fx : 1 - fx) * strength;
          const size_t cell = (size_t(r) * kCells + size_t(c)) * kDirections;
          bins[cell + size_t(dA)] += share * (1 - df);
          bins[cell + size_t(dB)] += share * df;
        }
      }
    }
  }
  float total = 0;
  for (const float b : bins) total += b;
  if (!(total > 0)) return signature;
  // Square roots of the shares: their squares sum to 1, so none passes 255,
  // and a large share weighs less against many small ones.
  for (size_t i = 0; i < bins.size(); ++i)
    signature.Bytes[i] = std::uint8_t(std::lround(std::sqrt(bins[i] / total) * 255.f));
  return signature;
}

TGlyphSignature SignatureOf(const TGlyph& glyph) {
  const QImage& strip = glyph.Alpha && !glyph.Own.IsNull() ? glyph.Own.Image : glyph.Bitmap.Image();
  return SignatureOfShape(GlyphImage(strip, ImageCount(glyph.Bitmap), 0, !glyph.Alpha));
}

int SignatureDistance(const TGlyphSignature& a, const TGlyphSignature& b) {
  int sum = 0;
  for (size_t i = 0; i < a.Bytes.size(); ++i) sum += std::abs(int(a.Bytes[i]) - int(b.Bytes[i]));
  return sum;
}

}  // namespace pl
