/*
 * Tests how glyph sources, that is directories and packs, are named, unpacked, opened and
 * remembered. Some tests call the unpacking functions directly; the others drive a whole main
 * window through Program, by clicking buttons and menu items, and read back its status bar, grid,
 * recent list and ini file. Dialogs never wait for a user: a test arms DialogHooks with the next
 * answer or modal handler first, then triggers the action, then reads the recorded messages.
 * Searches finish only through the event loop, so checks of their results come after
 * WaitForSearch(), while checks made before it see the search still running.
 */
#include "browser/GlyphFiles.h"
#include "browser/Glyphmain.h"
#include "collections/PackFile.h"
#include "common/BmpMaker.h"
#include "common/DiskFaults.h"
#include "common/MainWindow.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/files/Exception.h"
#include "platform/files/TextCompare.h"
#include "platform/store/FormStorage.h"
#include "platform/store/IniFile.h"
#include "platform/store/MRUManager.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/StatusBar.h"
#include "search/FileFind.h"
#include "settings/Global.h"
#include "settings/GlyphFavos.h"
#include "sources/GlyphSourceController.h"
#include "sources/PackSource.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl;
namespace Hooks = pl::DialogHooks;
using pl::test::TFullDisk;

// Lets the enum travel through addColumn and QFETCH, which pass values as QVariant. It has to
// stand at global scope and ahead of the first use of the type in a test table.
Q_DECLARE_METATYPE(TFullDisk::Kind)

namespace {

// Different variants give different bytes, so a test can tell from a file's content which glyph of
// a pack it came from.
QByteArray Glyph(int variant, int width = 16) { return test::Bmp4(width, 16, variant); }

// A pack of the given names, glyph i drawn as variant i.
void MakePack(const QString& path, const QStringList& names, int wideFrom = -1) {
  std::vector<TPackItem> items;
  for (int i = 0; i < names.size(); ++i) {
    TBitmap bitmap;
    // The default wideFrom of -1 equals no index, so each glyph is 16 wide. Otherwise just the
    // glyph at that index is 64 wide; those after it stay at 16.
    bitmap.LoadFromBytes(Glyph(i, i == wideFrom ? 64 : 16));
    items.push_back({names[i], bitmap});
  }
  WritePack(path, items);
}

// n glyphs named "  g00.bmp", "  g01.bmp", ... as the pack editor names them.
QStringList Names(int n) {
  QStringList names;
  // The number is padded to two digits, so 7 gives "  g07.bmp" and sorting by name keeps the
  // pack's order up to 100 glyphs. The two leading blanks belong to the name and turn up again in
  // files and hints.
  for (int i = 0; i < n; ++i) names << QStringLiteral("  g%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
  return names;
}

// The pack cut short: its last glyph loses its final bytes.
void CutShort(const QString& path) {
  QFile f(path);
  // A failing QVERIFY marks the test as failed but returns from this helper alone; the calling
  // test runs on with the pack as it is.
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.resize(f.size() - 10));
}

// A file that cannot be opened reads as empty, so compare the result with non-empty bytes: an
// empty expectation would also pass for a missing file.
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of a folder, but for the mark of the program's own "Tmp".
QStringList FilesIn(const QString& dir) {
  // Sorted by name, so the result can be compared with a literal list. Hidden and system entries
  // are included to catch stray files. A folder that does not exist also gives an empty list,
  // which is why tests check its existence separately.
  QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  files.removeAll(QLatin1String(TTmpFolder::kMark));
  return files;
}

}  // namespace

// The main window with its favourites window as the main routine wires them,
// keeping settings and "Tmp" in a folder of their own.
struct Program {
  // Declared before the window because the window's initializer already asks it for the ini path.
  // Members are destroyed in reverse order, so the window goes first and the folder is still there
  // while it does.
  QTemporaryDir root;
  TGlyphMainForm main{nullptr, {root.filePath(QStringLiteral("pl.ini"))}};
  // Not owned: the window takes the object over in the constructor, and this pointer remains for
  // the tests to look into it.
  TFavorites* favorites = nullptr;

  Program() {
    main.SetTmpFolder(root.filePath(QStringLiteral("Tmp")));
    auto f = std::make_unique<TFavorites>();
    // The favourites share one ini file with the main window, in sections of their own. That lets
    // a test prepare both by writing a single file before the show.
    f->Storage()->SetIniFileName(Ini());
    // Taken before the move, which leaves f empty.
    favorites = f.get();
    main.SetFavorites(std::move(f));
  }
  QString Ini() const { return root.filePath(QStringLiteral("pl.ini")); }
  QAction* Item(const char* name) const { return main.findChild<QAction*>(QLatin1String(name)); }
  QString Path(const QString& name) const { return root.filePath(name); }
  QString Tmp() const { return main.TmpFolder(); }

  QAbstractButton* Button(const char* name) {
    return main.findChild<QAbstractButton*>(QLatin1String(name));
  }
  TStatusBar* Bar() { return main.findChild<TStatusBar*>(QStringLiteral("SBar")); }
  // Panel 0 carries the source in lower case and panel 1 the count, so one comparison covers both.
  QStringList Status() { return {Bar()->Panel(0).Text, Bar()->Panel(1).Text}; }
  int Visible() { return main.Sources().Pager().VisibleCount(); }

  // The next showing of the favourites window checks this entry (added when
  // missing; none when empty) and confirms with OK.
  void WillChoose(const QString& entry) {
    // The entry is captured by value, since the handler runs later, when the dialog comes up. The
    // cast relies on the next modal dialog being the favourites window; arm this only directly
    // ahead of an action that shows it.
    Hooks::SetNextModal([entry](QDialog* d) {
      auto* f = static_cast<TFavorites*>(d);
      if (!entry.isEmpty() && f->Tree()->IndexOf(entry) < 0) f->Tree()->Add(entry);
      if (entry.isEmpty()) {
        // Clearing the list is how nothing gets chosen: with entries present, one may already be
        // checked.
        f->Tree()->Clear();
      } else {
        // The index is looked up again here because the entry may have been added just above.
        f->Tree()->SetCheckedIndex(f->Tree()->IndexOf(entry));
      }
      f->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
    });
  }
  void Choose(const QString& entry) {
    // Armed before the click, because the click itself brings up the favourites window and returns
    // only when the handler has dealt with it.
    WillChoose(entry);
    Button("PathBtn")->click();
  }
  // Runs the event loop until the search ends, for at most ten seconds, and returns false on a
  // timeout. With no search running it returns true at once, so it may also follow a pack that is
  // shown directly.
  bool WaitForSearch() {
    return QTest::qWaitFor([this] { return !main.Sources().Searching(); }, 10000);
  }
  // Clicks the recent-sources item of that text.
  bool ClickRecent(const QString& entry) {
    // Items are matched by tooltip, which holds the entry's exact text, case included. The loop
    // ends right after the trigger, as opening a source can change the menu. False means that no
    // item has this text, and callers wrap the call in QVERIFY to notice it.
    for (QAction* a : pl::test::RecentMenu(main)->actions()) {
      if (a->toolTip() == entry) {
        a->trigger();
        return true;
      }
    }
    return false;
  }
  // Returns a list rather than one entry, so that a second checked item left over from an earlier
  // source makes the comparison fail.
  QStringList Marked() {
    QStringList marked;
    for (QAction* a : pl::test::RecentMenu(main)->actions()) {
      if (a->isChecked()) marked << a->toolTip();
    }
    return marked;
  }
};

// Qt Test runs the private slots in order of declaration and calls init() ahead of each one, and
// again for each row of a table. A slot ending in _data fills the table for the slot of the same
// name without the ending.
class TestGlyphSources : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // The hooks and SelectedPath are global and outlive a Program, so what one test or row leaves
    // there would otherwise reach the next.
    Hooks::Reset();
    SelectedPath.clear();
  }
  void packPaths_data();
  void packPaths();
  void unpackedFileNames_data();
  void unpackedFileNames();
  void unpackWritesEachGlyphUnderTheLastPartOfItsName();
  void unpackFailureKeepsWhatWasWritten();
  void unpackOnAFullDiskLeavesNoCutGlyph_data();
  void unpackOnAFullDiskLeavesNoCutGlyph();
  void packsOfOnePageShowDirectlyLargerOnesUnpack_data();
  void packsOfOnePageShowDirectlyLargerOnesUnpack();
  void pathButton_data();
  void pathButton();
  void recentMenuMarksTheCurrentSource();
  void recentDirectoryAfterALargePack();
  void startUp_data();
  void startUp();
  void firstRunPromptsThenOffersTheFavourites();
  void lastChoiceWins();
  void failingPack_data();
  void failingPack();
  void unpackingOverAnUnpackedPackNeverMixesThem();
  void closingWhileAPackIsUnpackedStoresThePack();
  void aFolderNamedTmpThatIsNotOursIsNeverTouched_data();
  void aFolderNamedTmpThatIsNotOursIsNeverTouched();
  void semicolonsInTheProgramFolderNameOneFolder();
  void commandLineSource_data();
  void commandLineSource();
  void commandLineSourceAfterTheShow();
};

// The rows pin the rule down: only the end of the last path part counts, and it must be ".plk" in
// exactly this case. "/glyphs.plk/std" therefore is a directory, and so is "/glyphs/std.plk/",
// whose last part is empty.
void TestGlyphSources::packPaths_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("pack");
  QTest::newRow("pack") << "/glyphs/std.plk" << true;
  QTest::newRow("relative") << "std.plk" << true;
  QTest::newRow("upper case is a directory") << "/glyphs/std.PLK" << false;
  QTest::newRow("another extension after it") << "/glyphs/std.plk.bak" << false;
  QTest::newRow("dot in a folder, none in the name") << "/glyphs.plk/std" << false;
  QTest::newRow("the extension alone") << "/glyphs/.plk" << true;
  QTest::newRow("trailing separator") << "/glyphs/std.plk/" << false;
  QTest::newRow("no extension") << "/glyphs/plk" << false;
  QTest::newRow("empty") << "" << false;
}

void TestGlyphSources::packPaths() {
  QFETCH(QString, path);
  QFETCH(bool, pack);
  QCOMPARE(IsPackPath(path), pack);
}

// An empty expected name means that the stored name yields no usable file name, so the glyph gets
// no file. Both kinds of slash separate parts, whatever the platform.
void TestGlyphSources::unpackedFileNames_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("file");
  QTest::newRow("plain, blanks kept") << "  arrow.bmp"
                                      << "  arrow.bmp";
  QTest::newRow("directory part dropped") << "C:\\glyphs/sub\\arrow.bmp"
                                          << "arrow.bmp";
  QTest::newRow("up and out") << "../../.."
                              << "";
  QTest::newRow("folder itself") << "glyphs/"
                                 << "";
  // Cut at the NUL, the name is "..", which is no file name. The string is joined from pieces
  // because a plain char literal would already end at the NUL and the rest would never reach the
  // function.
  QTest::newRow("NUL ends the name early") << QStringLiteral("..") + QChar(u'\0') + "x.bmp"
                                           << "";
}

void TestGlyphSources::unpackedFileNames() {
  QFETCH(QString, stored);
  QFETCH(QString, file);
  QCOMPARE(UnpackedFileName(stored), file);
}

void TestGlyphSources::unpackWritesEachGlyphUnderTheLastPartOfItsName() {
  QTemporaryDir root;
  const QString pack = root.filePath("p.plk");
  const QString folder = root.filePath("Tmp");
  QVERIFY(QDir().mkdir(folder));
  // Of these eight, the first four have usable names and the last four reduce to "..", nothing,
  // "." and nothing. Glyphs 0 and 3 share a name, so three files are expected.
  MakePack(pack, {"  a.bmp", "sub\\b.bmp", "x/y/c.bmp", "  a.bmp", "..", "Tmp/", "up/../.", ""});
  int opened = 0;
  // The result counts the glyphs in the pack, not the files written: 8 here, against three files.
  QCOMPARE(UnpackGlyphs(pack, folder, [&] { ++opened; }), 8);
  // The callback tells that the pack has been opened; it runs once for the pack, not once for each
  // glyph.
  QCOMPARE(opened, 1);
  QCOMPARE(FilesIn(folder), (QStringList{"  a.bmp", "b.bmp", "c.bmp"}));
  // The stored bytes, unchanged; the later of two names wins.
  QCOMPARE(FileBytes(QDir(folder).filePath("  a.bmp")), Glyph(3));
  QCOMPARE(FileBytes(QDir(folder).filePath("b.bmp")), Glyph(1));
  // Nothing beside the folder, nothing over it.
  QCOMPARE(FilesIn(root.path()), QStringList{"p.plk"});
  QVERIFY(QFileInfo(folder).isDir());
}

void TestGlyphSources::unpackFailureKeepsWhatWasWritten() {
  QTemporaryDir root;
  const QString pack = root.filePath("p.plk");
  MakePack(pack, Names(3));
  CutShort(pack);
  int opened = 0;
  // The cut hits only the last of three glyphs. The pack opens, so the callback runs, g00 and g01
  // are written whole, and reading g02 throws before a file for it appears.
  QVERIFY_THROWS_EXCEPTION(EReadError, UnpackGlyphs(pack, root.path(), [&] { ++opened; }));
  QCOMPARE(opened, 1);
  QCOMPARE(FilesIn(root.path()), (QStringList{"  g00.bmp", "  g01.bmp", "p.plk"}));

  opened = 0;
  // A pack that cannot be opened throws ahead of the callback. This lets a caller leave its
  // present state alone until the new pack is known to open.
  QVERIFY_THROWS_EXCEPTION(EFOpenError,
                           UnpackGlyphs(root.filePath("none.plk"), root.path(), [&] { ++opened; }));
  QCOMPARE(opened, 0);
}

// Two ways of running out of room, as they end in different system errors.
void TestGlyphSources::unpackOnAFullDiskLeavesNoCutGlyph_data() {
  QTest::addColumn<TFullDisk::Kind>("kind");
  QTest::newRow("size limit") << TFullDisk::SizeLimit;
  QTest::newRow("tmpfs") << TFullDisk::Tmpfs;
}

void TestGlyphSources::unpackOnAFullDiskLeavesNoCutGlyph() {
  QFETCH(TFullDisk::Kind, kind);
  TFullDisk disk(kind);
  // Not each system can provide both kinds of full disk; such a row is skipped with its reason
  // instead of failing.
  if (!disk.SkipReason().isEmpty()) QSKIP(qPrintable(disk.SkipReason()));
  QTemporaryDir root;
  const QString pack = root.filePath("p.plk");
  MakePack(pack, Names(3));
  const QString folder = disk.Path(QStringLiteral("Tmp"));
  QVERIFY(QDir().mkdir(folder));
  // Filled only once the pack and the target folder exist, so the unpacking is the first to run
  // out of room.
  disk.Fill();
  // Stays empty if nothing is thrown, and the comparison below then fails, so no separate check
  // for the exception is needed.
  QString message;
  try {
    UnpackGlyphs(pack, folder, {});
  } catch (const pl::Exception& e) {
    message = e.Message();
  }
  // Undone before the checks, since a failing check returns from the test at once.
  disk.Unfill();
  // A file size limit reports EFBIG, a full file system ENOSPC. The message names g00, the first
  // glyph, so the unpacking stopped there, and the empty folder shows that its partial file was
  // removed.
  PL_COMPARE_CREATE_ERROR(message, QDir(folder).filePath("  g00.bmp"),
                          kind == TFullDisk::SizeLimit ? EFBIG : ENOSPC);
  QCOMPARE(FilesIn(folder), QStringList());
}

// A page holds 42 glyphs, so 42 and 43 are the two sides of the limit. The last row separates
// glyphs from files: 44 glyphs with one repeated name leave 43 files.
void TestGlyphSources::packsOfOnePageShowDirectlyLargerOnesUnpack_data() {
  QTest::addColumn<int>("glyphs");
  QTest::addColumn<int>("repeated");  // how many glyphs repeat the name of the one before
  QTest::addColumn<bool>("unpacked");
  QTest::newRow("one") << 1 << 0 << false;
  QTest::newRow("one page") << 42 << 0 << false;
  QTest::newRow("one more than a page") << 43 << 0 << true;
  QTest::newRow("two of one name") << 44 << 1 << true;
}

void TestGlyphSources::packsOfOnePageShowDirectlyLargerOnesUnpack() {
  QFETCH(int, glyphs);
  QFETCH(int, repeated);
  QFETCH(bool, unpacked);
  Program p;
  QStringList names = Names(glyphs - repeated);
  // The copies go at the end and repeat the last name, so unpacking overwrites that one file and
  // the count of files is glyphs minus repeated.
  for (int i = 0; i < repeated; ++i) names << names.last();
  const QString pack = p.Path("Glyph Packs/Std.plk");
  QVERIFY(QDir().mkpath(p.Path("Glyph Packs")));
  MakePack(pack, names, 0);  // the first glyph is a strip of four
  // The window is not shown in this test, so the menu is tied to the recent list by hand; Marked()
  // reads that menu.
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  p.Choose(pack);
  // The mixed-case path shows the difference: the status bar gives it in lower case, while the
  // source and the recent item keep the spelling chosen.
  const QString lower = LowerAZ(pack);
  QVERIFY(lower.endsWith("glyph packs/std.plk"));

  if (!unpacked) {
    // Shown at once, without a search and without writing a file.
    QVERIFY(!p.main.Sources().Searching());
    QVERIFY(!QFileInfo::exists(p.Tmp()));
    QCOMPARE(p.Status(), (QStringList{lower, QStringLiteral("%1 Pictures").arg(glyphs)}));
    QCOMPARE(p.Bar()->Hint(), lower);
    QCOMPARE(p.Visible(), glyphs);
    // GlyphCount() covers searched files only, so a pack shown directly leaves it at 0 although
    // its glyphs are in view.
    QCOMPARE(p.main.GlyphCount(), 0);
    QVERIFY(!p.Button("NextBtn")->isEnabled());
    // The strip is 64 wide and 16 high, hence 64 / 16 = 4 glyphs in the hint. Buttons are numbered
    // from 1.
    QCOMPARE(pl::test::GridButton(p.main, 1)->Hint(), "  g00.bmp\n\rNumber Of Glyphs: 4\n\rGlyph No.:1");
    // With a single glyph the last button is also the first, the strip of four; in the row of 42
    // the last one is a plain glyph.
    QCOMPARE(pl::test::GridButton(p.main, glyphs)->NumGlyphs(), glyphs == 1 ? 4 : 1);
    QVERIFY(pl::test::GridButton(p.main, glyphs)->Hint().endsWith(QStringLiteral("Glyph No.:%1").arg(glyphs)));
  } else {
    // Unpacked and searched; while that runs the pack's item is marked.
    QVERIFY(p.main.Sources().PackBrowsing());
    QCOMPARE(p.main.Sources().Source().Path, pack);
    QCOMPARE(p.Marked(), QStringList{pack});
    QVERIFY(p.WaitForSearch());
    const int files = glyphs - repeated;
    QCOMPARE(FilesIn(p.Tmp()).size(), files);
    QCOMPARE(p.Status(), (QStringList{lower, QStringLiteral("%1 Glyphs").arg(files)}));
    QCOMPARE(p.main.CurrentSource(), pack);
    QVERIFY(p.main.Sources().PackBrowsing());
    QCOMPARE(p.Visible(), 42);
    QVERIFY(p.Button("NextBtn")->isEnabled());
    p.Button("NextBtn")->click();
    // In both unpacked rows 43 files make a full page of 42 and a second page with 1.
    QCOMPARE(p.Visible(), files - 42);
  }
  QVERIFY(Hooks::Messages().isEmpty());
  QCOMPARE(p.main.CurrentSource(), pack);
  QCOMPARE(p.Marked(), QStringList{pack});
}

// "DIR" stands for the folder's path in upper case, to show that the comparison of sources ignores
// case. An unchanged source must not start a search, and a message is due only when nothing is
// chosen although a source is current.
void TestGlyphSources::pathButton_data() {
  QTest::addColumn<QString>("current");  // "" for none; "dir" for the glyph folder
  QTest::addColumn<QString>("choice");   // "" for none checked
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("searches");
  QTest::addColumn<QString>("marked");  // the recent item marked afterwards
  QTest::newRow("the current source again, in upper case")
      << "dir"
      << "DIR" << QStringList() << false << "DIR";
  QTest::newRow("nothing chosen while a source is current")
      << "dir"
      << "" << QStringList{"Please select a Directory"} << false << "";
  QTest::newRow("nothing chosen, no source") << ""
                                             << "" << QStringList() << false << "";
  QTest::newRow("a directory") << ""
                               << "dir" << QStringList() << true << "dir";
}

void TestGlyphSources::pathButton() {
  QFETCH(QString, current);
  QFETCH(QString, choice);
  QFETCH(QStringList, messages);
  QFETCH(bool, searches);
  QFETCH(QString, marked);
  Program p;
  const QString dir = p.Path("Glyphs");
  QVERIFY(QDir().mkdir(dir));
  test::WriteGlyphs(QDir(dir), 3);
  // The upper-case twin names the same source only to the comparison.
  auto path = [&](const QString& s) {
    return s.isEmpty() ? QString() : s == "DIR" ? p.Path("GLYPHS") : dir;
  };
  // Sets the current source without opening it: no search starts, so one seen later can come only
  // from the choice.
  p.main.Sources().RestoreSource(path(current));
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  // Armed only in the row that expects the box.
  if (!messages.isEmpty()) Hooks::SetNextAnswer(mrOk);
  p.Choose(path(choice));
  QCOMPARE(Hooks::Messages(), messages);
  // Has to come before the wait, after which no search is running in either case.
  QCOMPARE(p.main.Sources().Searching(), searches);
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.main.GlyphCount(), searches ? 3 : 0);
  // Choosing the same source in another case leaves the current one in its old spelling, though
  // the recent list below takes the new one.
  QCOMPARE(p.main.CurrentSource(), searches ? dir : path(current));
  // OK with a checked entry copied the favourites into the recent list.
  QCOMPARE(pl::test::RecentList(p.main)->Strings(),
           choice.isEmpty() ? QStringList() : QStringList{path(choice)});
  QCOMPARE(p.Marked(), marked.isEmpty() ? QStringList() : QStringList{path(marked)});
}

void TestGlyphSources::recentMenuMarksTheCurrentSource() {
  Program p;
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  pl::test::RecentList(p.main)->Assign({"/glyphs/A", "/glyphs/b", "/glyphs/c.plk"});
  p.main.Sources().RestoreSource("/GLYPHS/B");
  p.main.UpdatePathsMenu();
  // The source differs from its item in case only, and still exactly one item is marked, with the
  // item's own spelling returned.
  QCOMPARE(p.Marked(), QStringList{"/glyphs/b"});
  // An empty source has to clear the old mark, not leave it standing.
  p.main.Sources().RestoreSource(QString());
  p.main.UpdatePathsMenu();
  QCOMPARE(p.Marked(), QStringList());
}

void TestGlyphSources::recentDirectoryAfterALargePack() {
  Program p;
  const QString pack = p.Path("big.plk");
  // More than the 42 of one page, so the pack goes through the folder and a search.
  MakePack(pack, Names(50));
  const QString dir = p.Path("Glyphs");
  QVERIFY(QDir().mkdir(dir));
  test::WriteGlyphs(QDir(dir), 5);
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  pl::test::RecentList(p.main)->Assign({dir, pack});

  QVERIFY(p.ClickRecent(pack));
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(pack), "50 Glyphs"}));
  QVERIFY(p.ClickRecent(dir));
  // Already false at the click, before the directory's search ends; otherwise the directory's
  // glyphs would be treated as the pack's.
  QVERIFY(!p.main.Sources().PackBrowsing());
  QCOMPARE(p.Marked(), QStringList{dir});
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(dir), "5 Glyphs"}));
  QCOMPARE(p.main.CurrentSource(), dir);
  // The item of the current source opens it again.
  QVERIFY(p.ClickRecent(dir));
  QVERIFY(p.main.Sources().Searching());
  QVERIFY(p.WaitForSearch());
  QVERIFY(Hooks::Messages().isEmpty());
}

// Covers the ways a stored source comes back: shown directly, unpacked, searched, and failing to
// open.
void TestGlyphSources::startUp_data() {
  QTest::addColumn<QString>("stored");  // file name under the test's folder
  QTest::addColumn<QString>("count");   // panel 1; empty: the pack cannot be opened
  QTest::newRow("a small pack") << "small.plk"
                                << "3 Pictures";
  QTest::newRow("a large pack") << "large.plk"
                                << "45 Glyphs";
  QTest::newRow("a directory") << "Glyphs"
                               << "2 Glyphs";
  QTest::newRow("a pack that is gone") << "gone.plk"
                                       << "";
}

void TestGlyphSources::startUp() {
  QFETCH(QString, stored);
  QFETCH(QString, count);
  Program p;
  MakePack(p.Path("small.plk"), Names(3));
  MakePack(p.Path("large.plk"), Names(45));
  QVERIFY(QDir().mkdir(p.Path("Glyphs")));
  test::WriteGlyphs(QDir(p.Path("Glyphs")), 2);
  const QString source = p.Path(stored);
  // As a Windows editor leaves it: CRLF, blanks and quotes around the value.
  test::WriteBytes(p.Ini(), "[TGlyphMainForm]\r\nFind_StartDir = \"" + source.toUtf8() +
                                "\" \r\n[TGlyphMainForm.Favmru]\r\nItem_0=/elsewhere\r\nItem_1=" +
                                source.toUtf8() + "\r\n");
  // Armed ahead of show(), because the stored source is opened while the window is being shown.
  if (count.isEmpty()) Hooks::SetNextAnswer(mrOk);  // the error box
  p.main.show();
  QVERIFY(p.main.isVisible());
  QVERIFY(p.WaitForSearch());
  if (count.isEmpty()) {
    QCOMPARE(Hooks::Messages(), QStringList{EFOpenError(source).Message()});
    QCOMPARE(p.Status(), (QStringList{"No Glyphs Here", ""}));
  } else {
    QVERIFY(Hooks::Messages().isEmpty());
    QCOMPARE(p.Status(), (QStringList{LowerAZ(source), count}));
  }
  QCOMPARE(pl::test::RecentList(p.main)->Strings(), (QStringList{"/elsewhere", source}));
  QCOMPARE(p.Marked(), QStringList{source});
  // A stored pack joins the favourites; a directory does not.
  QCOMPARE(p.favorites->Tree()->Items(),
           stored.endsWith(".plk") ? QStringList{source} : QStringList());
  // Closing writes the settings. The path must come back without the quotes and blanks it was
  // stored with, and a pack that could not be opened stays stored too.
  p.main.close();
  QCOMPARE(TIniFile(p.Ini()).ReadString("TGlyphMainForm", "Find_StartDir", {}), source);
}

void TestGlyphSources::firstRunPromptsThenOffersTheFavourites() {
  Program p;
  const QString dir = p.Path("Glyphs");
  QVERIFY(QDir().mkdir(dir));
  test::WriteGlyphs(QDir(dir), 4);
  // The file holds favourites but no Find_StartDir, and a missing source is what makes the start
  // count as a first run.
  test::WriteBytes(
      p.Ini(), "[Favorites.Tree_Items]\nCount=2\nItem0=" + dir.toUtf8() + "\nItem1=/zz/other\n");
  // Yes to the question leads on to the favourites window, so the modal handler below is needed as
  // well.
  Hooks::SetNextAnswer(mrYes);
  QStringList shown;
  // Capturing shown by reference is possible because the handler runs inside show(), while the
  // list still exists.
  Hooks::SetNextModal([&](QDialog* d) {
    shown << d->objectName();
    static_cast<TFavorites*>(d)
        ->findChild<QPushButton*>(QStringLiteral("CloseBtn"))
        ->click();  // the first entry is checked
  });
  p.main.show();
  QCOMPARE(Hooks::Messages(),
           QStringList{" No Directorys stored!\n\rSelect your Glyph Dir(s) now!"});
  QCOMPARE(Hooks::Titles(), QStringList{"Information"});
  QCOMPARE(shown, QStringList{"Favorites"});
  // Confirming copies the whole list of favourites to the recent list, while only the checked
  // entry becomes the source.
  QCOMPARE(pl::test::RecentList(p.main)->Strings(), (QStringList{dir, "/zz/other"}));
  QCOMPARE(p.Marked(), QStringList{dir});
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(dir), "4 Glyphs"}));

  // Nothing chosen at the first run: no source, but the drop-down is there.
  Program q;
  test::WriteBytes(q.Ini(), "[Favorites.Tree_Items]\nCount=1\nItem0=/only\n");
  // Clears the message recorded by the first half, so the count of 1 below belongs to this window
  // alone.
  Hooks::Reset();
  Hooks::SetNextAnswer(mrYes);
  Hooks::SetNextModal([](QDialog* d) { d->close(); });  // the title bar's close
  q.main.show();
  QCOMPARE(Hooks::Messages().size(), 1);
  QCOMPARE(q.main.CurrentSource(), QString());
  QVERIFY(!q.main.Sources().Searching());
  // Leaving the dialog by its close button selects no source but still fills the recent list from
  // the favourites.
  QCOMPARE(pl::test::RecentList(q.main)->Strings(), QStringList{"/only"});
  QCOMPARE(pl::test::RecentMenu(q.main)->actions().size(), 1);
}

void TestGlyphSources::lastChoiceWins() {
  Program p;
  const QString dir = p.Path("Glyphs");
  QVERIFY(QDir().mkdir(dir));
  // With 60 files the directory is a real search that is still pending when the next source is
  // clicked. The clicks below follow each other without a wait for that reason.
  test::WriteGlyphs(QDir(dir), 60);
  const QString small = p.Path("small.plk");
  MakePack(small, Names(2));
  const QString large = p.Path("large.plk");
  MakePack(large, Names(43));
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  pl::test::RecentList(p.main)->Assign({dir, small, large});

  // A small pack chosen while a directory is searched: the pack stays.
  QVERIFY(p.ClickRecent(dir));
  QVERIFY(p.ClickRecent(small));
  QVERIFY(p.WaitForSearch());
  // A late result of the directory's search would put "60 Glyphs" here and replace the two
  // pictures.
  QCOMPARE(p.Status(), (QStringList{LowerAZ(small), "2 Pictures"}));
  QCOMPARE(p.Visible(), 2);
  QCOMPARE(p.main.CurrentSource(), small);

  // A directory chosen while a large pack is searched: the directory.
  QVERIFY(p.ClickRecent(large));
  QVERIFY(p.ClickRecent(dir));
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(dir), "60 Glyphs"}));
  QVERIFY(!p.main.Sources().PackBrowsing());
  QCOMPARE(p.main.CurrentSource(), dir);

  // A large pack chosen while a directory is searched: the pack.
  QVERIFY(p.ClickRecent(small));
  // Going to the small pack first gives a source shown without a search; from there the
  // directory's search is overtaken by the large pack's.
  QVERIFY(p.ClickRecent(dir));
  QVERIFY(p.ClickRecent(large));
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(large), "43 Glyphs"}));
  QCOMPARE(p.main.CurrentSource(), large);
  QVERIFY(Hooks::Messages().isEmpty());
}

// The visible count depends on where the failure strikes. A missing pack leaves the directory's 5
// glyphs in view, a cut pack of one page shows the 2 it could read, and a cut pack of 50 writes 49
// files but leaves the 5 in view.
void TestGlyphSources::failingPack_data() {
  QTest::addColumn<int>("glyphs");  // of the pack cut short; 0: no pack at all
  QTest::addColumn<int>("visible");
  QTest::addColumn<int>("tmpFiles");  // -1: no "Tmp" folder
  QTest::addColumn<QString>("error");
  QTest::newRow("missing") << 0 << 5 << -1 << "missing";
  QTest::newRow("cut short, one page") << 3 << 2 << -1 << EReadError().Message();
  QTest::newRow("cut short, unpacked") << 50 << 5 << 49 << EReadError().Message();
}

void TestGlyphSources::failingPack() {
  QFETCH(int, glyphs);
  QFETCH(int, visible);
  QFETCH(int, tmpFiles);
  QFETCH(QString, error);
  Program p;
  const QString dir = p.Path("Glyphs");
  QVERIFY(QDir().mkdir(dir));
  test::WriteGlyphs(QDir(dir), 5);
  const QString pack = p.Path("bad.plk");
  if (glyphs > 0) {
    MakePack(pack, Names(glyphs));
    CutShort(pack);
    error += QLatin1Char('\n') + pack;  // the framework's text, then the pack
  } else {
    error = EFOpenError(pack).Message();
  }
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  pl::test::RecentList(p.main)->Assign({dir, pack});
  QVERIFY(p.ClickRecent(dir));
  QVERIFY(p.WaitForSearch());
  // The failing pack must not touch the status bar, so the directory's text is kept for
  // comparison.
  const QStringList before = p.Status();

  Hooks::SetNextAnswer(mrOk);  // the error box
  QVERIFY(p.ClickRecent(pack));
  // No wait is needed: the pack is read and its error shown within the click.
  QCOMPARE(Hooks::Messages(), QStringList{error});
  // The pack is the source all the same: marked, and stored at the end.
  QCOMPARE(p.main.CurrentSource(), pack);
  QCOMPARE(p.Marked(), QStringList{pack});
  QVERIFY(!p.main.Sources().Searching());
  QCOMPARE(p.Visible(), visible);
  QCOMPARE(p.Status(), before);
  // The -1 keeps a folder that was never made apart from one that exists but is empty.
  QCOMPARE(QFileInfo(p.Tmp()).isDir() ? int(FilesIn(p.Tmp()).size()) : -1, tmpFiles);
  // Only the unpacked row gets as far as opening the pack for unpacking, so only there is pack
  // browsing on after the error.
  QCOMPARE(p.main.Sources().PackBrowsing(), tmpFiles >= 0);

  // Still usable: the next source shows as always.
  QVERIFY(p.ClickRecent(dir));
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(dir), "5 Glyphs"}));
  // Still the one message from the bad pack; opening the directory added none.
  QCOMPARE(Hooks::Messages().size(), 1);
}

void TestGlyphSources::unpackingOverAnUnpackedPackNeverMixesThem() {
  Program p;
  const QString first = p.Path("first.plk");
  // 90 glyphs fill two pages of 42 and leave 6 for a third, so there are further pages that could
  // wrongly be read from the second pack's files.
  MakePack(first, Names(90));
  const QString second = p.Path("second.plk");
  QStringList names;
  // The names differ from the first pack's, so one look at a file or hint tells the pack it came
  // from.
  for (int i = 0; i < 50; ++i)
    names << QStringLiteral("other%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
  MakePack(second, names);
  CutShort(second);
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  pl::test::RecentList(p.main)->Assign({first, second});
  QVERIFY(p.ClickRecent(first));
  QVERIFY(p.WaitForSearch());
  QVERIFY(p.Button("NextBtn")->isEnabled());

  // The second pack fails half-way through rewriting the folder: the first
  // page of the first stays on view, but no page of it comes from the second
  // pack's files.
  Hooks::SetNextAnswer(mrOk);
  QVERIFY(p.ClickRecent(second));
  QCOMPARE(Hooks::Messages().size(), 1);
  // Names with leading blanks sort before "other", so a file left from the first pack would come
  // first and fail this check.
  QVERIFY(FilesIn(p.Tmp()).first().startsWith("other"));
  QCOMPARE(p.Visible(), 42);
  QVERIFY(pl::test::GridButton(p.main, 1)->Hint().startsWith("  g00.bmp"));
  QVERIFY(!p.Button("NextBtn")->isEnabled());
  QVERIFY(!p.Button("PrevBtn")->isEnabled());
  // With the entries gone there is nothing to page to. The 42 buttons already drawn remain, but
  // both paging buttons are off.
  QVERIFY(p.main.Sources().Pager().Entries().isEmpty());
}

void TestGlyphSources::closingWhileAPackIsUnpackedStoresThePack() {
  Program p;
  const QString pack = p.Path("big.plk");
  MakePack(pack, Names(60));
  test::WriteBytes(p.Ini(), "[TGlyphMainForm]\nFind_StartDir=" + pack.toUtf8() + "\n");
  p.main.show();
  QVERIFY(p.main.Sources().Searching());  // its end cannot come before the event loop runs
  p.main.close();
  QCOMPARE(TIniFile(p.Ini()).ReadString("TGlyphMainForm", "Find_StartDir", {}), pack);
  // Closing removes the unpacked files even though the search over them has not finished.
  QVERIFY(!QFileInfo::exists(p.Tmp()));
  // The search of the folder that is gone reports to nobody.
  QVERIFY(p.WaitForSearch());
  QVERIFY(Hooks::Messages().isEmpty());
  QCOMPARE(p.Visible(), 0);
}

// The program's own folder is told by the mark file inside it. A folder without the mark, a link
// or a file of that name must be left alone, and the pack then goes to another folder.
void TestGlyphSources::aFolderNamedTmpThatIsNotOursIsNeverTouched_data() {
  QTest::addColumn<QString>("before");  // what "Tmp" is before a large pack opens
  QTest::addColumn<bool>("standard");   // whether the pack goes into "Tmp" itself
  QTest::newRow("none") << "none" << true;
  QTest::newRow("the program's own") << "own" << true;
  QTest::newRow("the user's folder") << "foreign" << false;
  QTest::newRow("a link to a folder") << "link" << false;
  QTest::newRow("a file") << "file" << false;
}

void TestGlyphSources::aFolderNamedTmpThatIsNotOursIsNeverTouched() {
  QFETCH(QString, before);
  QFETCH(bool, standard);
  Program p;
  const QString tmp = p.Path("Tmp");
  const QString elsewhere = p.Path("elsewhere");
  QVERIFY(QDir().mkpath(elsewhere));
  test::WriteBytes(elsewhere + "/mine.txt", "mine");
  if (before == "own") {
    QVERIFY(QDir().mkpath(tmp));
    test::WriteBytes(tmp + "/" + TTmpFolder::kMark, "");
    // A leftover from an earlier run. It must disappear, or the 50 files counted below would be
    // 51.
    test::WriteBytes(tmp + "/stale.bmp", "old");
  } else if (before == "foreign") {
    QVERIFY(QDir().mkpath(tmp));
    test::WriteBytes(tmp + "/mine.txt", "mine");
  } else if (before == "link") {
    // The link leads to a folder holding a file; following it would unpack into that folder or
    // delete from it.
    QVERIFY(QFile::link(elsewhere, tmp));
  } else if (before == "file") {
    test::WriteBytes(tmp, "mine");
  }
  const QString pack = p.Path("big.plk");
  MakePack(pack, Names(50));
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  pl::test::RecentList(p.main)->Assign({pack});
  QVERIFY(p.ClickRecent(pack));
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(pack), "50 Glyphs"}));
  // Read only after the pack has been opened, as that is when another folder may be taken instead
  // of "Tmp".
  const QString used = p.Tmp();
  QCOMPARE(used == tmp, standard);
  QCOMPARE(FilesIn(used).size(), 50);
  p.main.show();
  // Whichever folder was used, closing must remove it, including one chosen in place of "Tmp".
  p.main.close();
  QVERIFY(!QFileInfo::exists(used));
  // What was the user's is as it was.
  QCOMPARE(FileBytes(elsewhere + "/mine.txt"), QByteArray("mine"));
  QCOMPARE(FilesIn(elsewhere), QStringList{"mine.txt"});
  if (before == "foreign") QCOMPARE(FilesIn(tmp), QStringList{"mine.txt"});
  if (before == "link") QVERIFY(QFileInfo(tmp).isSymLink());
  if (before == "file") QCOMPARE(FileBytes(tmp), QByteArray("mine"));
}

void TestGlyphSources::semicolonsInTheProgramFolderNameOneFolder() {
  // The program's folder "Apps;;beta": its "Tmp" is one folder, never "Apps"
  // and whatever follows.
  Program p;
  const QString apps = p.Path("Apps");
  QVERIFY(QDir().mkpath(apps + "/Tmp"));
  // Decoys: if the search took the path for a list divided at semicolons, "Apps" would be one of
  // its parts and these glyphs would raise the count above 45.
  test::WriteGlyphs(QDir(apps), 3);
  test::WriteGlyphs(QDir(apps + "/Tmp"), 2);
  const QString data = p.Path("Apps;;beta");
  QVERIFY(QDir().mkpath(data));
  // Replaces the folder set in Program's constructor, before the first pack is opened.
  p.main.SetTmpFolder(data + "/Tmp");
  const QString pack = data + "/big;x.plk";
  MakePack(pack, Names(45));
  pl::test::RecentList(p.main)->SetRecentMenu(pl::test::RecentMenu(p.main));
  pl::test::RecentList(p.main)->Assign({pack});
  QVERIFY(p.ClickRecent(pack));
  QVERIFY(p.WaitForSearch());
  QCOMPARE(p.Status(), (QStringList{LowerAZ(pack), "45 Glyphs"}));
  // Entries() holds the files of the whole pack, not just the 42 on view, so this shows that
  // exactly the unpacked glyphs were found.
  QCOMPARE(p.main.Sources().Pager().Entries().size(), 45);
  QVERIFY(p.main.Sources().Pager().Entries().first().startsWith(data + "/Tmp/"));
  p.main.show();
  p.main.close();
  QVERIFY(!QFileInfo::exists(data + "/Tmp"));
  // The clean-up at closing must not split the path either, or it would delete from the
  // neighbouring folders.
  QCOMPARE(FilesIn(apps).size(), 3);
  QCOMPARE(FilesIn(apps + "/Tmp").size(), 2);
  QCOMPARE(TIniFile(p.Ini()).ReadString("TGlyphMainForm", "Find_StartDir", {}), pack);
}

// The rows set a source given at the start against a stored one, a first run without one, and a
// path that does not exist. The recent column shows that a pack given this way is put on top of
// the list.
void TestGlyphSources::commandLineSource_data() {
  // "@name" stands for the file of that name under the test's folder.
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QString>("given");
  QTest::addColumn<QString>("error");       // the error box's text, "%1" the path given
  QTest::addColumn<QStringList>("status");  // the source shown, and its count
  QTest::addColumn<QStringList>("recent");
  const QByteArray stored =
      "[TGlyphMainForm]\nFind_StartDir=@large.plk\n[TGlyphMainForm.Favmru]\n"
      "Item_0=@Glyphs\nItem_1=@large.plk\n";
  QTest::newRow("a folder over a stored large pack")
      << stored << "Glyphs"
      << "" << QStringList{"@Glyphs", "2 Glyphs"} << QStringList{"@Glyphs", "@large.plk"};
  QTest::newRow("a pack joins the recent list on top")
      << stored << "small.plk"
      << "" << QStringList{"@small.plk", "3 Pictures"}
      << QStringList{"@small.plk", "@Glyphs", "@large.plk"};
  QTest::newRow("a pack, where the first run would ask")
      << QByteArray() << "small.plk"
      << "" << QStringList{"@small.plk", "3 Pictures"} << QStringList{"@small.plk"};
  QTest::newRow("the window's settings are not applied")
      << QByteArray("[TGlyphMainForm]\nFormVersion=-1\nFind_StartDir=@large.plk\n") << "Glyphs"
      << "" << QStringList{"@Glyphs", "2 Glyphs"} << QStringList{"@Glyphs"};
  QTest::newRow("missing: the stored source opens")
      << stored << "gone.plk"
      << "There is no folder or pack \"%1\"." << QStringList{"@large.plk", "45 Glyphs"}
      << QStringList{"@Glyphs", "@large.plk"};
}

void TestGlyphSources::commandLineSource() {
  QFETCH(QByteArray, ini);
  QFETCH(QString, given);
  QFETCH(QString, error);
  QFETCH(QStringList, status);
  QFETCH(QStringList, recent);
  Program p;
  MakePack(p.Path("small.plk"), Names(3));
  MakePack(p.Path("large.plk"), Names(45));
  QVERIFY(QDir().mkdir(p.Path("Glyphs")));
  test::WriteGlyphs(QDir(p.Path("Glyphs")), 2);
  const QString at = p.root.path() + QLatin1Char('/');
  // Turns "@Glyphs" into the full path of that folder. The temporary folder's name is known only
  // now, so the table cannot contain it.
  test::WriteBytes(p.Ini(), ini.replace("@", at.toUtf8()));
  // Takes the list by value, because replaceInStrings() changes it in place and the fetched
  // columns are used again below.
  auto expand = [&](QStringList list) { return list.replaceInStrings("@", at); };
  const QString path = p.Path(given);

  if (!error.isEmpty()) {
    Hooks::SetNextAnswer(mrOk);  // the error box
  } else {
    // Would a box or the favourites come, they are answered: no test hangs.
    Hooks::SetNextAnswer(mrYes);
    Hooks::SetNextModal([](QDialog* d) { d->close(); });
  }
  // Called before show(), so the window already knows the source when it would otherwise open the
  // stored one or ask as at a first run.
  p.main.OpenSourceFromCommandLine(path);
  p.main.show();
  QVERIFY(p.WaitForSearch());
  QCOMPARE(Hooks::Messages(), error.isEmpty() ? QStringList() : QStringList{error.arg(path)});
  QCOMPARE(p.Status(), (QStringList{LowerAZ(expand(status)[0]), status[1]}));
  QCOMPARE(pl::test::RecentList(p.main)->Strings(), expand(recent));
  QCOMPARE(p.Marked(), QStringList{expand(status)[0]});
  // The stored large pack was never unpacked when another source won.
  QCOMPARE(QFileInfo::exists(p.Tmp()), status[1] == "45 Glyphs");
  p.main.close();
  // A source from the command line is stored like one chosen in the window, whereas a missing one
  // leaves the stored path in place.
  QCOMPARE(TIniFile(p.Ini()).ReadString("TGlyphMainForm", "Find_StartDir", {}),
           error.isEmpty() ? path : at + "large.plk");
  QCOMPARE(TIniFile(p.Ini()).ReadString("TGlyphMainForm.Favmru", "Item_0", {}), expand(recent)[0]);
}

void TestGlyphSources::commandLineSourceAfterTheShow() {
  Program p;
  const QString dir = p.Path("Glyphs");
  QVERIFY(QDir().mkdir(dir));
  test::WriteGlyphs(QDir(dir), 4);
  test::WriteBytes(p.Ini(), "[TGlyphMainForm]\nFind_StartDir=" + dir.toUtf8() + "\n");
  p.main.show();
  QVERIFY(p.WaitForSearch());
  const QString pack = p.Path("small.plk");
  MakePack(pack, Names(2));
  // With the window already up the source opens within the call. A pack of 2 fits on one page, so
  // the status can be checked without a wait.
  p.main.OpenSourceFromCommandLine(pack);
  QCOMPARE(p.Status(), (QStringList{LowerAZ(pack), "2 Pictures"}));
  // The stored directory was opened at the start without joining the recent list, so the pack is
  // its only entry.
  QCOMPARE(pl::test::RecentList(p.main)->Strings(), QStringList{pack});
  QCOMPARE(p.Marked(), QStringList{pack});
  QVERIFY(Hooks::Messages().isEmpty());
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestGlyphSources)
#include "tst_glyphsources.moc"
