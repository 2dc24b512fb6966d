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
  void outlinesQtCannotReadAreRefused();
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

void TestIconFont::outlinesQtCannotReadAreRefused() {
  // Tables that list, outlines that do not read: no horizontal header.
  QByteArray bytes = MakeFont(MiniIcons());
  bytes.replace(TableRecord(bytes, "hhea"), 4, "hxea");
  try {
    TIconFont::FromBytes(bytes, "mini.ttf");
    QFAIL("taken");
  } catch (const EInvalidFont& e) {
    QCOMPARE(e.Message(), QStringLiteral("Not a usable font: mini.ttf (its outlines do not read)"));
  }
}

QTEST_MAIN(TestIconFont)
#include "tst_iconfont.moc"
