#pragma once

#include "fonts/FontTables.h"

#include <QByteArray>
#include <QPainterPath>
#include <QString>

namespace pl {

// The most points one glyph may bring, its components' included: icon
// glyphs have a few thousand; a composite glyph that uses a large one over
// and over could bring billions.
inline constexpr qint64 kMaxGlyphPoints = 200'000;

// The outline of a TrueType glyph, in font units with y down (as a painter
// draws), from its glyf data: simple glyphs of quadratic contours, and
// composite glyphs of others moved, scaled or turned, up to a depth of 8.
// Empty for a glyph without data. Reads the bytes only, so it may run on
// any thread. Throws EInvalidFont (naming path) where the data does not
// hold what it says.
QPainterPath TrueTypeOutline(const QByteArray& glyf, const TFontTables& tables, quint32 glyph,
                             const QString& path);

}  // namespace pl
