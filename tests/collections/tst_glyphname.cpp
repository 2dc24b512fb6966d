#include "collections/GlyphName.h"

#include <QtTest>

class TestGlyphName : public QObject {
  Q_OBJECT
 private slots:
  void itemText_data();
  void itemText();
  void filePart_data();
  void filePart();
  void extractedFileName_data();
  void extractedFileName();
  void orderAndSameTextIgnoreCase();
};

void TestGlyphName::itemText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("item");
  QTest::newRow("file") << "Arrow.BMP"
                        << "  arrow.bmp";
  QTest::newRow("first dot cuts") << "Tool.Open.bmp"
                                  << "  tool.bmp";
  QTest::newRow("no dot") << "README"
                          << "  readme.bmp";
  QTest::newRow("only A-Z lowered") << "ÄRGER Über.bmp"
                                    << "  Ärger Über.bmp";
  QTest::newRow("stored name keeps its blanks") << "  Arrow.bmp\n\rNumber Of Glyphs: 1"
                                                << "    arrow.bmp";
  QTest::newRow("dot first") << ".hidden.bmp"
                             << "  .bmp";
  QTest::newRow("stored name without a dot ends at the line break")
      << "arrow\n\rNumber Of Glyphs: 1\n\rGlyph No.:1"
      << "  arrow.bmp";
  QTest::newRow("a lone carriage return ends it too") << "arrow\rx.y"
                                                      << "  arrow.bmp";
}

void TestGlyphName::itemText() {
  QFETCH(QString, text);
  QFETCH(QString, item);
  QCOMPARE(pl::GlyphItemText(text), item);
}

void TestGlyphName::filePart_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("part");
  QTest::addColumn<bool>("safe");
  QTest::newRow("plain") << "  arrow.bmp"
                         << "  arrow.bmp" << true;
  QTest::newRow("backslash") << "C:\\glyphs\\arrow.bmp"
                             << "arrow.bmp" << true;
  QTest::newRow("slash") << "../../etc/arrow.bmp"
                         << "arrow.bmp" << true;
  QTest::newRow("mixed, last wins") << "a/b\\c/d.bmp"
                                    << "d.bmp" << true;
  QTest::newRow("blanks and dots") << "  .."
                                   << "  .." << true;
  QTest::newRow("empty") << ""
                         << "" << false;
  QTest::newRow("trailing separator") << "glyphs\\"
                                      << "" << false;
  QTest::newRow("dot") << "a/."
                       << "." << false;
  QTest::newRow("dot dot") << ".."
                           << ".." << false;
  QTest::newRow("dot dot after backslash") << "x\\.."
                                           << ".." << false;
  QTest::newRow("NUL inside") << QStringLiteral("x/a") + QChar(u'\0') + "b.bmp"
                              << QStringLiteral("a") + QChar(u'\0') + "b.bmp" << false;
}

void TestGlyphName::filePart() {
  QFETCH(QString, stored);
  QFETCH(QString, part);
  QFETCH(bool, safe);
  QCOMPARE(pl::StoredNameFilePart(stored), part);
  QCOMPARE(pl::IsSafeFilePart(part), safe);
}

void TestGlyphName::extractedFileName_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("file");
  QTest::newRow("list text") << "  arrow.bmp"
                             << "arrow.bmp";
  QTest::newRow("blanks after the last separator") << "C:\\glyphs\\  b.bmp  "
                                                   << "b.bmp";
  QTest::newRow("blanks inside stay") << "  my glyph.bmp"
                                      << "my glyph.bmp";
  QTest::newRow("only blanks go") << "\ta.bmp\t"
                                  << "\ta.bmp\t";
  QTest::newRow("nothing but blanks") << "dir/   "
                                      << "";
  QTest::newRow("blanks and dots") << "  .."
                                   << "..";
}

// What the pack tool names an extracted file; the program's own unpacking
// keeps the blanks (StoredNameFilePart).
void TestGlyphName::extractedFileName() {
  QFETCH(QString, stored);
  QFETCH(QString, file);
  QCOMPARE(pl::ExtractedFileName(stored), file);
}

void TestGlyphName::orderAndSameTextIgnoreCase() {
  QCOMPARE(pl::CompareGlyphText(QStringLiteral("  ARROW.bmp"), QStringLiteral("  arrow.bmp")), 0);
  QVERIFY(pl::CompareGlyphText(QStringLiteral("  a.bmp"), QStringLiteral("  B.bmp")) < 0);
  QVERIFY(pl::CompareGlyphText(QStringLiteral("  Z.bmp"), QStringLiteral("  b.bmp")) > 0);
  QVERIFY(pl::SameGlyphText(QStringLiteral("  ÄRGER.bmp"), QStringLiteral("  ärger.BMP")));
  QVERIFY(!pl::SameGlyphText(QStringLiteral("  arger.bmp"), QStringLiteral("  ärger.bmp")));
  QVERIFY(!pl::SameGlyphText(QStringLiteral("  a.bmp"), QStringLiteral("   a.bmp")));
}

QTEST_GUILESS_MAIN(TestGlyphName)
#include "tst_glyphname.moc"
