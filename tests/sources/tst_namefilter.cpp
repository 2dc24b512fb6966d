/*
 * Pins down how a typed text picks glyphs by file name, first for one name at a time, then for
 * whole lists of paths. Each row of the matching table goes through both Matches and Apply, so the
 * two have to agree on it. Narrows decides when one filter's result may be cut from another's, and
 * TFilteredLists, which keeps earlier results, is held to the output of filtering the full list
 * afresh. It is given its list by Reset before the first Apply. Where constData pointers are
 * compared, equal contents are not enough: the result has to share the storage of the earlier
 * list.
 */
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
  void narrows_data();
  void narrows();
  void typingOnGivesWhatTheWholeListWould();
  void aTextTypedAgainFindsItsList();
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
  // The filter has ten characters and the name nine, so no position can hold it.
  row("longer than the name", QStringLiteral("arrow.bmp2"), QStringLiteral("arrow.bmp"), false);
  row("letters beyond A-Z", QStringLiteral("ÉCL"), QStringLiteral("éclair.bmp"), true);
  // U+212A is the Kelvin sign, which case folding turns into "k". A comparison that treats only
  // A-Z specially would miss this name.
  row("a sign that folds to an ASCII letter", QStringLiteral("key"), QStringLiteral("\u212Aey.bmp"),
      true);
  row("blank is a character", QStringLiteral("a b"), QStringLiteral("ab.bmp"), false);
  // With "*" or "?": a mask over the whole name, as the search's patterns.
  row("star at the end", QStringLiteral("arr*"), QStringLiteral("Arrow.bmp"), true);
  row("mask covers the whole name", QStringLiteral("*arr"), QStringLiteral("arrow.bmp"), false);
  row("star both sides", QStringLiteral("*ROW*"), QStringLiteral("arrow.bmp"), true);
  row("question mark is one character", QStringLiteral("a?row.bmp"), QStringLiteral("arrow.bmp"),
      true);
  // After "ar" the question mark takes the second "a", which leaves "rrow.bmp" to meet
  // "arrow.bmp". A mark that could stand for nothing would let the name through.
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
  // The same row goes through the list call with a folder in front, so a kept name gives one path
  // and a refused one gives none.
  QCOMPARE(f.Apply({QStringLiteral("/glyphs/") + name}).size(), kept ? 1 : 0);
}

void TestNameFilter::applyLooksAtFileNamesOnlyAndKeepsTheOrder() {
  const QStringList entries = {
      QStringLiteral("/arrows/disk.bmp"),  QStringLiteral("/icons/zarrow.bmp"),
      QStringLiteral("/icons/Arrow2.bmp"), QStringLiteral("/arrows/cut.bmp"),
      QStringLiteral("/icons/arrow1.bmp"),
  };
  // Entries 0 and 3 have "arrow" in their folder only, so they drop out, while "zarrow.bmp" stays
  // because a plain text may sit anywhere in the name.
  QCOMPARE(TNameFilter(QStringLiteral("arrow")).Apply(entries),
           (QStringList{entries[1], entries[2], entries[4]}));
  // The mask is tied to the start of the name, so "zarrow.bmp" now falls out too.
  QCOMPARE(TNameFilter(QStringLiteral("arrow*")).Apply(entries),
           (QStringList{entries[2], entries[4]}));
  QCOMPARE(TNameFilter(QStringLiteral("arrows")).Apply(entries), QStringList());
}

void TestNameFilter::theEmptyFilterKeepsTheListItself() {
  // The same shared list: what was read ahead for it stays good.
  const QStringList entries = {QStringLiteral("/a/x.bmp"), QStringLiteral("/a/y.bmp")};
  const QStringList kept = TNameFilter().Apply(entries);
  // Qt lists share their storage until one of them is changed, so equal pointers prove that no new
  // list was built.
  QCOMPARE(kept.constData(), entries.constData());
  QVERIFY(TNameFilter().Empty());
  QVERIFY(!TNameFilter(QStringLiteral("x")).Empty());
}

void TestNameFilter::statusTexts() {
  const auto [filter, count] = TNameFilter::StatusTexts(QStringLiteral("ar*"), 12, 345);
  QCOMPARE(filter, QStringLiteral("Filter: ar*"));
  QCOMPARE(count, QStringLiteral("12 of 345"));
}

void TestNameFilter::narrows_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("wider");
  QTest::addColumn<bool>("narrows");
  const auto row = [](const char* tag, const char* filter, const char* wider, bool narrows) {
    QTest::newRow(tag) << QString::fromUtf8(filter) << QString::fromUtf8(wider) << narrows;
  };
  // A name that holds "arr" also holds "ar", so the shorter text's result already contains what
  // the longer one can keep.
  row("a key typed on", "arr", "ar", true);
  row("a key typed in front", "xarr", "arr", true);
  row("letter case aside", "ARR", "ar", true);
  // Going back widens the result: "bar.bmp" holds "ar" but not "arr", and could not be found in
  // the list for "arr".
  row("a key taken back", "ar", "arr", false);
  row("another text", "bo", "ar", false);
  // Names that begin with "ar" do contain it, yet the expected answer is false: a mask gets no
  // shortcut, whether the wider filter is a plain text or, as in the next row, a mask too.
  row("a mask keeps other names", "ar*", "ar", false);
  row("nor is a mask narrowed", "ar*x", "ar*", false);
}

void TestNameFilter::narrows() {
  QFETCH(QString, filter);
  QFETCH(QString, wider);
  QFETCH(bool, narrows);
  QCOMPARE(TNameFilter(filter).Narrows(TNameFilter(wider)), narrows);
}

void TestNameFilter::typingOnGivesWhatTheWholeListWould() {
  // Each text as typed after the one before, against the same text applied
  // to the whole list at once: a wrong shortcut drops or keeps a name.
  QStringList whole;
  for (const char* name : {"arrow.bmp", "Arrow2.bmp", "bar.bmp", "barrow.bmp", "cart.bmp",
                           "ARRAY.BMP", "narrow_tc.bmp", "row.bmp", "r.bmp", "arrows.png"}) {
    whole << QStringLiteral("/glyphs/") + QLatin1String(name);
  }
  pl::TFilteredLists lists;
  lists.Reset(whole);
  // The order matters, since each text meets the lists left by those before it: typing on, going
  // back from "arro" to "arr", changing case, switching between plain texts and masks, and ending
  // with the empty filter.
  const QStringList typed = {"a", "ar", "arr", "arro", "arr", "AR",       "a*", "ar*",
                             "r", "ro", "r*",  "*r*",  "R*W", "r?w*.bmp", "rr", ""};
  for (const QString& text : typed) {
    QCOMPARE(lists.Apply(TNameFilter(text)), TNameFilter(text).Apply(whole));
  }
  QCOMPARE(lists.Whole(), whole);
}

void TestNameFilter::aTextTypedAgainFindsItsList() {
  QStringList whole;
  for (int i = 0; i < 100; ++i) whole << QStringLiteral("/g/g%1.bmp").arg(i);
  pl::TFilteredLists lists;
  lists.Reset(whole);
  // Of g0 to g99, nineteen names hold a "1": g1, g10 to g19, and g21, g31 and so on up to g91. The
  // "12" that follows can be cut from these.
  const QStringList one = lists.Apply(TNameFilter(QStringLiteral("1")));
  const QStringList twelve = lists.Apply(TNameFilter(QStringLiteral("12")));
  QCOMPARE(twelve, (QStringList{"/g/g12.bmp"}));
  // Backspace: the very list "1" left, not a new one.
  QCOMPARE(lists.Apply(TNameFilter(QStringLiteral("1"))).constData(), one.constData());
  QCOMPARE(lists.Apply(TNameFilter()).constData(), whole.constData());
  // A new list forgets the old ones.
  lists.Reset(whole.mid(0, 10));
  // Only g0 to g9 are left, so a remembered result for "1" would show up here as nineteen paths in
  // place of one.
  QCOMPARE(lists.Apply(TNameFilter(QStringLiteral("1"))), (QStringList{"/g/g1.bmp"}));
}

QTEST_GUILESS_MAIN(TestNameFilter)
#include "tst_namefilter.moc"
