/*
 * Checks the list of recent entries kept by TMRUManager and the menu built from it. Changes go in
 * through Add, Assign, Clear and SetCapacity; the tests then read the list with Strings or look at
 * the actions of a real QMenu. The order is part of what is checked: newest first, OnChange before
 * the menu is rebuilt, and a click that stays valid although its handler replaces the list.
 */
#include "platform/store/MRUManager.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using pl::TMRUManager;

class TestMRUManager : public QObject {
  Q_OBJECT
 private slots:
  void adding();
  void assigning_data();
  void assigning();
  void menuFollowsTheList();
  void changeComesBeforeTheRebuild();
  void clickGivesTheEntry();
};

// Builds the expected lists from UTF-8 literals to keep the comparisons short.
static QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* i : items) out << QString::fromUtf8(i);
  return out;
}

void TestMRUManager::adding() {
  TMRUManager mru;
  mru.SetCapacity(3);
  for (const char* e : {"/a", "/b", "/c"}) mru.Add(QString::fromUtf8(e));
  QCOMPARE(mru.Strings(), L({"/c", "/b", "/a"}));
  mru.Add(QStringLiteral("/A"));  // equal without regard to case: moved up, not added
  QCOMPARE(mru.Strings(), L({"/a", "/c", "/b"}));
  mru.Add(QStringLiteral("/d"));  // beyond the capacity the bottom drops
  QCOMPARE(mru.Strings(), L({"/d", "/a", "/c"}));
  // Shrinking cuts from the bottom at once, so of /d, /a, /c the newest entry is left.
  mru.SetCapacity(0);  // never below 1
  QCOMPARE(mru.Capacity(), 1);
  QCOMPARE(mru.Strings(), L({"/d"}));
}

void TestMRUManager::assigning_data() {
  QTest::addColumn<QStringList>("source");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("order kept") << L({"/b", "/a", "/c"}) << L({"/b", "/a", "/c"});
  QTest::newRow("equal ones merge: place of the first, case of the last")
      << L({"/Glyphs", "/x", "/glyphs", "/GLYPHS"}) << L({"/GLYPHS", "/x"});
  QTest::newRow("empty") << QStringList() << QStringList();
  QStringList many;
  QStringList first30;
  // Two digits with a leading zero: /d00 to /d34.
  for (int i = 0; i < 35; ++i) many << QStringLiteral("/d%1").arg(i, 2, 10, QLatin1Char('0'));
  first30 = many.mid(0, 30);
  QTest::newRow("only the first 30") << many << first30;
  QStringList dup = many;
  // The first 30 of the source are now /d00, /D00 and /d01 to /d28. The first two merge, so 29
  // remain, and /d29 is not brought in to fill the gap.
  dup.insert(1, QStringLiteral("/D00"));  // a duplicate inside the first 30 leaves room unused
  QStringList merged = many.mid(0, 29);
  merged[0] = QStringLiteral("/D00");
  QTest::newRow("a duplicate among the first 30") << dup << merged;
}

void TestMRUManager::assigning() {
  QFETCH(QStringList, source);
  QFETCH(QStringList, expected);
  TMRUManager mru;
  // Assign replaces the list, so this entry must be gone even when the source is empty.
  mru.Add(QStringLiteral("/old"));
  mru.Assign(source);
  QCOMPARE(mru.Strings(), expected);
}

void TestMRUManager::menuFollowsTheList() {
  QMenu menu;
  TMRUManager mru;
  mru.SetRecentMenu(&menu);
  QVERIFY(!menu.isEnabled());  // empty
  mru.Assign(L({"/Tom & Jerry", "/pack.plk|the hint"}));
  QList<QAction*> items = menu.actions();
  QCOMPARE(items.size(), 2);
  // A single & in a menu text marks the shortcut letter and is not shown, so it is doubled; the
  // tooltip needs no doubling.
  QCOMPARE(items[0]->text(), QStringLiteral("/Tom && Jerry"));  // shown as it stands
  QCOMPARE(items[0]->toolTip(), QStringLiteral("/Tom & Jerry"));
  QCOMPARE(items[1]->text(), QStringLiteral("/pack.plk"));
  QCOMPARE(items[1]->toolTip(), QStringLiteral("the hint"));
  // The action carries its index in the list.
  QCOMPARE(items[1]->data().toInt(), 1);
  QVERIFY(menu.isEnabled());
  // A list of paths keeps each whole: "|" is part of the name.
  mru.SetSplitsCaptionAndHint(false);
  // Changing the setting rebuilds the menu at once, so the actions are fetched again and the old
  // pointers are not used.
  items = menu.actions();
  QCOMPARE(items[1]->text(), QStringLiteral("/pack.plk|the hint"));
  QCOMPARE(items[1]->toolTip(), QStringLiteral("/pack.plk|the hint"));
  mru.SetSplitsCaptionAndHint(true);

  // Items the menu had of its own stay, set apart by a separator.
  QMenu own;
  QAction* mine = own.addAction(QStringLiteral("Mine"));
  mru.SetRecentMenu(&own);
  QVERIFY(menu.actions().isEmpty());  // the old menu lost the items made for it
  items = own.actions();
  // Mine, the separator and two entries.
  QCOMPARE(items.size(), 4);
  QCOMPARE(items[0], mine);
  QVERIFY(items[1]->isSeparator());
  mru.Clear();
  // With no entries left the separator goes too. The menu stays enabled because it still has an
  // item of its own, unlike the empty one at the start.
  QCOMPARE(own.actions(), QList<QAction*>{mine});
  QVERIFY(own.isEnabled());
}

void TestMRUManager::changeComesBeforeTheRebuild() {
  QMenu menu;
  TMRUManager mru;
  mru.SetRecentMenu(&menu);
  QList<qsizetype> itemsSeen;
  mru.OnChange = [&](QObject* sender) {
    QCOMPARE(sender, &mru);
    // Counts what the menu still shows during the callback: nothing at the first Add, then one
    // item at the second, when the list already has two.
    itemsSeen << menu.actions().size();
  };
  mru.Add(QStringLiteral("/a"));
  mru.Add(QStringLiteral("/b"));
  QCOMPARE(itemsSeen, (QList<qsizetype>{0, 1}));
}

void TestMRUManager::clickGivesTheEntry() {
  QMenu menu;
  TMRUManager mru;
  mru.SetRecentMenu(&menu);
  mru.Assign(L({"/a|hint a", "/b"}));
  QStringList clicks;
  mru.OnClick = [&](QObject*, const QString& name, const QString& caption, int userData) {
    // The name is the whole entry, the caption is the part before the bar, and the number is 0 in
    // this test.
    clicks << name << caption << QString::number(userData);
    // Assign rebuilds the menu while the action that was clicked is still sending its signal, so
    // that action may not be destroyed on the spot.
    mru.Assign(L({"/c"}));  // a handler that changes the list under the clicked item
  };
  menu.actions().at(0)->trigger();
  QCOMPARE(clicks, L({"/a|hint a", "/a", "0"}));
  QCOMPARE(menu.actions().size(), 1);
  // Carries out deletions put off during the click now, while menu and manager still exist, so
  // that a wrong one shows in this test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestMRUManager)
#include "tst_mrumanager.moc"
