#include "fonts/IconFont.h"

#include "fonts/TrueTypeOutline.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileStamp.h"

#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace pl {

namespace {

// The pixel size CFF outlines are taken at; drawing scales them.
constexpr double kOutlineSize = 256;

}  // namespace

std::shared_ptr<const TIconFont> TIconFont::Open(const QString& path) {
  if (FileStampOf(path).Size > TFontTables::kMaxFileBytes) {
    throw EInvalidFont(path, QStringLiteral("larger than 64 MB"));
  }
  return FromBytes(ReadFileBytes(path), path);
}

std::shared_ptr<const TIconFont> TIconFont::FromBytes(const QByteArray& bytes,
                                                      const QString& path) {
  std::shared_ptr<TIconFont> font(new TIconFont);
  font->path_ = path;
  font->tables_ = TFontTables::Parse(bytes, path);
  TFontTables& tables = font->tables_;
  if (tables.Outlines == TFontTables::TOutlines::TrueType) {
    font->glyf_ = bytes.mid(qsizetype(tables.GlyfOffset), qsizetype(tables.GlyfLength));
    font->glyphs_ = ListFontGlyphs(tables);
  } else {
    // Made and let go here: a raw font is its thread's.
    const QRawFont raw(bytes, kOutlineSize, QFont::PreferNoHinting);
    if (!raw.isValid()) throw EInvalidFont(path, QStringLiteral("its outlines do not read"));
    qsizetype elements = 0;
    std::vector<QPainterPath> outlines(tables.Code.size());
    const auto draws = [&](quint32 glyph) {
      QPainterPath outline = raw.pathForGlyph(glyph);
      elements += outline.elementCount();
      if (elements > kMaxOutlineElements) {
        throw EInvalidFont(path, QStringLiteral("outlines too large"));
      }
      if (outline.isEmpty() || outline.boundingRect().isEmpty()) return false;
      outlines[glyph] = std::move(outline);
      return true;
    };
    font->glyphs_ = ListFontGlyphs(tables, draws);
    for (const TFontGlyph& glyph : font->glyphs_) {
      font->outlines_.push_back(std::move(outlines[glyph.Glyph]));
      // Asked now, while the path is this thread's alone: a path keeps its
      // bounds once worked out.
      font->bounds_.push_back(font->outlines_.back().boundingRect());
    }
  }
  // Of the tables, drawing needs no more than the outlines' places.
  tables.Code = {};
  tables.Names = {};
  return font;
}

QImage TIconFont::Draw(size_t i, int size) const {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (i >= glyphs_.size() || size <= 0) return image.convertToFormat(QImage::Format_ARGB32);
  QPainterPath outline;
  QRectF b;
  double units = kOutlineSize;
  if (tables_.Outlines == TFontTables::TOutlines::TrueType) {
    // Read now, this thread's own.
    outline = TrueTypeOutline(glyf_, tables_, glyphs_[i].Glyph, path_);
    b = outline.boundingRect();
    units = tables_.UnitsPerEm;
  } else {
    outline = outlines_[i];
    b = bounds_[i];
  }
  if (b.isEmpty()) return image.convertToFormat(QImage::Format_ARGB32);
  double scale = size / units;
  const double side = std::max(b.width(), b.height()) * scale;
  if (side > size) scale *= size / side;
  // The left and top edges of the glyph on whole pixels: a centre between
  // two pixels would blur every edge.
  const double x = std::round((size - b.width() * scale) / 2);
  const double y = std::round((size - b.height() * scale) / 2);
  QTransform place;
  place.translate(x - b.left() * scale, y - b.top() * scale);
  place.scale(scale, scale);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(place.map(outline), Qt::black);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace pl
