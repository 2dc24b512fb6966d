/*
 * Drives a check list box in which at most one entry carries the check and the highlighted entry
 * is a separate matter. The tests build small lists, change them through indexed calls or through
 * simulated mouse and key events, then compare the order and the two indices. The list keeps
 * itself sorted without regard to letter case, so an index holds just until the next insertion or
 * removal; the tests therefore look the checked text up again through CheckedIndex().
 */
#include "platform/files/Exception.h"
#include "platform/widgets/CheckListBox.h"

#include <QtTest>

using pl::TCheckListBox;

class TestCheckListBox : public QObject {
  Q_OBJECT
 private slots:
  void sortedWithDuplicatesAndTheCheckStaysWithItsEntry();
  void checkedIndex_data();
  void checkedIndex();
  void theMarkChecksTheTextSelects();
};

void TestCheckListBox::sortedWithDuplicatesAndTheCheckStaysWithItsEntry() {
  TCheckListBox list;
  list.SetItems({QStringLiteral("/b"), QStringLiteral("/C"), QStringLiteral("/a")});
  QCOMPARE(list.Items(),
           (QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/C")}));
  list.SetCheckedIndex(1);
  // "/B" equals "/b" when case is ignored, so it goes in behind it, at 2. "/0" then sorts first
  // and moves the checked "/b" from 1 to 2; a check kept as a bare position would now sit on "/a".
  QCOMPARE(list.Add(QStringLiteral("/B")), 2);  // after the equal one present
  QCOMPARE(list.Add(QStringLiteral("/0")), 0);  // new entries arrive unchecked
  QCOMPARE(list.Items(),
           (QStringList{QStringLiteral("/0"), QStringLiteral("/a"), QStringLiteral("/b"),
                        QStringLiteral("/B"), QStringLiteral("/C")}));
  QCOMPARE(list.Strings(list.CheckedIndex()), QStringLiteral("/b"));
  QCOMPARE(list.IndexOf(QStringLiteral("/c")), 4);
  list.Delete(0);
  QCOMPARE(list.Strings(list.CheckedIndex()), QStringLiteral("/b"));
  list.Delete(list.CheckedIndex());  // the checked one goes: none is checked
  QCOMPARE(list.CheckedIndex(), -1);
  list.SetCheckedIndex(0);
  list.SetItems({QStringLiteral("/x")});  // a new list carries no check
  QCOMPARE(list.CheckedIndex(), -1);
}

void TestCheckListBox::checkedIndex_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("set");
  QTest::addColumn<int>("expected");  // -2: EInvalidProperty
  QTest::newRow("an entry") << 3 << 2 << 2;
  QTest::newRow("below 0 checks the first") << 3 << -1 << 0;
  // An empty list ignores the index: 1 leaves -1 here, while 3 in a list of three throws.
  QTest::newRow("empty list: nothing") << 0 << 1 << -1;
  QTest::newRow("past the end") << 3 << 3 << -2;
}

void TestCheckListBox::checkedIndex() {
  QFETCH(int, count);
  QFETCH(int, set);
  QFETCH(int, expected);
  TCheckListBox list;
  for (int i = 0; i < count; ++i) list.Add(QString::number(i));
  if (expected == -2) {
    QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, list.SetCheckedIndex(set));
  } else {
    list.SetCheckedIndex(set);
    QCOMPARE(list.CheckedIndex(), expected);
    QCOMPARE(list.property("CheckedIndex").toInt(), expected);
  }
}

void TestCheckListBox::theMarkChecksTheTextSelects() {
  TCheckListBox list;
  list.resize(200, 100);
  list.SetItems({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  int clicks = 0;
  list.OnClickCheck = [&](QObject*) { ++clicks; };

  // A click on the text highlights without checking.
  const QRect row1 = list.visualRect(list.model()->index(1, 0));
  // Five pixels in from the right edge keeps the pointer off the mark.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                    QPoint(row1.right() - 5, row1.center().y()));
  QCOMPARE(list.ItemIndex(), 1);
  QCOMPARE(list.CheckedIndex(), -1);

  // A click on a mark checks that entry; the highlight is another matter.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.CheckRect(2).center());
  QCOMPARE(list.CheckedIndex(), 2);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.CheckRect(2).center());
  QCOMPARE(list.CheckedIndex(), 2);  // clicking the checked mark keeps it checked
  // The click on the text was not counted, but the second click on the mark was, although it
  // changed nothing.
  QCOMPARE(clicks, 2);

  // The space bar checks the highlighted entry.
  list.SetItemIndex(0);
  QTest::keyClick(&list, Qt::Key_Space);
  QCOMPARE(list.CheckedIndex(), 0);
  QCOMPARE(clicks, 3);
}

QTEST_MAIN(TestCheckListBox)
#include "tst_checklistbox.moc"
