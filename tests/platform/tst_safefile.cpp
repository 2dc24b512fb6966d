// The two ways files are written: whole or not at all (TSafeFile,
// SaveFileBytes) and directly for throw-away files (WriteFileBytes). Each
// failure at each step keeps what was there, leaves no file of its own
// behind and names the file.
#include "common/DiskFaults.h"
#include "common/FailingDevice.h"
#include "common/Files.h"
#include "platform/files/Exception.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SafeFileGroup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using pl::SafeFileHooks::TStep;
using pl::test::ReadAll;
using pl::test::TFullDisk;
using pl::test::WriteAll;

// Lets steps and disk kinds be stored in the QVariant columns of the test tables.
Q_DECLARE_METATYPE(TStep)
Q_DECLARE_METATYPE(TFullDisk::Kind)

namespace {

// The message of what call throws; empty when it throws nothing.
template <class F>
QString Failure(F&& call) {
  // Just EFCreateError is caught. Another exception passes through and fails the test, so an empty
  // result means that the call succeeded.
  try {
    call();
  } catch (const pl::EFCreateError& e) {
    return e.Message();
  }
  return QString();
}

// Hidden and system entries are listed too, since a temporary file left behind could be either.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. A
// file that cannot be examined gives 0, which matches no mode expected here.
mode_t Mode(const QString& path) {
  struct stat st;
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// 100 KB: more than the writer buffers, so writes reach the disk before the end.
QByteArray Big() {
  QByteArray bytes;
  for (int i = 0; i < 100 * 1024; ++i) bytes += char('a' + i % 26);
  return bytes;
}

}  // namespace

class TestSafeFile : public QObject {
  Q_OBJECT
 private slots:
  // The hooks are shared by the whole program. A failed check returns from its test before the
  // Reset in the body, so cleanup has to clear the fault, or it would hit the next test.
  void init() { pl::SafeFileHooks::Reset(); }
  void cleanup() { pl::SafeFileHooks::Reset(); }
  void replacesWholeAndKeepsTheMode();
  void followsALinkAndKeepsIt();
  void everyFailedStepKeepsTheFile_data();
  void everyFailedStepKeepsTheFile();
  void refusesWhatItMayNotReplace();
  void fullDiskKeepsTheFile_data();
  void fullDiskKeepsTheFile();
  void directWriteLeavesNoCutFile_data();
  void directWriteLeavesNoCutFile();
  void streamedWritesReportTheFile();
  void filesTogetherAllOrNone_data();
  void filesTogetherAllOrNone();
};

void TestSafeFile::replacesWholeAndKeepsTheMode() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.bmp"));
  // The mode of a new file depends on the process's umask, so it is fixed here: 0666 without the
  // bits of 022 is 0644.
  const mode_t mask = ::umask(022);
  pl::SaveFileBytes(path, "new");
  QCOMPARE(ReadAll(path), QByteArray("new"));
  QCOMPARE(Mode(path), mode_t(0644));  // as any new file
  // 0600 differs from what a new file would get, which shows that the mode is taken over from the
  // old file and not made afresh.
  QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
  pl::SaveFileBytes(path, Big());
  QCOMPARE(ReadAll(path), Big());
  QCOMPARE(Mode(path), mode_t(0600));  // a replaced file keeps its bits
  ::umask(mask);
  // Empty content is a valid save: the file is cut to nothing, not left alone.
  pl::SaveFileBytes(path, {});
  QCOMPARE(QFileInfo(path).size(), 0);
  QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("a.bmp")});
}

// Renaming a new file over the link would turn the link into a plain file and leave the real one
// old. The save must find the target first and replace that.
void TestSafeFile::followsALinkAndKeepsIt() {
  QTemporaryDir dir;
  const QString real = dir.filePath(QStringLiteral("real.ini"));
  const QString link = dir.filePath(QStringLiteral("pl.ini"));
  WriteAll(real, "old");
  QVERIFY(QFile::link(real, link));
  pl::SaveFileBytes(link, "new");
  QVERIFY(QFileInfo(link).isSymLink());
  QCOMPARE(ReadAll(real), QByteArray("new"));
  QCOMPARE(Entries(dir.path()), (QStringList{"pl.ini", "real.ini"}));
}

// Goes through the steps of a save in turn, once with an old file to keep and once without. Each
// row has an error number of its own kind, so the message can be checked for the true reason.
void TestSafeFile::everyFailedStepKeepsTheFile_data() {
  QTest::addColumn<TStep>("step");
  QTest::addColumn<int>("error");
  QTest::addColumn<qint64>("after");  // bytes the disk takes first
  QTest::addColumn<bool>("exists");
  for (const bool exists : {true, false}) {
    const char* what = exists ? "replace" : "new";
    QTest::addRow("%s: create", what) << TStep::Create << EACCES << qint64(0) << exists;
    QTest::addRow("%s: first byte", what) << TStep::Write << ENOSPC << qint64(0) << exists;
    // Of the 102400 bytes 70000 are taken before the error, so a partly written file exists when
    // the save has to clean up.
    QTest::addRow("%s: part-way", what) << TStep::Write << ENOSPC << qint64(70000) << exists;
    QTest::addRow("%s: sync", what) << TStep::Sync << EIO << qint64(0) << exists;
    QTest::addRow("%s: close", what) << TStep::Close << EDQUOT << qint64(0) << exists;
    QTest::addRow("%s: rename", what) << TStep::Rename << EXDEV << qint64(0) << exists;
  }
}

// The old content must be whole and the folder unchanged after the fault, and a second save
// without it must work.
void TestSafeFile::everyFailedStepKeepsTheFile() {
  QFETCH(TStep, step);
  QFETCH(int, error);
  QFETCH(qint64, after);
  QFETCH(bool, exists);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pl.ini"));
  if (exists) WriteAll(path, "[old]\nkept=1\n");
  const QStringList before = Entries(dir.path());

  // Armed after the fixture is written and the folder listed, right before the save it is meant
  // for.
  pl::SafeFileHooks::FailAt(step, error, after);
  QCOMPARE(Failure([&] { pl::SaveFileBytes(path, Big()); }),
           pl::EFCreateError(path, error).Message());
  pl::SafeFileHooks::Reset();

  QCOMPARE(Entries(dir.path()), before);  // no new file left behind
  if (exists) QCOMPARE(ReadAll(path), QByteArray("[old]\nkept=1\n"));
  pl::SaveFileBytes(path, "after");  // nothing stands in the way afterwards
  QCOMPARE(ReadAll(path), QByteArray("after"));
}

void TestSafeFile::refusesWhatItMayNotReplace() {
  QTemporaryDir dir;
  // A folder is no file to write over.
  QCOMPARE(Failure([&] { pl::SaveFileBytes(dir.path(), "x"); }),
           pl::EFCreateError(dir.path(), EISDIR).Message());
  // A folder that is missing, or is a file, takes no new file (even for root).
  const QString file = dir.filePath(QStringLiteral("file"));
  WriteAll(file, "kept");
  for (const QString& path : {dir.filePath(QStringLiteral("missing/a.bmp")),
                              dir.filePath(QStringLiteral("file/a.bmp"))}) {
    // The system reports ENOENT for a missing folder and ENOTDIR when a plain file stands in the
    // folder's place. Both ways of writing must pass the reason on.
    const int error = path.contains(QLatin1String("missing")) ? ENOENT : ENOTDIR;
    QCOMPARE(Failure([&] { pl::SaveFileBytes(path, "x"); }),
             pl::EFCreateError(path, error).Message());
    QCOMPARE(Failure([&] { pl::WriteFileBytes(path, "x"); }),
             pl::EFCreateError(path, error).Message());
  }
  QCOMPARE(ReadAll(file), QByteArray("kept"));

  // A file that may not be written is not replaced behind the user's back,
  // though its folder would take a new one.
  {
    const pl::test::TUnwritable locked(file);
    if (!locked.SkipReason().isEmpty()) QSKIP(qPrintable(locked.SkipReason()));
    const QString message = Failure([&] { pl::SaveFileBytes(file, "x"); });
    // The blank after the common part shows that the message goes on with a reason, whose wording
    // is not fixed here.
    QVERIFY2(message.startsWith(pl::EFCreateError(file).Message() + QLatin1Char(' ')),
             qPrintable(message));
  }
  QCOMPARE(ReadAll(file), QByteArray("kept"));
  QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("file")});
}

void TestSafeFile::fullDiskKeepsTheFile_data() {
  QTest::addColumn<TFullDisk::Kind>("kind");
  QTest::addColumn<bool>("exists");
  QTest::addColumn<bool>("direct");  // WriteFileBytes
  for (const auto kind : {TFullDisk::SizeLimit, TFullDisk::Tmpfs}) {
    const char* disk = kind == TFullDisk::SizeLimit ? "size limit" : "tmpfs";
    QTest::addRow("%s: replace", disk) << kind << true << false;
    QTest::addRow("%s: new", disk) << kind << false << false;
    // The direct way is tried with a new file only, because it writes straight to the target;
    // after a failure that file must be gone.
    QTest::addRow("%s: direct", disk) << kind << false << true;
  }
}

void TestSafeFile::fullDiskKeepsTheFile() {
  QFETCH(TFullDisk::Kind, kind);
  QFETCH(bool, exists);
  QFETCH(bool, direct);
  TFullDisk disk(kind);
  if (!disk.SkipReason().isEmpty()) QSKIP(qPrintable(disk.SkipReason()));
  const QString path = disk.Path(QStringLiteral("a.bmp"));
  if (exists) WriteAll(path, "old bytes");
  const QStringList before = disk.Entries();
  // From here to Unfill no fixture can be written, and the checks wait until the space is free
  // again.
  disk.Fill();
  const QString message = Failure([&] {
    if (direct) {
      pl::WriteFileBytes(path, Big());
    } else {
      pl::SaveFileBytes(path, Big());
    }
  });
  disk.Unfill();
  // Exceeding the size limit gives EFBIG, a full tmpfs ENOSPC.
  const int error = kind == TFullDisk::SizeLimit ? EFBIG : ENOSPC;
  PL_COMPARE_CREATE_ERROR(message, path, error);
  QCOMPARE(disk.Entries(), before);
  if (exists) QCOMPARE(ReadAll(path), QByteArray("old bytes"));
}

// Without a temporary file a failure part-way leaves a cut target, which has to be removed. There
// are no rows for sync and rename, as this way is tested for creating, writing and closing.
void TestSafeFile::directWriteLeavesNoCutFile_data() {
  QTest::addColumn<TStep>("step");
  QTest::addColumn<qint64>("after");
  QTest::newRow("create") << TStep::Create << qint64(0);
  QTest::newRow("first byte") << TStep::Write << qint64(0);
  QTest::newRow("part-way") << TStep::Write << qint64(1000);
  QTest::newRow("close") << TStep::Close << qint64(0);
}

void TestSafeFile::directWriteLeavesNoCutFile() {
  QFETCH(TStep, step);
  QFETCH(qint64, after);
  QTemporaryDir dir;
  // The leading blanks belong to the file name; they must appear in the error message and in the
  // path that is written.
  const QString path = dir.filePath(QStringLiteral("  a.bmp"));
  pl::SafeFileHooks::FailAt(step, ENOSPC, after);
  QCOMPARE(Failure([&] { pl::WriteFileBytes(path, Big()); }),
           pl::EFCreateError(path, ENOSPC).Message());
  pl::SafeFileHooks::Reset();
  QVERIFY(Entries(dir.path()).isEmpty());
  pl::WriteFileBytes(path, "BM");
  QCOMPARE(ReadAll(path), QByteArray("BM"));
}

// Writes through the QIODevice side of TSafeFile report a failure by returning -1. The reason is
// kept in the object until ThrowWriteError or Commit turns it into an exception.
void TestSafeFile::streamedWritesReportTheFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.plk"));
  WriteAll(path, "old pack");
  {
    pl::TSafeFile file(path);
    QCOMPARE(file.write("head"), qint64(4));
    // Armed after the first write, so the object is already open and in use when the disk fills.
    pl::SafeFileHooks::FailAt(TStep::Write, ENOSPC, 100);
    QCOMPARE(file.write(Big()), qint64(-1));
    // Four bytes might fit into a buffer, but accepting them after a gap would make a damaged file
    // look complete.
    QCOMPARE(file.write("more"), qint64(-1));  // the first failure stands
    QCOMPARE(Failure([&] { pl::ThrowWriteError(file); }),
             pl::EFCreateError(path, ENOSPC).Message());
    // A caller that ignored the results of write still gets the first error here, and the old file
    // is not replaced.
    QCOMPARE(Failure([&] { file.Commit(); }), pl::EFCreateError(path, ENOSPC).Message());
  }
  QCOMPARE(ReadAll(path), QByteArray("old pack"));
  QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("p.plk")});
  {
    // Clears the fault armed above, so that the next object is dropped for want of a Commit and
    // not because of an error.
    pl::SafeFileHooks::Reset();
    pl::TSafeFile dropped(path);  // never committed: the old file stays
    QCOMPARE(dropped.write("new"), qint64(3));
  }
  QCOMPARE(ReadAll(path), QByteArray("old pack"));
  QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("p.plk")});
  // Any other device's refusal is the plain stream error.
  pl::TFailingDevice device(0);
  device.open(QIODevice::WriteOnly);
  // A device that is no TSafeFile has no file to name, so the type of the exception differs.
  QVERIFY_THROWS_EXCEPTION(pl::EWriteError, pl::ThrowWriteError(device));
}

// Three files written as one: a failure at any step of any of them, the
// renames included, leaves every target as it was and no file besides.
void TestSafeFile::filesTogetherAllOrNone_data() {
  QTest::addColumn<TStep>("step");
  QTest::addColumn<int>("error");
  QTest::addColumn<qint64>("after");  // bytes the disk takes first, or steps that succeed
  QTest::addColumn<QString>("failed");
  // Error 0 marks the row without a fault: the test then arms nothing and expects all three files.
  QTest::newRow("no fault") << TStep::Create << 0 << qint64(0) << QString();
  // One create succeeds, for t.bmp, and the second fails. For the steps other than Write the
  // number counts successes in this way.
  QTest::newRow("create of the second") << TStep::Create << EACCES << qint64(1) << "t.png";
  QTest::newRow("first byte") << TStep::Write << ENOSPC << qint64(0) << "t.bmp";
  // The byte count runs on across the files: t.bmp takes 102400, so the error comes 47600 bytes
  // into t.png.
  QTest::newRow("in the second") << TStep::Write << ENOSPC << qint64(150000) << "t.png";
  QTest::newRow("sync of the first") << TStep::Sync << EIO << qint64(0) << "t.bmp";
  QTest::newRow("close of the third") << TStep::Close << EDQUOT << qint64(2) << "t.json";
  QTest::newRow("first rename") << TStep::Rename << EXDEV << qint64(0) << "t.bmp";
  // By now t.bmp has its new content, so the old one must be brought back.
  QTest::newRow("second rename") << TStep::Rename << EXDEV << qint64(1) << "t.png";
  // The hardest case: t.bmp has been replaced and t.png newly made, so one has to be restored and
  // the other removed.
  QTest::newRow("last rename") << TStep::Rename << EXDEV << qint64(2) << "t.json";
}

// Two targets have old content and one is new, so undoing has to cover both putting back and
// deleting.
void TestSafeFile::filesTogetherAllOrNone() {
  QFETCH(TStep, step);
  QFETCH(int, error);
  QFETCH(qint64, after);
  QFETCH(QString, failed);
  QTemporaryDir dir;
  // The first and the last replace files; the second is new.
  WriteAll(dir.filePath(QStringLiteral("t.bmp")), "old bmp");
  WriteAll(dir.filePath(QStringLiteral("t.json")), "old json");
  const QStringList before = Entries(dir.path());
  const pl::TFileContents files = {{dir.filePath(QStringLiteral("t.bmp")), Big()},
                                   {dir.filePath(QStringLiteral("t.png")), Big()},
                                   {dir.filePath(QStringLiteral("t.json")), "new json"}};
  if (error != 0) pl::SafeFileHooks::FailAt(step, error, after);
  const QString message = Failure([&] { pl::SaveFilesTogether(files); });
  pl::SafeFileHooks::Reset();
  if (failed.isEmpty()) {
    QCOMPARE(message, QString());
    QCOMPARE(Entries(dir.path()), (QStringList{"t.bmp", "t.json", "t.png"}));
    // Success is checked for each file's content, not just for its presence.
    for (const auto& [path, bytes] : files) QCOMPARE(ReadAll(path), bytes);
    return;
  }
  QCOMPARE(message, pl::EFCreateError(dir.filePath(failed), error).Message());
  // Equal listings mean that t.png is gone again and that no temporary or backup file is left.
  QCOMPARE(Entries(dir.path()), before);
  QCOMPARE(ReadAll(dir.filePath(QStringLiteral("t.bmp"))), QByteArray("old bmp"));
  QCOMPARE(ReadAll(dir.filePath(QStringLiteral("t.json"))), QByteArray("old json"));
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
