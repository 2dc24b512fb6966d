#include "fonts/IconFont.h"

#include "common/FontMaker.h"

#include <QtTest>

using namespace pl;
using namespace pl::test;

// Glyphs of a font drawn as the grid shows them: at the glyph size, whole
// and centred, black on transparent.
class TestIconFont : public QObject {
  Q_OBJECT
 private slots:
  void glyphsAreDrawnWholeAndCentred_data();
  void glyphsAreDrawnWholeAndCentred();
  void outlinesAreReadFromTheGlyphData_data();
  void outlinesAreReadFromTheGlyphData();
  void hostileOutlinesAreRefused_data();
  void hostileOutlinesAreRefused();
};

namespace {

// The box of the pixels drawn.
QRect Inked(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace

void TestIconFont::glyphsAreDrawnWholeAndCentred_data() {
  QTest::addColumn<int>("glyph");  // of the list
  QTest::addColumn<int>("size");
  QTest::addColumn<QRect>("inked");
  // "wide" is twice the em: drawn at half its size to stay whole.
  QTest::newRow("wide at 16") << 0 << 16 << QRect(0, 6, 16, 4);
  QTest::newRow("fa-copy at 16") << 1 << 16 << QRect(2, 2, 13, 13);
  QTest::newRow("fa-copy at 48") << 1 << 48 << QRect(5, 5, 39, 39);
  QTest::newRow("U+F101 at 22") << 2 << 22 << QRect(7, 7, 9, 9);
}

void TestIconFont::glyphsAreDrawnWholeAndCentred() {
  QFETCH(int, glyph);
  QFETCH(int, size);
  QFETCH(QRect, inked);
  const auto font = TIconFont::FromBytes(MakeFont(MiniIcons()), "mini.ttf");
  QCOMPARE(font->Family(), QStringLiteral("Mini Icons"));
  QCOMPARE(int(font->Glyphs().size()), 4);
  const QImage image = font->Draw(size_t(glyph), size);
  QCOMPARE(image.size(), QSize(size, size));
  QCOMPARE(image.format(), QImage::Format_ARGB32);
  QCOMPARE(Inked(image), inked);
  const QPoint centre = inked.center();
  QCOMPARE(image.pixel(centre), qRgba(0, 0, 0, 255));
}

void TestIconFont::outlinesAreReadFromTheGlyphData_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QRect>("inked");
  QTest::addColumn<QList<QPoint>>("blank");  // pixels the glyph leaves out
  QTest::addColumn<QList<QPoint>>("full");   // and pixels it covers
  // A diamond of four corners.
  QTest::newRow("lines") << SimpleGlyph({{500, 0}, {1000, 500}, {500, 1000}, {0, 500}})
                         << QRect(0, 0, 16, 16) << QList<QPoint>{{1, 1}, {3, 3}, {14, 14}}
                         << QList<QPoint>{{8, 1}, {1, 8}};
  // A round shape of four control points only: the points on the curve lie
  // between them, and the curve bulges out beyond the diamond.
  QTest::newRow("curves")
      << SimpleGlyph({{0, 0, false}, {0, 1000, false}, {1000, 1000, false}, {1000, 0, false}})
      << QRect(0, 0, 16, 16) << QList<QPoint>{{0, 0}, {15, 0}, {15, 15}}
      << QList<QPoint>{{3, 3}, {12, 12}};
  // Glyph 1 (fa-copy, 800 units) at half its size, twice side by side.
  QTest::newRow("components") << CompositeGlyph({{1, 0, 0, 0.5}, {1, 500, 0, 0.5}})
                              << QRect(1, 5, 15, 7) << QList<QPoint>{{8, 8}}
                              << QList<QPoint>{{4, 8}, {12, 8}};
}

void TestIconFont::outlinesAreReadFromTheGlyphData() {
  QFETCH(QByteArray, data);
  QFETCH(QRect, inked);
  QFETCH(QList<QPoint>, blank);
  QFETCH(QList<QPoint>, full);
  TFontRecipe recipe = MiniIcons();
  recipe.Glyphs.push_back({"made", {0x5A}, {}, data});
  const auto font = TIconFont::FromBytes(MakeFont(recipe), "mini.ttf");
  QCOMPARE(font->Glyphs().back().Name, QStringLiteral("made"));
  const QImage image = font->Draw(font->Glyphs().size() - 1, 16);
  QCOMPARE(Inked(image), inked);
  for (const QPoint& p : blank) QVERIFY(qAlpha(image.pixel(p)) < 128);
  for (const QPoint& p : full) QCOMPARE(qAlpha(image.pixel(p)), 255);
}

void TestIconFont::hostileOutlinesAreRefused_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("what");
  QByteArray cut = SimpleGlyph({{0, 0}, {0, 1000}, {1000, 0}});
  QTest::newRow("cut") << cut.left(cut.size() - 3) << "glyf table cut short";
  QByteArray disordered = SimpleGlyph({{0, 0}, {0, 1000}, {1000, 0}});
  disordered[0] = 0;
  disordered[1] = 2;  // two contours: the second ends before the first
  QTest::newRow("contours out of order") << disordered << "glyf contours out of order";
  // Itself as its component (glyph 7, the one made).
  QTest::newRow("itself") << CompositeGlyph({{7, 0, 0}}) << "nested too deep";
  QTest::newRow("no such glyph") << CompositeGlyph({{900, 0, 0}}) << "glyph 900 of none";
  // Thousands of components, each thousands of the fa-copy box.
  std::vector<TMadeComponent> many(4000, {8, 0, 0});
  QTest::newRow("too many points") << CompositeGlyph(many) << "too many points";
}

void TestIconFont::hostileOutlinesAreRefused() {
  QFETCH(QByteArray, data);
  QFETCH(QString, what);
  TFontRecipe recipe = MiniIcons();
  recipe.Glyphs.push_back({"made", {0x5A}, {}, data});
  std::vector<TMadeComponent> boxes(4000, {1, 0, 0});
  recipe.Glyphs.push_back({"boxes", {}, {}, CompositeGlyph(boxes)});
  const auto font = TIconFont::FromBytes(MakeFont(recipe), "mini.ttf");
  try {
    font->Draw(font->Glyphs().size() - 1, 16);
    QFAIL("drawn");
  } catch (const EInvalidFont& e) {
    QVERIFY2(e.Message().startsWith("Not a usable font: mini.ttf (") && e.Message().contains(what),
             qPrintable(e.Message()));
  }
}

QTEST_MAIN(TestIconFont)
#include "tst_iconfont.moc"
