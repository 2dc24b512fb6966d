#include "fonts/TrueTypeOutline.h"

#include "fonts/FontData.h"

#include <QTransform>

#include <vector>

namespace pl {

namespace {

constexpr int kMaxDepth = 8;

struct TDecoder {
  const QByteArray& glyf;
  const TFontTables& tables;
  const QString& path;
  qint64 points = 0;  // decoded so far, components included

  [[noreturn]] void Fail(const QString& what) const { throw EInvalidFont(path, what); }

  // The glyph's data, not copied.
  TFontData Data(quint32 glyph) const {
    if (glyph + 1 >= tables.Loca.size()) Fail(QStringLiteral("glyph %1 of none").arg(glyph));
    const quint32 from = tables.Loca[glyph];
    const quint32 to = tables.Loca[glyph + 1];
    return TFontData(QByteArray::fromRawData(glyf.constData() + from, qsizetype(to - from)), path,
                     "glyf");
  }

  // In font units, y up.
  QPainterPath Outline(quint32 glyph, int depth) {
    const TFontData data = Data(glyph);
    if (data.Size() == 0) return {};
    const qint16 contours = data.S16(0);
    return contours >= 0 ? Simple(data, contours) : Composite(data, depth);
  }

  QPainterPath Simple(const TFontData& data, int contours) {
    std::vector<int> ends(static_cast<size_t>(contours));
    for (int i = 0; i < contours; ++i) {
      ends[size_t(i)] = data.U16(10 + 2 * i);
      if (i > 0 && ends[size_t(i)] <= ends[size_t(i - 1)])
        Fail(QStringLiteral("glyf contours out of order"));
    }
    const qint64 count = contours == 0 ? 0 : ends.back() + 1;
    points += count;
    if (points > kMaxGlyphPoints) Fail(QStringLiteral("glyph of too many points"));
    qint64 at = 12 + 2 * qint64(contours) + data.U16(10 + 2 * qint64(contours));
    std::vector<quint8> flags;
    flags.reserve(size_t(count));
    while (qint64(flags.size()) < count) {
      const quint8 flag = data.U8(at++);
      int repeat = (flag & 8) ? data.U8(at++) : 0;
      flags.push_back(flag);
      while (repeat-- > 0 && qint64(flags.size()) < count) flags.push_back(flag);
    }
    std::vector<QPointF> pts(static_cast<size_t>(count));
    // x, then y: a short one is a byte whose sign the flag gives, a long one
    // two bytes; "same" keeps the last.
    for (int axis = 0; axis < 2; ++axis) {
      const quint8 shortBit = axis == 0 ? 2 : 4;
      const quint8 sameBit = axis == 0 ? 16 : 32;
      qint64 value = 0;
      for (qint64 k = 0; k < count; ++k) {
        const quint8 flag = flags[size_t(k)];
        if (flag & shortBit) {
          const int d = data.U8(at++);
          value += (flag & sameBit) ? d : -d;
        } else if (!(flag & sameBit)) {
          value += data.S16(at);
          at += 2;
        }
        (axis == 0 ? pts[size_t(k)].rx() : pts[size_t(k)].ry()) = double(value);
      }
    }
    QPainterPath outline;
    int from = 0;
    for (const int end : ends) {
      AddContour(outline, pts, flags, from, end);
      from = end + 1;
    }
    return outline;
  }

  static void AddContour(QPainterPath& outline, const std::vector<QPointF>& pts,
                         const std::vector<quint8>& flags, int from, int to) {
    const int n = to - from + 1;
    if (n < 2) return;
    const auto p = [&](int k) { return pts[size_t(from) + size_t(k)]; };
    const auto on = [&](int k) { return (flags[size_t(from) + size_t(k)] & 1) != 0; };
    // Start on a point on the curve: the first, else the last, else the
    // one implied between them.
    QPointF start;
    int first = 0;
    int last = n;
    if (on(0)) {
      start = p(0);
      first = 1;
    } else if (on(n - 1)) {
      start = p(n - 1);
      last = n - 1;
    } else {
      start = (p(0) + p(n - 1)) / 2;
    }
    outline.moveTo(start);
    bool pending = false;
    QPointF control;
    for (int k = first; k < last; ++k) {
      if (on(k)) {
        if (pending) {
          outline.quadTo(control, p(k));
        } else {
          outline.lineTo(p(k));
        }
        pending = false;
      } else {
        if (pending) outline.quadTo(control, (control + p(k)) / 2);
        control = p(k);
        pending = true;
      }
    }
    if (pending) {
      outline.quadTo(control, start);
    } else {
      outline.lineTo(start);
    }
    outline.closeSubpath();
  }

  QPainterPath Composite(const TFontData& data, int depth) {
    if (depth >= kMaxDepth) Fail(QStringLiteral("glyph components nested too deep"));
    QPainterPath outline;
    qint64 at = 10;
    quint16 flags = 0;
    do {
      flags = data.U16(at);
      const quint16 component = data.U16(at + 2);
      at += 4;
      // Each component counts as a point: components of empty glyphs nested
      // deep would otherwise cost nothing and take forever.
      if (++points > kMaxGlyphPoints) Fail(QStringLiteral("glyph of too many points"));
      double dx = 0;
      double dy = 0;
      if (flags & 1) {
        dx = data.S16(at);
        dy = data.S16(at + 2);
        at += 4;
      } else {
        dx = qint8(data.U8(at));
        dy = qint8(data.U8(at + 1));
        at += 2;
      }
      // Point numbers to match (no offsets) are taken as no move.
      if (!(flags & 2)) dx = dy = 0;
      const auto f2dot14 = [&](qint64 where) { return data.S16(where) / 16384.0; };
      double xx = 1, xy = 0, yx = 0, yy = 1;
      if (flags & 8) {
        xx = yy = f2dot14(at);
        at += 2;
      } else if (flags & 0x40) {
        xx = f2dot14(at);
        yy = f2dot14(at + 2);
        at += 4;
      } else if (flags & 0x80) {
        xx = f2dot14(at);
        xy = f2dot14(at + 2);
        yx = f2dot14(at + 4);
        yy = f2dot14(at + 6);
        at += 8;
      }
      const QTransform place(xx, xy, yx, yy, dx, dy);
      outline.addPath(place.map(Outline(component, depth + 1)));
    } while (flags & 0x20);
    return outline;
  }
};

}  // namespace

QPainterPath TrueTypeOutline(const QByteArray& glyf, const TFontTables& tables, quint32 glyph,
                             const QString& path) {
  TDecoder decoder{glyf, tables, path};
  // Font units are y up; a painter's are y down. Contours that overlap fill
  // as one: the non-zero rule, as fonts are drawn.
  QPainterPath outline = QTransform(1, 0, 0, -1, 0, 0).map(decoder.Outline(glyph, 0));
  outline.setFillRule(Qt::WindingFill);
  return outline;
}

}  // namespace pl
