#include "platform/files/OrderedWork.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <vector>

class TestOrderedWork : public QObject {
  Q_OBJECT
 private slots:
  void piecesAreUsedInOrderWithinTheWindow();
  void stoppingEndsTheWork_data();
  void stoppingEndsTheWork();
};

// Many more pieces than the window holds: each is used once, in order, and
// the workers never run further ahead than the window.
void TestOrderedWork::piecesAreUsedInOrderWithinTheWindow() {
  constexpr size_t kCount = 2000;
  constexpr size_t kWindow = 3;
  std::atomic<size_t> usedSoFar{0};
  std::atomic<size_t> furthestAhead{0};
  std::vector<size_t> seen;
  pl::RunOrdered<size_t>(
      kCount, 4, kWindow,
      [&](size_t i) {
        const size_t ahead = i - usedSoFar.load();
        size_t was = furthestAhead.load();
        while (ahead > was && !furthestAhead.compare_exchange_weak(was, ahead)) {
        }
        return i * 7;
      },
      [&](size_t i, size_t piece) {
        seen.push_back(piece);
        usedSoFar = i + 1;
        return true;
      });
  QCOMPARE(seen.size(), kCount);
  for (size_t i = 0; i < kCount; ++i) QCOMPARE(seen[i], i * 7);
  // The piece in use may not have been counted yet: one more than the window.
  QVERIFY2(furthestAhead <= kWindow, QByteArray::number(qulonglong(furthestAhead.load())));
}

// Stopping by returning false or by throwing: nothing after the stop is
// used, few pieces are made past it, and what was thrown comes back.
void TestOrderedWork::stoppingEndsTheWork_data() {
  QTest::addColumn<bool>("throws");
  QTest::newRow("returns false") << false;
  QTest::newRow("throws") << true;
}

void TestOrderedWork::stoppingEndsTheWork() {
  QFETCH(bool, throws);
  constexpr size_t kWindow = 4;
  constexpr size_t kWorkers = 3;
  std::atomic<size_t> made{0};
  size_t lastUsed = 0;
  bool thrown = false;
  try {
    pl::RunOrdered<int>(
        1000000, kWorkers, kWindow,
        [&](size_t) {
          ++made;
          return 0;
        },
        [&](size_t i, int) {
          lastUsed = i;
          if (i < 10) return true;
          if (throws) throw std::runtime_error("stop");
          return false;
        });
  } catch (const std::runtime_error&) {
    thrown = true;
  }
  QCOMPARE(thrown, throws);
  QCOMPARE(lastUsed, size_t(10));
  QVERIFY2(made <= 11 + kWindow + kWorkers, QByteArray::number(qulonglong(made.load())));
}

QTEST_GUILESS_MAIN(TestOrderedWork)
#include "tst_orderedwork.moc"
