// Sample glyph strips: toolbar glyphs drawn the way glyph designers draw them,
// pixel by pixel without smoothing, 16 x 16 and 24 x 24, as 16-colour (4-bit)
// and 24-bit BMP files of 1 to 4 images. Image 1 is the glyph, image 2 its
// disabled form (etched grey on silver), image 3 a darker
// pressed form, image 4 a recoloured "on" form. The background of every image
// is one colour that the glyph never uses, so its bottom-left pixel names the
// transparent colour.
#include "Artwork.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The 16 colours of the standard palette, in its order.
const QRgb kVga[16] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};

// Candidate backgrounds, taken from the palette so that a 4-bit file can store them exactly. No
// role in Shade has one of these three as its 16-colour shade; a new role must keep to that, or
// its pixels would be taken for background.
const QRgb kFuchsia = kVga[13];
const QRgb kOlive = kVga[3];
const QRgb kTeal = kVga[6];

// Colour roles of the designs; each format gives them its own shades.
enum Role { Black, White, Silver, Gray, Red, Maroon, Green, Lime, Blue, Navy, Aqua, Yellow, Brown };

// The vga shades are all entries of kVga, so flat fills need no rounding in a 4-bit file. Maroon
// and Brown share one entry there, (128, 0, 0), and differ only in the 24-bit form. A value
// outside the enum falls through to an invalid QColor.
QColor Shade(Role role, bool vga) {
  switch (role) {
    case Black:
      return QColor(0, 0, 0);
    case White:
      return QColor(255, 255, 255);
    case Silver:
      return vga ? QColor(192, 192, 192) : QColor(200, 204, 210);
    case Gray:
      return vga ? QColor(128, 128, 128) : QColor(120, 126, 134);
    case Red:
      return vga ? QColor(255, 0, 0) : QColor(222, 52, 40);
    case Maroon:
      return vga ? QColor(128, 0, 0) : QColor(140, 30, 24);
    case Green:
      return vga ? QColor(0, 128, 0) : QColor(34, 140, 52);
    case Lime:
      return vga ? QColor(0, 255, 0) : QColor(96, 210, 80);
    case Blue:
      return vga ? QColor(0, 0, 255) : QColor(40, 100, 210);
    case Navy:
      return vga ? QColor(0, 0, 128) : QColor(22, 50, 120);
    case Aqua:
      return vga ? QColor(0, 255, 255) : QColor(110, 200, 240);
    case Yellow:
      return vga ? QColor(255, 255, 0) : QColor(244, 196, 48);
    case Brown:
      return vga ? QColor(128, 0, 0) : QColor(160, 100, 48);
  }
  return {};
}

// Drawing in a 16 x 16 design space, scaled to the glyph size. The 16-colour
// form fills flat with black outlines; the 24-bit form fills with a top-lit
// gradient and outlines in the fill's dark tone.
struct Pen {
  // Held by reference: the painter must outlive the Pen. Pens, brushes, fonts and transforms set
  // through it stay on the painter for the next call.
  QPainter& p;
  bool vga;

  void Outline(Role fill) {
    const QColor c = Shade(fill, vga);
    // Width 0 makes a cosmetic pen, one device pixel wide whatever the scale, so a 24-pixel glyph
    // gets the same thin outline as a 16-pixel one. The dark tone is the fill's brightness divided
    // by 2.6.
    p.setPen(QPen(vga || fill == Black ? QColor(Qt::black) : c.darker(260), 0));
  }
  void Fill(Role fill, const QRectF& box) {
    const QColor c = Shade(fill, vga);
    // Black and white stay flat in the 24-bit form too, since lightening them gives the same
    // colour again.
    if (vga || fill == Black || fill == White) {
      p.setBrush(c);
    } else {
      // The gradient runs over the given box in design units, so each shape goes from its light
      // tone at its own top edge to the plain shade at its bottom edge.
      QLinearGradient g(box.topLeft(), box.bottomLeft());
      g.setColorAt(0, c.lighter(150));
      g.setColorAt(1, c);
      p.setBrush(g);
    }
  }
  // The common end of the outlined shapes: it sets pen and brush for the fill role, then draws
  // both in one call. The bounding box serves as the gradient's extent.
  void Path(const QPainterPath& path, Role fill) {
    Outline(fill);
    Fill(fill, path.boundingRect());
    p.drawPath(path);
  }
  void Poly(std::initializer_list<QPointF> pts, Role fill) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : pts) {
      if (first)
        path.moveTo(pt);
      else
        path.lineTo(pt);
      first = false;
    }
    // Closing adds the edge from the last point back to the first, so callers list each corner
    // once.
    path.closeSubpath();
    Path(path, fill);
  }
  void Rect(qreal x, qreal y, qreal w, qreal h, Role fill) {
    QPainterPath path;
    path.addRect(x, y, w, h);
    Path(path, fill);
  }
  void Ellipse(qreal cx, qreal cy, qreal rx, qreal ry, Role fill) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), rx, ry);
    Path(path, fill);
  }
  // A bare area of colour, without outline.
  void Area(qreal x, qreal y, qreal w, qreal h, Role fill) {
    p.fillRect(QRectF(x, y, w, h), Shade(fill, vga));
  }
  void Line(qreal x1, qreal y1, qreal x2, qreal y2, Role colour) {
    p.setPen(QPen(Shade(colour, vga), 0));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }
  // A stroke of some width along a spine, filled and outlined like a shape.
  void Stroke(const QPainterPath& spine, qreal width, Role fill,
              Qt::PenCapStyle cap = Qt::FlatCap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::MiterJoin);
    // The stroker turns the spine into an area, and simplified() merges overlapping parts of it.
    // Without that, the outline pen would also trace the edges inside the shape, for instance
    // where the two bars of the "delete" cross meet.
    Path(stroker.createStroke(spine).simplified(), fill);
  }
  void Text(const QRectF& box, const QString& text, int pixels, Role colour, bool italic = false,
            bool underline = false) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setItalic(italic);
    font.setUnderline(underline);
    // The size is in design units and grows with the painter's scale: 14 here is 14 pixels in a
    // 16-pixel glyph and 21 in a 24-pixel one.
    font.setPixelSize(pixels);
    // Smoothed letters would blend into the background and leave mixed colours at their edges,
    // which neither match the transparent colour nor belong to the palette.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Shade(colour, vga));
    p.drawText(box, Qt::AlignCenter, text);
  }
};

// Builds an open path for Pen::Stroke. Unlike Poly it doesn't close the path, as a closing edge
// would be stroked as well.
QPainterPath Spine(std::initializer_list<QPointF> pts) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& pt : pts) {
    if (first)
      path.moveTo(pt);
    else
      path.lineTo(pt);
    first = false;
  }
  return path;
}

// The handle goes first so that the glass, drawn over it, hides its upper end: the handle starts
// at (9, 9), just inside the rim, which crosses the diagonal near (9.2, 9.2).
void Lens(Pen& d) {
  d.Stroke(Spine({{9, 9}, {13.5, 13.5}}), 2.6, Brown);
  d.Ellipse(6, 6, 4.5, 4.5, Aqua);
  d.Line(4, 4.5, 5, 3.5, White);
}

void Page(Pen& d, qreal x, qreal y, qreal w, qreal h) {
  d.Poly({{x, y}, {x + w - 3, y}, {x + w, y + 3}, {x + w, y + h}, {x, y + h}}, White);
  // Text lines start 4 units down, below the 3-unit cut corner, and stop short of the bottom edge.
  // With y = 1 and h = 9 they fall at 5 and 7; 9 is no longer below 9.
  for (qreal ly = y + 4; ly < y + h - 1; ly += 2) d.Line(x + 2, ly, x + w - 2, ly, Navy);
}

void Bars(Pen& d, int align) {
  const qreal lengths[] = {11, 7, 11, 5, 11, 8};
  for (int i = 0; i < 6; ++i) {
    const qreal w = lengths[i];
    // 0 aligns the bars' left edges at 2, 1 centres them on 8, and any other value aligns their
    // right edges at 13. The bar of length 7 thus starts at 2, 4.5 or 6.
    const qreal x = align == 0 ? 2 : align == 1 ? 8 - w / 2 : 13 - w;
    d.Area(x, 2 + 2 * i, w, 1, Black);
  }
}

void CurvedArrow(Pen& d) {
  QPainterPath spine;
  spine.moveTo(11.5, 13.5);
  spine.cubicTo(14.5, 8, 11, 3.5, 6, 5.5);
  d.Stroke(spine, 2.4, Blue);
  d.Poly({{1.5, 6.5}, {6.5, 1.5}, {7.5, 9}}, Blue);
}

struct Design {
  const char* name;
  std::function<void(Pen&)> draw;
};

// Built once, on the first call, and shared afterwards. The position in the list matters:
// MakeSamples derives format, image count and background from it, so inserting or moving an entry
// changes the files of those after it. The name becomes the file name and must be unique. A
// drawing works in 16 x 16 units, later shapes cover earlier ones, and the bottom-left pixel must
// stay free, or Check stops the run.
const std::vector<Design>& Designs() {
  static const std::vector<Design> designs = {
      {"arrowup",
       [](Pen& d) {
         d.Poly({{8, 1}, {14, 7}, {10, 7}, {10, 14}, {6, 14}, {6, 7}, {2, 7}}, Blue);
       }},
      {"arrowdown",
       [](Pen& d) {
         d.Poly({{8, 14}, {14, 8}, {10, 8}, {10, 1}, {6, 1}, {6, 8}, {2, 8}}, Blue);
       }},
      {"arrowleft",
       [](Pen& d) {
         d.Poly({{1, 8}, {7, 2}, {7, 6}, {14, 6}, {14, 10}, {7, 10}, {7, 14}}, Green);
       }},
      {"arrowright",
       [](Pen& d) {
         d.Poly({{14, 8}, {8, 2}, {8, 6}, {1, 6}, {1, 10}, {8, 10}, {8, 14}}, Green);
       }},
      {"folder",
       [](Pen& d) {
         d.Poly({{1, 3}, {6, 3}, {7, 4}, {14, 4}, {14, 13}, {1, 13}}, Yellow);
       }},
      {"folderopen",
       [](Pen& d) {
         d.Poly({{1, 3}, {6, 3}, {7, 4}, {13, 4}, {13, 13}, {1, 13}}, Yellow);
         d.Rect(3, 5, 8, 3, White);
         // The front flap comes last and hides the lower part of the white sheet, which spans 5 to
         // 8 while the flap begins at 7.
         d.Poly({{4, 7}, {14.5, 7}, {12, 13}, {1, 13}}, Yellow);
       }},
      {"disk",
       [](Pen& d) {
         d.Rect(1, 1, 13, 13, Blue);
         d.Rect(4, 1, 7, 5, Silver);
         d.Area(8, 2, 2, 3, Navy);
         d.Rect(3, 8, 9, 6, White);
         d.Line(4, 10, 11, 10, Red);
       }},
      {"scissors",
       [](Pen& d) {
         d.Poly({{5, 9}, {6.5, 9.5}, {12, 1.5}, {11, 1}}, Silver);
         d.Poly({{11, 9}, {9.5, 9.5}, {4, 1.5}, {5, 1}}, Silver);
         d.Ellipse(4.5, 11.5, 2.5, 2.5, Red);
         d.Ellipse(11.5, 11.5, 2.5, 2.5, Red);
         d.Area(4, 11, 1.5, 1.5, White);
         d.Area(11, 11, 1.5, 1.5, White);
       }},
      {"copy",
       [](Pen& d) {
         Page(d, 1, 1, 8, 9);
         Page(d, 6, 5, 8, 9);
       }},
      {"paste",
       [](Pen& d) {
         d.Rect(2, 2, 9, 12, Brown);
         d.Rect(4.5, 1, 4, 3, Silver);
         Page(d, 7, 5, 7, 9);
       }},
      {"newdoc",
       [](Pen& d) {
         d.Poly({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}, White);
         d.Poly({{10, 1}, {10, 4}, {13, 4}}, Silver);
         d.Poly({{4, 1.5}, {5, 4}, {7.5, 5}, {5, 6}, {4, 8.5}, {3, 6}, {0.8, 5}, {3, 4}}, Yellow);
       }},
      {"print",
       [](Pen& d) {
         d.Rect(4, 1, 8, 6, White);
         d.Rect(1, 6, 14, 6, Silver);
         d.Rect(4, 10, 8, 4, White);
         d.Area(12, 7.5, 1.5, 1.5, Lime);
         d.Line(5, 12, 10, 12, Navy);
       }},
      {"find", [](Pen& d) { Lens(d); }},
      {"undo", [](Pen& d) { CurvedArrow(d); }},
      {"redo",
       [](Pen& d) {
         // Mirrors the undo arrow. The transform set last is applied to points first, so x becomes
         // -x and then 16 - x: the tip at 1.5 lands on 14.5. Nothing restores it here, because
         // Draw gives each design a painter of its own.
         d.p.translate(16, 0);
         d.p.scale(-1, 1);
         CurvedArrow(d);
       }},
      {"bold", [](Pen& d) { d.Text(QRectF(1, 0, 14, 15), QStringLiteral("B"), 14, Black); }},
      {"italic", [](Pen& d) { d.Text(QRectF(1, 0, 14, 15), QStringLiteral("I"), 14, Navy, true); }},
      {"underline",
       [](Pen& d) {
         d.Text(QRectF(1, -1, 14, 13), QStringLiteral("U"), 12, Black);
         d.Area(3, 13, 10, 1, Blue);
       }},
      {"alignleft", [](Pen& d) { Bars(d, 0); }},
      {"aligncenter", [](Pen& d) { Bars(d, 1); }},
      {"alignright", [](Pen& d) { Bars(d, 2); }},
      {"delete",
       [](Pen& d) {
         QPainterPath x = Spine({{3, 3}, {12.5, 12.5}});
         // A second subpath in the same spine, so that both bars are stroked together and merged
         // into one cross with a single outline.
         x.moveTo(12.5, 3);
         x.lineTo(3, 12.5);
         d.Stroke(x, 3, Red);
       }},
      {"check",
       [](Pen& d) {
         d.Stroke(Spine({{2, 8}, {6, 12}, {13.5, 3.5}}), 3, Green);
       }},
      {"plus",
       [](Pen& d) {
         QPainterPath plus;
         // The two bars overlap in the middle. Under the default odd-even rule that square would
         // count as outside and become a hole; the winding rule keeps it filled, and simplified()
         // then drops the edges within.
         plus.setFillRule(Qt::WindingFill);
         plus.addRect(2, 6, 12, 4);
         plus.addRect(6, 2, 4, 12);
         d.Path(plus.simplified(), Lime);
       }},
      {"minus", [](Pen& d) { d.Rect(2, 6, 12, 4, Red); }},
      {"home",
       [](Pen& d) {
         d.Rect(3, 7, 10, 7, White);
         d.Poly({{8, 1}, {14.5, 7.5}, {1.5, 7.5}}, Red);
         d.Rect(7, 10, 2.5, 4, Brown);
         d.Rect(10, 9, 2, 2, Aqua);
       }},
      {"star",
       [](Pen& d) {
         QPainterPath star;
         // Ten points 36 degrees apart alternate between the outer radius 6.8 and the inner 2.8.
         // The start angle of -90 degrees points up, since y grows downwards: point 0 is (8, 1.5).
         for (int i = 0; i < 10; ++i) {
           const qreal r = (i % 2) ? 2.8 : 6.8;
           const qreal a = -M_PI / 2 + i * M_PI / 5;
           const QPointF pt(8 + r * std::cos(a), 8.3 + r * std::sin(a));
           if (i == 0)
             star.moveTo(pt);
           else
             star.lineTo(pt);
         }
         star.closeSubpath();
         d.Path(star, Yellow);
       }},
      {"heart",
       [](Pen& d) {
         QPainterPath heart;
         heart.moveTo(8, 14);
         heart.cubicTo(1, 9, 0.5, 5, 2.5, 3);
         heart.cubicTo(4.5, 1, 7, 2, 8, 4.5);
         heart.cubicTo(9, 2, 11.5, 1, 13.5, 3);
         heart.cubicTo(15.5, 5, 15, 9, 8, 14);
         d.Path(heart, Red);
         d.Area(4, 4, 1.5, 1.5, White);
       }},
      {"lock",
       [](Pen& d) {
         QPainterPath shackle;
         shackle.moveTo(5, 8);
         shackle.lineTo(5, 5);
         shackle.cubicTo(5, 1.5, 11, 1.5, 11, 5);
         shackle.lineTo(11, 8);
         d.Stroke(shackle, 1.8, Silver);
         d.Rect(3, 7, 10, 7, Yellow);
         d.Area(7.5, 9, 1.5, 3, Black);
       }},
      {"key",
       [](Pen& d) {
         d.Rect(7, 7, 7.5, 2.5, Yellow);
         d.Rect(11, 9.5, 1.5, 2.5, Yellow);
         d.Rect(13, 9.5, 1.5, 1.5, Yellow);
         d.Ellipse(4.5, 8.2, 3.5, 3.5, Yellow);
         d.Area(3, 7.5, 2, 2, White);
       }},
      {"mail",
       [](Pen& d) {
         d.Rect(1, 3, 13.5, 10, White);
         d.Line(1, 3, 7.75, 9, Gray);
         d.Line(14.5, 3, 7.75, 9, Gray);
         d.Area(11, 4.5, 2, 2.5, Red);
       }},
      {"clock",
       [](Pen& d) {
         d.Ellipse(8, 8, 6.5, 6.5, White);
         // Marks for 12, 3, 6 and 9. Sine for x and minus cosine for y count the angle clockwise
         // from the top, and the 0.5 centres the unit square: i = 3 gives the centre (13, 8) and
         // the square from (12.5, 7.5).
         for (int i = 0; i < 12; i += 3) {
           const qreal a = i * M_PI / 6;
           d.Area(8 + 5 * std::sin(a) - 0.5, 8 - 5 * std::cos(a) - 0.5, 1, 1, Navy);
         }
         d.Line(8, 8, 8, 4, Black);
         d.Line(8, 8, 11, 8, Red);
       }},
      {"bell",
       [](Pen& d) {
         QPainterPath bell;
         bell.moveTo(2, 12);
         bell.cubicTo(4, 10, 3.5, 7, 4, 5);
         bell.cubicTo(4.5, 2, 11.5, 2, 12, 5);
         bell.cubicTo(12.5, 7, 12, 10, 14, 12);
         bell.closeSubpath();
         // Drawn before the body, which then covers its upper half.
         d.Ellipse(8, 13, 1.8, 1.6, Brown);
         d.Path(bell, Yellow);
         d.Area(7.5, 1, 1.5, 1.5, Brown);
       }},
      {"zoomin",
       [](Pen& d) {
         Lens(d);
         d.Area(4, 5.5, 5, 1, Black);
         d.Area(6, 3.5, 1, 5, Black);
       }},
      {"zoomout",
       [](Pen& d) {
         Lens(d);
         d.Area(4, 5.5, 5, 1, Black);
       }},
      {"refresh",
       [](Pen& d) {
         QPainterPath arc;
         arc.moveTo(13, 8);
         // A positive sweep runs counter-clockwise from the right-hand side: over the top, down
         // the left and on to just past the bottom. The gap is left at the lower right, where the
         // arrowhead at the arc's start points down into it.
         arc.arcTo(QRectF(2.5, 2.5, 11, 11), 0, 280);
         d.Stroke(arc, 2.2, Green);
         d.Poly({{10, 7}, {15, 7}, {12.5, 10.5}}, Green);
       }},
      {"stop",
       [](Pen& d) {
         d.Poly({{5, 1},
                 {11, 1},
                 {14.5, 4.5},
                 {14.5, 10.5},
                 {11, 14},
                 {5, 14},
                 {1.5, 10.5},
                 {1.5, 4.5}},
                Red);
         d.Area(4, 6.5, 8, 2, White);
       }},
      {"play",
       [](Pen& d) {
         d.Poly({{4, 2}, {13, 8}, {4, 14}}, Green);
       }},
      {"pause",
       [](Pen& d) {
         d.Rect(3.5, 2, 3, 11.5, Blue);
         d.Rect(9.5, 2, 3, 11.5, Blue);
       }},
      {"info",
       [](Pen& d) {
         d.Ellipse(8, 8, 6.5, 6.5, Blue);
         d.Area(7, 4, 2, 2, White);
         d.Area(7, 7, 2, 5, White);
       }},
      {"warning",
       [](Pen& d) {
         d.Poly({{8, 1.5}, {14.5, 13.5}, {1.5, 13.5}}, Yellow);
         d.Area(7.5, 5, 1.5, 5, Black);
         d.Area(7.5, 11, 1.5, 1.5, Black);
       }},
      {"question",
       [](Pen& d) {
         d.Ellipse(8, 8, 6.5, 6.5, Green);
         d.Text(QRectF(1.5, 1.5, 13, 13), QStringLiteral("?"), 11, White);
       }},
      {"trash",
       [](Pen& d) {
         d.Poly({{4, 5}, {12, 5}, {11, 14}, {5, 14}}, Silver);
         d.Rect(3, 3, 10, 2, Gray);
         d.Rect(6.5, 1.5, 3, 1.5, Gray);
         d.Line(6.5, 7, 6.5, 12, Gray);
         d.Line(9.5, 7, 9.5, 12, Gray);
       }},
      {"pencil",
       [](Pen& d) {
         d.Poly({{3, 10}, {11, 2}, {14, 5}, {6, 13}}, Yellow);
         d.Poly({{3, 10}, {6, 13}, {1.5, 14.5}}, White);
         d.Poly({{11, 2}, {14, 5}, {14.5, 3.5}, {12.5, 1.5}}, Red);
       }},
      {"grid",
       [](Pen& d) {
         d.Rect(1.5, 1.5, 12, 12, White);
         d.Area(1.5, 1.5, 12.5, 3.5, Aqua);
         for (qreal v : {5.5, 9.5}) {
           d.Line(1.5, v, 13.5, v, Navy);
           d.Line(v, 1.5, v, 13.5, Navy);
         }
         // The header band and the grid lines have painted over parts of the frame, so it is drawn
         // again. The brush must be off, as the white one left by the first Rect would fill over
         // the whole grid.
         d.p.setBrush(Qt::NoBrush);
         d.Outline(White);
         d.p.drawRect(QRectF(1.5, 1.5, 12, 12));
       }},
      {"chart",
       [](Pen& d) {
         d.Rect(2, 8, 3, 6, Red);
         d.Rect(6.5, 3, 3, 11, Green);
         d.Rect(11, 6, 3, 8, Blue);
         d.Area(1, 14, 14, 1, Black);
       }},
      {"user",
       [](Pen& d) {
         QPainterPath body;
         body.moveTo(2, 14.5);
         body.cubicTo(2, 9.5, 5, 9, 8, 9);
         body.cubicTo(11, 9, 14, 9.5, 14, 14.5);
         body.closeSubpath();
         d.Path(body, Blue);
         d.Ellipse(8, 5, 3.2, 3.5, Yellow);
       }},
      {"flag",
       [](Pen& d) {
         d.Poly({{4, 2}, {13.5, 2}, {11, 5.5}, {13.5, 9}, {4, 9}}, Red);
         d.Rect(2.5, 1, 1.5, 13.5, Brown);
       }},
      {"globe",
       [](Pen& d) {
         d.Ellipse(8, 8, 6.5, 6.5, Blue);
         d.Poly({{4, 4}, {7, 3.5}, {8, 6}, {6, 8.5}, {6.5, 11}, {4.5, 11.5}, {3, 8}}, Lime);
         d.Poly({{10, 8}, {12.5, 7.5}, {13, 10}, {11, 12.5}}, Lime);
       }},
  };
  return designs;
}

// The nearest colour of the 16, leaving out the background.
QRgb Snap(QRgb c, QRgb background) {
  // Compares squared distances in RGB, at most 3 * 255 * 255, which fits an int. Only a strictly
  // smaller distance replaces the best, so a tie goes to the earlier entry: (64, 0, 0) is 4096
  // from both black and (128, 0, 0) and becomes black.
  QRgb best = 0;
  int bestDist = INT_MAX;
  for (QRgb v : kVga) {
    if (v == background) continue;
    const int dr = qRed(c) - qRed(v), dg = qGreen(c) - qGreen(v), db = qBlue(c) - qBlue(v);
    const int dist = dr * dr + dg * dg + db * db;
    if (dist < bestDist) {
      bestDist = dist;
      best = v;
    }
  }
  return best;
}

// Applies f to every glyph pixel; a result equal to the background is moved
// off it, so it stays visible.
QImage Recolour(const QImage& image, QRgb background, bool vga,
                const std::function<QColor(QColor)>& f) {
  // The copy shares its pixels until the first setPixel detaches it, so the caller's image stays
  // as it was.
  QImage out = image;
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      // The mask drops the alpha byte, leaving only red, green and blue to decide what is
      // background.
      const QRgb c = out.pixel(x, y) & RGB_MASK;
      if (c == (background & RGB_MASK)) continue;
      QRgb n = f(QColor(c)).rgb();
      n = vga ? Snap(n, background) : n;
      // This can only apply to the 24-bit form, as Snap never returns the background. Flipping the
      // lowest bit of red is a change too small to see: (128, 128, 0) becomes (129, 128, 0).
      if ((n & RGB_MASK) == (background & RGB_MASK)) n = qRgb(qRed(n) ^ 1, qGreen(n), qBlue(n));
      out.setPixel(x, y, n);
    }
  }
  return out;
}

// The disabled form as designers draw it: dark parts etched in grey with a
// white edge below right, lighter parts a flat silver.
QImage Disabled(const QImage& image, QRgb background) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(background);
  const auto glyph = [&](int x, int y) {
    return (image.pixel(x, y) & RGB_MASK) != (background & RGB_MASK);
  };
  // qGray weights green most and blue least. Pure red gives 87 and pure green 127, so both count
  // as dark; yellow gives 215 and aqua 167, so they stay silver.
  const auto dark = [&](int x, int y) { return glyph(x, y) && qGray(image.pixel(x, y)) < 150; };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (glyph(x, y)) out.setPixel(x, y, qRgb(192, 192, 192));
  // The loops stop one short so that the shifted pixel stays inside the image. It may land on
  // background, which forms the edge beside the glyph, but never in column 0, so the bottom-left
  // pixel keeps its colour.
  for (int y = 0; y + 1 < image.height(); ++y)
    for (int x = 0; x + 1 < image.width(); ++x)
      if (dark(x, y)) out.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
  // This pass must come last: where a dark pixel lies below right of another one, the grey has to
  // replace the white edge just written there.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (dark(x, y)) out.setPixel(x, y, qRgb(128, 128, 128));
  return out;
}

QImage Draw(const Design& design, int size, bool vga, QRgb background) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(background);
  {
    // The inner block ends the painter before the image is read, recoloured or returned.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Maps the 16 design units to the glyph size: a factor of 1 for 16 pixels and 1.5 for 24.
    p.scale(size / 16.0, size / 16.0);
    Pen pen{p, vga};
    design.draw(pen);
  }
  // The function passes colours through unchanged; the call is made for the Snap in Recolour,
  // which leaves every glyph pixel on a palette entry other than the background. Bmp's palette
  // lookup relies on that.
  if (vga) image = Recolour(image, background, true, [](QColor c) { return c; });
  return image;
}

// Builds the whole file in memory: file header, info header, palette if 4-bit, then the rows. With
// vga set, the strip may hold palette colours only.
QByteArray Bmp(const QImage& strip, bool vga) {
  const int w = strip.width(), h = strip.height();
  const int bits = vga ? 4 : 24;
  // Rows are padded to a multiple of 4 bytes. 16 pixels at 4 bits are 64 bits, exactly 8 bytes; 10
  // pixels would be 40 bits and also take 8.
  const int stride = ((w * bits + 31) / 32) * 4;
  const int paletteBytes = vga ? 16 * 4 : 0;
  // Pixel data starts at 118 with a palette and at 54 without. The two headers written below must
  // add up to these 54 bytes.
  const int offset = 14 + 40 + paletteBytes;
  QByteArray out;
  QDataStream s(&out, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  s.writeRawData("BM", 2);
  s << quint32(offset + stride * h) << quint16(0) << quint16(0) << quint32(offset);
  s << quint32(40) << qint32(w) << qint32(h) << quint16(1) << quint16(bits) << quint32(0)
    << quint32(stride * h) << qint32(3780) << qint32(3780) << quint32(vga ? 16 : 0) << quint32(0);
  if (vga) {
    for (QRgb c : kVga) s << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
  }
  // The positive height in the header means that rows are stored bottom up, so the last image row
  // is written first.
  for (int y = h - 1; y >= 0; --y) {
    // Zeroed because the 4-bit branch ORs its halves in, and so that padding bytes are defined.
    QByteArray row(stride, '\0');
    for (int x = 0; x < w; ++x) {
      const QRgb c = strip.pixel(x, y) & RGB_MASK;
      if (vga) {
        int index = 0;
        while (index < 16 && (kVga[index] & RGB_MASK) != c) ++index;
        Q_ASSERT(index < 16);
        // Two pixels share a byte, the left one in the high half: index 13 followed by index 9
        // gives 0xD9.
        row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
      } else {
        const qsizetype at = qsizetype(3) * x;
        // The format stores a pixel as blue, green, red.
        row[at] = char(qBlue(c));
        row[at + 1] = char(qGreen(c));
        row[at + 2] = char(qRed(c));
      }
    }
    s.writeRawData(row.constData(), stride);
  }
  return out;
}

// Every image keeps its bottom-left pixel as the background.
bool Check(const QImage& image, QRgb background, const QString& what) {
  if ((image.pixel(0, image.height() - 1) & RGB_MASK) != (background & RGB_MASK)) {
    std::fprintf(stderr, "%s: the glyph covers its bottom-left pixel\n", qPrintable(what));
    return false;
  }
  return true;
}

}  // namespace

// Writes three files per design into dir, which must exist, and returns how many were written. The
// first failure returns -1 at once; files written before it stay.
int MakeSamples(const QString& dir) {
  int written = 0;
  const auto& designs = Designs();
  for (int i = 0; i < int(designs.size()); ++i) {
    const Design& design = designs[i];
    struct Variant {
      int size;
      bool vga;
      QString name;
    };
    // Formats alternate by position. "arrowup" at 0 gives a 4-bit arrowup.bmp, a 24-bit
    // arrowup24.bmp and a 24-bit arrowup_tc.bmp; "arrowdown" at 1 swaps the formats and names its
    // third file arrowdown_16c.bmp.
    const bool evenVga = i % 2 == 0;
    const Variant variants[] = {
        {16, evenVga, QString::fromLatin1(design.name)},
        {24, !evenVga, QString::fromLatin1(design.name) + "24"},
        {16, !evenVga, QString::fromLatin1(design.name) + (evenVga ? "_tc" : "_16c")},
    };
    for (int k = 0; k < 3; ++k) {
      const Variant& v = variants[k];
      // "disk" at 6 with k = 2 gives 1 + (6 + 2 + 3) % 4 = 4 images. The i / 2 term separates the
      // count from the parity of i, which already sets the format: without it, the plain 4-bit
      // files could only have 1 or 3 images.
      const int images = 1 + (i + k + i / 2) % 4;  // every count in every size and format
      const QRgb backgrounds[] = {kFuchsia, kOlive, v.vga ? kFuchsia : kTeal};
      const QRgb background = backgrounds[(i + k) % 3];

      const QImage first = Draw(design, v.size, v.vga, background);
      // All the forms derive from the first image, and their order here is their order in the
      // strip. All four are made even if the strip takes fewer.
      std::vector<QImage> parts{
          first, Disabled(first, background),
          Recolour(first, background, v.vga, [](QColor c) { return c.darker(135); }),
          Recolour(first, background, v.vga, [](QColor c) {
            // Greys have no useful hue, and a colourless one reports -1, so weakly saturated
            // colours are kept. The others turn by 150 degrees: a blue at 240 becomes 390 % 360 =
            // 30, an orange.
            if (c.hsvSaturation() < 60) return c;
            return QColor::fromHsv((c.hsvHue() + 150) % 360, c.hsvSaturation(), c.value());
          })};
      // Starts with undefined pixels; the images drawn side by side cover all of it.
      QImage strip(v.size * images, v.size, QImage::Format_RGB32);
      QPainter p(&strip);
      for (int n = 0; n < images; ++n) {
        if (!Check(parts[n], background, v.name)) return -1;
        p.drawImage(n * v.size, 0, parts[n]);
      }
      // Painting must be finished before Bmp reads the strip.
      p.end();
      const QString file = QDir(dir).filePath(v.name + ".bmp");
      QFile out(file);
      if (!out.open(QIODevice::WriteOnly) || out.write(Bmp(strip, v.vga)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return -1;
      }
      ++written;
    }
  }
  return written;
}
