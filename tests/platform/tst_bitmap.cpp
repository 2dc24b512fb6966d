/*
 * Loads BMP data into bitmaps, saves it again and checks bytes, pictures and errors. Sample files
 * from the bmpsuite folders and BMPs built or damaged in memory pass through the same loader,
 * which must return good files byte for byte and refuse broken ones with an exception. The quick
 * header check is then held against that loader, so that it does not vouch for data the loader
 * rejects. The last tests provoke errors of the file system, up to a full disk. Bitmaps are
 * created afresh inside the tests, which share no state and can run in any order.
 */
#include "common/BmpMaker.h"
#include "common/DiskFaults.h"
#include "platform/files/Bitmap.h"
#include "platform/files/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using pl::TBitmap;
using pl::test::TFullDisk;

// Lets the enum serve as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(TFullDisk::Kind)

class TestBitmap : public QObject {
  Q_OBJECT
 private slots:
  void goodFilesLoadAndWriteBackTheirOwnBytes();
  void badFilesNeverCrash();
  void emptyAndForeignData_data();
  void emptyAndForeignData();
  void hugePictureClaims_data();
  void hugePictureClaims();
  void imageMadeOtherwiseIsWrittenAsBmp();
  void headerCheckVouchesForPlainGlyphs();
  void headerCheckNeverVouchesForAFileThatFails();
  void fileErrorsNameTheFile();
  void savingOnAFullDiskLeavesNoCutFile_data();
  void savingOnAFullDiskLeavesNoCutFile();
};

// A file that cannot be opened gives an empty array and no error, so to the caller it looks like
// an empty file.
static QByteArray ReadAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void TestBitmap::goodFilesLoadAndWriteBackTheirOwnBytes() {
  const QDir dir(QStringLiteral(PL_TEST_DATA "/bmpsuite/g"));
  const QStringList files = dir.entryList({QStringLiteral("*.bmp")}, QDir::Files);
  // With a missing or empty folder the loop would check nothing and pass; this makes it fail
  // instead.
  QVERIFY(files.size() > 20);
  QTemporaryDir out;
  for (const QString& name : files) {
    const QString path = dir.filePath(name);
    TBitmap bmp;
    bmp.LoadFromFile(path);
    QVERIFY2(!bmp.Empty(), qPrintable(name));
    // Equality with the file's own bytes means that saving hands back what was loaded and does not
    // encode the picture anew.
    QCOMPARE(bmp.SaveToBytes(), ReadAll(path));
    const QString copy = out.filePath(name);
    bmp.SaveToFile(copy);
    QCOMPARE(ReadAll(copy), ReadAll(path));
  }
}

// A file from this folder may load or fail. What is tested is that a failure comes as
// EInvalidGraphic, since any other exception would end the test.
void TestBitmap::badFilesNeverCrash() {
  const QDir dir(QStringLiteral(PL_TEST_DATA "/bmpsuite/b"));
  for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
    TBitmap bmp;
    try {
      bmp.LoadFromFile(dir.filePath(name));
    } catch (const pl::EInvalidGraphic&) {
      QVERIFY(bmp.Empty());  // a failed load leaves the bitmap as it was
    }
  }
}

void TestBitmap::emptyAndForeignData_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<bool>("invalid");
  // No data at all is valid and gives an empty bitmap, which saves as no data again.
  QTest::newRow("empty") << QByteArray() << false;
  QTest::newRow("png signature") << QByteArray("\x89PNG\r\n\x1a\n", 8) << true;
  // The length is given because the zero bytes would otherwise end the string after two letters.
  QTest::newRow("lower-case bm") << QByteArray("bm\0\0\0\0", 6) << true;
  QTest::newRow("BM then garbage") << QByteArray("BMxxxxxxxxxxxxxxxxxxxxxxxxxxxx") << true;
}

void TestBitmap::emptyAndForeignData() {
  QFETCH(QByteArray, data);
  QFETCH(bool, invalid);
  TBitmap bmp;
  if (invalid) {
    QVERIFY_THROWS_EXCEPTION(pl::EInvalidGraphic, bmp.LoadFromBytes(data));
    try {
      bmp.LoadFromBytes(data);
    } catch (const pl::Exception& e) {
      QCOMPARE(e.Message(), QStringLiteral("Bitmap ist ungültig"));
    }
  } else {
    bmp.LoadFromBytes(data);
    QVERIFY(bmp.Empty());
    QVERIFY(bmp.SaveToBytes().isEmpty());
  }
}

void TestBitmap::hugePictureClaims_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<bool>("loads");
  QTest::newRow("reallybig") << ReadAll(QStringLiteral(PL_TEST_DATA "/bmpsuite/b/reallybig.bmp"))
                             << false;
  QByteArray wide = pl::test::Bmp24(16, 16);
  // In a BMP with the common 40-byte header, width is the 32-bit number at offset 18 and height
  // the one at 22, both little-endian.
  qToLittleEndian<qint32>(1 << 30, wide.data() + 18);
  QTest::newRow("width 2^30") << wide << false;
  // Within Qt's own allocation limit, yet 128 MB from a 3 KB file.
  QByteArray big = pl::test::Bmp24(64, 16);
  // The claimed rows would need 8000 x 4000 x 3 = 96,000,000 bytes, while the file holds 64 x 16 x
  // 3 = 3072.
  qToLittleEndian<qint32>(8000, big.data() + 18);
  qToLittleEndian<qint32>(4000, big.data() + 22);
  QTest::newRow("8000 x 4000 in 3 KB") << big << false;
  QByteArray deep = pl::test::Bmp4();
  // A negative height means rows stored from the top down. For -2^31 the positive height does not
  // fit into 32 signed bits, so simply negating it would overflow.
  qToLittleEndian<qint32>(-0x7FFFFFFF - 1, deep.data() + 22);
  QTest::newRow("top-down height -2^31") << deep << false;
  QByteArray os2 = ReadAll(QStringLiteral(PL_TEST_DATA "/bmpsuite/g/pal8os2.bmp"));
  // The old OS/2 header has 16-bit sizes, with width at 18 and height at 20.
  qToLittleEndian<quint16>(0xFFFF, os2.data() + 18);
  qToLittleEndian<quint16>(0xFFFF, os2.data() + 20);
  QTest::newRow("OS/2 65535 x 65535") << os2 << false;
  // The counterpart to the rows above: a large picture whose bytes are really there must not be
  // refused for its size.
  QTest::newRow("a large real picture") << pl::test::Bmp24(1500, 1000) << true;
}

// A header may claim a picture far larger than its bytes could hold; such a
// file must fail before Qt allocates the picture.
void TestBitmap::hugePictureClaims() {
  QFETCH(QByteArray, data);
  QFETCH(bool, loads);
  TBitmap bmp;
  if (loads) {
    bmp.LoadFromBytes(data);
    QVERIFY(!bmp.Empty());
  } else {
    QVERIFY_THROWS_EXCEPTION(pl::EInvalidGraphic, bmp.LoadFromBytes(data));
  }
}

void TestBitmap::imageMadeOtherwiseIsWrittenAsBmp() {
  QImage img(32, 16, QImage::Format_RGB32);
  img.fill(Qt::red);
  // Built from an image, the bitmap has no file bytes to give back, so saving has to encode the
  // picture.
  const TBitmap bmp(img);
  const QByteArray bytes = bmp.SaveToBytes();
  QVERIFY(bytes.startsWith("BM"));
  TBitmap back;
  back.LoadFromBytes(bytes);
  QCOMPARE(back.Width(), 32);
  QCOMPARE(back.Height(), 16);
  QCOMPARE(back.Image().pixelColor(5, 5), QColor(Qt::red));
}

// The files that glyph tools and Qt's own writer make are shown to decode by
// their headers alone, so that a tool which needs only their bytes may skip
// decoding them.
void TestBitmap::headerCheckVouchesForPlainGlyphs() {
  QImage indexed(16, 16, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
  indexed.fill(1);
  QImage mono(16, 16, QImage::Format_Mono);
  mono.fill(1);
  QImage rgb(64, 16, QImage::Format_RGB32);
  rgb.fill(Qt::red);
  // Covers palette, one-bit, 16-bit, 24-bit and top-down pictures, each of which the check must
  // accept from the headers.
  for (const QByteArray& bmp :
       {pl::test::Bmp4(), pl::test::Bmp24(64, 16), TBitmap(indexed).SaveToBytes(),
        TBitmap(mono).SaveToBytes(), TBitmap(rgb).SaveToBytes(),
        ReadAll(QStringLiteral(PL_TEST_DATA "/bmpsuite/g/pal8topdown.bmp")),
        ReadAll(QStringLiteral(PL_TEST_DATA "/bmpsuite/g/rgb16.bmp"))}) {
    QVERIFY(pl::BmpDecodesByHeader(bmp));
  }
  QVERIFY(!pl::BmpDecodesByHeader(
      ReadAll(QStringLiteral(PL_TEST_DATA "/bmpsuite/g/pal8rle.bmp"))));  // left to the decoder
  QVERIFY(!pl::BmpDecodesByHeader(pl::test::Bmp4().left(200)));           // rows cut short
}

// What the headers vouch for, Qt's reader decodes: every file of the test
// suite (good, bad and questionable), each with every header byte set to
// values that break it, and cut at every length.
void TestBitmap::headerCheckNeverVouchesForAFileThatFails() {
  QList<QByteArray> files = {pl::test::Bmp4(), pl::test::Bmp24(20, 16), pl::test::Bmp4(3, 5)};
  for (const char* folder : {"g", "b", "q"}) {
    const QDir dir(QStringLiteral(PL_TEST_DATA "/bmpsuite/") + QLatin1String(folder));
    for (const QString& name : dir.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
      // The size limit keeps the run short, as each file is tried with up to 62 x 17 = 1054
      // changed bytes and then cut at many lengths.
      if (QFileInfo(dir.filePath(name)).size() < 65536) files << ReadAll(dir.filePath(name));
    }
  }
  QVERIFY(files.size() > 40);
  const auto vouchedDecodes = [](const QByteArray& bmp) {
    // The promise goes one way: a file that is not vouched for passes whether it would load or
    // not.
    if (!pl::BmpDecodesByHeader(bmp)) return true;
    try {
      TBitmap().LoadFromBytes(bmp);
    } catch (const pl::Exception&) {
      return false;
    }
    return true;
  };
  int vouched = 0;
  for (const QByteArray& file : files) {
    vouched += pl::BmpDecodesByHeader(file) ? 1 : 0;
    QVERIFY(vouchedDecodes(file));
    // 14 bytes of file header, 40 of picture header and 8 beyond, where a palette or colour masks
    // can start.
    for (qsizetype at = 0; at < std::min<qsizetype>(file.size(), 14 + 40 + 8); ++at) {
      for (const int value :
           {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x10, 0x18, 0x20, 0x28, 0x36, 0x40, 0x7f, 0x80,
            0xff, (uchar(file[at]) + 1) & 0xff, (uchar(file[at]) + 0xff) & 0xff}) {
        // A fresh copy per value, so exactly one byte differs from the file. The last two values
        // are the byte plus one and minus one, wrapping from 0xff to 0 and back.
        QByteArray mutated = file;
        mutated[at] = char(value);
        QVERIFY2(vouchedDecodes(mutated),
                 qPrintable(QStringLiteral("byte %1 = %2").arg(at).arg(value)));
      }
    }
    // Steps by one up to 1200, then by 61. That odd step keeps the cuts from falling at the same
    // place within the 4-byte units that BMP rows are padded to.
    for (qsizetype length = 0; length < file.size(); length += length < 1200 ? 1 : 61) {
      QVERIFY2(vouchedDecodes(file.left(length)),
               qPrintable(QStringLiteral("cut at %1").arg(length)));
    }
  }
  QVERIFY(vouched > 10);  // the check is not one that vouches for nothing
}

void TestBitmap::fileErrorsNameTheFile() {
  TBitmap bmp;
  const QString missing = QStringLiteral("/nonexistent/dir/a.bmp");
  try {
    bmp.LoadFromFile(missing);
    // Without this, a load that raised no error would let the test pass.
    QFAIL("no error");
  } catch (const pl::EFOpenError& e) {
    QCOMPARE(e.Message(),
             QStringLiteral("Datei /nonexistent/dir/a.bmp kann nicht geöffnet werden."));
  }
  try {
    bmp.SaveToFile(missing);
    QFAIL("no error");
  } catch (const pl::EFCreateError& e) {
    QCOMPARE(e.Message(), pl::EFCreateError(missing, ENOENT).Message());
  }
  const QTemporaryDir dir;  // a folder is no file to load or to write over
  QVERIFY_THROWS_EXCEPTION(pl::EFOpenError, bmp.LoadFromFile(dir.path()));
  QVERIFY_THROWS_EXCEPTION(pl::EFCreateError, bmp.SaveToFile(dir.path()));
}

void TestBitmap::savingOnAFullDiskLeavesNoCutFile_data() {
  QTest::addColumn<TFullDisk::Kind>("kind");
  QTest::addColumn<bool>("exists");
  QTest::newRow("size limit, new file") << TFullDisk::SizeLimit << false;
  QTest::newRow("size limit, replace") << TFullDisk::SizeLimit << true;
  QTest::newRow("tmpfs, new file") << TFullDisk::Tmpfs << false;
  QTest::newRow("tmpfs, replace") << TFullDisk::Tmpfs << true;
}

// Save Glyph (and the selection's Save) on a full disk: no empty or cut
// ".bmp" behind the error box, and a file saved over keeps its bytes.
void TestBitmap::savingOnAFullDiskLeavesNoCutFile() {
  QFETCH(TFullDisk::Kind, kind);
  QFETCH(bool, exists);
  TFullDisk disk(kind);
  // Where the machine cannot provide this kind of full disk, the row is skipped and not failed.
  if (!disk.SkipReason().isEmpty()) QSKIP(qPrintable(disk.SkipReason()));
  const QString path = disk.Path(QStringLiteral("arrow.bmp"));
  const QByteArray old = pl::test::Bmp4(16, 16, 1);
  if (exists) {
    // The file object ends with this block, which closes it and writes its bytes out before the
    // disk is filled.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
  }
  const QStringList before = disk.Entries();
  TBitmap glyph;
  glyph.LoadFromBytes(pl::test::Bmp24(64, 16));
  disk.Fill();
  // Stays empty if saving raises no error, and the comparison of messages then fails.
  QString message;
  try {
    glyph.SaveToFile(path);
  } catch (const pl::Exception& e) {
    message = e.Message();
  }
  // Room is given back before the checks, because a failed check leaves the function at once.
  disk.Unfill();
  // Passing a file size limit is reported as EFBIG, a file system without space as ENOSPC.
  PL_COMPARE_CREATE_ERROR(message, path, kind == TFullDisk::SizeLimit ? EFBIG : ENOSPC);
  // The list must match in full, so a temporary file left beside the target fails the test as
  // well.
  QCOMPARE(disk.Entries(), before);
  if (exists) QCOMPARE(ReadAll(path), old);
}

// QImage works without a window system, so a main() without GUI is enough.
QTEST_GUILESS_MAIN(TestBitmap)
#include "tst_bitmap.moc"
