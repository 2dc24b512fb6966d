/*
 * Checks splitting a text at a separator and joining the pieces again, mostly from data tables.
 * The separator and the empty-piece flag are set first; BreakApart then reads BaseString and
 * replaces StringList, while Combine reads StringList and replaces BaseString. With empty pieces
 * allowed the two undo each other. The last test works on the same state through Qt properties by
 * name.
 */
#include "search/Brkapart.h"

#include <QtTest>

using pl::TBrkApart;

class TestBrkApart : public QObject {
  Q_OBJECT
 private slots:
  void breakApart_data();
  void breakApart();
  void combine_data();
  void combine();
  void roundTripWithEmptyPieces_data();
  void roundTripWithEmptyPieces();
  void publishedProperties();
};

void TestBrkApart::breakApart_data() {
  QTest::addColumn<QString>("separator");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("allowEmpty");
  QTest::addColumn<QStringList>("pieces");
  QTest::newRow("empty text") << ";"
                              << "" << false << QStringList{};
  // An empty text holds one empty piece, which counts when empty pieces are allowed and otherwise
  // leaves the list empty.
  QTest::newRow("empty text, empty allowed") << ";"
                                             << "" << true << QStringList{""};
  QTest::newRow("a;;b") << ";"
                        << "a;;b" << false << QStringList{"a", "b"};
  QTest::newRow("a;;b, empty allowed") << ";"
                                       << "a;;b" << true << QStringList{"a", "", "b"};
  QTest::newRow(";a;") << ";"
                       << ";a;" << false << QStringList{"a"};
  // A separator at either end borders on an empty piece: ";a;" gives "", "a", "" here, and just
  // "a" in the row above.
  QTest::newRow(";a;, empty allowed") << ";"
                                      << ";a;" << true << QStringList{"", "a", ""};
  QTest::newRow("no separator") << ";"
                                << "abc" << false << QStringList{"abc"};
  // An empty separator matches nowhere, so the text stays whole instead of being cut between
  // characters.
  QTest::newRow("empty separator") << ""
                                   << "a;b" << false << QStringList{"a;b"};
  QTest::newRow("empty separator, empty text") << ""
                                               << "" << false << QStringList{};
  QTest::newRow("two-character separator") << ", "
                                           << "x, y" << false << QStringList{"x", "y"};
  // The scan goes on behind a match. In "a;;;b" the separator takes positions 1 and 2, and the
  // rest from position 3 is ";b".
  QTest::newRow("no overlap") << ";;"
                              << "a;;;b" << false << QStringList{"a", ";b"};
  QTest::newRow("exact case") << "X"
                              << "axbXc" << false << QStringList{"axb", "c"};
  QTest::newRow("order kept") << ";"
                              << "b;a;b" << false << QStringList{"b", "a", "b"};
}

void TestBrkApart::breakApart() {
  QFETCH(QString, separator);
  QFETCH(QString, text);
  QFETCH(bool, allowEmpty);
  QFETCH(QStringList, pieces);
  TBrkApart b;
  b.SetBreakString(separator);
  b.SetAllowEmptyString(allowEmpty);
  b.StringList().Add(QStringLiteral("left over"));  // replaced, not added to
  b.SetBaseString(text);
  b.BreakApart();
  QCOMPARE(b.StringList().ToStringList(), pieces);
}

void TestBrkApart::combine_data() {
  QTest::addColumn<QStringList>("pieces");
  QTest::addColumn<bool>("allowEmpty");
  QTest::addColumn<QString>("text");
  QTest::newRow("none") << QStringList{} << false << "";
  // The first piece is taken even when empty, so the second still gets its separator: "" + ";" +
  // "a". Later empty pieces are skipped unless allowed, as the next row shows.
  QTest::newRow("empty first taken") << QStringList{"", "a"} << false << ";a";
  QTest::newRow("empty middle skipped") << QStringList{"a", "", "b"} << false << "a;b";
  QTest::newRow("empty middle kept") << QStringList{"a", "", "b"} << true << "a;;b";
  QTest::newRow("one") << QStringList{"x"} << false << "x";
}

void TestBrkApart::combine() {
  QFETCH(QStringList, pieces);
  QFETCH(bool, allowEmpty);
  QFETCH(QString, text);
  TBrkApart b;
  b.SetBreakString(QStringLiteral(";"));
  b.SetAllowEmptyString(allowEmpty);
  // An old text that must be overwritten, also when there are no pieces at all.
  b.SetBaseString(QStringLiteral("old"));
  b.SetStringList(pl::TStringList(pieces));
  b.Combine();
  QCOMPARE(b.BaseString(), text);
}

void TestBrkApart::roundTripWithEmptyPieces_data() {
  QTest::addColumn<QString>("text");
  // The text serves as its own row name, so a failure shows which one did not survive.
  for (const char* t : {"", ";", ";;", "a", ";a;", "a;;b;", "x;y;z"}) QTest::newRow(t) << t;
}

void TestBrkApart::roundTripWithEmptyPieces() {
  QFETCH(QString, text);
  TBrkApart b;
  b.SetBreakString(QStringLiteral(";"));
  b.SetAllowEmptyString(true);
  b.SetBaseString(text);
  b.BreakApart();
  // Cleared so that a Combine that did nothing could not pass by leaving the original text in
  // place.
  b.SetBaseString(QString());
  b.Combine();
  QCOMPARE(b.BaseString(), text);
}

void TestBrkApart::publishedProperties() {
  QObject owner;
  // The owner deletes the component, also when a failed check returns early.
  auto* b = new TBrkApart(&owner);
  QCOMPARE(b->parent(), &owner);
  QVERIFY(b->setProperty("BreakString", QStringLiteral("|")));
  QVERIFY(b->setProperty("BaseString", QStringLiteral("p|q")));
  b->BreakApart();
  QCOMPARE(b->property("StringList").toStringList(), (QStringList{"p", "q"}));
  // Held to prove that writing the property keeps the list object, so references taken earlier
  // stay valid.
  pl::TStringList& owned = b->StringList();
  QVERIFY(b->setProperty("StringList", QStringList{"r", "s"}));
  QCOMPARE(&b->StringList(), &owned);  // written by copying into the same list
  b->Combine();
  QCOMPARE(b->property("BaseString").toString(), QStringLiteral("r|s"));
  QCOMPARE(b->property("AllowEmptyString").toBool(), false);
}

QTEST_GUILESS_MAIN(TestBrkApart)
#include "tst_brkapart.moc"
