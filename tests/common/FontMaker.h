#pragma once

// TrueType fonts made by a test: a few box-shaped glyphs with the tables
// that Qt's font reader and ours need, and the places in them that hostile
// variants change.

#include "fonts/FontTables.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace pl::test {

struct TMadeGlyph {
  QString Name;  // a standard Macintosh name, another name, or none
  QList<char32_t> Codes;
  QRect Box{};        // in font units (1000 to the em, y up); empty: no outline
  QByteArray Data{};  // its glyf data as it stands, in place of the box's
};

struct TFontRecipe {
  // Glyph 0 (.notdef) comes first of its own.
  std::vector<TMadeGlyph> Glyphs;
  int CmapFormat = 4;   // 4 (the basic plane only) or 12
  int PostVersion = 2;  // 1, 2 or 3
  QString Family = QStringLiteral("Mini Icons");
};

namespace font {

inline void U16(QByteArray& b, int v) {
  b += char((v >> 8) & 0xFF);
  b += char(v & 0xFF);
}
inline void U32(QByteArray& b, quint32 v) {
  U16(b, int(v >> 16));
  U16(b, int(v & 0xFFFF));
}
inline void Put16(QByteArray& b, qsizetype at, int v) {
  b[at] = char((v >> 8) & 0xFF);
  b[at + 1] = char(v & 0xFF);
}
inline void Put32(QByteArray& b, qsizetype at, quint32 v) {
  Put16(b, at, int(v >> 16));
  Put16(b, at + 2, int(v & 0xFFFF));
}
inline quint32 Get32(const QByteArray& b, qsizetype at) {
  return quint32(uchar(b[at])) << 24 | quint32(uchar(b[at + 1])) << 16 |
         quint32(uchar(b[at + 2])) << 8 | quint32(uchar(b[at + 3]));
}

}  // namespace font

// A font of the glyphs given, after a blank .notdef.
inline QByteArray MakeFont(const TFontRecipe& recipe) {
  using namespace font;
  std::vector<TMadeGlyph> glyphs{{QStringLiteral(".notdef"), {}, {}}};
  glyphs.insert(glyphs.end(), recipe.Glyphs.begin(), recipe.Glyphs.end());
  const int count = int(glyphs.size());
  std::map<QByteArray, QByteArray> tables;

  QByteArray& head = tables["head"];
  U32(head, 0x00010000);
  U32(head, 0x00010000);
  U32(head, 0);
  U32(head, 0x5F0F3CF5);
  U16(head, 0);
  U16(head, 1000);  // units to the em
  for (int i = 0; i < 4; ++i) U32(head, 0);
  for (const int v : {0, -200, 2000, 800}) U16(head, v);
  U16(head, 0);
  U16(head, 8);
  U16(head, 2);
  U16(head, 1);  // long loca offsets
  U16(head, 0);

  QByteArray& hhea = tables["hhea"];
  U32(hhea, 0x00010000);
  for (const int v : {800, -200, 0, 1000, 0, 0, 1000, 1, 0, 0, 0, 0, 0, 0, 0}) U16(hhea, v);
  U16(hhea, count);

  QByteArray& maxp = tables["maxp"];
  U32(maxp, 0x00010000);
  U16(maxp, count);
  for (const int v : {4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}) U16(maxp, v);

  QByteArray& hmtx = tables["hmtx"];
  QByteArray& glyf = tables["glyf"];
  QByteArray& loca = tables["loca"];
  for (const TMadeGlyph& g : glyphs) {
    U16(hmtx, 1000);
    U16(hmtx, g.Box.isEmpty() ? 0 : g.Box.left());
    U32(loca, quint32(glyf.size()));
    if (!g.Data.isEmpty()) {
      glyf += g.Data;
      while (glyf.size() % 4) glyf += '\0';
      continue;
    }
    if (g.Box.isEmpty()) continue;
    // One clockwise contour of four points on the curve.
    const int x0 = g.Box.left(), y0 = g.Box.top(), x1 = g.Box.right() + 1, y1 = g.Box.bottom() + 1;
    for (const int v : {1, x0, y0, x1, y1, 3, 0}) U16(glyf, v);
    glyf += QByteArray(4, '\x01');
    for (const int v : {x0, 0, x1 - x0, 0}) U16(glyf, v);
    for (const int v : {y0, y1 - y0, 0, y0 - y1}) U16(glyf, v);
    U16(glyf, 0);  // to four bytes
  }
  U32(loca, quint32(glyf.size()));

  // Each code point by itself: a segment or a group of one.
  std::vector<std::pair<char32_t, int>> map;
  for (int g = 0; g < count; ++g) {
    for (const char32_t c : glyphs[size_t(g)].Codes) map.emplace_back(c, g);
  }
  std::sort(map.begin(), map.end());
  QByteArray& cmap = tables["cmap"];
  U16(cmap, 0);
  U16(cmap, 1);
  QByteArray sub;
  if (recipe.CmapFormat == 12) {
    U16(cmap, 3);
    U16(cmap, 10);
    U16(sub, 12);
    U16(sub, 0);
    U32(sub, quint32(16 + 12 * map.size()));
    U32(sub, 0);
    U32(sub, quint32(map.size()));
    for (const auto& [c, g] : map) {
      U32(sub, c);
      U32(sub, c);
      U32(sub, quint32(g));
    }
  } else {
    U16(cmap, 3);
    U16(cmap, 1);
    const int segments = int(map.size()) + 1;
    U16(sub, 4);
    U16(sub, 16 + 8 * segments);
    U16(sub, 0);
    U16(sub, 2 * segments);
    for (int i = 0; i < 3; ++i) U16(sub, 0);  // search hints, unused
    for (const auto& m : map) U16(sub, int(m.first));
    U16(sub, 0xFFFF);
    U16(sub, 0);
    for (const auto& m : map) U16(sub, int(m.first));
    U16(sub, 0xFFFF);
    for (const auto& [c, g] : map) U16(sub, (g - int(c)) & 0xFFFF);
    U16(sub, 1);
    for (int i = 0; i < segments; ++i) U16(sub, 0);
  }
  U32(cmap, 12);
  cmap += sub;

  QByteArray& post = tables["post"];
  U32(post, recipe.PostVersion == 1   ? 0x00010000
            : recipe.PostVersion == 2 ? 0x00020000
                                      : 0x00030000);
  post += QByteArray(28, '\0');
  if (recipe.PostVersion == 2) {
    U16(post, count);
    QByteArray strings;
    int own = 0;
    for (const TMadeGlyph& g : glyphs) {
      int index = -1;
      for (int k = 0; k < 258; ++k) {
        if (!g.Name.isEmpty() && StandardMacGlyphName(k) == g.Name) index = k;
      }
      if (index < 0) {
        index = 258 + own++;
        const QByteArray name = g.Name.toLatin1();
        strings += char(name.size());
        strings += name;
      }
      U16(post, index);
    }
    post += strings;
  }

  QByteArray& name = tables["name"];
  QByteArray family;
  for (const QChar c : recipe.Family) U16(family, c.unicode());
  for (const int v : {0, 1, 18, 3, 1, 0x409, 1, int(family.size()), 0}) U16(name, v);
  name += family;

  QByteArray font;
  U32(font, 0x00010000);
  U16(font, int(tables.size()));
  for (int i = 0; i < 3; ++i) U16(font, 0);
  qsizetype at = 12 + 16 * qsizetype(tables.size());
  QByteArray data;
  for (auto& [tag, bytes] : tables) {
    while (bytes.size() % 4) bytes += '\0';
    font += tag;
    U32(font, 0);
    U32(font, quint32(at + data.size()));
    U32(font, quint32(bytes.size()));
    data += bytes;
  }
  return font + data;
}

// A point of a simple glyph, on the curve or a control point between.
struct TMadePoint {
  int X = 0;
  int Y = 0;
  bool On = true;
};

// glyf data of one contour of these points, each coordinate in two bytes.
inline QByteArray SimpleGlyph(const std::vector<TMadePoint>& points) {
  using namespace font;
  QByteArray b;
  for (const int v : {1, 0, 0, 1000, 1000, int(points.size()) - 1, 0}) U16(b, v);
  for (const TMadePoint& p : points) b += char(p.On ? 1 : 0);
  int last = 0;
  for (const TMadePoint& p : points) U16(b, p.X - std::exchange(last, p.X));
  last = 0;
  for (const TMadePoint& p : points) U16(b, p.Y - std::exchange(last, p.Y));
  return b;
}

// A component of a composite glyph: another glyph moved, and scaled when
// Scale is not 1.
struct TMadeComponent {
  int Glyph = 0;
  int Dx = 0;
  int Dy = 0;
  double Scale = 1;
};

inline QByteArray CompositeGlyph(const std::vector<TMadeComponent>& components) {
  using namespace font;
  QByteArray b;
  for (const int v : {-1, 0, 0, 1000, 1000}) U16(b, v);
  for (size_t i = 0; i < components.size(); ++i) {
    const TMadeComponent& c = components[i];
    const bool scaled = c.Scale != 1;
    // Word arguments, offsets, a scale, more to follow.
    U16(b, 1 | 2 | (scaled ? 8 : 0) | (i + 1 < components.size() ? 0x20 : 0));
    U16(b, c.Glyph);
    U16(b, c.Dx);
    U16(b, c.Dy);
    if (scaled) U16(b, int(c.Scale * 16384));
  }
  return b;
}

// Where a table's record stands in the directory (its tag), or -1.
inline qsizetype TableRecord(const QByteArray& font, const char* tag) {
  const int count = uchar(font[4]) << 8 | uchar(font[5]);
  for (int i = 0; i < count; ++i) {
    if (font.mid(12 + 16 * i, 4) == tag) return 12 + 16 * i;
  }
  return -1;
}
// Where a table begins.
inline qsizetype TableAt(const QByteArray& font, const char* tag) {
  return qsizetype(font::Get32(font, TableRecord(font, tag) + 8));
}

// The font the tests share: three glyphs in private use, two named and one
// reached by two code points, one blank, one outside private use, one that
// no character reaches.
inline TFontRecipe MiniIcons() {
  TFontRecipe recipe;
  recipe.Glyphs = {
      {QStringLiteral("fa-copy"), {0xF0C5}, QRect(100, 0, 800, 800)},
      {QStringLiteral("space"), {0x20}, {}},
      {QStringLiteral("A"), {0x41}, QRect(0, 0, 500, 700)},
      {QStringLiteral("wide"), {0xF102, 0xE001}, QRect(0, 0, 2000, 500)},
      {{}, {0xF101}, QRect(200, 100, 400, 400)},
      {QStringLiteral("unreached"), {}, QRect(0, 0, 100, 100)},
  };
  return recipe;
}

}  // namespace pl::test
