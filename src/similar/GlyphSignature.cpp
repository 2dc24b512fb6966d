#include "similar/GlyphSignature.h"
#include "glyphview/GlyphImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pl {

namespace {

constexpr int kGrid = 32;      // the shape's grid
constexpr int kCells = 4;      // regions a side
constexpr int kInkAlpha = 64;  // what counts towards the bounding box
// Edge directions over half a turn: the signature's, and a close look's.
constexpr int kDirections = 4;
constexpr int kCloseDirections = 8;
static_assert(kCells * kCells * kDirections == kSignatureBytes);
static_assert(kCells * kCells * kCloseDirections == kCloseLookValues);

using TGrid = std::array<float, size_t(kGrid) * kGrid>;

// The place of (x, y) in a grid row by row.
constexpr size_t At(int x, int y) { return size_t(y) * kGrid + size_t(x); }

// The weights with which source pixels [0, n) cover target cell i of the
// span [origin, origin + length) cut into kGrid cells: exact overlaps, so
// that a stroke keeps its weight at any size. The weights of every cell lie
// in one array (cell i's from Offset[i] to Offset[i + 1]), reused by each
// thread: a signature allocates nothing once its thread made one.
struct TSpans {
  std::array<int, kGrid> First{};
  std::array<int, kGrid + 1> Offset{};
  std::vector<float> Weights;
  void Make(double origin, double length, int n) {
    Weights.clear();
    const double cell = length / kGrid;
    for (int i = 0; i < kGrid; ++i) {
      const double a = origin + i * cell;
      const double b = a + cell;
      const int from = std::max(0, int(std::floor(a)));
      const int to = std::min(n, int(std::ceil(b)));
      First[size_t(i)] = from;
      Offset[size_t(i)] = int(Weights.size());
      for (int x = from; x < to; ++x) {
        const double overlap = std::min<double>(x + 1, b) - std::max<double>(x, a);
        Weights.push_back(float(std::max(0.0, overlap) / cell));
      }
    }
    Offset[kGrid] = int(Weights.size());
  }
};

// Coverage of the shape's bounding box, its longer side filling the grid and
// the other centred. False for a picture without ink.
bool Coverage(const QImage& argb, TGrid& grid) {
  const int w = argb.width();
  const int h = argb.height();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    int first = -1;
    int last = -1;
    for (int x = 0; x < w; ++x) {
      if (qAlpha(line[x]) < kInkAlpha) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return false;
  const double bw = x1 - x0 + 1;
  const double bh = y1 - y0 + 1;
  const double side = std::max(bw, bh);
  thread_local TSpans columns;
  thread_local TSpans rows;
  thread_local std::vector<float> across;
  columns.Make(x0 - (side - bw) / 2, side, w);
  rows.Make(y0 - (side - bh) / 2, side, h);
  // Rows first: each source row of the box once across, then down.
  across.assign(size_t(h) * kGrid, 0.f);
  for (int y = y0; y <= y1; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    float* out = across.data() + size_t(y) * kGrid;
    for (int i = 0; i < kGrid; ++i) {
      const float* weight = columns.Weights.data() + columns.Offset[size_t(i)];
      const int count = columns.Offset[size_t(i) + 1] - columns.Offset[size_t(i)];
      const QRgb* pixel = line + columns.First[size_t(i)];
      float sum = 0;
      for (int k = 0; k < count; ++k) sum += weight[k] * float(qAlpha(pixel[k]));
      out[i] = sum / 255.f;
    }
  }
  for (int j = 0; j < kGrid; ++j) {
    const float* weight = rows.Weights.data() + rows.Offset[size_t(j)];
    const int count = rows.Offset[size_t(j) + 1] - rows.Offset[size_t(j)];
    const float* in = across.data() + size_t(rows.First[size_t(j)]) * kGrid;
    float* out = grid.data() + size_t(j) * kGrid;
    for (int i = 0; i < kGrid; ++i) out[i] = 0;
    for (int k = 0; k < count; ++k) {
      const float wk = weight[k];
      const float* row = in + size_t(k) * kGrid;
      for (int i = 0; i < kGrid; ++i) out[i] += wk * row[i];
    }
  }
  return true;
}

// A 1-2-1 smoothing each way, weights renormalised at the border: drawn
// strokes of 1 pixel at 16 and at 32 pixels then give edges alike.
void Smooth(TGrid& grid) {
  TGrid tmp;
  constexpr int last = kGrid - 1;
  for (int y = 0; y < kGrid; ++y) {
    const float* in = grid.data() + size_t(y) * kGrid;
    float* out = tmp.data() + size_t(y) * kGrid;
    out[0] = (2 * in[0] + in[1]) / 3;
    for (int x = 1; x < last; ++x) out[x] = (in[x - 1] + 2 * in[x] + in[x + 1]) / 4;
    out[last] = (in[last - 1] + 2 * in[last]) / 3;
  }
  for (int x = 0; x < kGrid; ++x) grid[At(x, 0)] = (2 * tmp[At(x, 0)] + tmp[At(x, 1)]) / 3;
  for (int y = 1; y < last; ++y) {
    const float* up = tmp.data() + size_t(y - 1) * kGrid;
    const float* in = up + kGrid;
    const float* down = in + kGrid;
    float* out = grid.data() + size_t(y) * kGrid;
    for (int x = 0; x < kGrid; ++x) out[x] = (up[x] + 2 * in[x] + down[x]) / 4;
  }
  for (int x = 0; x < kGrid; ++x)
    grid[At(x, last)] = (tmp[At(x, last - 1)] + 2 * tmp[At(x, last)]) / 3;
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

// The shape's edge strengths in `Directions` directions over the regions,
// each the square root of its share of all, in a byte; all 0 for a picture
// without ink.
template <int Directions>
std::array<std::uint8_t, size_t(kCells) * kCells * Directions> EdgeShares(const QImage& picture) {
  std::array<std::uint8_t, size_t(kCells) * kCells * Directions> values{};
  if (picture.isNull()) return values;
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  TGrid grid;
  if (!Coverage(argb, grid)) return values;
  Smooth(grid);
  Smooth(grid);
  std::array<float, values.size()> bins{};
  // The grid with its border repeated one cell out: the edges need no
  // bounds checks.
  constexpr int kPadded = kGrid + 2;
  std::array<float, size_t(kPadded) * kPadded> padded;
  for (int y = -1; y <= kGrid; ++y) {
    const float* row = grid.data() + size_t(std::clamp(y, 0, kGrid - 1)) * kGrid;
    float* out = padded.data() + size_t(y + 1) * kPadded;
    out[0] = row[0];
    std::copy(row, row + kGrid, out + 1);
    out[kPadded - 1] = row[kGrid - 1];
  }
  // Where each row and column of the grid falls among the regions: the two
  // nearest and the share of each (0 past the border), the same for every
  // glyph.
  struct TShare {
    int First = 0;  // the nearer region before it, within the grid
    float Before = 0;
    float After = 0;
  };
  static const std::array<TShare, kGrid> shares = [] {
    std::array<TShare, kGrid> table{};
    for (int i = 0; i < kGrid; ++i) {
      const float c = (float(i) + 0.5f) / kGrid * kCells - 0.5f;
      const int c0 = int(std::floor(c));
      const float f = c - float(c0);
      TShare& t = table[size_t(i)];
      t.First = std::clamp(c0, 0, kCells - 2);
      t.Before = c0 >= 0 && c0 < kCells ? 1 - f : 0;
      t.After = c0 + 1 >= 0 && c0 + 1 < kCells ? f : 0;
      // At the first and last region the one share left lands on it.
      if (c0 < 0) t.Before = t.After, t.After = 0;
      if (c0 + 1 >= kCells) t.After = t.Before, t.Before = 0;
    }
    return table;
  }();
  for (int y = 0; y < kGrid; ++y) {
    const float* up = padded.data() + size_t(y) * kPadded + 1;
    const float* in = up + kPadded;
    const float* down = in + kPadded;
    const TShare& row = shares[size_t(y)];
    float* above = bins.data() + size_t(row.First) * kCells * Directions;
    float* below = above + size_t(kCells) * Directions;
    for (int x = 0; x < kGrid; ++x) {
      const float gx =
          up[x + 1] + 2 * in[x + 1] + down[x + 1] - up[x - 1] - 2 * in[x - 1] - down[x - 1];
      const float gy = down[x - 1] + 2 * down[x] + down[x + 1] - up[x - 1] - 2 * up[x] - up[x + 1];
      const float strength = std::sqrt(gx * gx + gy * gy);
      if (strength < 1e-6f) continue;
      // Shared between the two nearest directions and the four nearest
      // regions, so that a small turn or shift moves little.
      const float d = HalfTurn(gx, gy) * Directions - 0.5f;  // in [-0.5, Directions - 0.5)
      const int d0 = int(d + 1) - 1;
      const float df = d - float(d0);
      const size_t dA = size_t(d0 < 0 ? Directions - 1 : d0);
      const size_t dB = size_t(d0 + 1 == Directions ? 0 : d0 + 1);
      const TShare& column = shares[size_t(x)];
      const size_t left = size_t(column.First) * Directions;
      const size_t right = left + Directions;
      const float a = strength * (1 - df);
      const float b = strength * df;
      const float shares4[4] = {row.Before * column.Before, row.Before * column.After,
                                row.After * column.Before, row.After * column.After};
      above[left + dA] += shares4[0] * a;
      above[left + dB] += shares4[0] * b;
      above[right + dA] += shares4[1] * a;
      above[right + dB] += shares4[1] * b;
      below[left + dA] += shares4[2] * a;
      below[left + dB] += shares4[2] * b;
      below[right + dA] += shares4[3] * a;
      below[right + dB] += shares4[3] * b;
    }
  }
  float total = 0;
  for (const float b : bins) total += b;
  if (!(total > 0)) return values;
  // Square roots of the shares: their squares sum to 1, so none passes 255,
  // and a large share weighs less against many small ones.
  for (size_t i = 0; i < bins.size(); ++i)
    values[i] = std::uint8_t(std::lround(std::sqrt(bins[i] / total) * 255.f));
  return values;
}

// The hue shares of a picture's drawn pixels: a pixel of some colour (its
// chroma over a quarter) is shared between the two nearest hues.
std::array<std::uint8_t, kHues> HueShares(const QImage& picture) {
  std::array<std::uint8_t, kHues> values{};
  if (picture.isNull()) return values;
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  constexpr float kChroma = 0.25f;
  std::array<float, kHues> shares{};
  float total = 0;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      const float alpha = float(qAlpha(line[x])) / 255.f;
      if (alpha <= 0) continue;
      total += alpha;
      const float r = float(qRed(line[x])) / 255.f;
      const float g = float(qGreen(line[x])) / 255.f;
      const float b = float(qBlue(line[x])) / 255.f;
      const float high = std::max({r, g, b});
      const float chroma = high - std::min({r, g, b});
      if (chroma <= kChroma) continue;
      float hue = 0;  // in [0, kHues)
      if (high == r) {
        hue = std::fmod((g - b) / chroma + kHues, float(kHues));
      } else if (high == g) {
        hue = (b - r) / chroma + 2;
      } else {
        hue = (r - g) / chroma + 4;
      }
      const int first = int(hue) % kHues;
      const float f = hue - std::floor(hue);
      shares[size_t(first)] += alpha * (1 - f);
      shares[size_t((first + 1) % kHues)] += alpha * f;
    }
  }
  if (!(total > 0)) return values;
  for (size_t i = 0; i < shares.size(); ++i)
    values[i] = std::uint8_t(std::lround(std::sqrt(shares[i] / total) * 255.f));
  return values;
}

// The first image of a glyph, whose alpha is its shape.
QImage ShapeOf(const TGlyph& glyph) {
  const QImage& strip = glyph.Alpha && !glyph.Own.IsNull() ? glyph.Own.Image : glyph.Bitmap.Image();
  return GlyphImage(strip, ImageCount(glyph.Bitmap), 0, !glyph.Alpha);
}

}  // namespace

TGlyphSignature SignatureOfShape(const QImage& picture) {
  TGlyphSignature signature;
  signature.Bytes = EdgeShares<kDirections>(picture);
  return signature;
}

TCloseLook CloseLookOfShape(const QImage& picture) {
  TCloseLook look;
  // Converted once: both readings take it as it is.
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  look.Values = EdgeShares<kCloseDirections>(argb);
  look.Hues = HueShares(argb);
  look.PixelSize = picture.height();
  return look;
}

TGlyphSignature SignatureOf(const TGlyph& glyph) { return SignatureOfShape(ShapeOf(glyph)); }

TCloseLook CloseLookOf(const TGlyph& glyph) { return CloseLookOfShape(ShapeOf(glyph)); }

int SignatureDistance(const TGlyphSignature& a, const TGlyphSignature& b) {
  int sum = 0;
  for (size_t i = 0; i < a.Bytes.size(); ++i) sum += std::abs(int(a.Bytes[i]) - int(b.Bytes[i]));
  return sum;
}

}  // namespace pl
