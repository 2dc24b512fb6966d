// The program's own pictures: the icons, the main window's button pictures,
// the glyph menu's images and the small tool pictures of the list windows.
// One style throughout: a one-pixel dark outline of the fill's own hue over a
// top-lit gradient, drawn anti-aliased on pixel centres so that edges stay
// crisp at 16 x 16.
#include "Artwork.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The three tones of one material: light and base are the top and bottom of the fill gradient,
// dark is the outline.
struct Hue {
  QColor light, base, dark;
};

const Hue kBlue{QColor(0x8c, 0xc0, 0xf7), QColor(0x2f, 0x74, 0xd0), QColor(0x17, 0x45, 0x8f)};
const Hue kGreen{QColor(0x9d, 0xe3, 0x8c), QColor(0x3a, 0x9d, 0x48), QColor(0x1f, 0x63, 0x2a)};
const Hue kRed{QColor(0xff, 0x9c, 0x8c), QColor(0xd6, 0x3e, 0x31), QColor(0x86, 0x1d, 0x15)};
const Hue kYellow{QColor(0xff, 0xe6, 0x98), QColor(0xf0, 0xb4, 0x35), QColor(0x9a, 0x6a, 0x12)};
const Hue kGrey{QColor(0xf2, 0xf4, 0xf6), QColor(0xa7, 0xb0, 0xba), QColor(0x55, 0x5e, 0x69)};
const Hue kBrown{QColor(0xec, 0xc0, 0x86), QColor(0xbf, 0x84, 0x44), QColor(0x6e, 0x44, 0x1b)};
const Hue kPaper{QColor(0xff, 0xff, 0xff), QColor(0xe4, 0xea, 0xf0), QColor(0x5b, 0x66, 0x73)};

// The gradient runs straight down the given box. Shape passes the bounds of its path, so a small
// part goes through the whole range from light to base just as a large one does.
QBrush Lit(const Hue& hue, const QRectF& box) {
  QLinearGradient g(box.topLeft(), box.bottomLeft());
  g.setColorAt(0, hue.light);
  g.setColorAt(1, hue.base);
  return g;
}

// Fills a shape with its hue's gradient and outlines it in the dark tone.
void Shape(QPainter& p, const QPainterPath& path, const Hue& hue) {
  // The pen is centred on the path, so an edge at x = 1.5 covers exactly the pixel from 1 to 2.
  // This is why most coordinates end in .5. Pen and brush stay set on the painter afterwards, so
  // code that draws directly after a Shape call sets its own.
  p.setPen(QPen(hue.dark, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  p.setBrush(Lit(hue, path.boundingRect()));
  p.drawPath(path);
}

QPainterPath Poly(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& pt : points) {
    if (first)
      path.moveTo(pt);
    else
      path.lineTo(pt);
    first = false;
  }
  // Closing the path joins the last point to the first, so callers list each corner once and the
  // outline has no gap.
  path.closeSubpath();
  return path;
}

QPainterPath Rect(qreal x, qreal y, qreal w, qreal h, qreal radius = 0) {
  QPainterPath path;
  if (radius > 0)
    path.addRoundedRect(x, y, w, h, radius, radius);
  else
    path.addRect(x, y, w, h);
  return path;
}

// The outline of a thick stroke along a path, as a fillable shape.
QPainterPath Thick(const QPainterPath& spine, qreal width, Qt::PenCapStyle cap = Qt::RoundCap) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(cap);
  stroker.setJoinStyle(Qt::RoundJoin);
  // Simplifying merges overlapping parts of the stroke into one area. Without it, Shape would
  // outline the inner edges too, for example where the two bars of Delete cross.
  return stroker.createStroke(spine).simplified();
}

void Letter(QPainter& p, const QRectF& box, const QString& text, int pixels, QColor colour) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // The size is in pixels of the drawing's own space, so the letter scales with the painter like
  // the shapes around it and doesn't depend on the screen's resolution.
  font.setPixelSize(pixels);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

QPainterPath Star(QPointF centre, qreal outer, qreal inner) {
  QPainterPath path;
  // Ten corners 36 degrees apart, alternating between the outer and inner radius, make five
  // points. The start at -90 degrees is straight up, because y grows downwards.
  for (int i = 0; i < 10; ++i) {
    const qreal r = (i % 2) ? inner : outer;
    const qreal a = -M_PI / 2 + i * M_PI / 5;
    const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

// ---- pictures, in a 16 x 16 space unless said otherwise ----

void Next(QPainter& p) {
  Shape(
      p,
      Poly({{1.5, 5.5}, {7.5, 5.5}, {7.5, 1.5}, {14.5, 8}, {7.5, 14.5}, {7.5, 10.5}, {1.5, 10.5}}),
      kGreen);
}

void Prev(QPainter& p) {
  // Mirrors Next about x = 8: the scale is applied to a point first, then the shift, so x = 1.5
  // becomes -1.5 and then 14.5. The gradient runs vertically and keeps its light from the top. The
  // transform is left on the painter, which Write creates anew for each picture.
  p.translate(16, 0);
  p.scale(-1, 1);
  Next(p);
}

void Flat(QPainter& p) {
  // A flat tool bar: buttons without frames on one plain strip.
  Shape(p, Rect(0.5, 3.5, 15, 9, 1.5), kGrey);
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(2, 6, 3, 4), kRed.base);
  p.fillRect(QRectF(6.5, 6, 3, 4), kGreen.base);
  p.fillRect(QRectF(11, 6, 3, 4), kBlue.base);
}

void Disable(QPainter& p) {
  Shape(p, Rect(3.5, 3.5, 9, 9, 1), kBlue);
  p.setBrush(Qt::NoBrush);
  // The sign is drawn twice, wide and dark, then narrower and bright, which leaves a dark rim of
  // (3.2 - 1.8) / 2 = 0.7 on each side. Ring and bar share each pass so that no dark edge cuts
  // between them where they meet.
  p.setPen(QPen(kRed.dark, 3.2));
  p.drawEllipse(QPointF(8, 8), 5.6, 5.6);
  p.drawLine(QPointF(4.1, 11.9), QPointF(11.9, 4.1));
  p.setPen(QPen(kRed.base, 1.8));
  p.drawEllipse(QPointF(8, 8), 5.6, 5.6);
  p.drawLine(QPointF(4.1, 11.9), QPointF(11.9, 4.1));
}

void Help(QPainter& p) {
  QPainterPath disc;
  disc.addEllipse(QPointF(8, 8), 7, 7);
  Shape(p, disc, kBlue);
  Letter(p, QRectF(0, 0.5, 16, 16), QStringLiteral("?"), 12, Qt::white);
}

void Exit(QPainter& p) {
  // An open door with the way out.
  p.setPen(QPen(kGrey.dark, 1.0));
  p.setBrush(QColor(0x3a, 0x43, 0x50));
  p.drawRect(QRectF(2.5, 1.5, 8, 13));
  // The door leaf hangs on the left edge of the dark opening. Its free edge at x = 6.5 is shifted
  // downwards, which makes it look swung towards the viewer.
  Shape(p, Poly({{2.5, 1.5}, {6.5, 3}, {6.5, 15.5}, {2.5, 14.5}}), kBrown);
  Shape(p, Poly({{7.5, 6.5}, {10.5, 6.5}, {10.5, 4}, {15, 8}, {10.5, 12}, {10.5, 9.5}, {7.5, 9.5}}),
        kGreen);
}

// x, y, w and h give the front face; the lid and the right side extend by depth upwards and to the
// right. The whole box therefore spans x to x + w + depth and y - depth to y + h, and callers must
// leave room for that. Packs, with 1.5, 6.5, 9, 8 and 4, reaches from 1.5 to 14.5 across and from
// 2.5 to 14.5 down.
void Box(QPainter& p, qreal x, qreal y, qreal w, qreal h, qreal depth) {
  const qreal r = x + w;
  const qreal b = y + h;
  Shape(p, Poly({{x, y}, {r, y}, {r, b}, {x, b}}), kBrown);
  Shape(p, Poly({{x, y}, {x + depth, y - depth}, {r + depth, y - depth}, {r, y}}),
        Hue{kBrown.light, kBrown.light, kBrown.dark});
  Shape(p, Poly({{r, y}, {r + depth, y - depth}, {r + depth, b - depth}, {r, b}}),
        Hue{kBrown.base, kBrown.dark.lighter(130), kBrown.dark});
}

void Packs(QPainter& p) {
  Box(p, 1.5, 6.5, 9, 8, 4);
  // Packing tape across the lid and down the front.
  p.setPen(QPen(kYellow.light, 1.4));
  // The lid slants by one unit across for each unit up, so at y = 4.4, which is 2.1 above the
  // front edge, it runs from about x = 3.6 to 12.6.
  p.drawLine(QPointF(3.7, 4.4), QPointF(12.7, 4.4));
  p.drawLine(QPointF(6, 7.2), QPointF(6, 10));
}

void FolderBack(QPainter& p, const Hue& hue) {
  Shape(p, Poly({{1.5, 3.5}, {5.5, 3.5}, {7, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}), hue);
}

void Path(QPainter& p) {
  FolderBack(p, kYellow);
  Shape(p, Star(QPointF(10.5, 9.8), 4.6, 2.0), kRed);
}

void Open(QPainter& p) {
  // The back gets darker tones than the front flap, so the two stay distinct although both are
  // yellow.
  FolderBack(p, Hue{kYellow.base, kYellow.base.darker(115), kYellow.dark});
  Shape(p, Poly({{4, 7.5}, {15.5, 7.5}, {12.5, 13.5}, {1.5, 13.5}}), kYellow);
}

void Page(QPainter& p, qreal x, qreal y, qreal w, qreal h) {
  // The top right corner is cut off by 3 units, so w and h must be larger than that.
  Shape(p, Poly({{x, y}, {x + w - 3, y}, {x + w, y + 3}, {x + w, y + h}, {x, y + h}}), kPaper);
  p.setPen(QPen(kBlue.light.darker(115), 1.0));
  // Text lines stand 2 units apart and stop short of the bottom edge. A page at y = 1.5 with
  // height 10 gets them at 5, 7 and 9.
  for (qreal ly = y + 3.5; ly < y + h - 1; ly += 2)
    p.drawLine(QPointF(x + 2, ly), QPointF(x + w - 2.5, ly));
}

void Copy(QPainter& p) {
  Page(p, 1.5, 1.5, 8, 10);
  Page(p, 6.5, 4.5, 8, 10);
}

void Floppy(QPainter& p, qreal x, qreal y, qreal s) {
  // s: the side; the parts scale with it.
  Shape(p, Rect(x, y, s, s, 1), kBlue);
  // The parts are laid out on a grid of 13 units per side. Save passes 13, so u is 1; SavePack
  // passes 10, so u is about 0.77. Pen widths don't follow u, which keeps the outlines at one unit
  // in both.
  const qreal u = s / 13;
  p.setPen(QPen(kGrey.dark, 1.0));
  p.setBrush(kGrey.light);
  p.drawRect(QRectF(x + 3 * u, y, 7 * u, 4.5 * u));
  p.fillRect(QRectF(x + 7.5 * u, y + 1 * u, 1.5 * u, 2.5 * u), kGrey.dark);
  p.setPen(QPen(kPaper.dark, 1.0));
  p.setBrush(Qt::white);
  // The height s - 7 * u equals 6 * u, so the label ends exactly on the lower edge of the body.
  p.drawRect(QRectF(x + 2 * u, y + 7 * u, 9 * u, s - 7 * u));
}

void Save(QPainter& p) { Floppy(p, 1.5, 1.5, 13); }

void SavePack(QPainter& p) {
  Floppy(p, 0.5, 0.5, 10);
  Box(p, 7.5, 10.5, 5, 4, 2);
}

void NumGlyphs(QPainter& p) {
  // A strip of four button images.
  Shape(p, Rect(0.5, 4.5, 15, 7), kPaper);
  p.setPen(QPen(kPaper.dark, 1.0));
  // The dividers split the 15 unit width into quarters of 3.75, counted from the left edge at 0.5.
  for (qreal x : {4.25, 8.0, 11.75}) p.drawLine(QPointF(x, 5), QPointF(x, 11));
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(1.5, 6.5, 2, 3), kBlue.base);
  p.fillRect(QRectF(5.2, 6.5, 2, 3), kGrey.base);
  p.fillRect(QRectF(9, 6.5, 2, 3), kBlue.dark);
  p.fillRect(QRectF(12.7, 6.5, 2, 3), kGreen.base);
}

QPainterPath Plus(QPointF c, qreal arm, qreal thick) {
  QPainterPath path;
  // The two bars overlap in the middle. Winding fill keeps that square filled, where the default
  // odd-even rule would leave a hole, and simplified() then drops the edges inside the cross.
  path.setFillRule(Qt::WindingFill);
  path.addRect(c.x() - arm, c.y() - thick / 2, 2 * arm, thick);
  path.addRect(c.x() - thick / 2, c.y() - arm, thick, 2 * arm);
  return path.simplified();
}

void Add(QPainter& p) { Shape(p, Plus({8, 8}, 5.5, 4), kGreen); }

void AddAll(QPainter& p) {
  Shape(p, Rect(1.5, 1.5, 7, 7), kPaper);
  Shape(p, Rect(3.5, 3.5, 7, 7), kPaper);
  Shape(p, Rect(5.5, 5.5, 7, 7), kPaper);
  // Drawn last so that the plus covers the corner of the front sheet.
  Shape(p, Plus({11.5, 11.5}, 4, 3), kGreen);
}

void Remove(QPainter& p) { Shape(p, Rect(2.5, 6, 11, 4, 1), kRed); }

void Ok(QPainter& p) {
  QPainterPath tick;
  tick.moveTo(3, 8.5);
  tick.lineTo(6.5, 12);
  tick.lineTo(13, 4);
  Shape(p, Thick(tick, 3.4), kGreen);
}

void Delete(QPainter& p) {
  QPainterPath cross;
  cross.moveTo(4, 4);
  cross.lineTo(12, 12);
  // A second moveTo starts a separate bar, so no line joins the end of the first to the start of
  // this one.
  cross.moveTo(12, 4);
  cross.lineTo(4, 12);
  Shape(p, Thick(cross, 3.6), kRed);
}

void Clear(QPainter& p) {
  // An eraser over a wiped line.
  p.setPen(QPen(kGrey.base, 1.0));
  p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
  p.save();
  // Both halves of the eraser are laid out around the origin and turned together about (8, 7.5).
  // They meet at x = -0.5. The restore below takes the rotation off the painter again.
  p.translate(8, 7.5);
  p.rotate(-35);
  Shape(p, Rect(-6.5, -3, 6, 6, 1),
        Hue{QColor(0xff, 0xc4, 0xd2), QColor(0xea, 0x8a, 0xa4), QColor(0x8a, 0x33, 0x4e)});
  Shape(p, Rect(-0.5, -3, 7, 6, 1), kBlue);
  p.restore();
}

void HelpBook(QPainter& p) {
  p.setPen(QPen(kPaper.dark, 1.0));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3.5, 12.5, 10, 2));
  // The cover goes over the white block of pages, leaving only their lower part visible beneath
  // it.
  Shape(p, Rect(2.5, 1.5, 11, 11.5, 1), kBlue);
  p.setPen(QPen(kBlue.dark, 1.0));
  p.drawLine(QPointF(4.5, 2), QPointF(4.5, 12.5));
  Letter(p, QRectF(4, 1.5, 10, 11), QStringLiteral("?"), 10, Qt::white);
}

// ---- 32 x 32 ----

void Bevel(QPainter& p, QRectF r, bool sunken) {
  p.setPen(Qt::NoPen);
  p.fillRect(r, sunken ? QColor(0xd4, 0xda, 0xe0) : QColor(0xee, 0xf1, 0xf4));
  // Light falls from the top left: a raised button is white along the top and left and dark along
  // the bottom and right, and a sunken one swaps the two.
  const QColor hi = sunken ? kGrey.dark : Qt::white;
  const QColor lo = sunken ? Qt::white : kGrey.dark;
  p.setPen(QPen(hi, 1.0));
  // The lines lie half a unit inside the rectangle, so the frame doesn't spill over its bounds.
  // The lo lines come second and take the two corners they share with the hi lines.
  p.drawLine(QPointF(r.left() + 0.5, r.top() + 0.5), QPointF(r.right() - 0.5, r.top() + 0.5));
  p.drawLine(QPointF(r.left() + 0.5, r.top() + 0.5), QPointF(r.left() + 0.5, r.bottom() - 0.5));
  p.setPen(QPen(lo, 1.0));
  p.drawLine(QPointF(r.left() + 0.5, r.bottom() - 0.5), QPointF(r.right() - 0.5, r.bottom() - 0.5));
  p.drawLine(QPointF(r.right() - 0.5, r.top() + 0.5), QPointF(r.right() - 0.5, r.bottom() - 0.5));
}

void Sun(QPainter& p, QPointF c, qreal r) {
  p.setPen(QPen(kYellow.dark, 1.2, Qt::SolidLine, Qt::RoundCap));
  // Eight rays 45 degrees apart, starting 1.2 outside the disc and 1.8 long. The full reach is r +
  // 3 plus the round cap, so Icon's radius of 2.6 needs about 6.2 around the centre.
  for (int i = 0; i < 8; ++i) {
    const qreal a = i * M_PI / 4;
    p.drawLine(QPointF(c.x() + (r + 1.2) * std::cos(a), c.y() + (r + 1.2) * std::sin(a)),
               QPointF(c.x() + (r + 3.0) * std::cos(a), c.y() + (r + 3.0) * std::sin(a)));
  }
  QPainterPath disc;
  disc.addEllipse(c, r, r);
  Shape(p, disc, kYellow);
}

// The program: a 2 x 2 grid of glyph buttons, one pressed and lit.
void Icon(QPainter& p) {
  // The backing plate must come first, then the four buttons, then the symbols on them, since each
  // layer paints over the one before. MakeIcons also draws this into the SVG, so changes here show
  // in both formats.
  Shape(p, Rect(0.5, 0.5, 31, 31, 4),
        Hue{QColor(0x6d, 0x8f, 0xb8), QColor(0x34, 0x55, 0x80), QColor(0x1c, 0x2f, 0x4a)});
  Bevel(p, QRectF(3, 3, 12, 12), true);
  Bevel(p, QRectF(17, 3, 12, 12), false);
  Bevel(p, QRectF(3, 17, 12, 12), false);
  Bevel(p, QRectF(17, 17, 12, 12), false);
  Sun(p, QPointF(9.5, 9.5), 2.6);
  Shape(p,
        Poly({{19.5, 7.5},
              {22.5, 7.5},
              {22.5, 5.5},
              {26.5, 9},
              {22.5, 12.5},
              {22.5, 10.5},
              {19.5, 10.5}}),
        kBlue);
  QPainterPath tick;
  tick.moveTo(5.8, 23);
  tick.lineTo(8, 25.2);
  tick.lineTo(12, 20.2);
  Shape(p, Thick(tick, 2.2), kGreen);
  QPainterPath dot;
  dot.addEllipse(QPointF(23, 23), 3.5, 3.5);
  Shape(p, dot, kRed);
}

// The light of the name: a bulb, drawn in 32 x 32.
void Bulb(QPainter& p) {
  p.setPen(QPen(kYellow.base, 1.6, Qt::SolidLine, Qt::RoundCap));
  // Five rays fan out 36 degrees apart around (16, 12), from -162 to -18 degrees. They cover only
  // the upper side and leave the socket free.
  for (int i = -2; i <= 2; ++i) {
    const qreal a = -M_PI / 2 + i * M_PI / 5;
    p.drawLine(QPointF(16 + 11.5 * std::cos(a), 12 + 11.5 * std::sin(a)),
               QPointF(16 + 14.5 * std::cos(a), 12 + 14.5 * std::sin(a)));
  }
  QPainterPath glass;
  glass.moveTo(12, 21.5);
  // The right half mirrors the left about x = 16: 12 pairs with 20, 7 with 25 and 11 with 21. A
  // change to one side needs its counterpart on the other.
  glass.cubicTo(12, 17, 7, 15.5, 7, 11);
  glass.cubicTo(7, 5.5, 11, 2.5, 16, 2.5);
  glass.cubicTo(21, 2.5, 25, 5.5, 25, 11);
  glass.cubicTo(25, 15.5, 20, 17, 20, 21.5);
  glass.closeSubpath();
  // The highlight sits up and left of the middle of the glass, so the bulb looks round rather than
  // flat.
  QRadialGradient shine(QPointF(13.5, 8), 12);
  shine.setColorAt(0, Qt::white);
  shine.setColorAt(0.45, kYellow.light);
  shine.setColorAt(1, kYellow.base);
  p.setPen(QPen(kYellow.dark, 1.0));
  p.setBrush(shine);
  p.drawPath(glass);
  // The socket starts at y = 21.5, where the glass closes, and covers that seam.
  Shape(p, Rect(11.5, 21.5, 9, 6, 1), kGrey);
  p.setPen(QPen(kGrey.dark, 1.0));
  p.drawLine(QPointF(12, 23.5), QPointF(20, 23.5));
  p.drawLine(QPointF(12, 25.5), QPointF(20, 25.5));
  Shape(p, Rect(13.5, 27.5, 5, 2.5, 1), kGrey);
}

void About(QPainter& p) {
  QPainterPath disc;
  disc.addEllipse(QPointF(16, 16), 14.5, 14.5);
  Shape(p, disc, kBlue);
  Letter(p, QRectF(0, 1, 32, 32), QStringLiteral("i"), 22, Qt::white);
  Shape(p, Star(QPointF(25.5, 6.5), 5, 2), kYellow);
}

// One entry of the output list. name has no extension and isn't owned, so its characters must
// outlive the entry. size is the width and height of the PNG in pixels; when it differs from
// space, Write scales the drawing to fit.
struct Picture {
  const char* name;
  int size;
  int space;  // the size the drawing is made for
  std::function<void(QPainter&)> draw;
};

bool Write(const QString& dir, const Picture& pic) {
  // Painting is done in the premultiplied format, which QPainter handles well, and the result is
  // converted to plain ARGB before saving. The fill is needed because a new QImage holds
  // uninitialised pixels.
  QImage image(pic.size, pic.size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is read for conversion and saving.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A drawing made for 32 and written at 16 is scaled by 0.5, outlines included, so a one-unit
    // pen covers half a pixel there.
    if (pic.size != pic.space) p.scale(qreal(pic.size) / pic.space, qreal(pic.size) / pic.space);
    pic.draw(p);
  }
  // name may contain subdirectories, as in MakeIcons, but they must exist already because save
  // doesn't create them.
  const QString file = QDir(dir).filePath(QString::fromLatin1(pic.name) + ".png");
  if (!image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

}  // namespace

int MakePictures(const QString& dir) {
  // The same drawing may be listed at two sizes: icon and icon16 both use Icon, made for 32. The
  // names become file names, so each must be unique or the later picture overwrites the earlier.
  const std::vector<Picture> pictures = {
      {"icon", 32, 32, Icon},           {"icon16", 16, 32, Icon},   {"icon2", 32, 32, Bulb},
      {"icon2-16", 16, 32, Bulb},       {"about", 32, 32, About},   {"next", 16, 16, Next},
      {"prev", 16, 16, Prev},           {"flat", 16, 16, Flat},     {"disable", 16, 16, Disable},
      {"help", 16, 16, Help},           {"exit", 16, 16, Exit},     {"packs", 16, 16, Packs},
      {"path", 16, 16, Path},           {"copy", 16, 16, Copy},     {"save", 16, 16, Save},
      {"numglyphs", 16, 16, NumGlyphs}, {"add", 16, 16, Add},       {"addall", 16, 16, AddAll},
      {"remove", 16, 16, Remove},       {"ok", 16, 16, Ok},         {"open", 16, 16, Open},
      {"savepack", 16, 16, SavePack},   {"delete", 16, 16, Delete}, {"clear", 16, 16, Clear},
      {"helpbook", 16, 16, HelpBook},
  };
  for (const Picture& pic : pictures) {
    // Stops at the first failure; pictures written before it stay on disk.
    if (!Write(dir, pic)) return -1;
  }
  return int(pictures.size());
}

int MakeIcons(const QString& dir) {
  // The program's icon in the sizes desktops ask for, in the hicolor layout.
  const QString name = QStringLiteral("com.example.pictolumina");
  int written = 0;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(size);
    // The bytes need a named variable, because Picture keeps only the pointer from constData() and
    // Write uses it after this statement. For size 16 the path begins with 16x16/apps/.
    const QByteArray file = (QStringLiteral("%1x%1/apps/").arg(size) + name).toLatin1();
    // The directory must be made before Write runs. Every size is drawn from the same 32 unit
    // space, so 16 scales by 0.5, 48 by 1.5 and 256 by 8.
    if (!QDir().mkpath(apps) || !Write(dir, {file.constData(), size, 32, Icon})) return -1;
    ++written;
  }
  const QString scalable = dir + QStringLiteral("/scalable/apps");
  const QString svg = scalable + QLatin1Char('/') + name + QStringLiteral(".svg");
  if (!QDir().mkpath(scalable)) return -1;
  QSvgGenerator generator;
  generator.setFileName(svg);
  generator.setSize(QSize(32, 32));
  // The view box matches the space Icon is drawn in, so no scaling is needed here. File name, size
  // and view box must be set before painting begins.
  generator.setViewBox(QRect(0, 0, 32, 32));
  generator.setTitle(QStringLiteral("Pictolumina"));
  {
    // The painter is declared after the generator and ends with this scope, which completes the
    // SVG while the generator still exists.
    QPainter p;
    if (!p.begin(&generator)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(svg));
      return -1;
    }
    p.setRenderHint(QPainter::Antialiasing);
    Icon(p);
  }
  // The SVG counts as one more file on top of the eight PNGs, so success gives 9.
  return written + 1;
}
