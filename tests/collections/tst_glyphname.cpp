/*
 * Checks the text functions that turn file names and stored names into glyph names: item text,
 * file part, extracted name, comparison and the message about refused glyphs. Where a slot has a
 * partner ending in _data, Qt Test runs that one first, and the slot then runs once for each row.
 * TGlyphNames works differently from the single-name functions: it is built from the complete list
 * of a source and then asked name by name, because the text of one name depends on the others. The
 * slots share no state, so they can run alone or in any order.
 */
#include "collections/GlyphName.h"
#include "platform/files/TextCompare.h"

#include <QElapsedTimer>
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
  void namesOfASource_data();
  void namesOfASource();
  void aLargeSourceIsNamedQuickly();
  void refusedGlyphsInOneMessage_data();
  void refusedGlyphsInOneMessage();
};

void TestGlyphName::itemText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("item");
  QTest::newRow("file") << "Arrow.BMP"
                        << "  arrow.bmp";
  // The cut is at the first dot, not the last, and ".bmp" is then added whatever followed.
  // "Tool.Open.bmp" is cut to "Tool", lowered and given its two blanks.
  QTest::newRow("first dot cuts") << "Tool.Open.bmp"
                                  << "  tool.bmp";
  QTest::newRow("no dot") << "README"
                          << "  readme.bmp";
  // The "Ä" stays while "RGER" becomes "rger". A Unicode toLower() would also change the "Ä" and
  // so give a different item text.
  QTest::newRow("only A-Z lowered") << "ÄRGER Über.bmp"
                                    << "  Ärger Über.bmp";
  // The two blanks are added without looking for blanks already there, so two stored ones make
  // four.
  QTest::newRow("stored name keeps its blanks") << "  Arrow.bmp\n\rNumber Of Glyphs: 1"
                                                << "    arrow.bmp";
  QTest::newRow("dot first") << ".hidden.bmp"
                             << "  .bmp";
  // The first dot here is the one in "No.:1", so a cut at the dot alone would take the glyph count
  // into the name. The line break has to end the name before that.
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
  // Backslash and slash both separate on every platform, which is why this cannot be left to the
  // path functions of the system.
  QTest::newRow("backslash") << "C:\\glyphs\\arrow.bmp"
                             << "arrow.bmp" << true;
  QTest::newRow("slash") << "../../etc/arrow.bmp"
                         << "arrow.bmp" << true;
  QTest::newRow("mixed, last wins") << "a/b\\c/d.bmp"
                                    << "d.bmp" << true;
  // This passes because the blanks belong to the name: only a part that is exactly "." or ".." is
  // refused.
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
  // The NUL is joined on as a QChar because a QString made from a plain char literal would end
  // there.
  QTest::newRow("NUL inside") << QStringLiteral("x/a") + QChar(u'\0') + "b.bmp"
                              << QStringLiteral("a") + QChar(u'\0') + "b.bmp" << false;
}

void TestGlyphName::filePart() {
  QFETCH(QString, stored);
  QFETCH(QString, part);
  QFETCH(bool, safe);
  QCOMPARE(pl::StoredNameFilePart(stored), part);
  // The expected part is tested, not the stored name. Both are equal by now, since a failed
  // QCOMPARE leaves the function.
  QCOMPARE(pl::IsSafeFilePart(part), safe);
}

void TestGlyphName::extractedFileName_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("file");
  QTest::newRow("list text") << "  arrow.bmp"
                             << "arrow.bmp";
  // The path is cut off first and the blanks are trimmed from both ends afterwards. In the other
  // order the two blanks after the separator would stay.
  QTest::newRow("blanks after the last separator") << "C:\\glyphs\\  b.bmp  "
                                                   << "b.bmp";
  QTest::newRow("blanks inside stay") << "  my glyph.bmp"
                                      << "my glyph.bmp";
  // Tabs stay, so QString::trimmed(), which removes all white space, would not do here.
  QTest::newRow("only blanks go") << "\ta.bmp\t"
                                  << "\ta.bmp\t";
  QTest::newRow("nothing but blanks") << "dir/   "
                                      << "";
  // Trimming turns a part that IsSafeFilePart accepts into one that it refuses. A check therefore
  // has to be made on this result, not on the text with its blanks.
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
  // By character code "B" (0x42) comes before "a" (0x61), so this and the next line fail if the
  // case is not ignored.
  QVERIFY(pl::CompareGlyphText(QStringLiteral("  a.bmp"), QStringLiteral("  B.bmp")) < 0);
  QVERIFY(pl::CompareGlyphText(QStringLiteral("  Z.bmp"), QStringLiteral("  b.bmp")) > 0);
  // Case is ignored beyond A-Z here, although the item text lowers only A-Z.
  QVERIFY(pl::SameGlyphText(QStringLiteral("  ÄRGER.bmp"), QStringLiteral("  ärger.BMP")));
  QVERIFY(!pl::SameGlyphText(QStringLiteral("  arger.bmp"), QStringLiteral("  ärger.bmp")));
  QVERIFY(!pl::SameGlyphText(QStringLiteral("  a.bmp"), QStringLiteral("   a.bmp")));
}

void TestGlyphName::namesOfASource_data() {
  // The source's names, and the item text each gets, in order.
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("one dot each") << QStringList{"Arrow.bmp", "bell.bmp"}
                                << QStringList{"  arrow.bmp", "  bell.bmp"};
  QTest::newRow("more dots, alone")
      << QStringList{"tool.open.bmp", "bell.bmp"} << QStringList{"  tool.bmp", "  bell.bmp"};
  // Both arrow names would be cut to "arrow", so they keep everything up to the last dot.
  // "bell.bmp" shares its base with no other name and is cut as usual.
  QTest::newRow("more dots, sharing a base")
      << QStringList{"arrow.left.bmp", "arrow.right.bmp", "bell.bmp"}
      << QStringList{"  arrow.left.bmp", "  arrow.right.bmp", "  bell.bmp"};
  QTest::newRow("beside the plain one")
      << QStringList{"arrow.bmp", "Arrow.Up.bmp"} << QStringList{"  arrow.bmp", "  arrow.up.bmp"};
  // Up to the last dot these are all "home", so a longer form could not tell them apart and they
  // get one text.
  QTest::newRow("other extensions are the same glyph")
      << QStringList{"home.svg", "home.png", "Home.BMP"}
      << QStringList{"  home.bmp", "  home.bmp", "  home.bmp"};
  QTest::newRow("letter case alone is the same glyph")
      << QStringList{"a.b.bmp", "A.B.bmp"} << QStringList{"  a.bmp", "  a.bmp"};
  // Bases are matched with full case folding, so these two clash and get the long form. Lowering
  // still touches only A-Z, so "Ä" and "ä" remain different in the result.
  QTest::newRow("case folded beyond A-Z")
      << QStringList{"Ärger.x.bmp", "ärger.y.bmp"} << QStringList{"  Ärger.x.bmp", "  ärger.y.bmp"};
  QTest::newRow("stored names keep their blanks")
      << QStringList{"  arrow.left.bmp", "  arrow.right.bmp", "  bell"}
      << QStringList{"    arrow.left.bmp", "    arrow.right.bmp", "    bell.bmp"};
  QTest::newRow("bytes that are not UTF-8 show as U+FFFD")
      << QStringList{QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(" latin1.bmp")}
      << QStringList{QStringLiteral("  caf\uFFFD latin1.bmp")};
}

void TestGlyphName::namesOfASource() {
  QFETCH(QStringList, names);
  QFETCH(QStringList, items);
  const pl::TGlyphNames source(names);
  QStringList got;
  for (const QString& name : names) got << source.ItemText(name);
  QCOMPARE(got, items);
  // The base name is the item text without its blanks, its letter case kept.
  for (const QString& name : names) {
    QCOMPARE(pl::LowerAZ("  " + source.BaseName(name) + ".bmp"), source.ItemText(name));
  }
}

void TestGlyphName::aLargeSourceIsNamedQuickly() {
  // A hundred thousand names, two of them sharing a base: no noticeable wait.
  QStringList names;
  for (int i = 0; i < 100000; ++i) names << QStringLiteral("glyph%1.bmp").arg(i);
  names << QStringLiteral("glyph7.left.bmp");
  QElapsedTimer timer;
  timer.start();
  // Only the constructor is timed. Comparing each name with all the others would take about
  // 10,000,000,000 steps.
  const pl::TGlyphNames source(names);
  // Some ten milliseconds optimised; the bound only catches a pass per name.
  QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
  QCOMPARE(source.ItemText(QStringLiteral("glyph7.left.bmp")), QStringLiteral("  glyph7.left.bmp"));
  QCOMPARE(source.ItemText(QStringLiteral("glyph8.bmp")), QStringLiteral("  glyph8.bmp"));
}

void TestGlyphName::refusedGlyphsInOneMessage_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("message");
  QTest::newRow("none") << 0 << "";
  QTest::newRow("one") << 1 << "1 glyph not added: g1.bmp (why 1)";
  QTest::newRow("two") << 2 << "2 glyphs not added: g1.bmp (why 1), g2.bmp (why 2)";
  QTest::newRow("as many as shown")
      << 3 << "3 glyphs not added: g1.bmp (why 1), g2.bmp (why 2), g3.bmp (why 3)";
  // The test passes a limit of 3, so 7 refused glyphs give three with their reasons and 7 - 3 = 4
  // counted. With exactly 3 there is no "and 0 more".
  QTest::newRow("more are counted")
      << 7 << "7 glyphs not added: g1.bmp (why 1), g2.bmp (why 2), g3.bmp (why 3) and 4 more";
}

void TestGlyphName::refusedGlyphsInOneMessage() {
  QFETCH(int, count);
  QFETCH(QString, message);
  std::vector<pl::TRefusedGlyph> refused;
  for (int i = 1; i <= count; ++i) {
    refused.push_back({QStringLiteral("g%1.bmp").arg(i), QStringLiteral("why %1").arg(i)});
  }
  QCOMPARE(pl::RefusedGlyphsMessage(refused, 3), message);
}

QTEST_GUILESS_MAIN(TestGlyphName)
#include "tst_glyphname.moc"
