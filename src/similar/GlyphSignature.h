#pragma once

// The likeness signature of a glyph: what "More Like This" compares. It is
// taken on the shape alone (the colour key or the alpha channel as the mask
// of the first image), so that a recoloured glyph, or one with another key
// colour, has the same signature; the shape is cut to its bounding box and
// laid on a fixed grid, so that a glyph drawn at 16, 22 or 32 pixels, or
// shifted by a pixel, has nearly the same one.
//
// What it holds: the shape's coverage on a 32 x 32 grid, smoothed, gives
// edge directions; their strengths, in 4 directions (0, 45, 90, 135 degrees,
// a dark-to-light edge counting as its light-to-dark twin) over 4 x 4
// regions, are the 64 values, each the square root of its share of all edge
// strength, in a byte. Distance is the sum of the bytes' differences.

#include "glyphview/GlyphReader.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace pl {

inline constexpr int kSignatureBytes = 64;

struct TGlyphSignature {
  std::array<std::uint8_t, kSignatureBytes> Bytes{};
  bool operator==(const TGlyphSignature&) const = default;
};

// The signature of a picture whose alpha channel is the shape (any format; a
// null or fully transparent picture has the zero signature).
TGlyphSignature SignatureOfShape(const QImage& picture);
// The signature of a glyph's first image: the strip's leftmost image of
// ImageCount images, keyed by its bottom-left colour unless the glyph is
// drawn by its alpha (then its own picture, not one recoloured for a face).
TGlyphSignature SignatureOf(const TGlyph& glyph);

// 0 for the same shape; the largest is 64 * 255.
int SignatureDistance(const TGlyphSignature& a, const TGlyphSignature& b);

// A closer look at a glyph than its signature, taken again from its picture
// for the nearest few of a query only, so nothing of it is held: the edges
// in 8 directions over the same regions, the pixel size the glyph was drawn
// at (its first image's height), which tells a glyph's siblings drawn on the
// same pixels, and its hues.
inline constexpr int kCloseLookValues = 128;
inline constexpr int kHues = 6;  // red, yellow, green, cyan, blue, magenta

struct TCloseLook {
  std::array<std::uint8_t, kCloseLookValues> Values{};
  // The share of the drawn pixels (by their alpha) in each hue, the square
  // root of it in a byte, so that a small red emblem tells; grey, black and
  // white pixels count towards the whole only, so a grey glyph made darker
  // or lighter keeps its hues.
  std::array<std::uint8_t, kHues> Hues{};
  int PixelSize = 0;
};

TCloseLook CloseLookOfShape(const QImage& picture);
TCloseLook CloseLookOf(const TGlyph& glyph);

}  // namespace pl
