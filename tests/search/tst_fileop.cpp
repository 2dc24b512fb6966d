/*
 * Runs TFileOperation against real files in a temporary folder and checks both the returned result
 * and what is left on disk. Before a test function or data row starts, init() points root_ at an
 * empty folder of its own, and P() turns short relative names into paths below it. Tests then
 * usually lay out a small tree with Write(), set operation, flags and name lists, call Execute()
 * or DeletePath(), and look at the outcome with Read() and Exists(). Tests that change
 * process-wide state, such as the current folder or the environment, put it back before their
 * checks, because a failed check returns at once.
 */
#include "search/FileOp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using pl::TFileOperation;

namespace {

// Makes missing parent folders first, so a test can name a deep path directly. An existing file is
// truncated. A failed QVERIFY here returns only from this helper: the test is marked as failed,
// but its body runs on.
void Write(const QString& path, const QByteArray& content) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(content);
}

// A file that can't be opened gives the marker "<missing>", which keeps it apart from an empty
// file. collisions_data() uses the marker as an expected value.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QFileInfo::exists() follows links and is false for a dangling one, so the isSymLink() test is
// needed to notice a link whose target is gone.
bool Exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

}  // namespace

class TestFileOp : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void shellValues_data();
  void shellValues();
  void deleteRemovesForGoodWithoutFollowingLinks();
  void nameLists_data();
  void nameLists();
  void activeRunsAtOnceAndReadsFalse();
  void allowUndoMovesToTheTrash_data();
  void allowUndoMovesToTheTrash();
  void copyAndMove_data();
  void copyAndMove();
  void collisions_data();
  void collisions();
  void nothingGoesIntoItself();
  void renameAndWildcards();
  void publishedProperties();
  void rootIsNeverDeleted();
  void currentFolderAndItsParentsAreNeverDeleted_data();
  void currentFolderAndItsParentsAreNeverDeleted();
  void deletePathTakesOneNameWhateverItHolds();

 private:
  // An absolute argument comes back unchanged, because QDir::filePath() does not prepend the
  // folder to it.
  QString P(const QString& rel) const { return QDir(root_).filePath(rel); }
  // One temporary folder serves the whole run and is removed with the test object; root_ is the
  // part of it that belongs to the current test or row.
  QTemporaryDir tmp_;
  QString root_;
};

// Qt Test calls this before each test function, and again for each data row. The row's tag is
// hashed instead of used as it is, since tags such as "../.. (one path)" or "a;;b" hold slashes
// and semicolons that would change the path or split a name list. A test without rows has a null
// tag, which hashes as an empty array.
void TestFileOp::init() {
  root_ = tmp_.filePath(QString::fromLatin1(QTest::currentTestFunction()) +
                        QString::number(qHash(QByteArray(QTest::currentDataTag()))));
  QDir(root_).removeRecursively();
  QVERIFY(QDir().mkpath(root_));
}

void TestFileOp::shellValues_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<uint>("shell");
  using F = pl::TFileOpFlags;
  // The expected value is the sum of three separate bits: 512 + 16 + 4 = 532.
  QTest::newRow("main window's Delete")
      << int(F{pl::fofNoConfirmation, pl::fofNoConfirmMkDir, pl::fofSilent}.toInt()) << 532u;
  QTest::newRow("none") << 0 << 0u;
  // 0x1FF sets the nine lowest bits, and the sum has nine different powers of two, 991 in total.
  // The order of bits differs on the two sides, so passing the number through unchanged would fail
  // here.
  QTest::newRow("all") << 0x1FF << (64u + 2 + 128 + 1 + 16 + 512 + 8 + 4 + 256);
  QTest::newRow("allow undo") << int(F{pl::fofAllowUndo}.toInt()) << 64u;
  QTest::newRow("multi dest, rename on collision")
      << int(F{pl::fofMultiDestFiles, pl::fofRenameOnCollision}.toInt()) << 9u;
}

void TestFileOp::shellValues() {
  QFETCH(int, flags);
  QFETCH(uint, shell);
  QCOMPARE(pl::ShellFlags(pl::TFileOpFlags::fromInt(flags)), shell);
  QCOMPARE(pl::ShellFunction(pl::foMove), 1);
  QCOMPARE(pl::ShellFunction(pl::foCopy), 2);
  QCOMPARE(pl::ShellFunction(pl::foDelete), 3);
  QCOMPARE(pl::ShellFunction(pl::foRename), 4);
}

// The main window's use: remove "Tmp" with everything in it, for good.
void TestFileOp::deleteRemovesForGoodWithoutFollowingLinks() {
  Write(P("Tmp/a.bmp"), "a");
  Write(P("Tmp/deep/er/b.bmp"), "b");
  Write(P("keep/precious.bmp"), "keep");
  // The three links cover a folder, a file and a target that doesn't exist. The first two lead out
  // of Tmp into keep, so a delete that followed them would destroy precious.bmp, which is read
  // back below.
  QVERIFY(QFile::link(P("keep"), P("Tmp/linkdir")));
  QVERIFY(QFile::link(P("keep/precious.bmp"), P("Tmp/deep/linkfile")));
  QVERIFY(QFile::link(P("nowhere"), P("Tmp/dangling")));
  TFileOperation del;
  del.SetOperation(pl::foDelete);
  del.SetFlags({pl::fofNoConfirmation, pl::fofNoConfirmMkDir, pl::fofSilent});
  del.SetFilesFrom(P("Tmp"));
  QVERIFY(del.Execute());
  QVERIFY(!Exists(P("Tmp")));
  QCOMPARE(Read(P("keep/precious.bmp")), QByteArray("keep"));
  QVERIFY(!del.OperationAborted());
  QVERIFY(!del.Execute());           // nothing left to delete
  QVERIFY(!QDir().rmdir(P("Tmp")));  // the main window's rmdir afterwards does nothing
}

void TestFileOp::nameLists_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QStringList>("remaining");
  QTest::newRow("two paths") << "a;b" << true << QStringList{"c"};
  QTest::newRow("trailing ; adds nothing") << "a;" << true << QStringList{"b", "c"};
  // Splitting gives "a", "" and "b". The list stops at the empty name, so only a is deleted and b
  // stays, yet the result is still true.
  QTest::newRow("empty name ends the list") << "a;;b" << true << QStringList{"b", "c"};
  QTest::newRow("empty first name: nothing") << ";a" << false << QStringList{"a", "b", "c"};
  QTest::newRow("empty") << "" << false << QStringList{"a", "b", "c"};
  // Checked before anything is done: a wrong name leaves everything as it was.
  QTest::newRow("missing one: nothing done") << "a;zz;b" << false << QStringList{"a", "b", "c"};
}

void TestFileOp::nameLists() {
  QFETCH(QString, from);
  QFETCH(bool, result);
  QFETCH(QStringList, remaining);
  for (const char* n : {"a", "b", "c"}) Write(P(n), n);
  QStringList names;
  // Empty names must stay empty: P() of an empty string gives the test folder itself, and the list
  // would then no longer contain the gap that the row is about.
  for (const QString& n : from.split(QLatin1Char(';'))) names << (n.isEmpty() ? n : P(n));
  TFileOperation del;
  del.SetOperation(pl::foDelete);
  del.SetFilesFrom(names.join(QLatin1Char(';')));
  QCOMPARE(del.Execute(), result);
  QCOMPARE(QDir(root_).entryList(QDir::Files, QDir::Name), remaining);
}

void TestFileOp::activeRunsAtOnceAndReadsFalse() {
  Write(P("x"), "x");
  // The operation is a child of this stack object and is destroyed with it.
  QObject owner;
  auto* del = new TFileOperation(&owner);
  del->SetOperation(pl::foDelete);
  del->SetFilesFrom(P("x"));
  // setProperty() returns true only for a declared property, so this also proves that Active is
  // published. The delete has finished by the time the call returns, as the next check shows.
  QVERIFY(del->setProperty("Active", true));
  QVERIFY(!Exists(P("x")));
  QCOMPARE(del->property("Active").toBool(), false);
  QVERIFY(del->setProperty("Active", false));  // does nothing
  // Setting the abort flag while nothing is running leaves it reading false.
  del->SetOperationAborted(true);
  QCOMPARE(del->OperationAborted(), false);
}

void TestFileOp::allowUndoMovesToTheTrash_data() {
  QTest::addColumn<QString>("dataHome");
  QTest::addColumn<bool>("result");
  QTest::newRow("data folder present") << "data" << true;
  QTest::newRow("data folder missing") << "missing/data" << true;
  // afile is written as a regular file, so no folder can be created below it and the trash has
  // nowhere to go. The delete must then fail instead of removing junk for good.
  QTest::newRow("data folder impossible") << "afile/data" << false;
}

void TestFileOp::allowUndoMovesToTheTrash() {
  QFETCH(QString, dataHome);
  QFETCH(bool, result);
  QVERIFY(QDir().mkpath(P("data")));
  Write(P("afile"), "not a folder");
  Write(P("junk/a.txt"), "a");
  QVERIFY(QDir().mkpath(P("cwd")));
  const QString savedCwd = QDir::currentPath();
  QVERIFY(QDir::setCurrent(P("cwd")));
  const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
  // The trash is looked up below XDG_DATA_HOME, so pointing it into the test folder keeps the
  // user's own trash out of the test.
  qputenv("XDG_DATA_HOME", QFile::encodeName(P(dataHome)));
  TFileOperation del;
  del.SetOperation(pl::foDelete);
  del.SetFlags({pl::fofAllowUndo});
  del.SetFilesFrom(P("junk"));
  if (!result) {
    // Qt Test also fails a test when an announced message does not arrive, so this is set only for
    // the row that expects the warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unable to establish trash directory"));
  }
  const bool ok = del.Execute();
  // Environment and current folder are restored before the first check, since a failing QCOMPARE
  // leaves the function and later tests would inherit the changed state.
  qputenv("XDG_DATA_HOME", savedHome);
  QDir::setCurrent(savedCwd);
  QCOMPARE(ok, result);
  if (result) {
    QVERIFY(!Exists(P("junk")));
    QCOMPARE(Read(P(dataHome + "/Trash/files/junk/a.txt")), QByteArray("a"));
  } else {
    QCOMPARE(Read(P("junk/a.txt")), QByteArray("a"));  // left where it was
  }
  // Never moved somewhere beside the current directory.
  QVERIFY(QDir(P("cwd")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestFileOp::copyAndMove_data() {
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<int>("flags");
  QTest::addColumn<QStringList>("expected");  // "path=content" of files afterwards
  QTest::addColumn<QStringList>("gone");
  QTest::newRow("copy file to new name")
      << int(pl::foCopy) << "src/f.txt"
      << "new.txt" << 0 << QStringList{"src/f.txt=f", "new.txt=f"} << QStringList{};
  QTest::newRow("copy file into folder")
      << int(pl::foCopy) << "src/f.txt"
      << "dest" << 0 << QStringList{"dest/f.txt=f"} << QStringList{};
  // The destination does not exist, so the folder takes its name: the result is copy/f.txt, not
  // copy/src/f.txt. With an existing folder such as dest, the source goes inside it.
  QTest::newRow("copy folder tree")
      << int(pl::foCopy) << "src"
      << "copy" << 0 << QStringList{"copy/f.txt=f", "copy/sub/g.txt=g"} << QStringList{};
  QTest::newRow("two into a new folder")
      << int(pl::foCopy) << "src/f.txt;src/sub/g.txt"
      << "made" << 0 << QStringList{"made/f.txt=f", "made/g.txt=g"} << QStringList{};
  // Sources and destinations pair up by position. x1.txt does not exist and becomes the new file's
  // name, while dest is an existing folder and receives g.txt under its old name.
  QTest::newRow("one destination each")
      << int(pl::foCopy) << "src/f.txt;src/sub/g.txt"
      << "x1.txt;dest" << int(pl::TFileOpFlags{pl::fofMultiDestFiles}.toInt())
      << QStringList{"x1.txt=f", "dest/g.txt=g"} << QStringList{};
  QTest::newRow("move folder") << int(pl::foMove) << "src"
                               << "moved" << 0 << QStringList{"moved/f.txt=f", "moved/sub/g.txt=g"}
                               << QStringList{"src"};
  // dest/sub already holds other.txt. With no flags set, the folders are still joined, and
  // copyAndMove() checks at its end that other.txt survived.
  QTest::newRow("move merges into a folder of the same name")
      << int(pl::foMove) << "src/sub"
      << "dest" << 0 << QStringList{"dest/sub/g.txt=g"} << QStringList{"src/sub"};
}

void TestFileOp::copyAndMove() {
  QFETCH(int, op);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(int, flags);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, gone);
  Write(P("src/f.txt"), "f");
  Write(P("src/sub/g.txt"), "g");
  Write(P("dest/sub/other.txt"), "other");
  auto abs = [&](const QString& list) {
    QStringList out;
    for (const QString& n : list.split(QLatin1Char(';'))) out << P(n);
    return out.join(QLatin1Char(';'));
  };
  TFileOperation fo;
  fo.SetOperation(pl::TFileOp(op));
  fo.SetFlags(pl::TFileOpFlags::fromInt(flags));
  fo.SetFilesFrom(abs(from));
  fo.SetFilesTo(abs(to));
  QVERIFY(fo.Execute());
  for (const QString& e : expected) {
    // Each entry is cut at its first "=": "dest/f.txt=f" means that dest/f.txt must contain "f".
    QCOMPARE(Read(P(e.section(QLatin1Char('='), 0, 0))), e.section(QLatin1Char('='), 1).toUtf8());
  }
  for (const QString& g : gone) QVERIFY2(!Exists(P(g)), qPrintable(g));
  QCOMPARE(Read(P("dest/sub/other.txt")), QByteArray("other"));
}

void TestFileOp::collisions_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QByteArray>("target");
  QTest::addColumn<QByteArray>("renamed");
  // Without flags a collision would need an answer from a user. There is none, so the operation
  // returns false and the existing file keeps its content.
  QTest::newRow("no one to ask: not replaced")
      << 0 << false << QByteArray("old") << QByteArray("<missing>");
  QTest::newRow("no confirmation: replaced")
      << int(pl::TFileOpFlags{pl::fofNoConfirmation}.toInt()) << true << QByteArray("new")
      << QByteArray("<missing>");
  QTest::newRow("rename on collision") << int(pl::TFileOpFlags{pl::fofRenameOnCollision}.toInt())
                                       << true << QByteArray("old") << QByteArray("new");
}

void TestFileOp::collisions() {
  QFETCH(int, flags);
  QFETCH(bool, result);
  QFETCH(QByteArray, target);
  QFETCH(QByteArray, renamed);
  Write(P("a/t.txt"), "new");
  Write(P("b/t.txt"), "old");
  // Both operations must treat a collision alike. The tree is rebuilt after each pass because the
  // first one may have replaced b/t.txt or added "t (2).txt".
  for (const pl::TFileOp op : {pl::foCopy, pl::foRename}) {
    TFileOperation fo;
    fo.SetOperation(op);
    fo.SetFlags(pl::TFileOpFlags::fromInt(flags));
    fo.SetFilesFrom(P("a/t.txt"));
    fo.SetFilesTo(P("b/t.txt"));
    QCOMPARE(fo.Execute(), result);
    QCOMPARE(Read(P("b/t.txt")), target);
    QCOMPARE(Read(P("b/t (2).txt")), renamed);
    // Reset for the next operation.
    QDir(root_).removeRecursively();
    Write(P("a/t.txt"), "new");
    Write(P("b/t.txt"), "old");
  }
}

void TestFileOp::nothingGoesIntoItself() {
  Write(P("src/f.txt"), "f");
  TFileOperation fo;
  // No operation is set, so the default, copy, applies. With confirmation switched off, a refusal
  // below can't be put down to an unanswered question.
  fo.SetFlags({pl::fofNoConfirmation});
  fo.SetFilesFrom(P("src"));
  fo.SetFilesTo(P("src/inner"));
  QVERIFY(!fo.Execute());
  QVERIFY(!Exists(P("src/inner")));
  fo.SetFilesFrom(P("src/f.txt"));
  fo.SetFilesTo(P("src/f.txt"));
  QVERIFY(!fo.Execute());  // onto itself: never truncated
  QCOMPARE(Read(P("src/f.txt")), QByteArray("f"));
  // The same source and destination now succeed, because the copy gets a free name, "f (2).txt",
  // instead of writing onto its own source.
  fo.SetFlags({pl::fofRenameOnCollision});
  QVERIFY(fo.Execute());
  QCOMPARE(Read(P("src/f (2).txt")), QByteArray("f"));
}

void TestFileOp::renameAndWildcards() {
  Write(P("w/a.bmp"), "a");
  Write(P("w/B.BMP"), "b");
  Write(P("w/c.txt"), "c");
  // This folder matches *.bmp by name, which lets the test tell files from folders in a wildcard
  // delete.
  Write(P("w/d.bmp/inner.txt"), "folder named like a file");
  TFileOperation fo;
  fo.SetOperation(pl::foRename);
  fo.SetFilesFrom(P("w/c.txt"));
  fo.SetFilesTo(P("w/renamed.txt"));
  QVERIFY(fo.Execute());
  QCOMPARE(Read(P("w/renamed.txt")), QByteArray("c"));
  fo.SetFilesFrom(P("w/a.bmp;") + P("w/B.BMP"));
  QVERIFY(!fo.Execute());  // one source only

  fo.SetOperation(pl::foDelete);
  // With fofFilesOnly the pattern removes a.bmp and also B.BMP, so matching ignores case, but it
  // passes over the folder d.bmp. Once the flags are cleared, the same pattern deletes that folder
  // with its content.
  fo.SetFlags({pl::fofFilesOnly});
  fo.SetFilesFrom(P("w/*.bmp"));
  QVERIFY(fo.Execute());
  QCOMPARE(QDir(P("w")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
           (QStringList{"d.bmp", "renamed.txt"}));
  fo.SetFlags({});
  QVERIFY(fo.Execute());
  QCOMPARE(QDir(P("w")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList{"renamed.txt"});
}

void TestFileOp::publishedProperties() {
  TFileOperation fo;
  QCOMPARE(fo.Operation(), pl::foCopy);
  QCOMPARE(fo.FlagsValue(), 0);
  QVERIFY(fo.setProperty("Operation", int(pl::foDelete)));
  QCOMPARE(fo.Operation(), pl::foDelete);
  // All nine flag bits must survive the trip through the integer property.
  QVERIFY(fo.setProperty("Flags", 0x1FF));
  QCOMPARE(fo.property("Flags").toInt(), 0x1FF);
  QVERIFY(fo.setProperty("ProgressTitle", QStringLiteral("Working")));
  QVERIFY(fo.setProperty("FilesTo", QStringLiteral("x")));
  QCOMPARE(fo.property("ProgressTitle").toString(), QStringLiteral("Working"));
  QCOMPARE(fo.property("FilesTo").toString(), QStringLiteral("x"));
}

// Tried inside a chroot of a temporary folder, so that a broken guard could
// only ever delete that folder.
void TestFileOp::rootIsNeverDeleted() {
  if (::geteuid() != 0) QSKIP("needs root for chroot");
  Write(P("marker"), "m");
  QVERIFY(QDir().mkpath(P("sub")));
  const QByteArray jail = QFile::encodeName(root_);
  // chroot() changes the whole process and can't simply be undone, so the deletes run in a child
  // and the parent keeps its normal view of the file system.
  const pid_t child = ::fork();
  QVERIFY(child >= 0);
  if (child == 0) {
    // chroot() leaves the current folder where it was, so chdir("/") is needed to get inside the
    // new root. The child leaves through _exit(), which skips destructors and exit handlers;
    // otherwise its copy of the test object could clean up the parent's temporary folder.
    if (::chroot(jail.constData()) != 0 || ::chdir("/") != 0) ::_exit(3);
    int deleted = 0;
    // Each spelling leads to the root folder. sub was created beforehand so that the forms with
    // ".." pass through a real folder.
    for (const char* name : {"/", "//", "/.", "/sub/..", "/sub/../"}) {
      TFileOperation del;
      del.SetOperation(pl::foDelete);
      del.SetFlags({pl::fofNoConfirmation, pl::fofSilent});
      del.SetFilesFrom(QString::fromLatin1(name));
      deleted += del.Execute();
    }
    ::_exit(deleted ? 1 : ::access("/marker", F_OK) == 0 ? 0 : 2);
  }
  int status = 0;
  QCOMPARE(::waitpid(child, &status, 0), child);
  QVERIFY(WIFEXITED(status));
  // The child reports 0 when no delete claimed success and the marker is still there, 1 when one
  // returned true, 2 when the marker is gone and 3 when the jail could not be set up.
  QCOMPARE(WEXITSTATUS(status), 0);
  QCOMPARE(Read(P("marker")), QByteArray("m"));
}

void TestFileOp::currentFolderAndItsParentsAreNeverDeleted_data() {
  QTest::addColumn<QString>("name");  // relative to work/inner, the current folder
  QTest::addColumn<bool>("viaDeletePath");
  // Each name is tried twice, through the name list and through DeletePath(), since both ways in
  // must refuse it.
  for (bool direct : {false, true}) {
    const char* how = direct ? " (one path)" : "";
    QTest::addRow(".%s", how) << "." << direct;
    QTest::addRow("..%s", how) << ".." << direct;
    QTest::addRow("x/..%s", how) << "x/.." << direct;
    // The folder "missing" does not exist, but the name still reduces to the current folder once
    // ".." is applied, so it must be refused too.
    QTest::addRow("missing/..%s", how) << "missing/.." << direct;
    QTest::addRow("./%s", how) << "./" << direct;
    QTest::addRow("../..%s", how) << "../.." << direct;
    // Rows are built before init() sets root_ for them, so the text <root> stands in and is
    // replaced in the test itself.
    QTest::addRow("absolute parent%s", how) << "<root>/work" << direct;
  }
}

// A broken guard could only delete inside this test's own folder.
void TestFileOp::currentFolderAndItsParentsAreNeverDeleted() {
  QFETCH(QString, name);
  QFETCH(bool, viaDeletePath);
  Write(P("work/inner/x/keep"), "k");
  Write(P("work/sibling"), "s");
  name.replace(QStringLiteral("<root>"), root_);
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(P("work/inner")));
  TFileOperation del;
  del.SetOperation(pl::foDelete);
  del.SetFlags({pl::fofNoConfirmation, pl::fofNoConfirmMkDir, pl::fofSilent});
  del.SetFilesFrom(name);
  const bool deleted = viaDeletePath ? del.DeletePath(name) : del.Execute();
  // Going back before the checks keeps a failure from leaving later tests inside work/inner.
  QDir::setCurrent(before);
  QVERIFY(!deleted);
  QCOMPARE(Read(P("work/inner/x/keep")), QByteArray("k"));
  QCOMPARE(Read(P("work/sibling")), QByteArray("s"));
}

void TestFileOp::deletePathTakesOneNameWhateverItHolds() {
  // "Apps;;beta/Tmp" split at ";" would name "Apps" and stop: a folder
  // outside the one meant would go.
  Write(P("Apps/keep"), "k");
  Write(P("Apps;;beta/Tmp/g.bmp"), "g");
  Write(P("Apps;;beta/Tmp/sub/h.bmp"), "h");
  TFileOperation del;
  del.SetOperation(pl::foDelete);
  del.SetFlags({pl::fofNoConfirmation, pl::fofNoConfirmMkDir, pl::fofSilent});
  // DeletePath() takes the semicolons as part of the name. Only Tmp goes: its parent "Apps;;beta"
  // and the neighbour Apps both stay.
  QVERIFY(del.DeletePath(P("Apps;;beta/Tmp")));
  QVERIFY(!Exists(P("Apps;;beta/Tmp")));
  QVERIFY(Exists(P("Apps;;beta")));
  QCOMPARE(Read(P("Apps/keep")), QByteArray("k"));
  QVERIFY(!del.DeletePath(P("Apps;;beta/Tmp")));  // gone: nothing to delete
}

// Starts a QCoreApplication without GUI support, so no display is needed. The .moc include below
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFileOp)
#include "tst_fileop.moc"
