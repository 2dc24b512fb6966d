/*
 * Runs file searches over small trees built on disk and compares the found paths, the error text
 * and the events with what the tree should give. A test sets patterns, start directories and file
 * type on a TFileFind, starts it and turns the event loop until OnTerminated comes; the walk
 * itself runs on a worker thread. Walks change the current directory of the whole process, so init
 * saves it and cleanup puts it back. Found order within a directory is up to the file system,
 * which is why many results are sorted before they are compared.
 */
#include "platform/files/FileName.h"
#include "platform/files/FileRead.h"
#include "platform/files/TextCompare.h"
#include "search/FileFind.h"
#include "search/FileOp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pl::TFileFind;

namespace {

// Makes files (and the folders they need) under root; a name ending in "/"
// is a folder.
void MakeTree(const QString& root, const QStringList& names) {
  // A failed QVERIFY in a helper returns from the helper alone: the test is marked as failed but
  // carries on with an incomplete tree.
  for (const QString& name : names) {
    const QString path = QDir(root).filePath(name);
    if (name.endsWith(QLatin1Char('/'))) {
      QVERIFY(QDir().mkpath(path));
      continue;
    }
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The content is the file's own name, so no file made here is empty.
    f.write(name.toUtf8());
  }
}

// A file whose name is the given bytes, in dir.
void MakeRawFile(const QByteArray& dir, const QByteArray& name, const QByteArray& content = "x") {
  // Built from bytes and opened with the system call, because a QString name could not carry
  // arbitrary bytes unchanged.
  const QByteArray path = dir + '/' + name;
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  QVERIFY(fd >= 0);
  QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
  ::close(fd);
}

// Paths relative to root, in the order found.
QStringList Relative(const QString& root, const pl::TStringList& found) {
  QStringList out;
  for (const QString& path : found) {
    // The extra 1 drops the slash behind root: with root "/t/x", "/t/x/a.bmp" becomes "a.bmp". A
    // path outside root is left whole, so it shows up in a comparison.
    out << (path.startsWith(root + QLatin1Char('/')) ? path.mid(root.size() + 1) : path);
  }
  return out;
}

// Works on its own copy. The order is case-sensitive by character code, with capitals before small
// letters, and the expected lists are written in that order.
QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

}  // namespace

class TestFileFind : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void createdWithItsDefaults();
  void propertiesByName();
  void fileTypeGivesTheMask_data();
  void fileTypeGivesTheMask();
  void startDirIsNormalised_data();
  void startDirIsNormalised();

  void listing_data();
  void listing();
  void recursionWalksDepthFirstFilesFirst();
  void patternsEachWalkTheTree();
  void startDirectoriesInOrder();
  void failuresEndTheRunButReport_data();
  void failuresEndTheRunButReport();
  void relativeStartDirectoriesFollowTheWalk();
  void rootGivesOneSeparator();
  void contentFilter();
  void linkCycleEnds();
  void namesThatAreNotUtf8AreFoundByTheirBytes();
  void folderVanishingMidWalk();
  void pathsBeyondTheSystemLimitEndTheRun();
  void changeDirectoryEvent();
  void outOfResources();

  void lastStartWins();
  void destroyedWhileSearching();
  void handlersMayRestartOrDestroy();
  void propertiesAreTakenAtStart();
  void twoComponentsAtOnce();
  void sortedFoundListStaysSorted();

 private:
  // Runs one search to its end; returns how often OnTerminated came.
  int Run(TFileFind& find);
  TFileFind* NewFind(QObject* owner);

  // Shared by all tests and removed with the test object; root_ is the folder inside it that
  // belongs to the current test or data row.
  QTemporaryDir tmp_;
  QString root_;
  QString savedCwd_;
};

void TestFileFind::init() {
  savedCwd_ = QDir::currentPath();
  root_ = tmp_.filePath(QString::fromLatin1(QTest::currentTestFunction()));
  // Data tags contain characters such as ; and *, which mean something in start directories and
  // patterns, so the folder name uses a hash of the tag instead.
  if (QTest::currentDataTag())
    root_ += QLatin1Char('-') + QString::number(qHash(QTest::currentDataTag()));
  // Clears what an earlier run of the same test and row may have left, so every test begins with
  // an empty folder.
  QDir(root_).removeRecursively();
  QVERIFY(QDir().mkpath(root_));
}

// Without this, a search in one test would decide where relative paths start in the next.
void TestFileFind::cleanup() { QDir::setCurrent(savedCwd_); }

// With a null owner the caller has to delete the component.
TFileFind* TestFileFind::NewFind(QObject* owner) {
  auto* find = new TFileFind(owner);
  find->setObjectName(QStringLiteral("Find"));
  // Idle would crawl on a busy test machine.
  find->SetThreadPriority(pl::tpNormal);
  return find;
}

int TestFileFind::Run(TFileFind& find) {
  int calls = 0;
  find.OnTerminated = [&](QObject* sender) {
    ++calls;
    // Adding 100 makes the result differ from the expected 1 without stopping here: a single
    // report with a wrong sender, or while Searching is still true, returns 101.
    if (sender != &find || find.Searching()) calls += 100;  // flags a wrong state
  };
  find.StartSearch();
  // Turns the event loop for up to 20 seconds. Zero tells the caller that no report came.
  if (!QTest::qWaitFor([&] { return calls > 0; }, 20000)) return 0;
  QTest::qWait(20);  // a second report would come now
  // Taken off before calls, which the lambda refers to, goes out of scope.
  find.OnTerminated = nullptr;
  return calls;
}

void TestFileFind::createdWithItsDefaults() {
  // Set to the other language first, so the French text checked below proves that the constructor
  // changed it.
  pl::SetFileFindMessageLanguage(pl::ltEnglish);
  QObject owner;
  TFileFind find(&owner);
  QCOMPARE(find.parent(), &owner);
  QCOMPARE(find.FileType(), pl::TFileType({pl::ftNormal}));
  QCOMPARE(find.FileTypeValue(), 64);
  // The default type has the single bit 64, which stands for all six attribute bits: 1 + 2 + 4 + 8
  // + 16 + 32 = 63.
  QCOMPARE(find.AttrMask(), quint16(63));
  QCOMPARE(find.LangType(), pl::ltFrench);
  // Creating a component sets the process's message, through the setter.
  QCOMPARE(pl::FileFindOutOfResourcesMessage(), QStringLiteral("Trop de fichiers"));
  QCOMPARE(find.Recursive(), true);
  QCOMPARE(find.ThreadPriority(), pl::tpIdle);
  QCOMPARE(find.MatchEnabled(), false);
  QCOMPARE(find.MatchCaseSensitive(), false);
  QVERIFY(find.MatchString().isEmpty() && find.StartDir().isEmpty() &&
          find.FilePattern().isEmpty());
  QVERIFY(!find.OnTerminated && !find.OnChangeDirectory);
  QVERIFY(!find.Searching());
  QCOMPARE(find.FoundFiles().Count(), 0);
  QVERIFY(!find.FoundFiles().Sorted());
  const QMetaObject* mo = find.metaObject();
  // The defaults are also published as class info, as text under "default:" and the property name,
  // and have to agree with the values read above.
  QCOMPARE(mo->classInfo(mo->indexOfClassInfo("default:Recursive")).value(), "true");
  QCOMPARE(mo->classInfo(mo->indexOfClassInfo("default:FileType")).value(), "64");
}

// A settings store reaches the properties by name ("Find.StartDir").
void TestFileFind::propertiesByName() {
  TFileFind find(nullptr);
  // Each entry loses one trailing separator: "/glyphs/" becomes "/glyphs", and "/more//" keeps one
  // of its two.
  QVERIFY(find.setProperty("StartDir", QStringLiteral("/glyphs/;/more//")));
  QCOMPARE(find.property("StartDir").toString(), QStringLiteral("/glyphs;/more/"));
  // Empty entries vanish when the pattern list is stored, both the one between two semicolons and
  // the one at the end.
  QVERIFY(find.setProperty("FilePattern", QStringLiteral("*.bmp;;*.png;")));
  QCOMPARE(find.property("FilePattern").toString(), QStringLiteral("*.bmp;*.png"));
  QVERIFY(find.setProperty("LangType", int(pl::ltEnglish)));
  QCOMPARE(find.LangType(), pl::ltEnglish);
  QCOMPARE(find.property("LangType").toInt(), int(pl::ltEnglish));
  // Setting the language by name goes through the setter as well, so the message shared by the
  // process follows.
  QCOMPARE(pl::FileFindOutOfResourcesMessage(), QStringLiteral("Too much files"));
  QVERIFY(find.setProperty("ThreadPriority", int(pl::tpHighest)));
  QCOMPARE(find.ThreadPriority(), pl::tpHighest);
  QVERIFY(find.setProperty("FileType", int(pl::ftDirectory)));
  QCOMPARE(find.AttrMask(), quint16(16));
  QVERIFY(find.setProperty("Recursive", false));
  QVERIFY(find.setProperty("MatchString", QStringLiteral("x")));
  QVERIFY(find.setProperty("MatchEnabled", true));
  QVERIFY(find.setProperty("MatchCaseSensitive", true));
  QVERIFY(!find.Recursive() && find.MatchEnabled() && find.MatchCaseSensitive());
  QCOMPARE(find.MatchString(), QStringLiteral("x"));
}

void TestFileFind::fileTypeGivesTheMask_data() {
  QTest::addColumn<int>("bits");
  QTest::addColumn<int>("mask");
  QTest::newRow("[]") << 0 << 0;
  QTest::newRow("[ftReadOnly]") << 1 << 1;
  QTest::newRow("[ftHidden]") << 2 << 2;
  QTest::newRow("[ftSystem]") << 4 << 4;
  QTest::newRow("[ftVolumeID]") << 8 << 8;
  QTest::newRow("[ftDirectory]") << 16 << 16;
  QTest::newRow("[ftArchive]") << 32 << 32;
  QTest::newRow("[ftNormal]") << 64 << 63;
  QTest::newRow("[ftDirectory, ftArchive]") << 48 << 48;
  // 66 is 2 + 64. The 64 widens the mask to 63, which already contains the 2, and is not itself
  // part of the result.
  QTest::newRow("[ftHidden, ftNormal]") << 66 << 63;
}

void TestFileFind::fileTypeGivesTheMask() {
  QFETCH(int, bits);
  QFETCH(int, mask);
  TFileFind find(nullptr);
  find.SetFileType(pl::TFileType::fromInt(bits));
  QCOMPARE(int(find.AttrMask()), mask);
  // The free function and the component have to give the same mask for the same bits.
  QCOMPARE(int(pl::AttributeMask(pl::TFileType::fromInt(bits))), mask);
}

void TestFileFind::startDirIsNormalised_data() {
  QTest::addColumn<QString>("written");
  QTest::addColumn<QString>("read");
  QTest::newRow("trailing separator goes") << "/glyphs/"
                                           << "/glyphs";
  // Here the separator is the whole path; removing it would leave an empty entry.
  QTest::newRow("root stays") << "/"
                              << "/";
  QTest::newRow("only one goes") << "/glyphs//"
                                 << "/glyphs/";
  QTest::newRow("two, in order") << "/b/;/a"
                                 << "/b;/a";
  QTest::newRow(";; is one separator") << "/b;;/a"
                                       << "/b;/a";
  QTest::newRow("empty") << ""
                         << "";
  // With nothing between the separators there is no directory left, and the property reads as
  // empty.
  QTest::newRow("only separators") << ";;"
                                   << "";
  QTest::newRow("relative") << "glyphs/"
                            << "glyphs";
  QTest::newRow("pack path unchanged") << "/packs/mine.plk"
                                       << "/packs/mine.plk";
}

void TestFileFind::startDirIsNormalised() {
  QFETCH(QString, written);
  QFETCH(QString, read);
  TFileFind find(nullptr);
  find.SetStartDir(written);
  QCOMPARE(find.StartDir(), read);
}

void TestFileFind::listing_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<int>("fileType");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("*.bmp, any case") << "*.bmp" << 64 << QStringList{".hid.bmp", "a.bmp", "b.BMP"};
  // Mask 0 lists files without special attributes, so the hidden .hid.bmp of the row above drops
  // out.
  QTest::newRow("*.bmp, plain files only") << "*.bmp" << 0 << QStringList{"a.bmp", "b.BMP"};
  QTest::newRow("* lists folders and dots")
      << "*" << 64
      << QStringList{".", "..", ".hid.bmp", ".hidden", "a.bmp", "b.BMP", "c.txt", "sub"};
  QTest::newRow("*.* matches names without a dot")
      << "*.*" << 0 << QStringList{"a.bmp", "b.BMP", "c.txt"};
  // The mask adds kinds to the plain files and does not narrow the list to folders, so a.bmp
  // stays. The folder .hidden would need the hidden bit 2 too, while "." and ".." do not count as
  // hidden.
  QTest::newRow("folders only") << "*" << 16
                                << QStringList{".", "..", "a.bmp", "b.BMP", "c.txt", "sub"};
  // Hidden entries are allowed by this mask, so it is the pattern that rejects .hid.bmp: four
  // characters stand before its ending.
  QTest::newRow("? is one character") << "?.bmp" << 64 << QStringList{"a.bmp", "b.BMP"};
}

void TestFileFind::listing() {
  QFETCH(QString, pattern);
  QFETCH(int, fileType);
  QFETCH(QStringList, expected);
  MakeTree(root_, {"a.bmp", "b.BMP", "c.txt", ".hid.bmp", "sub/d.bmp", ".hidden/e.bmp"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  // Keeps sub/d.bmp and .hidden/e.bmp out, so a row shows the entries of one directory.
  find.SetRecursive(false);
  find.SetFilePattern(pattern);
  find.SetFileType(pl::TFileType::fromInt(fileType));
  find.SetStartDir(root_);
  QCOMPARE(Run(find), 1);
  QCOMPARE(Sorted(Relative(root_, find.FoundFiles())), expected);
  QVERIFY(find.LastError().isEmpty());
}

void TestFileFind::recursionWalksDepthFirstFilesFirst() {
  MakeTree(root_, {"a.bmp", "b.bmp", "s1/c.bmp", "s1/t/d.bmp", "s1/e.bmp", "s2/f.bmp",
                   ".hidden/g.bmp", "s2/.h2/h.bmp", "s2/x.txt"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  // An empty set gives mask 0. The files below .hidden and s2/.h2 are not expected, as hidden
  // folders are not entered.
  find.SetFileType({});
  find.SetStartDir(root_);
  QCOMPARE(Run(find), 1);
  const QStringList found = Relative(root_, find.FoundFiles());
  QCOMPARE(Sorted(found),
           (QStringList{"a.bmp", "b.bmp", "s1/c.bmp", "s1/e.bmp", "s1/t/d.bmp", "s2/f.bmp"}));
  // A directory's files before anything of its subdirectories; a subtree
  // all together.
  auto at = [&](const char* p) { return found.indexOf(QString::fromLatin1(p)); };
  // Neither the order of the two files nor that of s1 and s2 is fixed, so the later top file is
  // compared with the earlier deeper one.
  QVERIFY(qMax(at("a.bmp"), at("b.bmp")) < qMin(at("s1/c.bmp"), at("s2/f.bmp")));
  QVERIFY(qMax(at("s1/c.bmp"), at("s1/e.bmp")) < at("s1/t/d.bmp"));
  const bool s1First = at("s1/c.bmp") < at("s2/f.bmp");
  // Whichever folder comes first, s2/f.bmp may not fall between the files of s1 and those of s1/t.
  QVERIFY(s1First ? at("s1/t/d.bmp") < at("s2/f.bmp") : at("s2/f.bmp") < at("s1/c.bmp"));
}

void TestFileFind::patternsEachWalkTheTree() {
  MakeTree(root_, {"a.bmp", "b.png", "sub/c.bmp"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFileType({});
  // a.bmp fits both a* and *.bmp, which shows whether patterns are walked separately or merged.
  find.SetFilePattern(QStringLiteral("*.png;a*;*.bmp"));
  find.SetStartDir(root_);
  QCOMPARE(Run(find), 1);
  // Patterns in order, each over the whole tree; a.bmp matches twice.
  QCOMPARE(Relative(root_, find.FoundFiles()),
           (QStringList{"b.png", "a.bmp", "a.bmp", "sub/c.bmp"}));
  // The sorted setting survives the next search, and a sorted list drops the second a.bmp: four
  // matches become three entries.
  find.FoundFiles().SetSorted(true);
  QCOMPARE(Run(find), 1);
  QCOMPARE(Relative(root_, find.FoundFiles()), (QStringList{"a.bmp", "b.png", "sub/c.bmp"}));
}

void TestFileFind::startDirectoriesInOrder() {
  MakeTree(root_, {"one/b.bmp", "two/a.bmp"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  // "two" is named first, so the result tells the written order from an alphabetical one. The
  // trailing slash and the doubled semicolon have to disappear on the way.
  find.SetStartDir(root_ + "/two/;;" + root_ + "/one");
  QCOMPARE(Run(find), 1);
  QCOMPARE(Relative(root_, find.FoundFiles()), (QStringList{"two/a.bmp", "one/b.bmp"}));
  // After a walk that ended normally, the last start directory is current.
  QCOMPARE(QDir::currentPath(), root_ + "/one");
}

void TestFileFind::failuresEndTheRunButReport_data() {
  QTest::addColumn<QString>("startDir");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<bool>("failed");
  // Having nothing to search is not a failure: the list is empty, no error is set, and the end is
  // still reported.
  QTest::newRow("no start directory") << ""
                                      << "*.bmp" << QStringList{} << false;
  QTest::newRow("no pattern") << "one"
                              << "" << QStringList{} << false;
  QTest::newRow("missing start directory") << "missing"
                                           << "*.bmp" << QStringList{} << true;
  // The run stops at the missing directory. What "one" gave is kept, and "two" is not visited
  // although it exists.
  QTest::newRow("missing after a good one") << "one;missing;two"
                                            << "*.bmp" << QStringList{"one/b.bmp"} << true;
  QTest::newRow("a file as start directory") << "one/b.bmp"
                                             << "*" << QStringList{} << true;
}

void TestFileFind::failuresEndTheRunButReport() {
  QFETCH(QString, startDir);
  QFETCH(QString, pattern);
  QFETCH(QStringList, expected);
  QFETCH(bool, failed);
  MakeTree(root_, {"one/b.bmp", "two/a.bmp"});
  QStringList dirs;
  // Empty parts are skipped so that the row without a start directory passes an empty text, not
  // root_ itself.
  for (const QString& d : startDir.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    dirs << root_ + "/" + d;
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  // Has to be gone in each row, also where there is nothing to search or the first directory
  // cannot be entered.
  find.FoundFiles().Add(QStringLiteral("from before"));
  find.SetFilePattern(pattern);
  find.SetStartDir(dirs.join(QLatin1Char(';')));
  const QString cwdBefore = QDir::currentPath();
  QCOMPARE(Run(find), 1);
  QCOMPARE(Relative(root_, find.FoundFiles()), expected);
  QCOMPARE(!find.LastError().isEmpty(), failed);
  if (QTest::currentDataTag() == QByteArray("missing start directory")) {
    QCOMPARE(QDir::currentPath(), cwdBefore);  // unchanged when the first cannot be entered
    QVERIFY(find.LastError().contains(QStringLiteral("missing")));
  }
  if (QTest::currentDataTag() == QByteArray("missing after a good one")) {
    QCOMPARE(QDir::currentPath(), root_ + "/one");  // where the walk stopped
  }
}

void TestFileFind::relativeStartDirectoriesFollowTheWalk() {
  // deep/wrong.bmp would be found if the second start directory were looked up from root_ and not
  // from sub.
  MakeTree(root_, {"sub/d.bmp", "sub/deep/e.bmp", "deep/wrong.bmp"});
  QVERIFY(QDir::setCurrent(root_));
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetRecursive(false);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  // Each start directory is entered from the one before, as chdir would.
  find.SetStartDir(QStringLiteral("sub;deep"));
  QCOMPARE(Run(find), 1);
  // The entries were relative, but the found paths are full ones: Relative could not have
  // shortened them otherwise.
  QCOMPARE(Relative(root_, find.FoundFiles()), (QStringList{"sub/d.bmp", "sub/deep/e.bmp"}));
  QCOMPARE(QDir::currentPath(), root_ + "/sub/deep");
}

void TestFileFind::rootGivesOneSeparator() {
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  // Recursion has to be off here, or the walk would cover the whole file system.
  find.SetRecursive(false);
  find.SetFilePattern(QStringLiteral("tmp"));
  find.SetStartDir(QStringLiteral("/"));
  QCOMPARE(Run(find), 1);
  // Joining directory and name with a plain slash would give "//tmp".
  QCOMPARE(find.FoundFiles().ToStringList(), QStringList{"/tmp"});
}

void TestFileFind::contentFilter() {
  MakeTree(root_, {"sub/"});
  const QByteArray root = QFile::encodeName(root_);
  // The capital N makes this file match now and fall away once case counts.
  MakeRawFile(root, "hit.txt", "first line\nthe Needle here\n");
  MakeRawFile(root, "miss.txt", "nothing\n");
  MakeRawFile(root, "semi;colon.txt", "needle\n");  // one file, not two names
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFileType({});
  find.SetFilePattern(QStringLiteral("*.txt"));
  find.SetStartDir(root_);
  find.SetMatchEnabled(true);
  find.SetMatchString(QStringLiteral("needle"));
  QCOMPARE(Run(find), 1);
  QCOMPARE(Sorted(Relative(root_, find.FoundFiles())), (QStringList{"hit.txt", "semi;colon.txt"}));
  QVERIFY(find.LastError().isEmpty());

  find.SetMatchCaseSensitive(true);
  QCOMPARE(Run(find), 1);
  QCOMPARE(Relative(root_, find.FoundFiles()), QStringList{"semi;colon.txt"});

  // Without a text to look for, nothing is opened: a fifo is listed too.
  QCOMPARE(::mkfifo(QFile::encodeName(root_ + "/pipe.txt").constData(), 0600), 0);
  // A fifo counts as a system entry and needs this bit to be listed. Opening one for reading would
  // normally block until a writer came, so a search that opened it would run into the time limit
  // of Run.
  find.SetFileType({pl::ftSystem});
  find.SetMatchString(QString());
  QCOMPARE(Run(find), 1);
  // Matching is still enabled, but the text is empty, so all three text files and the fifo are
  // listed.
  QCOMPARE(find.FoundFiles().Count(), 4);

  // An entry that cannot be read as a file ends the run: "." comes first.
  find.SetFileType({pl::ftNormal});
  find.SetFilePattern(QStringLiteral("*"));
  find.SetMatchString(QStringLiteral("needle"));
  QCOMPARE(Run(find), 1);
  QCOMPARE(find.FoundFiles().Count(), 0);
  // The error names the full path of the entry at which the run ended.
  QCOMPARE(find.LastError(), QStringLiteral("Datei %1/. kann nicht geöffnet werden.").arg(root_));
}

void TestFileFind::linkCycleEnds() {
  MakeTree(root_, {"a.bmp", "sub/b.bmp"});
  QVERIFY(QFile::link(root_, root_ + "/sub/up"));         // back to an ancestor
  QVERIFY(QFile::link(root_ + "/sub", root_ + "/side"));  // to a sibling: walked again
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFileType({});
  find.SetFilePattern(QStringLiteral("*.bmp"));
  find.SetStartDir(root_);
  QCOMPARE(Run(find), 1);
  // side/up also leads back to root_ and is not followed. If ancestors were entered again, the
  // list would go on with sub/up/a.bmp, sub/up/sub/b.bmp and so forth.
  QCOMPARE(Sorted(Relative(root_, find.FoundFiles())),
           (QStringList{"a.bmp", "side/b.bmp", "sub/b.bmp"}));
  QVERIFY(find.LastError().isEmpty());
}

void TestFileFind::namesThatAreNotUtf8AreFoundByTheirBytes() {
  const QByteArray root = QFile::encodeName(root_);
  // These two bytes are valid UTF-8 for one letter, which makes this the ordinary case beside the
  // next file, whose byte 0xFF cannot occur in UTF-8.
  MakeRawFile(root, "good\xc3\xbf.bmp");
  MakeRawFile(root, "bad\xff.bmp", "bad");
  MakeRawFile(root, "a.bmp");
  MakeRawFile(root,
              "\xef\xbb\xbf"
              "a.bmp");  // Qt would read this name as "a.bmp"
  const QByteArray badDir = root + "/bad\xfe";
  QCOMPARE(::mkdir(badDir.constData(), 0755), 0);
  MakeRawFile(badDir, "inner.bmp", "inner");
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFileType({});
  find.SetFilePattern(QStringLiteral("*.bmp"));
  find.SetStartDir(root_);
  QCOMPARE(Run(find), 1);
  const QStringList found = Relative(root_, find.FoundFiles());
  QStringList bytes;
  // Compared as hex of the encoded names, so names that would look alike or unreadable as text
  // stay distinct in the comparison and in its output.
  for (const QString& name : found) bytes << QString::fromLatin1(pl::EncodeFileName(name).toHex());
  QCOMPARE(Sorted(bytes), Sorted({QString::fromLatin1(QByteArray("a.bmp").toHex()),
                                  QString::fromLatin1(QByteArray("\xef\xbb\xbf"
                                                                 "a.bmp")
                                                          .toHex()),
                                  QString::fromLatin1(QByteArray("bad\xff.bmp").toHex()),
                                  QString::fromLatin1(QByteArray("bad\xfe/inner.bmp").toHex()),
                                  QString::fromLatin1(QByteArray("good\xc3\xbf.bmp").toHex())}));
  // Each path found reads the file listed.
  for (const QString& path : find.FoundFiles())
    QVERIFY2(pl::ReadFileBytes(path).size() > 0, qPrintable(path));
  // A byte that is not valid UTF-8 is carried in the QString as 0xDC00 plus its value, a lone low
  // surrogate: 0xFE becomes 0xDCFE and turns back into the same byte when the file is opened.
  QCOMPARE(pl::ReadFileBytes(root_ + "/bad" + QChar(0xDCFE) + "/inner.bmp"), QByteArray("inner"));
  // QDir cannot name these to remove them.
  ::unlink((badDir + "/inner.bmp").constData());
  ::rmdir(badDir.constData());
  ::unlink((root + "/bad\xff.bmp").constData());
}

// A folder removed while the walk is under way ends the run when the walk
// comes to it; what was found stays and the end is reported.
void TestFileFind::folderVanishingMidWalk() {
  MakeTree(root_, {"top.bmp", "one/a.bmp", "two/b.bmp"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  find.SetStartDir(root_);
  QString first;
  find.OnChangeDirectory = [&](QObject*, const QString& dir) {
    // The call for root_ itself is passed over, and once a folder has been chosen later calls
    // change nothing.
    if (dir == root_ || !first.isEmpty()) return;
    first = QFileInfo(dir).fileName();
    // Which folder is entered first depends on the file system, so the one to remove is picked at
    // run time: always the one not yet entered.
    QVERIFY(QDir(root_ + (first == "one" ? "/two" : "/one")).removeRecursively());
  };
  QCOMPARE(Run(find), 1);
  QVERIFY(!first.isEmpty());
  // top.bmp comes from the root, listed before its subfolders, and the folder whose entry raised
  // the event is still searched.
  QCOMPARE(Sorted(Relative(root_, find.FoundFiles())),
           Sorted({"top.bmp", first + (first == "one" ? "/a.bmp" : "/b.bmp")}));
  QVERIFY(!find.LastError().isEmpty());
}

// Folders nested deeper than a full path may be long: the walk stops at the
// first one it could not name, keeps what it found and reports.
void TestFileFind::pathsBeyondTheSystemLimitEndTheRun() {
  MakeTree(root_, {"top.bmp"});
  const std::string level(200, 'd');
  int fd = ::open(QFile::encodeName(root_).constData(), O_RDONLY | O_DIRECTORY);
  // Each level is made relative to the descriptor of the one above, since the full path soon
  // becomes too long to pass to a system call.
  for (int depth = 0; depth < 30; ++depth) {  // about 6,000 bytes of path
    QCOMPARE(::mkdirat(fd, level.c_str(), 0755), 0);
    const int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    QVERIFY(fd >= 0);
    ::close(::openat(fd, "x.bmp", O_WRONLY | O_CREAT, 0644));
  }
  ::close(fd);
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  find.SetStartDir(root_);
  QCOMPARE(Run(find), 1);
  QVERIFY(find.FoundFiles().Count() > 10);
  // Reaching the bottom would give 31 files, top.bmp and one for each of the 30 levels. Fewer than
  // that shows that the walk stopped on the way, and more than 10 that it got a good way down.
  QVERIFY(find.FoundFiles().Count() < 31);
  QVERIFY(!find.LastError().isEmpty());
  for (const QString& path : find.FoundFiles()) QVERIFY(QFileInfo::exists(path));
  // QDir cannot remove what it cannot name; the delete operation walks by
  // descriptors. The search left the process inside the tree, which the
  // operation will not pull away from under it.
  QVERIFY(QDir::setCurrent(QDir::tempPath()));
  pl::TFileOperation del;
  del.SetOperation(pl::foDelete);
  del.SetFilesFrom(root_);
  QVERIFY(del.Execute());
}

void TestFileFind::changeDirectoryEvent() {
  MakeTree(root_, {"sub/deep/x.bmp", ".hidden/y.bmp"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFilePattern(QStringLiteral("*.bmp;*.png"));
  find.SetStartDir(root_);
  QStringList dirs;
  bool onMain = true;
  find.OnChangeDirectory = [&](QObject* sender, const QString& dir) {
    // Once false it stays false, so a single call from the wrong thread or sender is enough to
    // fail the test.
    onMain = onMain && pl::IsMainThread() && sender == &find;
    dirs << dir;
  };
  QCOMPARE(Run(find), 1);
  QVERIFY(onMain);
  // .hidden is missing although the default file type would list it: hidden folders are not
  // entered whatever the mask.
  const QStringList walk{root_, root_ + "/sub", root_ + "/sub/deep"};
  QCOMPARE(dirs, walk + walk);  // once per pattern
}

void TestFileFind::outOfResources() {
  MakeTree(root_, {"a.bmp", "b.bmp", "c.bmp"});
  // The walk is run directly on this thread, without a component, because the limit is set through
  // its parameters.
  pl::TFindParams params;
  params.Patterns = QStringList{"*.bmp"};
  params.StartDirs = QStringList{root_};
  params.AttrMask = 0;
  // Three files match, so the third goes over the limit: the run fails but keeps the two it has.
  params.MaxFound = 2;
  for (const pl::TLangType lang : {pl::ltFrench, pl::ltEnglish}) {
    pl::SetFileFindMessageLanguage(lang);
    const pl::TFindOutcome outcome = pl::TFindWalk(params, nullptr).Run();
    QCOMPARE(outcome.Files.size(), qsizetype(2));
    QCOMPARE(outcome.Failure, lang == pl::ltFrench ? QStringLiteral("Trop de fichiers")
                                                   : QStringLiteral("Too much files"));
  }
  // The language belongs to the process and not to this test, so it is put back to the one a new
  // component sets.
  pl::SetFileFindMessageLanguage(pl::ltFrench);
}

// A new search while one runs: the last one wins, only it reports.
void TestFileFind::lastStartWins() {
  MakeTree(root_, {"one/a.bmp", "two/b.bmp"});
  // Eight more folders give the first walk something to do, so the second start is likely to come
  // while it is under way.
  for (int i = 0; i < 8; ++i) MakeTree(root_, {QStringLiteral("one/%1/x.bmp").arg(i)});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  int calls = 0;
  find.OnTerminated = [&](QObject*) { ++calls; };
  find.SetStartDir(root_ + "/one");
  find.StartSearch();
  // True as soon as StartSearch returns, before the event loop has run.
  QVERIFY(find.Searching());
  find.SetStartDir(root_ + "/two");
  find.StartSearch();
  QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 20000));
  // A late report from the replaced search would arrive during this wait and raise the count to 2.
  QTest::qWait(50);
  QCOMPARE(calls, 1);
  QVERIFY(!find.Searching());
  QCOMPARE(Relative(root_, find.FoundFiles()), QStringList{"two/b.bmp"});
}

void TestFileFind::destroyedWhileSearching() {
  for (int i = 0; i < 20; ++i) MakeTree(root_, {QStringLiteral("d%1/x.bmp").arg(i)});
  // Whether or not the walk is over, nothing reports once the component is
  // gone (a report then would also touch freed memory).
  for (int round = 0; round < 10; ++round) {
    auto* find = NewFind(nullptr);
    find->SetFilePattern(QStringLiteral("*.bmp"));
    find->SetStartDir(root_);
    bool deleted = false;
    int late = 0;
    // The flag adds 0 while the component exists and 1 afterwards, so reports before the deletion
    // do not count.
    find->OnTerminated = [&](QObject*) { late += deleted; };
    find->StartSearch();
    // Odd rounds pause before deleting and even rounds delete at once, to hit both a walk in
    // progress and one that has ended.
    if (round % 2) QThread::msleep(2);  // the walk may be over, its report queued
    delete find;
    deleted = true;
    // Its worker is over: no walk goes on changing the current directory.
    for (const pl::TThread* worker : QCoreApplication::instance()->findChildren<pl::TThread*>()) {
      // Workers are children of the application object and may still be listed here after their
      // component is gone, but none of them may be running.
      QVERIFY(worker->Finished());
    }
    QTest::qWait(20);
    QCOMPARE(late, 0);
  }
}

void TestFileFind::handlersMayRestartOrDestroy() {
  MakeTree(root_, {"a.bmp", "sub/b.bmp"});
  // OnTerminated starts the next search: the second reports as well.
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  find.SetStartDir(root_);
  int calls = 0;
  find.OnTerminated = [&](QObject*) {
    // The first report alone starts another search, so the chain ends at two.
    if (++calls == 1) find.StartSearch();
  };
  find.StartSearch();
  QVERIFY(QTest::qWaitFor([&] { return calls == 2; }, 20000));
  // Two and not four: the restart from inside the handler empties the list before it is filled
  // again.
  QCOMPARE(find.FoundFiles().Count(), 2);

  // A handler that destroys its own component, from either event.
  for (const bool inChangeDirectory : {false, true}) {
    auto* doomed = NewFind(nullptr);
    doomed->SetFilePattern(QStringLiteral("*.bmp"));
    doomed->SetStartDir(root_);
    bool gone = false;
    int reports = 0;
    // Tells the test that the component is gone without touching the pointer, which dangles after
    // the handler has run.
    QObject::connect(doomed, &QObject::destroyed, [&] { gone = true; });
    doomed->OnTerminated = [&](QObject* sender) {
      ++reports;
      // Has to be the last statement: the component holds this lambda, so its captures may be gone
      // afterwards. The component in turn may not use itself once the handler returns.
      delete sender;
    };
    if (inChangeDirectory)
      doomed->OnChangeDirectory = [&](QObject* sender, const QString&) { delete sender; };
    doomed->StartSearch();
    QVERIFY(QTest::qWaitFor([&] { return gone; }, 20000));
    QTest::qWait(50);
    // Deleted while changing directory, the component never gets to its end report; deleted in the
    // end report, it has made exactly one.
    QCOMPARE(reports, inChangeDirectory ? 0 : 1);
  }
}

void TestFileFind::propertiesAreTakenAtStart() {
  MakeTree(root_, {"one/a.bmp", "one/sub/b.bmp", "two/c.bmp"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpNormal);
  find.SetRecursive(false);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  find.SetStartDir(root_ + "/one");
  int calls = 0;
  find.OnTerminated = [&](QObject*) { ++calls; };
  find.StartSearch();
  // These changes come after the start and must not reach the running search. Recursion read late
  // would add one/sub/b.bmp, and the new directory or pattern would lose one/a.bmp.
  find.SetRecursive(true);
  find.SetStartDir(root_ + "/two");
  find.SetFilePattern(QStringLiteral("*.png"));
  QVERIFY(QTest::qWaitFor([&] { return calls > 0; }, 20000));
  QCOMPARE(Relative(root_, find.FoundFiles()), QStringList{"one/a.bmp"});
}

void TestFileFind::twoComponentsAtOnce() {
  MakeTree(root_, {"one/a.bmp", "one/s/b.bmp", "two/c.bmp", "two/s/t/d.bmp"});
  QObject owner;
  TFileFind* first = NewFind(&owner);
  TFileFind* second = NewFind(&owner);
  int done = 0;
  // Both walks run at the same time and share the current directory of the process, so the start
  // directories are given as full paths.
  for (auto [find, dir] : {std::pair{first, "one"}, std::pair{second, "two"}}) {
    find->SetFilePattern(QStringLiteral("*.bmp"));
    find->SetStartDir(root_ + "/" + dir);
    // Both handlers raise the same plain counter, which needs no lock because they are called on
    // the main thread.
    find->OnTerminated = [&](QObject*) { ++done; };
    find->StartSearch();
  }
  QVERIFY(QTest::qWaitFor([&] { return done == 2; }, 20000));
  // Neither list may hold a file of the other tree, however the two walks were interleaved.
  QCOMPARE(Sorted(Relative(root_, first->FoundFiles())), (QStringList{"one/a.bmp", "one/s/b.bmp"}));
  QCOMPARE(Sorted(Relative(root_, second->FoundFiles())),
           (QStringList{"two/c.bmp", "two/s/t/d.bmp"}));
}

// What the main window does: sort in the first report; later searches append
// into the sorted list, where names equal but for case count once.
void TestFileFind::sortedFoundListStaysSorted() {
  // A.bmp and a.BMP are two files on disk, so the file system has to tell case apart for the count
  // of 4 below.
  MakeTree(root_, {"b.bmp", "A.bmp", "a.BMP", "C.bmp"});
  TFileFind find(nullptr);
  find.SetThreadPriority(pl::tpHighest);
  find.SetRecursive(false);
  find.SetFilePattern(QStringLiteral("*.bmp"));
  find.SetStartDir(root_);
  QCOMPARE(Run(find), 1);
  QCOMPARE(find.FoundFiles().Count(), 4);
  find.FoundFiles().SetSorted(true);
  // Sorting makes the two case variants one entry, which takes the list from 4 to 3.
  QCOMPARE(find.FoundFiles().Count(), 3);
  MakeTree(root_, {"B.BMP", "d.bmp"});
  QCOMPARE(Run(find), 1);
  const QStringList found = Relative(root_, find.FoundFiles());
  // Six files match now, but A.bmp with a.BMP and b.bmp with B.BMP count once each, which leaves
  // four names with C.bmp and d.bmp.
  QCOMPARE(found.size(), 4);
  // Strictly less, so this checks the order and also that no two neighbours are equal but for
  // case.
  for (int i = 1; i < found.size(); ++i) QVERIFY(pl::AnsiCompareText(found[i - 1], found[i]) < 0);
  QVERIFY(find.FoundFiles().Sorted());
}

QTEST_GUILESS_MAIN(TestFileFind)
#include "tst_filefind.moc"
