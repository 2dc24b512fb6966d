#include "sources/GlyphSourceController.h"

#include "browser/GlyphFiles.h"
#include "collections/PackFile.h"
#include "common/BmpMaker.h"
#include "platform/files/Exception.h"
#include "platform/files/FolderLock.h"
#include "platform/files/TextCompare.h"
#include "platform/files/Thread.h"
#include "search/FileFind.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

#include <sys/wait.h>
#include <unistd.h>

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

// A pack of these names, in this order; the i-th glyph's image is Bmp4 of
// variant i, or empty for a name that begins with "  empty", or the given
// image when the name is a key of `images`.
void MakeNamedPack(const QString& path, const QStringList& names,
                   const QHash<QString, QByteArray>& images = {}) {
  WritePack(path, int(names.size()), [&](TPackWriter& out) {
    for (int i = 0; i < names.size(); ++i) {
      const QString& name = names[i];
      out.Add(name, images.contains(name)                       ? images[name]
                    : name.startsWith(QLatin1String("  empty")) ? QByteArray()
                                                                : test::Bmp4(16, 16, i));
    }
  });
}

// "  f00.bmp" ... as many as it takes to have n names after those given.
QStringList Filled(QStringList names, int n) {
  for (int i = 0; names.size() < n; ++i)
    names << QStringLiteral("  f%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
  return names;
}

// What the grid shows: each visible cell's hint, image count and picture,
// and the paging buttons.
QStringList Shown(const TGlyphPager& pager) {
  QStringList out;
  for (int k = 0; k < pager.VisibleCount(); ++k) {
    const TGlyphCell& cell = pager.Cells()[size_t(k)];
    const QImage image = cell.Glyph.Image().convertToFormat(QImage::Format_ARGB32);
    out << QStringLiteral("%1 | %2 | %3")
               .arg(cell.Hint)
               .arg(cell.NumGlyphs)
               .arg(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
  }
  out << QStringLiteral("next %1 prev %2").arg(pager.NextEnabled()).arg(pager.PrevEnabled());
  return out;
}

std::vector<std::uint64_t> Serials(const TGlyphPager& pager) {
  std::vector<std::uint64_t> out;
  for (const TGlyphCell& cell : pager.Cells()) out.push_back(cell.Serial);
  return out;
}

void CutShort(const QString& path) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.resize(f.size() - 10));
}

}  // namespace

// A kind of source whose entries are no files: "n|glyph07" is glyph 7, read
// as variant 7 of a 16 x 16 strip; "n|bad" cannot be read. It counts what
// it reads, on whatever thread.
class TNumbersKind : public TGlyphSourceKind {
 public:
  mutable std::atomic<int> Reads{0};
  bool Takes(const QString& path) const override { return path.startsWith(QLatin1String("n:")); }
  void Open(TGlyphSourceController& controller, const QString&) const override {
    QStringList entries{QStringLiteral("n|bad")};
    for (int i = 0; i < 99; ++i)
      entries << QStringLiteral("n|glyph%1").arg(i, 2, 10, QLatin1Char('0'));
    controller.ShowListed(entries);
  }
  bool ListsAnew(const TGlyphReadOptions&, const TGlyphReadOptions&) const override {
    return false;
  }
  QStringView EntryName(const QString& entry) const override {
    return QStringView(entry).mid(entry.indexOf(QLatin1Char('|')) + 1);
  }
  QString Describe(const QString& entry) const override {
    return QStringLiteral("Number ") + EntryName(entry).toString();
  }
  TGlyph ReadGlyph(const QString& entry, const TGlyphReadOptions&) const override {
    ++Reads;
    const QStringView name = EntryName(entry);
    if (!name.startsWith(QLatin1String("glyph"))) throw EInvalidGraphic();
    TGlyph glyph;
    glyph.Bitmap.LoadFromBytes(test::Bmp4(16, 16, name.mid(5).toInt()));
    return glyph;
  }
};

// A controller with its own "Tmp", and what it announced.
struct Fixture {
  QTemporaryDir root;
  TGlyphSourceController sources;
  QStringList status;        // the last status: source, count
  QStringList filterStatus;  // the last status while a filter is set
  int nothingFound = 0;
  int pages = 0;

  Fixture() {
    sources.SetTmpFolder(root.filePath(QStringLiteral("Tmp")));
    QObject::connect(&sources, &TGlyphSourceController::StatusChanged,
                     [this](const QString& source, const QString& count) {
                       status = {source, count};
                     });
    QObject::connect(&sources, &TGlyphSourceController::FilterStatusChanged,
                     [this](const QString& filter, const QString& count) {
                       filterStatus = {filter, count};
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
    return QTest::qWaitFor([this] { return !sources.Searching(); }, 10000);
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
  void aLargePackShowsItsFirstPageBeforeItIsUnpacked_data();
  void aLargePackShowsItsFirstPageBeforeItIsUnpacked();
  void nextBeforeTheSearchEndsWaitsForIt();
  void failureWhileUnpackingInTheBackground();
  void anotherSourceWhileAPackLoads();
  void pagesReadAheadShowWhatTheFilesHoldWhenShown();
  void pagesReadAheadGoWithTheirSource();
  void pagesAreReadAheadTheWayTheUserPages();
  void nameFilterNarrowsTheListWithoutASearch();
  void nameFilterWaitsForAPackStillLoading();
  void aNewSourceDropsTheFilter();
  void glyphFilesForOtherPrograms();
  void glyphNamesGoByTheWholeList();
  void twoCopiesUnpackIntoFoldersOfTheirOwn();
  void aFolderLeftByACrashedCopyIsUsedAgain();
  void aKindOfItsOwnServesTheGrid();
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
  f.sources.Open(pack);
  QCOMPARE(f.sources.Searching(), unpacked);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.status, (QStringList{LowerAZ(pack), count}));
  QCOMPARE(f.sources.Source().StoredText(), pack);  // the pack, not its folder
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
  f.sources.Open(pack);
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
    f.sources.Open(pack);
    QFAIL("no error");
  } catch (const Exception& e) {
    // The pack is named, by the message or beside it.
    QVERIFY2(e.Message().contains(pack) || e.FileName() == pack, qPrintable(e.Message()));
  }
  // The pack is the source all the same; the status bar keeps the last one.
  QCOMPARE(f.sources.CurrentSource(), pack);
  QVERIFY(!f.sources.Searching());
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
  f.sources.Open(pack);
  QVERIFY(f.sources.Searching());
  QCOMPARE(f.sources.Source().ListedFolder(), f.sources.TmpFolder());
  f.sources.Close();
  QCOMPARE(f.sources.Source().Path, pack);
  QVERIFY(!f.sources.Searching());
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

void TestGlyphSourceController::aLargePackShowsItsFirstPageBeforeItIsUnpacked_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<int>("files");  // that the search finds
  QStringList plain;
  for (int i = 0; i < 43; ++i) plain << QStringLiteral("  g%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
  QTest::newRow("43") << plain << 43;
  QTest::newRow("500") << Filled({}, 500) << 500;
  // Letter case, accents, blanks, punctuation and digits, in the found
  // list's order of the whole path.
  QTest::newRow("sort rules") << Filled({"  B.bmp", "  a.bmp", "  _x.bmp", "  \u00c4.bmp",
                                         "  \u00e4b.bmp", "  10.bmp", "  9.bmp", "  a b.bmp",
                                         "  ab.bmp", "  a-b.bmp", "  \u00e9clair.bmp",
                                         "  Eclair.bmp", " lead.bmp", "lead.bmp", "  \u00df.bmp",
                                         "  ss.bmp", "  Z.bmp", "  \U0001F600.bmp"},
                                        60)
                              << 60;
  // Twins that differ only in letter case are two files and two glyphs.
  QTest::newRow("case twins") << Filled({"  A.bmp", "  a.bmp", "  X.BMP", "  x.bmp", "  Arrow.Bmp",
                                         "  arrow.bmp", "  \u00c9.bmp", "  \u00e9.bmp"},
                                        50)
                              << 50;
  // A later glyph of a name overwrites the file of an earlier one.
  QStringList dup = Filled({}, 50);
  dup[0] = dup[20] = dup[45] = QStringLiteral("  dup.bmp");
  QTest::newRow("last of a name wins") << dup << 48;
  // Names that give no file, files that "*.bmp" does not list, directory parts.
  QTest::newRow("no file, not listed, directory parts")
      << Filled({"", "sub/..", "..", "  note.txt", "  bmp", "dir\\  y.bmp", "a/b/  z.bmp"}, 50)
      << 45;
  QTest::newRow("empty image first") << Filled({"  empty!.bmp", "  emptyz.bmp"}, 50) << 50;
  QStringList few;
  for (int i = 0; i < 60; ++i) few << QStringLiteral("  n%1.bmp").arg(i % 10);
  QTest::newRow("fewer files than a page") << few << 10;
}

void TestGlyphSourceController::aLargePackShowsItsFirstPageBeforeItIsUnpacked() {
  QFETCH(QStringList, names);
  QFETCH(int, files);
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 5);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  const QStringList before = f.status;
  const QString pack = f.Path(QStringLiteral("p.plk"));
  MakeNamedPack(pack, names);
  f.sources.Open(pack);
  // Shown at once, while the unpacking and the search go on; the status bar
  // and the list come when they end.
  QVERIFY(f.sources.Loading());
  QVERIFY(f.sources.Searching());
  QCOMPARE(f.status, before);
  QCOMPARE(f.sources.Pager().GlyphCount(), 0);
  const QStringList shown = Shown(f.sources.Pager());
  const std::vector<std::uint64_t> serials = Serials(f.sources.Pager());
  QVERIFY(f.WaitForSearch());
  QVERIFY(!f.sources.Loading());
  QCOMPARE(f.status, (QStringList{LowerAZ(pack), QStringLiteral("%1 Glyphs").arg(files)}));
  // Nothing changes when the search ends, not even a redraw ...
  QCOMPARE(Shown(f.sources.Pager()), shown);
  QVERIFY(Serials(f.sources.Pager()) == serials);
  QCOMPARE(f.sources.Pager().GlyphCount(), files);
  QCOMPARE(f.sources.Pager().GlyphIndex(), std::min(files, TGlyphPager::kButtons));
  // ... and it is the first page that the files of the finished search give.
  TGlyphPager fresh;
  fresh.Reset(f.sources.Pager().Entries());
  fresh.FillFirstPage();
  QCOMPARE(Shown(fresh), shown);
  QCOMPARE(f.sources.CurrentSource(), pack);
}

void TestGlyphSourceController::nextBeforeTheSearchEndsWaitsForIt() {
  Fixture f;
  const QString pack = f.Path(QStringLiteral("p.plk"));
  MakeNamedPack(pack, Filled({}, 300));
  f.sources.Open(pack);
  QVERIFY(f.sources.Loading());
  f.sources.Next();
  QVERIFY(!f.sources.Loading());
  QCOMPARE(f.status, (QStringList{LowerAZ(pack), QStringLiteral("300 Glyphs")}));
  QCOMPARE(f.sources.Pager().GlyphIndex(), 84);
  QVERIFY(f.FirstHint().startsWith(QStringLiteral("  f042.bmp\n\r")));
  QVERIFY(f.FirstHint().endsWith(QStringLiteral("Glyph No.:43")));
  QVERIFY(f.sources.Pager().PrevEnabled());
  f.sources.Open(pack);
  QVERIFY(f.sources.Loading());
  f.sources.Prev();  // on the first page: only waits
  QVERIFY(!f.sources.Loading());
  QCOMPARE(f.sources.Pager().GlyphIndex(), 42);
  QVERIFY(f.FirstHint().startsWith(QStringLiteral("  f000.bmp\n\r")));
}

void TestGlyphSourceController::failureWhileUnpackingInTheBackground() {
  // The 46th glyph begins as a bitmap should and does not decode: only its
  // unpacking finds out. The failure is reported as when a pack fails while
  // it is unpacked before any search: the pack is the source, the glyphs
  // before it are in "Tmp", and the grid and the status bar show what they
  // showed.
  Fixture f;
  QString reported;
  QString reportedFile;
  SetApplicationExceptionHandler([&](const std::exception& e) {
    reported = QString::fromUtf8(e.what());
    if (const auto* ours = dynamic_cast<const Exception*>(&e)) reportedFile = ours->FileName();
  });
  const auto unhook = qScopeGuard([] { SetApplicationExceptionHandler(nullptr); });
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 5);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  const QStringList before = f.status;
  const QStringList shownBefore = Shown(f.sources.Pager());
  QStringList names = Filled({}, 60);
  const QString pack = f.Path(QStringLiteral("bad.plk"));
  MakeNamedPack(pack, names, {{names[45], QByteArray("BM") + QByteArray(60, 'x')}});
  for (const bool next : {false, true}) {
    reported.clear();
    f.sources.Open(pack);
    QVERIFY(f.sources.Loading());
    if (next) {
      f.sources.Next();  // waits, and pages nothing after the failure
    } else {
      QVERIFY(f.WaitForSearch());
    }
    QVERIFY(!f.sources.Loading());
    QCOMPARE(reported, EInvalidGraphic().Message());
    QCOMPARE(reportedFile, pack);
    QCOMPARE(f.sources.CurrentSource(), pack);
    QVERIFY(f.sources.PackBrowsing());
    QVERIFY(!f.sources.Searching());
    QCOMPARE(f.status, before);
    QCOMPARE(Shown(f.sources.Pager()), shownBefore);
    QStringList written = QDir(f.sources.TmpFolder()).entryList(QDir::Files);
    written.sort();
    QCOMPARE(written, names.mid(0, 45));
  }
}

void TestGlyphSourceController::anotherSourceWhileAPackLoads() {
  // The pack loading stops writing before the folder goes: the next pack's
  // folder holds its own glyphs only, and no search reports but the last.
  Fixture f;
  const QString first = f.Path(QStringLiteral("first.plk"));
  const QString second = f.Path(QStringLiteral("second.plk"));
  QStringList secondNames;
  for (int i = 0; i < 50; ++i) secondNames << QStringLiteral("  s%1.bmp").arg(i);
  MakeNamedPack(first, Filled({}, 2000));
  MakeNamedPack(second, secondNames);
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 5);
  f.sources.Open(first);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  QTest::qWait(20);
  QCOMPARE(f.status, (QStringList{LowerAZ(dir), QStringLiteral("5 Glyphs")}));
  QVERIFY(!f.sources.Loading());
  QCOMPARE(f.sources.Pager().VisibleCount(), 5);

  f.sources.Open(first);
  f.sources.Open(second);
  QVERIFY(f.WaitForSearch());
  QTest::qWait(20);
  QCOMPARE(f.status, (QStringList{LowerAZ(second), QStringLiteral("50 Glyphs")}));
  QStringList written = QDir(f.sources.TmpFolder()).entryList(QDir::Files);
  QCOMPARE(written.size(), 50);
}

// Clicks Next and Prev on the controller and on a pager that reads every
// page when it is shown; both must show the same after each click.
void PageInStep(Fixture& f, const QStringList& clicks) {
  TGlyphPager fresh;
  fresh.Reset(f.sources.Pager().Entries());
  fresh.FillFirstPage();
  QCOMPARE(Shown(f.sources.Pager()), Shown(fresh));
  for (const QString& click : clicks) {
    f.sources.WaitForReadingAhead();
    if (click == QLatin1String("next")) {
      f.sources.Next();
      fresh.Next();
    } else {
      f.sources.Prev();
      fresh.Prev();
    }
    QCOMPARE(Shown(f.sources.Pager()), Shown(fresh));
  }
}

void TestGlyphSourceController::pagesReadAheadShowWhatTheFilesHoldWhenShown() {
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 130);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  f.sources.WaitForReadingAhead();
  // A glyph of the next page changes after that page was read ahead.
  test::WriteGlyph(QDir(dir), QStringLiteral("g042.bmp"), 64, 16, Qt::red);
  f.sources.Next();
  // The click draws what was read ahead; right after, the files are looked at.
  QCoreApplication::processEvents();
  QCOMPARE(f.sources.Pager().Cells()[0].NumGlyphs, 4);
  QCOMPARE(f.sources.Pager().Cells()[0].Glyph.Image().pixelColor(5, 5), QColor(Qt::red));
  // So does one of the page before, and one goes.
  f.sources.WaitForReadingAhead();
  test::WriteGlyph(QDir(dir), QStringLiteral("g001.bmp"), 32, 16, Qt::green);
  QVERIFY(QFile::remove(QDir(dir).filePath(QStringLiteral("g002.bmp"))));
  f.sources.Prev();
  QCoreApplication::processEvents();
  QCOMPARE(f.sources.Pager().Cells()[1].NumGlyphs, 2);
  QVERIFY(f.sources.Pager().Cells()[2].Hint.contains(QStringLiteral("Cannot be shown")));
  PageInStep(f, {"next", "next", "next", "prev", "prev", "next", "prev", "prev", "prev"});
}

void TestGlyphSourceController::pagesReadAheadGoWithTheirSource() {
  // Two packs whose glyphs have the same names and sizes, unpacked into the
  // same folder one after the other: the second one's pages show its own.
  Fixture f;
  const QString first = f.Path(QStringLiteral("first.plk"));
  const QString second = f.Path(QStringLiteral("second.plk"));
  const QStringList names = Filled({}, 100);
  MakeNamedPack(first, names);
  QHash<QString, QByteArray> other;
  for (int i = 0; i < names.size(); ++i) other[names[i]] = test::Bmp4(16, 16, 1000 + i);
  MakeNamedPack(second, names, other);
  f.sources.Open(first);
  QVERIFY(f.WaitForSearch());
  f.sources.Next();
  f.sources.WaitForReadingAhead();
  f.sources.Open(second);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.status, (QStringList{LowerAZ(second), QStringLiteral("100 Glyphs")}));
  PageInStep(f, {"next", "next", "prev", "prev"});
  // A directory after a pack, and the pack again.
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 100);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  PageInStep(f, {"next", "prev"});
  f.sources.Open(first);
  QVERIFY(f.WaitForSearch());
  PageInStep(f, {"next", "next", "prev"});
}

void TestGlyphSourceController::pagesAreReadAheadTheWayTheUserPages() {
  // 300 glyphs: pages from entries 0, 42, ... 252, and 294 with 6 glyphs.
  // Two pages are read ahead the way the user pages, and the page on the
  // other side is kept; every other page is let go.
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 300);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  const auto held = [&] {
    f.sources.WaitForReadingAhead();
    return f.sources.PagesHeld();
  };
  QCOMPARE(held(), (std::vector<int>{0, 42, 84}));
  const std::vector<std::pair<QString, std::vector<int>>> clicks = {
      {"next", {0, 42, 84, 126}},     {"next", {42, 84, 126, 168}},   {"prev", {0, 42, 84}},
      {"prev", {0, 42, 84}},  // the first page: no way back
      {"next", {0, 42, 84, 126}},     {"next", {42, 84, 126, 168}},   {"next", {84, 126, 168, 210}},
      {"next", {126, 168, 210, 252}}, {"next", {168, 210, 252, 294}}, {"next", {210, 252, 294}},
      {"next", {252, 294}},  // the last page
      {"prev", {168, 210, 252, 294}},
  };
  for (const auto& [click, pages] : clicks) {
    if (click == QLatin1String("next")) {
      f.sources.Next();
    } else {
      f.sources.Prev();
    }
    QCOMPARE(held(), pages);
  }
}

void TestGlyphSourceController::nameFilterNarrowsTheListWithoutASearch() {
  Fixture f;
  // Before the first source there is nothing to filter, and no status to give back.
  f.sources.SetNameFilter(QStringLiteral("g"));
  QCOMPARE(f.sources.NameFilter(), QString());
  QVERIFY(f.filterStatus.isEmpty());
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 100);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  const QStringList whole = f.status;
  f.sources.Next();
  // A glyph file added now is not found: the filter searches nothing.
  test::WriteGlyph(QDir(dir), QStringLiteral("g050x.bmp"));
  f.sources.SetNameFilter(QStringLiteral("g05"));
  QVERIFY(!f.sources.Searching());
  QCOMPARE(f.sources.NameFilter(), QStringLiteral("g05"));
  QCOMPARE(f.filterStatus, (QStringList{"Filter: g05", "10 of 100"}));
  QCOMPARE(f.status, whole);  // the source as it was, for the filter to give back
  QCOMPARE(f.sources.Pager().GlyphCount(), 10);
  QCOMPARE(f.sources.Pager().GlyphIndex(), 10);
  QVERIFY(f.FirstHint().startsWith(QStringLiteral("g050.bmp\n\r")));
  QVERIFY(f.FirstHint().endsWith(QStringLiteral("Glyph No.:1")));
  QVERIFY(!f.sources.Pager().NextEnabled());
  f.sources.SetNameFilter(QStringLiteral("g0?9*"));
  QCOMPARE(f.filterStatus, (QStringList{"Filter: g0?9*", "10 of 100"}));
  QCOMPARE(f.sources.Pager().Entries().last(), QDir(dir).filePath(QStringLiteral("g099.bmp")));
  f.status.clear();
  f.sources.SetNameFilter(QString());
  QCOMPARE(f.status, whole);
  QCOMPARE(f.sources.Pager().GlyphCount(), 100);
  QCOMPARE(f.sources.Pager().GlyphIndex(), 42);  // back on the first page
  QVERIFY(f.sources.Pager().NextEnabled());
}

void TestGlyphSourceController::nameFilterWaitsForAPackStillLoading() {
  Fixture f;
  const QString pack = f.Path(QStringLiteral("big.plk"));
  MakePack(pack, 80);
  f.sources.Open(pack);
  f.sources.SetNameFilter(QStringLiteral("g7"));
  QVERIFY(!f.sources.Loading());
  QCOMPARE(f.filterStatus, (QStringList{"Filter: g7", "10 of 80"}));
  QCOMPARE(f.sources.Pager().GlyphCount(), 10);
  QVERIFY(f.FirstHint().startsWith(QStringLiteral("  g70.bmp")));
  f.sources.SetNameFilter(QString());
  QCOMPARE(f.status, (QStringList{LowerAZ(pack), "80 Glyphs"}));
  f.sources.Close();
}

void TestGlyphSourceController::aNewSourceDropsTheFilter() {
  Fixture f;
  const QString one = f.Dir(QStringLiteral("One"), 50);
  const QString two = f.Dir(QStringLiteral("Two"), 60);
  f.sources.StartDirectorySearch(one);
  QVERIFY(f.WaitForSearch());
  f.sources.SetNameFilter(QStringLiteral("g00"));
  f.sources.StartDirectorySearch(two);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.sources.NameFilter(), QString());
  QCOMPARE(f.status, (QStringList{LowerAZ(two), "60 Glyphs"}));
  QCOMPARE(f.sources.Pager().GlyphCount(), 60);
  // A small pack shown directly is filtered by its glyphs' stored names.
  const QString pack = f.Path(QStringLiteral("small.plk"));
  MakePack(pack, 12);
  f.sources.Open(pack);
  f.sources.SetNameFilter(QStringLiteral("g1"));
  QCOMPARE(f.filterStatus, (QStringList{"Filter: g1", "2 of 12"}));
  QCOMPARE(f.sources.Pager().VisibleCount(), 2);
  QVERIFY(f.FirstHint().endsWith(QStringLiteral("Glyph No.:11")));
  f.sources.SetNameFilter(QString());
  QCOMPARE(f.status, (QStringList{LowerAZ(pack), "12 Pictures"}));
  QCOMPARE(f.sources.Pager().VisibleCount(), 12);
}

void TestGlyphSourceController::glyphFilesForOtherPrograms() {
  Fixture f;
  const QString dir = f.Dir(QStringLiteral("Glyphs"), 3);
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.sources.GlyphFile(1), QDir(dir).filePath(QStringLiteral("g001.bmp")));
  QCOMPARE(f.sources.GlyphFile(3), QString());  // no glyph there
  QCOMPARE(f.sources.GlyphFile(-1), QString());
  // The files of an unpacked pack go when the program ends: no file to give.
  const QString big = f.Path(QStringLiteral("big.plk"));
  MakePack(big, 50);
  f.sources.Open(big);
  QVERIFY(f.WaitForSearch());
  QVERIFY(f.sources.Pager().Cells()[0].Path.startsWith(f.sources.TmpFolder()));
  QCOMPARE(f.sources.GlyphFile(0), QString());
  // Nor has a glyph of a pack shown directly.
  const QString small = f.Path(QStringLiteral("small.plk"));
  MakePack(small, 5);
  f.sources.Open(small);
  QCOMPARE(f.sources.GlyphFile(0), QString());
  f.sources.Close();
}

void TestGlyphSourceController::glyphNamesGoByTheWholeList() {
  Fixture f;
  const QString dir = f.Path(QStringLiteral("Glyphs"));
  QDir().mkpath(dir);
  for (const char* name : {"arrow.left.bmp", "arrow.right.bmp", "bell.bmp", "tool.open.bmp"})
    test::WriteGlyph(QDir(dir), QString::fromLatin1(name));
  f.sources.StartDirectorySearch(dir);
  QVERIFY(f.WaitForSearch());
  QStringList texts;
  for (int k = 0; k < 4; ++k) texts << f.sources.GlyphItemText(k);
  QCOMPARE(texts,
           (QStringList{"  arrow.left.bmp", "  arrow.right.bmp", "  bell.bmp", "  tool.bmp"}));
  QCOMPARE(f.sources.GlyphBaseName(3), QStringLiteral("tool"));
  QCOMPARE(f.sources.GlyphItemText(4), QString());  // no glyph there
  // What the filter leaves is named as in the whole list.
  f.sources.SetNameFilter(QStringLiteral("right"));
  QCOMPARE(f.sources.Pager().VisibleCount(), 1);
  QCOMPARE(f.sources.GlyphItemText(0), QStringLiteral("  arrow.right.bmp"));
  QCOMPARE(f.sources.EntryItemText(f.sources.Pager().Entries().first()),
           QStringLiteral("  arrow.right.bmp"));

  // A pack still loading is waited for: its first page shows before the
  // list that its names go by has come.
  const QString big = f.Path(QStringLiteral("big.plk"));
  MakeNamedPack(big, Filled({"  a.left.bmp", "  z.a.bmp", "  z.b.bmp"}, 60));
  f.sources.Open(big);
  QVERIFY(f.sources.Loading());
  QCOMPARE(f.sources.GlyphBaseName(0), QStringLiteral("  a"));
  QVERIFY(!f.sources.Loading());
  QCOMPARE(f.sources.GlyphItemText(59), QString());
  QCOMPARE(f.sources.EntryItemText(f.sources.Pager().Entries().last()),
           QStringLiteral("    z.b.bmp"));
  // A pack shown directly: its stored names.
  const QString small = f.Path(QStringLiteral("small.plk"));
  MakeNamedPack(small, {"  x.one.bmp", "  x.two.bmp", "  y.bmp"});
  f.sources.Open(small);
  QCOMPARE(f.sources.GlyphItemText(1), QStringLiteral("    x.two.bmp"));
  QCOMPARE(f.sources.GlyphItemText(2), QStringLiteral("    y.bmp"));
}

namespace {

// The files of a folder but for the program's mark.
int GlyphFilesIn(const QString& folder) { return int(QDir(folder).entryList(QDir::Files).size()); }

}  // namespace

void TestGlyphSourceController::twoCopiesUnpackIntoFoldersOfTheirOwn() {
  // Two running copies of the program with one "Tmp", as two controllers.
  Fixture first;
  const QString tmp = first.Path(QStringLiteral("Tmp"));
  const QString pack = first.Path(QStringLiteral("big.plk"));
  MakePack(pack, 90);
  first.sources.Open(pack);
  QVERIFY(first.WaitForSearch());
  QCOMPARE(first.sources.TmpFolder(), tmp);
  {
    TGlyphSourceController second;
    second.SetTmpFolder(tmp);
    second.Open(pack);
    QVERIFY(QTest::qWaitFor([&] { return !second.Searching(); }, 10000));
    QCOMPARE(second.TmpFolder(), tmp + QStringLiteral("2"));
    QCOMPARE(second.Pager().GlyphCount(), 90);
    QCOMPARE(GlyphFilesIn(tmp + QStringLiteral("2")), 90);
    // Opened again, it keeps to its own folder.
    second.Open(pack);
    QVERIFY(QTest::qWaitFor([&] { return !second.Searching(); }, 10000));
    QCOMPARE(second.TmpFolder(), tmp + QStringLiteral("2"));
    second.Close();
    QVERIFY(!QFileInfo::exists(tmp + QStringLiteral("2")));
    QVERIFY(!QFileInfo::exists(tmp + QStringLiteral("2.lock")));
  }
  // A copy that never unpacked ends without touching it either.
  {
    TGlyphSourceController third;
    third.SetTmpFolder(tmp);
    third.Close();
  }
  QCOMPARE(GlyphFilesIn(tmp), 90);
  first.sources.Next();
  first.sources.Next();
  QCOMPARE(first.sources.Pager().VisibleCount(), 6);
  for (int k = 0; k < 6; ++k) QVERIFY(!first.sources.Pager().Cells()[size_t(k)].Failed);
  first.sources.Close();
  QVERIFY(!QFileInfo::exists(tmp));
  QCOMPARE(
      QDir(first.root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      QStringList{"big.plk"});
}

void TestGlyphSourceController::aFolderLeftByACrashedCopyIsUsedAgain() {
  Fixture f;
  const QString tmp = f.Path(QStringLiteral("Tmp"));
  QVERIFY(QDir().mkpath(tmp));
  test::WriteBytes(tmp + QLatin1Char('/') + QLatin1String(TTmpFolder::kMark), "");
  test::WriteBytes(tmp + QStringLiteral("/stale.bmp"), "old");
  // A copy that took the lock and died without letting go of it.
  const pid_t child = ::fork();
  if (child == 0) {
    TFolderLock lock;
    ::_exit(lock.Lock(tmp) == TFolderLock::TResult::Locked ? 0 : 1);
  }
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  QVERIFY(QFileInfo::exists(TFolderLock::LockFileOf(tmp)));
  const QString pack = f.Path(QStringLiteral("big.plk"));
  MakePack(pack, 50);
  f.sources.Open(pack);
  QVERIFY(f.WaitForSearch());
  QCOMPARE(f.sources.TmpFolder(), tmp);
  QCOMPARE(GlyphFilesIn(tmp), 50);
  QVERIFY(!QFileInfo::exists(tmp + QStringLiteral("/stale.bmp")));
  f.sources.Close();
  QVERIFY(!QFileInfo::exists(tmp));
  QVERIFY(!QFileInfo::exists(TFolderLock::LockFileOf(tmp)));
}

void TestGlyphSourceController::aKindOfItsOwnServesTheGrid() {
  // The grid, the paging, the reading ahead, the filter and the names go by
  // the kind: nothing reads its entries as files.
  Fixture f;
  auto numbers = std::make_shared<TNumbersKind>();
  TGlyphSource source;
  source.Kind = numbers;
  source.Path = QStringLiteral("n:all");
  f.sources.Open(source);
  QCOMPARE(f.sources.CurrentSource(), QStringLiteral("n:all"));
  QCOMPARE(f.sources.Source().Kind, source.Kind);
  QCOMPARE(f.status, (QStringList{QStringLiteral("n:all"), QStringLiteral("100 Glyphs")}));
  const TGlyphPager& pager = f.sources.Pager();
  QCOMPARE(pager.VisibleCount(), 42);
  QVERIFY(pager.Cells()[0].Failed);
  QVERIFY(f.FirstHint().startsWith(QStringLiteral("Number bad\n\rCannot be shown: ")));
  QVERIFY(
      pager.Cells()[1].Hint.startsWith(QStringLiteral("Number glyph00\n\rNumber Of Glyphs: 1")));
  QCOMPARE(pager.Cells()[1].Glyph.Width(), 16);
  // The next page comes from what was read ahead, by the kind, on its worker.
  f.sources.WaitForReadingAhead();
  const int readBefore = numbers->Reads;
  QVERIFY(readBefore >= 84);
  f.sources.Next();
  QVERIFY(pager.Cells()[0].Hint.startsWith(QStringLiteral("Number glyph41\n\r")));
  QCOMPARE(numbers->Reads.load(), readBefore);
  // Names and the filter take the kind's names.
  f.sources.SetNameFilter(QStringLiteral("glyph1"));
  QCOMPARE(pager.FilteredCount(), 10);
  QCOMPARE(f.sources.GlyphBaseName(0), QStringLiteral("glyph10"));
  QCOMPARE(f.sources.EntryItemText(pager.Entries().first()), f.sources.GlyphItemText(0));
  QCOMPARE(f.sources.DescribeEntry(pager.Entries().first()), QStringLiteral("Number glyph10"));
  QCOMPARE(f.sources.ReadEntry(pager.Entries().first()).Bitmap.Width(), 16);
  QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, f.sources.ReadEntry(QStringLiteral("n|bad")));
  // Other formats do not list it anew.
  TGlyphReadOptions before;
  before.Formats = TGlyphFormat::Png;
  f.sources.ReadOptionsChanged(before);
  QCOMPARE(pager.FilteredCount(), 10);
  // Its path names it only to its own kind.
  QCOMPARE(TGlyphSource::Of(QStringLiteral("n:all")).Kind, FolderKind());
  QCOMPARE(TGlyphSource::Of(QStringLiteral("/a/b.plk")).Kind, PackKind());
  QCOMPARE(TGlyphSource::Of(QStringLiteral("/a/b/")).Path, QStringLiteral("/a/b"));
}

QTEST_GUILESS_MAIN(TestGlyphSourceController)
#include "tst_glyphsourcecontroller.moc"
