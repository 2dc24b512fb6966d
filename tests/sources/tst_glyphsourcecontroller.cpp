#include "sources/GlyphSourceController.h"

#include "browser/GlyphFiles.h"
#include "collections/PackFile.h"
#include "common/BmpMaker.h"
#include "platform/Exception.h"
#include "platform/TextCompare.h"
#include "search/FileFind.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl;

namespace {

// A pack of n glyphs named "  g00.bmp", "  g01.bmp", ...
void MakePack(const QString& path, int n) {
  std::vector<TPackItem> items;
  for (int i = 0; i < n; ++i) {
    TBitmap bitmap;
    bitmap.LoadFromBytes(test::Bmp4(16, 16, i));
    items.push_back({QStringLiteral("  g%1.bmp").arg(i, 2, 10, QLatin1Char('0')), bitmap});
  }
  WritePack(path, items);
}

void CutShort(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.resize(f.size() - 10));
}

}  // namespace

// A controller with its own "Tmp", and what it announced.
struct Fixture {
  QTemporaryDir root;
  TGlyphSourceController sources;
  QStringList status;  // the last status: source, count
  int nothingFound = 0;
  int pages = 0;

  Fixture() {
    sources.SetTmpFolder(root.filePath(QStringLiteral("Tmp")));
    QObject::connect(&sources, &TGlyphSourceController::StatusChanged,
                     [this](const QString& source, const QString& count) {
                       status = {source, count};
                     });
    QObject::connect(&sources, &TGlyphSourceController::NothingFound, [this] { ++nothingFound; });
    QObject::connect(&sources, &TGlyphSourceController::PageChanged, [this] { ++pages; });
  }
  QString Path(const QString& name) const { return root.filePath(name); }
  QString Dir(const QString& name, int glyphs) const {
    QString dir = Path(name);
    QDir().mkpath(dir);
    test::WriteGlyphs(QDir(dir), glyphs);
    return dir;
  }
  bool WaitForSearch() {
    return QTest::qWaitFor([this] { return !sources.Find().Searching(); }, 10000);
  }
  QString FirstHint() const { return sources.Pager().Cells()[0].Hint; }
};

class TestGlyphSourceController : public QObject {
  Q_OBJECT
 private slots:
  void directoryFillsTheFirstPage();
  void emptyDirectoryGivesTheSourceUp();
  void packsOfOnePageShowDirectlyLargerOnesUnpack_data();
  void packsOfOnePageShowDirectlyLargerOnesUnpack();
  void theLastChoiceWins();
  void failingPacks_data();
  void failingPacks();
  void closingWhileAPackIsSearchedStoresThePack();
  void pagingFollowsThePager();
};

void TestGlyphSourceController::directoryFillsTheFirstPage() {
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 5);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.status, (QStringList{LowerAZ(dir), QStringLiteral("5 Glyphs")}));
  QCOMPARE(f.sources.Pager().VisibleCount(), 5);
  QVERIFY(f.FirstHint().startsWith(QStringLiteral("g000.bmp\n\r")));
  QVERIFY(!f.sources.Pager().NextEnabled());
  QCOMPARE(f.sources.CurrentSource(), dir);
  QVERIFY(!f.sources.PackBrowsing());
  QCOMPARE(f.nothingFound, 0);
}

void TestGlyphSourceController::emptyDirectoryGivesTheSourceUp() {
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Empty"), 0);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.nothingFound, 1);
  QCOMPARE(f.status, (QStringList{LowerAZ(dir), QStringLiteral("0 Glyphs")}));
  QCOMPARE(f.sources.CurrentSource(), QString());
  QCOMPARE(f.sources.Pager().VisibleCount(), 0);
}

void TestGlyphSourceController::packsOfOnePageShowDirectlyLargerOnesUnpack_data() {
  QTest::addColumn<int>("glyphs");
  QTest::addColumn<QString>("count");
  QTest::addColumn<bool>("unpacked");
  QTest::newRow("one") << 1 << "1 Pictures" << false;
  QTest::newRow("a page") << 42 << "42 Pictures" << false;
  QTest::newRow("more than a page") << 43 << "43 Glyphs" << true;
}

void TestGlyphSourceController::packsOfOnePageShowDirectlyLargerOnesUnpack() {
  QFETCH(int, glyphs);
  QFETCH(QString, count);
  QFETCH(bool, unpacked);
  Fixture f;
  const QString pack = f.Path(QStringLiteral("p.plk"));
  MakePack(pack, glyphs);
  f.sources.OpenChosen(pack);
  QCOMPARE(f.sources.Find().Searching(), unpacked);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.status, (QStringList{LowerAZ(pack), count}));
  QCOMPARE(f.sources.Find().StartDir(), pack);  // the pack, not its folder
  QCOMPARE(f.sources.CurrentSource(), pack);
  QCOMPARE(f.sources.PackBrowsing(), unpacked);
  QCOMPARE(f.sources.Pager().VisibleCount(), std::min(glyphs, TGlyphPager::kButtons));
  QVERIFY(f.FirstHint().startsWith(QStringLiteral("  g00.bmp\n\r")));
  QCOMPARE(QFileInfo::exists(f.sources.TmpFolder()), unpacked);
  // Shown directly, it leaves nothing to page through.
  QCOMPARE(f.sources.Pager().GlyphCount(), unpacked ? glyphs : 0);
  f.sources.Close();
  QVERIFY(!QFileInfo::exists(f.sources.TmpFolder()));
}

void TestGlyphSourceController::theLastChoiceWins() {
  // A search overtaken by another choice never reports: not by a directory,
  // nor by a pack shown without a search.
  Fixture f;
  const QString big = f.Dir(QStringLiteral("Big"), 300);
  const QString small = f.Dir(QStringLiteral("Small"), 3);
  const QString pack = f.Path(QStringLiteral("p.plk"));
  MakePack(pack, 2);
  f.sources.StartDirectorySearch(big);
  f.sources.StartDirectorySearch(small);
  QVERIFY(f.WaitForSearch());
  QTest::qWait(50);
  QCOMPARE(f.status, (QStringList{LowerAZ(small), QStringLiteral("3 Glyphs")}));

  f.sources.StartDirectorySearch(big);
  f.sources.OpenChosen(pack);
  QVERIFY(f.WaitForSearch());
  QTest::qWait(50);
  QCOMPARE(f.status, (QStringList{LowerAZ(pack), QStringLiteral("2 Pictures")}));
  QCOMPARE(f.sources.Pager().VisibleCount(), 2);
  QCOMPARE(f.sources.CurrentSource(), pack);
}

void TestGlyphSourceController::failingPacks_data() {
  QTest::addColumn<int>("glyphs");  // of the pack cut short; 0: no pack at all
  QTest::addColumn<int>("visible");
  QTest::addColumn<int>("tmpFiles");  // -1: no "Tmp" folder
  QTest::newRow("missing") << 0 << 5 << -1;
  QTest::newRow("cut short, one page") << 3 << 2 << -1;
  QTest::newRow("cut short, unpacked") << 50 << 5 << 49;
}

void TestGlyphSourceController::failingPacks() {
  QFETCH(int, glyphs);
  QFETCH(int, visible);
  QFETCH(int, tmpFiles);
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 5);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  const QStringList before = f.status;
  const QString pack = f.Path(QStringLiteral("bad.plk"));
  if (glyphs > 0) {
    MakePack(pack, glyphs);
    CutShort(pack);
  }
  try {
    f.sources.OpenChosen(pack);
    QFAIL("no error");
  } catch (const Exception& e) {
    // The pack is named, by the message or beside it.
    QVERIFY2(e.Message().contains(pack) || e.FileName() == pack, qPrintable(e.Message()));
  }
  // The pack is the source all the same; the status bar keeps the last one.
  QCOMPARE(f.sources.CurrentSource(), pack);
  QVERIFY(!f.sources.Find().Searching());
  QCOMPARE(f.status, before);
  QCOMPARE(f.sources.Pager().VisibleCount(), visible);
  const QString tmp = f.sources.TmpFolder();
  QCOMPARE(QFileInfo(tmp).isDir() ? int(QDir(tmp).entryList(QDir::Files).size()) : -1, tmpFiles);
  QCOMPARE(f.sources.PackBrowsing(), tmpFiles >= 0);
}

void TestGlyphSourceController::closingWhileAPackIsSearchedStoresThePack() {
  Fixture f;
  const QString pack = f.Path(QStringLiteral("big.plk"));
  MakePack(pack, 60);
  f.sources.OpenChosen(pack);
  QVERIFY(f.sources.Find().Searching());
  QCOMPARE(f.sources.Find().StartDir(), f.sources.TmpFolder());
  f.sources.Close();
  QCOMPARE(f.sources.Find().StartDir(), pack);
  QVERIFY(!f.sources.Find().Searching());
  QVERIFY(!QFileInfo::exists(f.sources.TmpFolder()));
  QTest::qWait(50);
  QVERIFY(f.status.isEmpty());  // the search of the folder that is gone never reported
}

void TestGlyphSourceController::pagingFollowsThePager() {
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 100);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  const int pages = f.pages;
  f.sources.Next();
  f.sources.Next();
  QCOMPARE(f.sources.Pager().GlyphIndex(), 100);
  QCOMPARE(f.sources.Pager().VisibleCount(), 16);
  f.sources.Prev();
  QCOMPARE(f.sources.Pager().GlyphIndex(), 84);
  QCOMPARE(f.pages, pages + 3);  // each step is announced
}

QTEST_GUILESS_MAIN(TestGlyphSourceController)
#include "tst_glyphsourcecontroller.moc"
