#include "platform/files/TextCompare.h"
#include "platform/store/StringList.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <random>
#include <thread>

using pl::TStringList;

class TestStringList : public QObject {
  Q_OBJECT
 private slots:
  void addKeepsOrderOrSortsAndDropsDuplicates_data();
  void addKeepsOrderOrSortsAndDropsDuplicates();
  void bulkAdditionEqualsOneByOne_data();
  void bulkAdditionEqualsOneByOne();
  void sortingKeepsTheFirstOfEqualEntries();
  void findAndIndexOfIgnoreCase();
  void entriesTakenOutStayAsTheyWere();
  void errors();
};

void TestStringList::addKeepsOrderOrSortsAndDropsDuplicates_data() {
  QTest::addColumn<bool>("sorted");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<QStringList>("added");
  QTest::addColumn<QStringList>("expected");
  const QStringList mixed{"b.bmp", "A.bmp", "a.BMP", "c.bmp", "B.BMP"};
  QTest::newRow("unsorted keeps everything") << false << false << mixed << mixed;
  QTest::newRow("sorted drops equal, first kept")
      << true << false << mixed << QStringList{"A.bmp", "b.bmp", "c.bmp"};
  QTest::newRow("case-insensitive order") << true << false << QStringList{"Zeta", "alpha", "Beta"}
                                          << QStringList{"alpha", "Beta", "Zeta"};
  QTest::newRow("empty text is an entry")
      << true << false << QStringList{"x", "", ""} << QStringList{"", "x"};
  QTest::newRow("case-sensitive keeps case twins in exact order")
      << true << true << (mixed + QStringList{"c.bmp", "A.bmp"})
      << QStringList{"A.bmp", "a.BMP", "B.BMP", "b.bmp", "c.bmp"};
}

void TestStringList::addKeepsOrderOrSortsAndDropsDuplicates() {
  QFETCH(bool, sorted);
  QFETCH(bool, caseSensitive);
  QFETCH(QStringList, added);
  QFETCH(QStringList, expected);
  TStringList list;
  list.SetCaseSensitive(caseSensitive);
  list.SetSorted(sorted);
  for (const QString& s : added) {
    const int index = list.Add(s);
    QCOMPARE(pl::AnsiCompareText(list[index], s), 0);
    if (caseSensitive) QCOMPARE(list[index], s);
  }
  QCOMPARE(list.ToStringList(), expected);
  if (caseSensitive) {
    QCOMPARE(list.IndexOf(QStringLiteral("a.BMP")), 1);
    QCOMPARE(list.IndexOf(QStringLiteral("a.bmp")), -1);
    // Turned off, case twins are one entry again: the first stays.
    list.SetCaseSensitive(false);
    QCOMPARE(list.ToStringList(), (QStringList{"A.bmp", "B.BMP", "c.bmp"}));
  }
}

void TestStringList::bulkAdditionEqualsOneByOne_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QStringList>("starts");  // every text begins with one of these
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("latin");  // only letters that fold into Latin-1
  const QStringList folder{"/glyphs/"};
  for (const bool cs : {false, true}) {
    const char* how = cs ? ", case-sensitive" : "";
    QTest::addRow("C%s", how) << QStringLiteral("C") << folder << cs << false;
    QTest::addRow("C, Latin-1%s", how) << QStringLiteral("C") << folder << cs << true;
    // What all texts share ends inside a surrogate pair (U+10400 and its
    // lower case U+10428 share their high surrogate).
    QTest::addRow("C, shared start ends in a pair%s", how)
        << QStringLiteral("C") << QStringList{"\U00010400", "\U00010428"} << cs << false;
    QTest::addRow("C, nothing shared%s", how)
        << QStringLiteral("C") << QStringList{"a", "B"} << cs << false;
    QTest::addRow("de_DE%s", how) << QStringLiteral("de_DE") << folder << cs << false;
    QTest::addRow("tr_TR%s", how) << QStringLiteral("tr_TR") << folder << cs << false;
  }
}

// Collect-and-sort must give what inserting one at a time gives, in every
// locale: the same order, the same duplicates dropped, the first one kept.
void TestStringList::bulkAdditionEqualsOneByOne() {
  QFETCH(QString, locale);
  QFETCH(QStringList, starts);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, latin);
  QStringList alphabet{"a", "A", "b", "B", "z", "Z", "ä",          "Ä",      "ß", "ss", "SS",
                       "ẞ", "i", "I", "İ", "ı", "é", "e",          "É",      "σ", "Σ",  "ς",
                       "_", ".", "-", "1", "𐐀", "𐐨", "\U0001F600", "\u0130", "ŉ", " "};
  if (latin) {
    alphabet.removeIf(
        [](const QString& c) { return c.size() > 1 || c.at(0).toCaseFolded().unicode() > 0xFF; });
    alphabet << QStringLiteral("\u00ff") << QStringLiteral("\u00e9") << QStringLiteral("~");
  }
  std::vector<QString> words;
  QRandomGenerator rng(42);
  for (int i = 0; i < 3000; ++i) {
    QString w = starts[rng.bounded(qsizetype(starts.size()))];
    const int len = rng.bounded(1, 5);
    for (int k = 0; k < len; ++k) w += alphabet[rng.bounded(qsizetype(alphabet.size()))];
    words.push_back(w);
  }
  QStringList oneByOne, bulk, presetSorted;
  bool keysAgreeWithCompare = true;
  bool firstPageAgrees = true;
  // Collators are made per thread with the default locale of the moment, so
  // each locale gets a thread of its own.
  std::thread worker([&] {
    QLocale::setDefault(QLocale(locale));
    TStringList a;
    a.SetCaseSensitive(caseSensitive);
    a.SetSorted(true);
    for (const QString& w : words) a.Add(w);
    oneByOne = a.ToStringList();

    TStringList b;
    b.SetCaseSensitive(caseSensitive);
    b.SetSorted(true);
    b.AddStrings(std::vector<QString>(words));
    bulk = b.ToStringList();

    TStringList c;
    c.SetCaseSensitive(caseSensitive);
    for (const QString& w : words) c.Add(w);
    c.SetSorted(true);
    presetSorted = c.ToStringList();

    std::vector<QString> sorted(words);
    pl::SortUniqueByAnsiText(sorted, caseSensitive);
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      const int c1 = pl::AnsiCompareText(sorted[i - 1], sorted[i]);
      const bool ok = c1 < 0 || (caseSensitive && c1 == 0 && sorted[i - 1] < sorted[i]);
      keysAgreeWithCompare = keysAgreeWithCompare && ok;
    }
    // The first page alone, picked from entries of which none is dropped,
    // is the start of the whole sort.
    if (caseSensitive) {
      std::vector<QString> distinct(sorted);
      std::shuffle(distinct.begin(), distinct.end(), std::mt19937(7));
      pl::SelectFirstByAnsiText(distinct, 42, true);
      firstPageAgrees = std::equal(sorted.begin(), sorted.begin() + 42, distinct.begin()) &&
                        distinct.size() == sorted.size();
    }
    QLocale::setDefault(QLocale::c());
  });
  worker.join();
  QVERIFY(keysAgreeWithCompare);
  QVERIFY(firstPageAgrees);
  QVERIFY(oneByOne.size() < int(words.size()));
  QCOMPARE(bulk, oneByOne);
  QCOMPARE(presetSorted, oneByOne);
}

void TestStringList::sortingKeepsTheFirstOfEqualEntries() {
  TStringList list;
  list.AddStrings(QStringList{"b", "B", "a", "b", "A"});
  QCOMPARE(list.Count(), 5);  // unsorted: duplicates stay
  list.SetSorted(true);
  QCOMPARE(list.ToStringList(), (QStringList{"a", "b"}));
  // Entries present win over equal ones added later, one by one or in bulk.
  list.AddStrings(QStringList{"C", "B", "c"});
  QCOMPARE(list.ToStringList(), (QStringList{"a", "b", "C"}));
  list.AddPresorted({"X"});  // not empty: merged like any addition
  QCOMPARE(list.ToStringList(), (QStringList{"a", "b", "C", "X"}));
  list.SetSorted(false);
  list.Add(QStringLiteral("A"));
  QCOMPARE(list.ToStringList(), (QStringList{"a", "b", "C", "X", "A"}));
}

// ToStringList shares the entries: what was taken out must not follow the
// list's later changes (a found list refilled while its last copy is paged).
void TestStringList::entriesTakenOutStayAsTheyWere() {
  TStringList list(QStringList{"b", "a", "c"});
  const QStringList taken = list.ToStringList();
  list.SetSorted(true);
  list.Add(QStringLiteral("d"));
  list.Delete(0);
  list.AddPresorted(QStringList{"e"});
  QCOMPARE(taken, (QStringList{"b", "a", "c"}));
  QCOMPARE(list.ToStringList(), (QStringList{"b", "c", "d", "e"}));
  const QStringList again = list.ToStringList();
  list.Clear();
  QCOMPARE(again.size(), 4);
}

void TestStringList::findAndIndexOfIgnoreCase() {
  TStringList list(QStringList{"one", "Two", "three"});
  QCOMPARE(list.IndexOf(QStringLiteral("TWO")), 1);
  QCOMPARE(list.IndexOf(QStringLiteral("four")), -1);
  list.SetSorted(true);
  int index = -1;
  QVERIFY(list.Find(QStringLiteral("THREE"), index));
  QCOMPARE(index, 1);
  QVERIFY(!list.Find(QStringLiteral("s"), index));
  QCOMPARE(index, 1);                            // where it would go
  QCOMPARE(list.Add(QStringLiteral("ONE")), 0);  // dropped: the index of the one present
  QCOMPARE(list.Count(), 3);
}

void TestStringList::errors() {
  TStringList list(QStringList{"a"});
  QVERIFY_THROWS_EXCEPTION(pl::EStringListError, list.Strings(1));
  QVERIFY_THROWS_EXCEPTION(pl::EStringListError, list.Strings(-1));
  QVERIFY_THROWS_EXCEPTION(pl::EStringListError, list.Delete(3));
  try {
    list.Strings(7);
  } catch (const pl::Exception& e) {
    QCOMPARE(e.Message(), QStringLiteral("Listenindex überschreitet das Maximum (7)"));
  }
  list.SetSorted(true);
  QVERIFY_THROWS_EXCEPTION(pl::EStringListError, list.Insert(0, QStringLiteral("b")));
  QVERIFY_THROWS_EXCEPTION(pl::EStringListError, list.SetStrings(0, QStringLiteral("b")));
  QCOMPARE(list.ToStringList(), QStringList{"a"});
}

QTEST_GUILESS_MAIN(TestStringList)
#include "tst_stringlist.moc"
