#include "sources/NameFilter.h"

#include <QtTest>

using pl::TNameFilter;

// The rules of the grid's name filter, without a window or a file.
class TestNameFilter : public QObject {
  Q_OBJECT
 private slots:
  void matches_data();
  void matches();
  void applyLooksAtFileNamesOnlyAndKeepsTheOrder();
  void theEmptyFilterKeepsTheListItself();
  void statusTexts();
};

void TestNameFilter::matches_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("kept");
  const auto row = [](const char* tag, const QString& filter, const QString& name, bool kept) {
    QTest::newRow(tag) << filter << name << kept;
  };
  // Without "*" or "?": a part of the name, letter case ignored.
  row("empty keeps all", QStringLiteral(""), QStringLiteral("arrow.bmp"), true);
  row("start", QStringLiteral("arr"), QStringLiteral("arrow.bmp"), true);
  row("middle across the dot", QStringLiteral("ow.b"), QStringLiteral("arrow.bmp"), true);
  row("upper filter, lower name", QStringLiteral("ARR"), QStringLiteral("arrow.bmp"), true);
  row("lower filter, upper name", QStringLiteral("row"), QStringLiteral("ARROW.BMP"), true);
  row("not a part", QStringLiteral("arx"), QStringLiteral("arrow.bmp"), false);
  row("longer than the name", QStringLiteral("arrow.bmp2"), QStringLiteral("arrow.bmp"), false);
  row("letters beyond A-Z", QStringLiteral("ÉCL"), QStringLiteral("éclair.bmp"), true);
  row("blank is a character", QStringLiteral("a b"), QStringLiteral("ab.bmp"), false);
  // With "*" or "?": a mask over the whole name, as the search's patterns.
  row("star at the end", QStringLiteral("arr*"), QStringLiteral("Arrow.bmp"), true);
  row("mask covers the whole name", QStringLiteral("*arr"), QStringLiteral("arrow.bmp"), false);
  row("star both sides", QStringLiteral("*ROW*"), QStringLiteral("arrow.bmp"), true);
  row("question mark is one character", QStringLiteral("a?row.bmp"), QStringLiteral("arrow.bmp"),
      true);
  row("question mark needs one", QStringLiteral("ar?arrow.bmp"), QStringLiteral("ararrow.bmp"),
      false);
  row("mask without its extension", QStringLiteral("a?row"), QStringLiteral("arrow.bmp"), false);
  row("extension mask", QStringLiteral("*.png"), QStringLiteral("arrow.bmp"), false);
  row("star dot star takes names without a dot", QStringLiteral("*.*"), QStringLiteral("readme"),
      true);
  row("lone star", QStringLiteral("*"), QStringLiteral("anything.bmp"), true);
}

void TestNameFilter::matches() {
  QFETCH(QString, filter);
  QFETCH(QString, name);
  QFETCH(bool, kept);
  const TNameFilter f(filter);
  QCOMPARE(f.Matches(name), kept);
  QCOMPARE(f.Apply({QStringLiteral("/glyphs/") + name}).size(), kept ? 1 : 0);
}

void TestNameFilter::applyLooksAtFileNamesOnlyAndKeepsTheOrder() {
  const QStringList entries = {
      QStringLiteral("/arrows/disk.bmp"),  QStringLiteral("/icons/zarrow.bmp"),
      QStringLiteral("/icons/Arrow2.bmp"), QStringLiteral("/arrows/cut.bmp"),
      QStringLiteral("/icons/arrow1.bmp"),
  };
  QCOMPARE(TNameFilter(QStringLiteral("arrow")).Apply(entries),
           (QStringList{entries[1], entries[2], entries[4]}));
  QCOMPARE(TNameFilter(QStringLiteral("arrow*")).Apply(entries),
           (QStringList{entries[2], entries[4]}));
  QCOMPARE(TNameFilter(QStringLiteral("arrows")).Apply(entries), QStringList());
}

void TestNameFilter::theEmptyFilterKeepsTheListItself() {
  // The same shared list: what was read ahead for it stays good.
  const QStringList entries = {QStringLiteral("/a/x.bmp"), QStringLiteral("/a/y.bmp")};
  const QStringList kept = TNameFilter().Apply(entries);
  QCOMPARE(kept.constData(), entries.constData());
  QVERIFY(TNameFilter().Empty());
  QVERIFY(!TNameFilter(QStringLiteral("x")).Empty());
}

void TestNameFilter::statusTexts() {
  const auto [filter, count] = TNameFilter::StatusTexts(QStringLiteral("ar*"), 12, 345);
  QCOMPARE(filter, QStringLiteral("Filter: ar*"));
  QCOMPARE(count, QStringLiteral("12 of 345"));
}

QTEST_GUILESS_MAIN(TestNameFilter)
#include "tst_namefilter.moc"
