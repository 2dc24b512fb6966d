#pragma once

#include "fonts/FontGlyphs.h"
#include "fonts/FontTables.h"

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace pl {

// An icon font as a source of glyphs: its tables, the glyphs it lists and
// their outlines. A TrueType glyph's outline is read from the file's bytes
// when it is drawn; CFF outlines are taken from Qt's font reader when the
// font is opened, once, on the thread that opens it, and only read after.
// So a font may be drawn from several threads at once (the grid reads pages
// ahead on a worker), while Qt's raw fonts belong to the thread that made
// them.
class TIconFont {
 public:
  // The most outline elements a CFF font may bring: a few hundred thousand
  // serve the largest icon fonts.
  static constexpr qsizetype kMaxOutlineElements = 2'000'000;

  // Reads the font at path: EFOpenError or EReadError when it cannot be
  // read, EInvalidFont when it is no usable font. Needs a GUI application.
  static std::shared_ptr<const TIconFont> Open(const QString& path);
  // The same over the file's bytes; path names it in errors.
  static std::shared_ptr<const TIconFont> FromBytes(const QByteArray& bytes, const QString& path);

  const QString& Path() const { return path_; }
  const QString& Family() const { return tables_.Family; }
  const std::vector<TFontGlyph>& Glyphs() const { return glyphs_; }

  // Glyph i of the list drawn in black on transparent at size pixels (its
  // em), whole and centred in a square of that side: one larger than the
  // square is drawn smaller. ARGB32. Throws EInvalidFont for a TrueType
  // glyph whose data does not read.
  QImage Draw(size_t i, int size) const;

 private:
  TIconFont() = default;

  QString path_;
  QByteArray glyf_;  // TrueType outlines
  TFontTables tables_;
  std::vector<TFontGlyph> glyphs_;
  // CFF outlines by glyph of the list, at kOutlineSize pixels, and their
  // bounds, worked out before they are shared.
  std::vector<QPainterPath> outlines_;
  std::vector<QRectF> bounds_;
};

}  // namespace pl
