/*
 * Tests that a glyph pack unpacks to the same files and the same failure by two routes:
 * UnpackGlyphs, which takes the pack's path, and TPackUnpacker, which takes an open file and an
 * index read beforehand. The packs are built in temporary folders from raw records, so a row can
 * hold repeated names or undecodable images. Two further tests check the list predicted from an
 * index before unpacking, and the keys and stamps that identify glyphs from packs and from
 * folders.
 */
#include "sources/GlyphSource.h"
#include "sources/PackSource.h"

#include "collections/PackFile.h"
#include "common/BmpMaker.h"
#include "platform/files/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace pl;

struct TRawRecord {
  QString Name;
  QByteArray Image;
};
// Needed for QList<TRawRecord> to serve as a test data column, which travels through the meta-type
// system.
Q_DECLARE_METATYPE(TRawRecord)

namespace {

void WriteRaw(const QString& path, const QList<TRawRecord>& records) {
  WritePack(path, int(records.size()), [&](TPackWriter& out) {
    for (const TRawRecord& r : records) out.Add(r.Name, r.Image);
  });
}

// The files of a folder and what they hold; the program's mark left out.
QMap<QString, QByteArray> Files(const QString& folder) {
  // Keyed by name, so two folders compare equal whatever order they list in. Subfolders are not
  // listed, which keeps the blocking folder out of the comparison.
  QMap<QString, QByteArray> out;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    if (name == QLatin1String(TTmpFolder::kMark)) continue;
    QFile f(QDir(folder).filePath(name));
    if (f.open(QIODevice::ReadOnly)) out.insert(name, f.readAll());
  }
  return out;
}

// What went wrong: the message and the file named beside it, the folder
// written into left out.
QString Describe(const std::exception_ptr& error, const QString& folder) {
  // No error gives a text of its own, so a failure on one side only shows up as a mismatch. An
  // exception of a type other than Exception passes through to the caller.
  if (!error) return QStringLiteral("nothing");
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return QString(e.Message() + QStringLiteral(" | ") + e.FileName()).replace(folder, "FOLDER");
  }
  return {};
}

}  // namespace

class TestPackSource : public QObject {
  Q_OBJECT
 private slots:
  void likenessKeysOutliveTheUnpackingFolder();
  void unpackingOnAWorkerLeavesWhatUnpackingLeaves_data();
  void unpackingOnAWorkerLeavesWhatUnpackingLeaves();
  void noPredictionForNamesTheSystemRefuses();
};

void TestPackSource::unpackingOnAWorkerLeavesWhatUnpackingLeaves_data() {
  QTest::addColumn<QList<TRawRecord>>("records");
  QTest::addColumn<int>("cutAfter");  // bytes kept of the pack once indexed; -1: all
  QTest::addColumn<bool>("blocked");  // a folder in the way of "  blocked.bmp"
  const QByteArray bad = QByteArray("BM") + QByteArray(60, 'x');  // begins well, never decodes
  QList<TRawRecord> fine;
  // 300 records share 250 names: record 250 is "  g0.bmp" again, with another image, so the result
  // depends on writing in pack order.
  for (int i = 0; i < 300; ++i)
    fine.push_back({QStringLiteral("  g%1.bmp").arg(i % 250), test::Bmp4(16, 16, i)});
  QTest::newRow("whole, later names overwrite") << fine << -1 << false;
  // Big pictures first keep the decoding behind the writing, which goes past
  // the glyph that does not decode; what it wrote there is put back.
  QList<TRawRecord> slow;
  for (int i = 0; i < 4; ++i)
    slow.push_back({QStringLiteral("  big%1.bmp").arg(i), test::Bmp24(1000, 1000, i)});
  for (int i = 0; i < 20; ++i)
    slow.push_back({QStringLiteral("  s%1.bmp").arg(i), test::Bmp4(16, 16, i)});
  // "  s3.bmp" already has a good image from the loop above. The records after this one reuse s0
  // to s19 and add s20 to s39, so writing too far ahead could both replace files and create new
  // ones.
  slow.push_back({QStringLiteral("  s3.bmp"), bad});
  for (int i = 0; i < 200; ++i) {
    slow.push_back({QStringLiteral("  s%1.bmp").arg(i % 40), test::Bmp4(16, 16, 100 + i)});
  }
  slow.push_back({QStringLiteral("  big1.bmp"), test::Bmp4(16, 16, 7)});
  QTest::newRow("a glyph that does not decode") << slow << -1 << false;
  QList<TRawRecord> blocked = fine.mid(0, 100);
  // Sits between g59 and g60, so there are files to write on both sides of the failure.
  blocked.insert(60, {QStringLiteral("  blocked.bmp"), test::Bmp4()});
  QTest::newRow("a file that cannot be written") << blocked << -1 << true;
  QTest::newRow("a pack cut short after its index") << fine << 30000 << false;
}

void TestPackSource::unpackingOnAWorkerLeavesWhatUnpackingLeaves() {
  QFETCH(QList<TRawRecord>, records);
  QFETCH(int, cutAfter);
  QFETCH(bool, blocked);
  for (int run = 0; run < 3; ++run) {
    QTemporaryDir dir;
    const QString pack = dir.filePath(QStringLiteral("p.plk"));
    WriteRaw(pack, records);
    const QString here = dir.filePath(QStringLiteral("here"));
    const QString worker = dir.filePath(QStringLiteral("worker"));
    for (const QString& folder : {here, worker}) {
      QVERIFY(QDir().mkpath(folder));
      if (blocked) QVERIFY(QDir(folder).mkdir(QStringLiteral("  blocked.bmp")));
    }
    auto file = std::make_unique<QFile>(pack);
    QVERIFY(file->open(QIODevice::ReadOnly));
    std::vector<TPackRecord> index = ReadPackIndex(*file, pack);
    // The index was read from the whole pack, so after the cut it still lists records whose bytes
    // are gone.
    if (cutAfter >= 0) QVERIFY(QFile::resize(pack, cutAfter));

    std::exception_ptr expected;
    try {
      // Sets the standard for the other route; expected stays null if nothing is thrown.
      UnpackGlyphs(pack, here, {});
    } catch (const Exception&) {
      expected = std::current_exception();
    }
    TPackUnpacker unpacker(std::move(file), std::move(index), worker);
    const std::atomic<bool> cancelled{false};
    unpacker.Run(cancelled);
    QCOMPARE(Describe(unpacker.Failure(), worker), Describe(expected, here));
    QVERIFY(Files(here) == Files(worker));
    // Two empty folders would also compare equal, so each row must leave at least one file, even
    // where unpacking fails.
    QVERIFY(!Files(here).isEmpty());
  }
}

void TestPackSource::noPredictionForNamesTheSystemRefuses() {
  std::vector<TPackRecord> records(3);
  records[0].Name = QStringLiteral("  a.bmp");
  // 306 characters in all, above the 255 that common file systems allow. One such name must void
  // the whole prediction, not just drop out of it.
  records[1].Name = QStringLiteral("  ") + QString(300, QLatin1Char('n')) + QStringLiteral(".bmp");
  records[2].Name = QStringLiteral("  b.bmp");
  QTemporaryDir dir;
  QVERIFY(!PredictUnpackedList(records, dir.path(), QStringLiteral("*.bmp"), 42));
  records.erase(records.begin() + 1);
  // The last argument caps First but not the count: with 1, Files is still 2 and First holds only
  // "  a.bmp".
  const std::optional<TUnpackedList> list =
      PredictUnpackedList(records, dir.path(), QStringLiteral("*.bmp"), 1);
  QVERIFY(list);
  QCOMPARE(list->Files, 2);
  QCOMPARE(list->First.size(), size_t(1));
  QCOMPARE(list->First[0].first, QDir(dir.path()).filePath(QStringLiteral("  a.bmp")));
}

// A pack's glyphs are unpacked into another folder each run: the likeness
// cache knows them by file name and by the pack's stamp, a folder's by path
// and by the file's.
void TestPackSource::likenessKeysOutliveTheUnpackingFolder() {
  QTemporaryDir dir;
  const QString pack = dir.filePath(QStringLiteral("p.plk"));
  const QString glyph = dir.filePath(QStringLiteral("g.bmp"));
  QFile(glyph).open(QIODevice::WriteOnly);
  WritePack(pack, std::vector<TPackItem>{});
  const TGlyphSource packed = TGlyphSource::Of(pack);
  const TGlyphSourceKind& kind = *packed.Kind;
  QCOMPARE(kind.EntryKey(packed, QStringLiteral("/x/Tmp/  a.bmp")),
           kind.EntryKey(packed, QStringLiteral("/x/Tmp2/  a.bmp")));
  QCOMPARE(kind.EntryKey(packed, QStringLiteral("/x/Tmp/  a.bmp")), QStringLiteral("  a.bmp"));
  QCOMPARE(kind.EntryStamp(packed, glyph), FileStampOf(pack));
  const TGlyphSource folder = TGlyphSource::Of(dir.path());
  QCOMPARE(folder.Kind->EntryKey(folder, glyph), glyph);
  QCOMPARE(folder.Kind->EntryStamp(folder, glyph), FileStampOf(glyph));
  // Were the two stamps equal, the stamp checks above would pass even with the wrong file's stamp.
  QVERIFY(!(FileStampOf(glyph) == FileStampOf(pack)));
}

QTEST_GUILESS_MAIN(TestPackSource)
#include "tst_packsource.moc"
