/*
 * Checks icon theme reading from the bottom up: how well one folder fits a size, what the parser
 * keeps of an index, which file is listed for each icon at a size, and which installed themes are
 * offered. The parsing tests pass index text straight in, while the listing tests work on a small
 * theme laid out on disk and compare the chosen files with paths below it. The last test points
 * the XDG data variables at temporary folders; they belong to the whole process, so a guard unsets
 * them however the test ends.
 */
#include "themes/IconTheme.h"

#include "common/Files.h"
#include "common/ThemeMaker.h"
#include "platform/files/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace pl;
using pl::test::Png;
using pl::test::Svg;
using Theme = pl::test::TMiniTheme;

// QFETCH and addColumn carry the folder through a QVariant, which needs its type declared here.
Q_DECLARE_METATYPE(pl::TThemeDir)

namespace {

// A min or max of 0 means "the same as size", so a fixed or threshold row need only give its size;
// a bound that really is 0 cannot be asked for.
TThemeDir Dir(TThemeDir::TType type, int size, int min = 0, int max = 0, int threshold = 2,
              int scale = 1) {
  TThemeDir dir;
  dir.Type = type;
  dir.Size = size;
  dir.MinSize = min ? min : size;
  dir.MaxSize = max ? max : size;
  dir.Threshold = threshold;
  dir.Scale = scale;
  return dir;
}

}  // namespace

class TestIconTheme : public QObject {
  Q_OBJECT
 private slots:
  void sizeRules_data();
  void sizeRules();
  void indexKeepsOnlyFoldersInsideTheTheme();
  void hostileIndexes();
  void iconsComeFromTheFolderChosenForTheSize_data();
  void iconsComeFromTheFolderChosenForTheSize();
  void listingLeavesOutWhatIsNoIcon();
  void installedThemesInTheStandardPlaces();
};

void TestIconTheme::sizeRules_data() {
  using T = TThemeDir::TType;
  QTest::addColumn<TThemeDir>("dir");
  QTest::addColumn<int>("size");
  QTest::addColumn<bool>("matches");
  QTest::addColumn<int>("distance");
  QTest::newRow("fixed, exact") << Dir(T::Fixed, 22) << 22 << true << 0;
  QTest::newRow("fixed, smaller") << Dir(T::Fixed, 22) << 16 << false << 6;
  QTest::newRow("fixed, larger") << Dir(T::Fixed, 22) << 48 << false << 26;
  QTest::newRow("scalable, inside") << Dir(T::Scalable, 64, 8, 512) << 24 << true << 0;
  // Outside a scalable range the distance runs to the nearer bound and not to the nominal 64: 32 -
  // 24 = 8 here, and 24 - 20 = 4 in the next row.
  QTest::newRow("scalable, below") << Dir(T::Scalable, 64, 32, 512) << 24 << false << 8;
  QTest::newRow("scalable, above") << Dir(T::Scalable, 64, 8, 20) << 24 << false << 4;
  // 48 - 2 = 46 is the very edge and still matches. Once outside, the distance counts from 48
  // itself: the next row gives 48 - 32 = 16, not the 14 that counting from 46 would give.
  QTest::newRow("threshold, inside") << Dir(T::Threshold, 48, 0, 0, 2) << 46 << true << 0;
  QTest::newRow("threshold, below") << Dir(T::Threshold, 48, 0, 0, 2) << 32 << false << 16;
  QTest::newRow("threshold, above") << Dir(T::Threshold, 16, 0, 0, 2) << 24 << false << 8;
  // Size equals the wanted 16, but at scale 2 the folder's icons are 32 pixels, so it does not
  // match and lies 32 - 16 = 16 away.
  QTest::newRow("another scale") << Dir(T::Fixed, 16, 0, 0, 2, 2) << 16 << false << 16;
}

void TestIconTheme::sizeRules() {
  QFETCH(TThemeDir, dir);
  QFETCH(int, size);
  QFETCH(bool, matches);
  QFETCH(int, distance);
  QCOMPARE(DirMatchesSize(dir, size), matches);
  QCOMPARE(DirSizeDistance(dir, size), distance);
}

void TestIconTheme::indexKeepsOnlyFoldersInsideTheTheme() {
  const TThemeIndex index = TThemeIndex::Parse(
      "[Icon Theme]\nName=Plain\nName[fr]=Simple\nInherits=a, b,,\n"
      "Directories=16,../outside,/etc,16,nosection,nosize,x\\y,a/../b\n"
      "ScaledDirectories=16@2\n"
      "[16]\nSize=16\n[../outside]\nSize=16\n[/etc]\nSize=16\n[nosize]\nContext=Actions\n"
      "[x\\y]\nSize=16\n[a/../b]\nSize=16\n[16@2]\nSize=16\nScale=2\nType=Fixed\n");
  QCOMPARE(index.Name, QStringLiteral("Plain"));
  // The blank before "b" is trimmed, and the empty items left by the trailing commas are dropped.
  QCOMPARE(index.Inherits, (QStringList{"a", "b"}));
  // Kept are "16", once although listed twice, and "16@2" from the scaled list. The three paths
  // with ".." or a leading slash and the one with a backslash have sections with a size, so it is
  // their path that rules them out; the other two lack a section or a size.
  QCOMPARE(index.Dirs.size(), size_t(2));
  QCOMPARE(index.Dirs[0].Path, QStringLiteral("16"));
  QCOMPARE(index.Dirs[0].Type, TThemeDir::TType::Threshold);  // the default type
  QCOMPARE(index.Dirs[0].Threshold, 2);
  QCOMPARE(index.Dirs[1].Path, QStringLiteral("16@2"));
  QCOMPARE(index.Dirs[1].Scale, 2);
}

void TestIconTheme::hostileIndexes() {
  // Thousands of folders are cut at the limit.
  QByteArray text = "[Icon Theme]\nName=Many\nDirectories=";
  // Each of the 5000 folders gets its own section with a size below, so that nothing but the limit
  // can shorten the list.
  for (int i = 0; i < 5000; ++i) text += "d" + QByteArray::number(i) + ",";
  text += "\n";
  for (int i = 0; i < 5000; ++i) text += "[d" + QByteArray::number(i) + "]\nSize=16\n";
  QCOMPARE(int(TThemeIndex::Parse(text).Dirs.size()), TThemeIndex::kMaxDirs);
  // No [Icon Theme] section: named by its path; a file that is not there.
  QTemporaryDir dir;
  const QString index = dir.filePath(QStringLiteral("index.theme"));
  test::WriteAll(index, "[Desktop Entry]\nName=Not a theme\n\0\xff\xfe");
  try {
    TThemeIndex::Read(index);
    QFAIL("no error");
  } catch (const EInvalidTheme& e) {
    QCOMPARE(e.Message(), QStringLiteral("Not an icon theme: ") + index);
  }
  QVERIFY_THROWS_EXCEPTION(EFOpenError, TThemeIndex::Read(dir.filePath(QStringLiteral("gone"))));
  // Sizes that are no numbers, or absurd ones, change nothing for the worse.
  const TThemeIndex odd = TThemeIndex::Parse(
      "[Icon Theme]\nDirectories=a,b\n[a]\nSize=-4\n[b]\nSize=2147483647\nThreshold=2147483647\n"
      "Type=Threshold\n");
  // The negative size drops folder "a". Folder "b" stays, and its size plus its threshold exceeds
  // a 32-bit int, so a sum that wrapped could show up as a negative distance.
  QCOMPARE(odd.Dirs.size(), size_t(1));
  QVERIFY(DirSizeDistance(odd.Dirs[0], 16) >= 0);
}

void TestIconTheme::iconsComeFromTheFolderChosenForTheSize_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<QString>("editCopy");
  QTest::addColumn<QString>("folder");
  // The exact size first, then a scalable folder, then the nearest.
  QTest::newRow("16") << 16 << "16/actions/edit-copy.png"
                      << "48/places/folder.png";
  QTest::newRow("22") << 22 << "22/actions/edit-copy.png"
                      << "48/places/folder.png";
  QTest::newRow("24") << 24 << "scalable/actions/edit-copy.svg"
                      << "48/places/folder.png";
  QTest::newRow("48") << 48 << "scalable/actions/edit-copy.svg"
                      << "48/places/folder.png";
}

void TestIconTheme::iconsComeFromTheFolderChosenForTheSize() {
  QFETCH(int, size);
  QFETCH(QString, editCopy);
  QFETCH(QString, folder);
  Theme t;
  const TIconTheme theme = TIconTheme::List(t.Index(), size);
  QCOMPARE(theme.Index.Name, QStringLiteral("Mini"));
  QStringList names;
  for (const TThemeIcon& icon : theme.Icons) names << icon.Name;
  // One entry for each name, sorted, although edit-copy lies in several folders; the indexes used
  // below rest on this order.
  QCOMPARE(names, (QStringList{"broken", "edit-copy", "edit-paste", "folder", "go-next-symbolic",
                               "loop", "up"}));
  const TThemeIcon& copy = theme.Icons[1];
  QCOMPARE(copy.File, t.File(editCopy));
  QCOMPARE(copy.Context, QStringLiteral("Actions"));
  // Sizes and Scalable tell of every folder that has the icon, not just the one chosen, so they
  // are the same in each data row.
  QCOMPARE(copy.Sizes, (QList<int>{16, 22, 64}));
  QVERIFY(copy.Scalable);
  QCOMPARE(theme.Icons[3].File, t.File(folder));
  QCOMPARE(theme.Icons[3].Context, QStringLiteral("Places"));
  QCOMPARE(theme.Icons[3].Sizes, QList<int>{48});
  QVERIFY(!theme.Icons[3].Scalable);
}

void TestIconTheme::listingLeavesOutWhatIsNoIcon() {
  Theme t;
  // A folder named in the index that is missing lists nothing; the rest of
  // the theme still lists. A directory is no icon, whatever its name.
  QVERIFY(QDir(t.File("48/places")).removeRecursively());
  // With 48/places gone no other icon is called "folder", so a directory taken for an icon would
  // surface under that name and make seven entries instead of six.
  QVERIFY(QDir().mkpath(t.File("22/actions/folder.svg")));
  const TIconTheme theme = TIconTheme::List(t.Index(), 22);
  QStringList files;
  for (const TThemeIcon& icon : theme.Icons) files << icon.File;
  QVERIFY(!files.contains(t.File("22/actions/readme.txt")));
  QVERIFY(!files.contains(t.File("22/actions/folder.svg")));
  // A broken file, a link loop and a link to a folder are listed: the grid
  // shows them with the broken mark, as it shows them in a folder.
  QVERIFY(files.contains(t.File("22/actions/broken.png")));
  QVERIFY(files.contains(t.File("22/actions/loop.png")));
  QVERIFY(files.contains(t.File("22/actions/up.png")));
  QCOMPARE(files.size(), 6);
}

void TestIconTheme::installedThemesInTheStandardPlaces() {
  QTemporaryDir home;
  QTemporaryDir data;
  const QString local = home.filePath(QStringLiteral("share"));
  // One theme in the user's place and one of the same folder name in the
  // system's: the user's counts. A folder without an index and one whose
  // index names no icons (a cursor theme) are no themes to offer.
  for (const QString& base :
       {local + "/icons/zeta", data.path() + "/icons/zeta", data.path() + "/icons/alpha/16",
        data.path() + "/icons/cursors", data.path() + "/icons/empty"}) {
    QVERIFY(QDir().mkpath(base));
  }
  test::WriteAll(local + "/icons/zeta/index.theme",
                 "[Icon Theme]\nName=Zeta\nDirectories=.\n[.]\nSize=16\n");
  test::WriteAll(local + "/icons/zeta/a.png", Png(16));
  test::WriteAll(data.path() + "/icons/zeta/index.theme",
                 "[Icon Theme]\nName=Zeta Old\nDirectories=.\n[.]\nSize=16\n");
  test::WriteAll(data.path() + "/icons/alpha/index.theme",
                 "[Icon Theme]\nName=Alpha\nDirectories=16\n[16]\nSize=16\n");
  test::WriteAll(data.path() + "/icons/alpha/16/x.png", Png(16));
  test::WriteAll(data.path() + "/icons/alpha/16/y.svg", Svg());
  test::WriteAll(data.path() + "/icons/cursors/index.theme", "[Icon Theme]\nName=Cursors\n");
  // Both variables must be set before the first lookup, and the guard below also runs when a
  // failing check returns early.
  qputenv("XDG_DATA_HOME", local.toLocal8Bit());
  qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
  const auto restore = qScopeGuard([] {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
  });
  QCOMPARE(IconThemeBaseDirs().first(), local + "/icons");
  const std::vector<TInstalledTheme> themes = InstalledThemes();
  // Of the four folder names, "cursors" and "empty" fall out and "zeta" counts once. Alpha comes
  // from the system's place yet stands before the user's Zeta, so the list does not follow the
  // order of the places.
  QCOMPARE(themes.size(), size_t(2));
  QCOMPARE(themes[0].Name, QStringLiteral("Alpha"));
  QCOMPARE(themes[0].IconCount, 2);
  QCOMPARE(themes[0].IndexPath, data.path() + "/icons/alpha/index.theme");
  QCOMPARE(themes[1].Name, QStringLiteral("Zeta"));
  QCOMPARE(themes[1].IndexPath, local + "/icons/zeta/index.theme");
  // A theme may be given by its folder or by its index file, and both lead to the same path; a
  // folder without an index gives an empty string.
  QCOMPARE(ThemeIndexPath(data.path() + "/icons/alpha"), themes[0].IndexPath);
  QCOMPARE(ThemeIndexPath(themes[0].IndexPath), themes[0].IndexPath);
  QCOMPARE(ThemeIndexPath(data.path() + "/icons/empty"), QString());
}

QTEST_GUILESS_MAIN(TestIconTheme)
#include "tst_icontheme.moc"
