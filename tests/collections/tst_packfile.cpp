/*
 * Checks the reading and writing of packs, files that hold a list of named bitmaps, down to single
 * bytes. A pack is a count, a version, a header string and then one record per glyph with name,
 * image size and image bytes; a tag byte before each integer or string tells its form. Some tests
 * build these bytes by hand and others let WritePack make them, and ReadBytes collects what
 * ReadPack delivers up to an exception. The index tests fetch images by their recorded place
 * instead. The last tests make the writing fail and compare folder and pack with their state
 * before.
 */
#include "collections/PackFile.h"
#include "common/BmpMaker.h"
#include "common/DiskFaults.h"
#include "common/FailingDevice.h"
#include "common/Files.h"
#include "common/SequentialDevice.h"
#include "platform/files/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <csignal>

using pl::TBitmap;
using pl::TPackItem;

using pl::test::ReadAll;
using pl::test::TFullDisk;
using pl::test::WriteAll;

// Needed so that the enum can travel in a QVariant, which is how a test's data column stores it
// and QFETCH takes it out.
Q_DECLARE_METATYPE(TFullDisk::Kind)

namespace {

// Tag 02 and 03: a one-byte integer, count 3. Tag 02 and 01: version 1. Tag 06 and 13: a short
// string of 0x13 = 19 bytes, the header text. Together 6 + 19 = 25 bytes, so the first record
// begins at offset 25.
const QByteArray kStart = QByteArray::fromHex("020302010613") + "Pictolumina Packlib";
const QByteArray kEmptyStart = QByteArray::fromHex("020002010613") + "Pictolumina Packlib";

TBitmap FromBytes(const QByteArray& bmp) {
  TBitmap b;
  b.LoadFromBytes(bmp);
  return b;
}

// Writes into memory through the device form of WritePack, so the bytes can be examined without a
// file.
QByteArray PackBytes(const std::vector<TPackItem>& items) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  pl::WritePack(buffer, items);
  return buffer.data();
}

// A record: name (short form) + image size in the 4-byte form + the bytes.
QByteArray Record(const QByteArray& name, const QByteArray& image) {
  // The name length goes into one byte, so the name may have at most 255 bytes. The size takes
  // four bytes even when it is small, a form the writer itself would not choose: it stores 246 in
  // two.
  QByteArray r;
  r.append(char(0x06)).append(char(name.size())).append(name);
  r.append(char(0x04));
  char size[4];
  qToLittleEndian<qint32>(qint32(image.size()), size);
  return r.append(size, 4).append(image);
}

// Names and bitmaps hold what was delivered before any exception, so a test can check both the
// error and how far the reading got.
struct TReadResult {
  QStringList names;
  QList<TBitmap> bitmaps;
  QString error;  // the message of the exception, empty when none
};

// The callback fills the result as the glyphs come in. An exception ends the reading but keeps the
// glyphs gathered so far.
TReadResult ReadBytes(const QByteArray& file) {
  TReadResult r;
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  try {
    pl::ReadPack(buffer, [&](const QString& name, const TBitmap& bitmap) {
      r.names << name;
      r.bitmaps << bitmap;
    });
  } catch (const pl::Exception& e) {
    r.error = e.Message();
  }
  return r;
}

// The reader's messages as users see them, compared letter for letter. They tell apart data that
// ran out, a wrong tag or length, a bad picture and an impossible size.
const QString kReadError = QStringLiteral("Stream-Read-Fehler");
const QString kInvalidValue = QStringLiteral("Ungültiger Eigenschaftswert");
const QString kInvalidBitmap = QStringLiteral("Bitmap ist ungültig");
const QString kOutOfMemory = QStringLiteral("Zu wenig Arbeitsspeicher");

}  // namespace

class TestPackFile : public QObject {
  Q_OBJECT
 private slots:
  void workedExampleByteForByte();
  void countForms_data();
  void countForms();
  void nameLengthForms();
  void roundTripKeepsNamesAndBytes();
  void readsAnyIntegerFormAndIgnoresHeaderFields_data();
  void readsAnyIntegerFormAndIgnoresHeaderFields();
  void malformedPacks_data();
  void malformedPacks();
  // Borrows the rows of malformedPacks, so a broken pack added there is tried on the index reader
  // too.
  void indexChecksWhatReadingChecksBeforeDecoding_data() { malformedPacks_data(); }
  void indexChecksWhatReadingChecksBeforeDecoding();
  void indexLeadsToEveryImage();
  void nameBytes_data();
  void nameBytes();
  void deviceFailures();
  void readsFromAPipe();
  void fileErrorsNameTheFile();
  void readPackCountReadsOnlyTheCount();
  void failedWriteKeepsTheOldPack();
  void fullDiskLeavesNoCutPack_data();
  void fullDiskLeavesNoCutPack();
};

void TestPackFile::workedExampleByteForByte() {
  const QByteArray arrow = pl::test::Bmp4();
  // A 16 x 16 picture of 4 bits per pixel: 14 + 40 bytes of headers, 16 * 4 of palette and 16 * 8
  // of pixels make 246. The offsets below are built on this number.
  QCOMPARE(arrow.size(), 246);
  const std::vector<TPackItem> items = {{QStringLiteral("  arrow.bmp"), FromBytes(arrow)},
                                        {QStringLiteral("  b.bmp"), FromBytes(pl::test::Bmp4())},
                                        {QStringLiteral("  c.bmp"), TBitmap()}};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("three.plk"));
  pl::WritePack(path, items);
  const QByteArray file = ReadAll(path);

  QCOMPARE(file.left(25), kStart);
  // Tag 06 and 0B: a name of 11 bytes, two blanks and "arrow.bmp". Tag 03 and F6 00: the size
  // 0x00F6 = 246 in two bytes, low byte first, as one signed byte ends at 127. These 16 bytes put
  // the image at 25 + 16 = 41.
  QCOMPARE(file.mid(25, 16),
           QByteArray::fromHex("060B2020") + "arrow.bmp" + QByteArray::fromHex("03F600"));
  // The start of the BMP itself: "BM", its length F6 = 246, and 0x76 = 118 as the offset of the
  // pixels, which is 14 + 40 + 64.
  QCOMPARE(file.mid(41, 14), QByteArray::fromHex("424DF60000000000000076000000"));
  QCOMPARE(file.mid(41, 246), arrow);
  // The first image ends at 41 + 246 = 287, and the second record follows at once, with no padding
  // between them.
  QCOMPARE(file.mid(287, 9), QByteArray::fromHex("06072020") + "b.bmp");
  // An empty bitmap is a size of 0 and no bytes, and nothing follows the last record.
  QVERIFY(file.endsWith(QByteArray::fromHex("06072020") + "c.bmp" + QByteArray::fromHex("0200")));
  // Start and first record, then name, size and image of the second, then name and size of the
  // third: 556 bytes in all.
  QCOMPARE(file.size(), 287 + 9 + 3 + 246 + 9 + 2);

  // Writing an empty list over the existing pack replaces it: what stays is the 25-byte start with
  // a count of 0, and reading that is no error.
  pl::WritePack(path, {});
  QCOMPARE(ReadAll(path), kEmptyStart);
  const TReadResult empty = ReadBytes(ReadAll(path));
  QVERIFY(empty.names.isEmpty() && empty.error.isEmpty());
}

// The rows sit on both sides of the limits of the signed forms. 127 still fits one byte; 128 needs
// two, written 80 00; 32767 is the last for two, and 32768 takes four.
void TestPackFile::countForms_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("127") << 127 << QByteArray::fromHex("027F");
  QTest::newRow("128") << 128 << QByteArray::fromHex("038000");
  QTest::newRow("32767") << 32767 << QByteArray::fromHex("03FF7F");
  QTest::newRow("32768") << 32768 << QByteArray::fromHex("0400800000");
}

// The glyph count is the one integer whose value a test can choose freely.
void TestPackFile::countForms() {
  QFETCH(int, count);
  QFETCH(QByteArray, bytes);
  // The glyphs are as small as a useful record gets, a one-letter name and no image, 5 bytes each,
  // so that even 32768 of them stay quick to write and read.
  const std::vector<TPackItem> items(count, TPackItem{QStringLiteral("x"), TBitmap()});
  const QByteArray file = PackBytes(items);
  // The version, 02 01, must follow the count directly. That shows the count took no more bytes
  // than expected.
  QVERIFY(file.startsWith(bytes + QByteArray::fromHex("0201")));
  const TReadResult back = ReadBytes(file);
  QCOMPARE(back.error, QString());
  QCOMPARE(back.names.size(), count);
}

void TestPackFile::nameLengthForms() {
  const QString n255(255, QLatin1Char('a'));
  const QString n256(256, QLatin1Char('b'));
  const QByteArray file = PackBytes({{n255, TBitmap()}, {n256, TBitmap()}});
  // 255 is the largest length that fits the one byte after tag 06.
  QCOMPARE(file.mid(25, 2), QByteArray::fromHex("06FF"));
  // The second record starts after the first one's tag and length (2), its name (255) and its
  // empty size (2). A name of 256 bytes needs tag 0C with a four-byte length, 00 01 00 00.
  QCOMPARE(file.mid(25 + 2 + 255 + 2, 5), QByteArray::fromHex("0C00010000"));
  QCOMPARE(ReadBytes(file).names, QStringList({n255, n256}));
  // The length counts bytes, not characters.
  const QString wide(200, QChar(0x00E9));
  // 200 letters of two UTF-8 bytes each are 400 bytes, 0x190, stored as 90 01 00 00. Counted in
  // characters the name would have fitted the short form.
  QCOMPARE(PackBytes({{wide, TBitmap()}}).mid(25, 5), QByteArray::fromHex("0C90010000"));
}

void TestPackFile::roundTripKeepsNamesAndBytes() {
  std::vector<TPackItem> items;
  // The folder comes from a macro set by the build. Its BMP files bring varied headers and depths
  // through the pack, and their bytes must come back unchanged.
  const QDir good(QStringLiteral(PL_TEST_DATA "/bmpsuite/g"));
  for (const QString& f : good.entryList({QStringLiteral("*.bmp")}, QDir::Files)) {
    TBitmap b;
    b.LoadFromFile(good.filePath(f));
    items.push_back({QStringLiteral("  ") + f, b});
  }
  QImage drawn(32, 16, QImage::Format_RGB32);
  drawn.fill(Qt::blue);
  items.push_back({QStringLiteral("  drawn.bmp"), TBitmap(drawn)});
  items.push_back({QStringLiteral("  drawn.bmp"), TBitmap(drawn)});  // names are no keys
  items.push_back({QStringLiteral("  ünïcödé €.bmp"), FromBytes(pl::test::Bmp24(64, 16))});
  // An empty name with an empty bitmap is a valid record and must come back as a glyph of its own.
  items.push_back({QString(), TBitmap()});

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("all.plk"));
  pl::WritePack(path, items);
  QStringList names;
  std::vector<TBitmap> bitmaps;
  // Takes the bitmap by value and moves it into the list, whereas ReadBytes takes it by reference;
  // the reader accepts both kinds of callback.
  pl::ReadPack(path, [&](const QString& name, TBitmap b) {
    names << name;
    bitmaps.push_back(std::move(b));
  });
  QCOMPARE(names.size(), qsizetype(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    QCOMPARE(names[i], items[i].Name);
    QCOMPARE(bitmaps[i].SaveToBytes(), items[i].Bitmap.SaveToBytes());
    QCOMPARE(bitmaps[i].Image().size(), items[i].Bitmap.Image().size());
  }
  // Counted from the end: the empty glyph is last, the one with the accented name before it, and
  // the third is the second of the two drawn glyphs. Its blue shows that the picture decodes as
  // well as matching in bytes.
  QCOMPARE(bitmaps[bitmaps.size() - 3].Image().pixelColor(3, 3), QColor(Qt::blue));
  QVERIFY(bitmaps.back().Empty());
}

void TestPackFile::readsAnyIntegerFormAndIgnoresHeaderFields_data() {
  QTest::addColumn<QByteArray>("start");  // count, version and header
  QTest::addColumn<int>("glyphs");
  const QByteArray header = QByteArray::fromHex("0613") + "Pictolumina Packlib";
  // Tag 03 and 02 00 give the count 2, and 02 01 the version. The writer would use the one-byte
  // form here, but a reader has to go by the tag.
  QTest::newRow("count in 2 bytes") << QByteArray::fromHex("0302000201") + header << 2;
  QTest::newRow("count in 4 bytes") << QByteArray::fromHex("04020000000201") + header << 2;
  // The blanks in this and later hex strings are skipped by fromHex. The version reads 04, then 07
  // 00 00 00.
  QTest::newRow("version 7 in 4 bytes") << QByteArray::fromHex("020204070000 00") + header << 2;
  QTest::newRow("another header") << QByteArray::fromHex("0202020106 03") + "abc" << 2;
  QTest::newRow("long-form header") << QByteArray::fromHex("0202 0201 0C03000000") + "abc" << 2;
  // The second record is there but not announced, so it must be left unread, just like the junk at
  // the end.
  QTest::newRow("count 1 of 2") << QByteArray::fromHex("02010201") + header << 1;
  QTest::newRow("count 0") << QByteArray::fromHex("02000201") + header << 0;
  // FF is -1 as a signed byte. A negative count reads as a pack without glyphs and not as an
  // error.
  QTest::newRow("negative count") << QByteArray::fromHex("02FF0201") + header << 0;
  QTest::newRow("negative 4-byte count") << QByteArray::fromHex("04FFFFFF800201") + header << 0;
}

// Two records follow each start, then bytes that no count announces.
void TestPackFile::readsAnyIntegerFormAndIgnoresHeaderFields() {
  QFETCH(QByteArray, start);
  QFETCH(int, glyphs);
  // Both records and the junk follow even where the count is 0 or negative, so reading past the
  // announced number would show up as extra names or as an error.
  const QByteArray file = start + Record("  a.bmp", pl::test::Bmp4()) +
                          Record("  b.bmp", pl::test::Bmp4(16, 16, 1)) + "trailing junk";
  const TReadResult r = ReadBytes(file);
  QCOMPARE(r.error, QString());
  QCOMPARE(r.names,
           QStringList({QStringLiteral("  a.bmp"), QStringLiteral("  b.bmp")}).mid(0, glyphs));
  if (glyphs > 0) QCOMPARE(r.bitmaps[0].Width(), 16);
}

void TestPackFile::malformedPacks_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("error");
  QTest::addColumn<int>("delivered");
  // Cuts the two bytes of the count off kStart and puts another count in front, which keeps
  // version and header valid. The rows below can then break one thing at a time.
  const QByteArray two = QByteArray::fromHex("0202") + kStart.mid(2);
  const QByteArray one = QByteArray::fromHex("0201") + kStart.mid(2);
  const QByteArray good = Record("  a.bmp", pl::test::Bmp4());

  QTest::newRow("empty file") << QByteArray() << kReadError << 0;
  // A BMP begins with the letter B, 0x42, which is no integer tag. The very first byte already
  // gives the foreign file away.
  QTest::newRow("foreign file") << pl::test::Bmp4() << kInvalidValue << 0;
  QTest::newRow("string tag for the count")
      << QByteArray::fromHex("0603616263") << kInvalidValue << 0;
  QTest::newRow("count cut short") << QByteArray::fromHex("0301") << kReadError << 0;
  QTest::newRow("no version") << QByteArray::fromHex("0201") << kReadError << 0;
  QTest::newRow("integer tag for the header")
      << QByteArray::fromHex("020102010201") << kInvalidValue << 0;
  // kStart announces three glyphs. The two that are complete are delivered before the data runs
  // out at the third.
  QTest::newRow("three announced, two present") << kStart + good + good << kReadError << 2;
  QTest::newRow("integer tag for a name")
      << two + good + QByteArray::fromHex("0200") << kInvalidValue << 1;
  // The length FF FF FF FF is -1 as a signed number. It is refused as an invalid value, before any
  // attempt to read so many bytes.
  QTest::newRow("negative name length")
      << one + QByteArray::fromHex("0CFFFFFFFF") << kInvalidValue << 0;
  // FF FF FF 7F is 2147483647, the largest positive length, with three bytes behind it. The size
  // is valid in itself, so the error is that the data ends.
  QTest::newRow("name past the end")
      << one + QByteArray::fromHex("0CFFFFFF7F") + "abc" << kReadError << 0;
  QTest::newRow("short name past the end")
      << one + QByteArray::fromHex("0610") + "abc" << kReadError << 0;
  QTest::newRow("string tag for the size")
      << one + QByteArray::fromHex("06000600") << kInvalidValue << 0;
  // 06 00 is an empty name and 02 FF the size -1. Unlike a negative name length, a negative image
  // size gives the out-of-memory message.
  QTest::newRow("negative image size")
      << one + QByteArray::fromHex("060002FF") << kOutOfMemory << 0;
  QTest::newRow("image past the end")
      << two + good + QByteArray::fromHex("060004FFFFFF7F") + "BM" << kReadError << 1;
  // The size still promises 246 bytes while 245 follow. One missing byte is enough for the read
  // error, and the cut picture is not delivered.
  QTest::newRow("image cut short")
      << one + Record("x", pl::test::Bmp4()).chopped(1) << kReadError << 0;
  QTest::newRow("image not BM") << two + good + Record("x", "MB" + pl::test::Bmp4().mid(2))
                                << kInvalidBitmap << 1;
  QByteArray huge = pl::test::Bmp24(16, 16);
  // Byte 18 of a BMP file is the width, 14 bytes of file header and 4 into the info header. The
  // record's own size stays true, so it is the decoding of the picture that must refuse it.
  qToLittleEndian<qint32>(1 << 30, huge.data() + 18);  // a hostile width
  QTest::newRow("image claims a huge picture") << one + Record("x", huge) << kInvalidBitmap << 0;
}

void TestPackFile::malformedPacks() {
  QFETCH(QByteArray, file);
  QFETCH(QString, error);
  QFETCH(int, delivered);
  const TReadResult r = ReadBytes(file);
  QCOMPARE(r.error, error);
  QCOMPARE(r.names.size(), delivered);
}

// Runs the index reader over the broken packs and expects the messages of the full reader. The
// name passed along is used for the exception, as there is no file behind the buffer.
void TestPackFile::indexChecksWhatReadingChecksBeforeDecoding() {
  QFETCH(QByteArray, file);
  QFETCH(QString, error);
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  QString indexError;
  try {
    pl::ReadPackIndex(buffer, QStringLiteral("p.plk"));
  } catch (const pl::Exception& e) {
    indexError = e.Message();
    QCOMPARE(e.FileName(), QStringLiteral("p.plk"));
  }
  // Only a picture that begins with "BM" and still does not decode gets past it.
  const bool decodes = QByteArray(QTest::currentDataTag()) != "image claims a huge picture";
  QCOMPARE(indexError, decodes ? error : QString());
}

void TestPackFile::indexLeadsToEveryImage() {
  QImage drawn(32, 16, QImage::Format_RGB32);
  drawn.fill(Qt::red);
  // The name "  a.bmp" occurs twice with different pictures, so an image must be found by its
  // record and not by its name.
  const std::vector<TPackItem> items = {
      {QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp4())},
      {QStringLiteral("  empty.bmp"), TBitmap()},
      {QString(300, QLatin1Char('n')), FromBytes(pl::test::Bmp24(64, 16))},  // long-form name
      // Images beyond the readers' windows.
      {QStringLiteral("  wide.bmp"), FromBytes(pl::test::Bmp24(512, 200))},
      {QStringLiteral("  huge.bmp"), FromBytes(pl::test::Bmp24(1024, 400))},
      {QStringLiteral("  a.bmp"), TBitmap(drawn)}};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.plk"));
  pl::WritePack(path, items);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const std::vector<pl::TPackRecord> records = pl::ReadPackIndex(file);
  QCOMPARE(records.size(), items.size());
  // Out of order, as a page picks them.
  for (size_t i = items.size(); i-- > 0;) {
    QCOMPARE(records[i].Name, items[i].Name);
    QCOMPARE(pl::ReadPackImage(file, records[i]), items[i].Bitmap.SaveToBytes());
  }
  // In order, through a window of the file.
  pl::TPackImageReader images(file);
  // One reader serves all records, with an empty image and images larger than its window among
  // them, and must return the same bytes as the single reads above.
  for (size_t i = 0; i < items.size(); ++i) {
    QCOMPARE(images.Read(records[i]), items[i].Bitmap.SaveToBytes());
  }
  // A pack cut short under the reader's feet.
  QVERIFY(QFile::resize(path, records.back().Offset + 10));
  QFile cut(path);
  QVERIFY(cut.open(QIODevice::ReadOnly));
  QVERIFY_THROWS_EXCEPTION(pl::EReadError, pl::ReadPackImage(cut, records.back()));
  pl::TPackImageReader cutImages(cut);
  // The reader must still serve an image that lies before the cut, and then report the missing one
  // as a read error instead of returning a short image.
  QCOMPARE(cutImages.Read(records[0]), items[0].Bitmap.SaveToBytes());
  QVERIFY_THROWS_EXCEPTION(pl::EReadError, cutImages.Read(records.back()));
}

void TestPackFile::nameBytes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("name");
  QTest::newRow("ascii") << QByteArray("  arrow.bmp") << QStringLiteral("  arrow.bmp");
  QTest::newRow("utf-8") << QByteArray("\xC3\xA9\xE2\x82\xAC") << QStringLiteral("é€");
  // E9 followed by 80 and 9F would be a valid start of UTF-8 but for the stray 81 behind... each
  // byte is therefore taken alone: é, €, Ÿ, and 81, which Windows-1252 leaves undefined, as
  // U+0081.
  QTest::newRow("windows-1252") << QByteArray("\xE9\x80\x9F\x81") << QStringLiteral("é€Ÿ\u0081");
  // C0 AF would be a slash written in two bytes where one suffices, which UTF-8 forbids. The name
  // is then read byte by byte as Windows-1252.
  QTest::newRow("overlong utf-8 is 1252") << QByteArray("\xC0\xAF") << QStringLiteral("À¯");
  QTest::newRow("surrogate utf-8 is 1252")
      << QByteArray("\xED\xA0\x80") << QStringLiteral("í\u00A0€");
  // C3 announces a second byte that does not come. The whole name falls back to Windows-1252, so
  // no replacement character appears.
  QTest::newRow("cut utf-8 is 1252") << QByteArray("a\xC3") << QStringLiteral("aÃ");
}

void TestPackFile::nameBytes() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, name);
  const QByteArray file = QByteArray::fromHex("02010201") + kStart.mid(4) + Record(bytes, {});
  QCOMPARE(ReadBytes(file).names, QStringList{name});
  // Names are written as UTF-8 whatever they were read from. The one byte E9 of an old pack would
  // go back as C3 A9.
  QCOMPARE(pl::EncodeNameBytes(name), name.toUtf8());
}

void TestPackFile::deviceFailures() {
  const std::vector<TPackItem> items = {{QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp4())},
                                        {QStringLiteral("  b.bmp"), FromBytes(pl::test::Bmp4())}};
  const QByteArray whole = PackBytes(items);
  // The limits fall in different parts of the 541 bytes: before the start, in the version, in the
  // first name, in the first image, and one byte before the end. Each must surface as a write
  // error, the last missing byte included.
  for (const qint64 limit : {qint64(0), qint64(3), qint64(30), qint64(100), whole.size() - 1}) {
    pl::TFailingDevice out(limit);
    out.open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(pl::EWriteError, pl::WritePack(out, items));
  }
  // A read failure inside the second record: the first glyph is delivered, then the read error.
  pl::TFailingDevice in(whole.size() - 100, whole);
  // Unbuffered, because QIODevice would otherwise read ahead and could meet the failure before the
  // first glyph is delivered.
  in.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  int delivered = 0;
  QVERIFY_THROWS_EXCEPTION(pl::EReadError,
                           pl::ReadPack(in, [&](const QString&, const TBitmap&) { ++delivered; }));
  QCOMPARE(delivered, 1);
}

// A pipe cannot tell how much follows, and delivers a few bytes at a time.
void TestPackFile::readsFromAPipe() {
  const std::vector<TPackItem> items = {
      {QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp4())},
      {QStringLiteral("  b.bmp"), FromBytes(pl::test::Bmp24(64, 16))}};
  const QByteArray whole = PackBytes(items);
  // Returns the message, or an empty string on success, and adds the names through the pointer so
  // that those delivered before an error are kept.
  const auto read = [](const QByteArray& bytes, QStringList* names) {
    pl::TSequentialDevice pipe(bytes);
    pipe.open(QIODevice::ReadOnly);
    try {
      pl::ReadPack(pipe, [&](const QString& name, const TBitmap&) { *names << name; });
    } catch (const pl::Exception& e) {
      return e.Message();
    }
    return QString();
  };
  QStringList names;
  QCOMPARE(read(whole, &names), QString());
  QCOMPARE(names, QStringList({QStringLiteral("  a.bmp"), QStringLiteral("  b.bmp")}));
  names.clear();
  // An empty name and an image size of 2147483647. On a pipe this cannot be held against a
  // remaining length, so the error has to come from the data running out.
  const QByteArray claim = QByteArray::fromHex("02010201") + kStart.mid(4) +
                           QByteArray::fromHex("060004FFFFFF7F") + pl::test::Bmp4();
  QCOMPARE(read(claim, &names), kReadError);  // 2 GB claimed, 246 bytes there
  QVERIFY(names.isEmpty());
}

void TestPackFile::fileErrorsNameTheFile() {
  QTemporaryDir dir;
  const QString missing = dir.filePath(QStringLiteral("missing.plk"));
  const QString noDir = dir.filePath(QStringLiteral("no/such/dir.plk"));
  // Runs the call and returns the message of the exception it throws. An empty string means that
  // nothing was thrown.
  const auto message = [](const auto& call) {
    try {
      call();
    } catch (const pl::Exception& e) {
      return e.Message();
    }
    return QString();
  };
  const QString cannotOpen = QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(missing);
  QCOMPARE(message([&] { pl::ReadPack(missing, [](const QString&, const TBitmap&) {}); }),
           cannotOpen);
  QCOMPARE(message([&] { pl::ReadPackCount(missing); }), cannotOpen);
  // The expected text is built from the exception class with the system's error number: ENOENT for
  // a folder that does not exist, and below EISDIR for a path that is itself a folder.
  QCOMPARE(message([&] { pl::WritePack(noDir, {}); }), pl::EFCreateError(noDir, ENOENT).Message());
  QCOMPARE(message([&] { pl::WritePack(dir.path(), {}); }),
           pl::EFCreateError(dir.path(), EISDIR).Message());
  // Only the presence of an error is checked when a folder is opened for reading; its wording is
  // left open.
  QVERIFY(!message([&] { pl::ReadPackCount(dir.path()); }).isEmpty());
}

void TestPackFile::readPackCountReadsOnlyTheCount() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.plk"));
  // D2 04 00 00 is 0x4D2 = 1234. The file ends after the count, so a function that went on to the
  // version or the header would fail here.
  WriteAll(path, QByteArray::fromHex("04D2040000"));  // 1234 and nothing else
  QCOMPARE(pl::ReadPackCount(path), 1234);
  WriteAll(path, QByteArray::fromHex("03FFFF"));
  // FF FF is -1, and the count is returned as stored. ReadPack, by contrast, treats a negative
  // count as no glyphs, so a caller that shows this number must expect negatives.
  QCOMPARE(pl::ReadPackCount(path), -1);
  WriteAll(path, "BM");
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, pl::ReadPackCount(path));
  WriteAll(path, {});
  QVERIFY_THROWS_EXCEPTION(pl::EReadError, pl::ReadPackCount(path));
}

// A full disk is simulated by the file size limit: the kernel refuses every
// byte past it, as it does when the disk is full.
void TestPackFile::failedWriteKeepsTheOldPack() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("work.plk"));
  const std::vector<TPackItem> old = {{QStringLiteral("  old.bmp"), FromBytes(pl::test::Bmp4())}};
  pl::WritePack(path, old);
  const QByteArray before = ReadAll(path);

  // 200 pictures with their own names, enough to run far past the 64 KB limit set below, so that
  // the write fails after part of the pack is already on disk.
  std::vector<TPackItem> bigger;
  bigger.reserve(200);
  for (int i = 0; i < 200; ++i) {
    bigger.push_back({QStringLiteral("  g%1.bmp").arg(i), FromBytes(pl::test::Bmp24(64, 16, i))});
  }
  rlimit saved;
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default the kernel ends the process with this signal when a file passes the limit. With the
  // signal ignored, the write fails with EFBIG instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards.
  limited.rlim_cur = rlim_t{64} * 1024;
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
  QString error;
  // No check macro stands between here and the restoring of the limit: a failed one returns from
  // the test at once and would leave the small limit in force for the tests that follow.
  try {
    pl::WritePack(path, bigger);
  } catch (const pl::Exception& e) {
    error = e.Message();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  PL_COMPARE_CREATE_ERROR(error, path, EFBIG);  // names the pack
  QCOMPARE(ReadAll(path), before);
  // Hidden files are listed as well, so a temporary file left beside the pack would be found even
  // with a dot in front.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
           QStringList{QStringLiteral("work.plk")});

  // A glyph that fails to load part-way, or fewer records than the count
  // announced, end the writing the same way.
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidGraphic, pl::WritePack(path, 2, [](pl::TPackWriter& out) {
                             out.Add(QStringLiteral("  a.bmp"), pl::test::Bmp4());
                             TBitmap().LoadFromBytes("not a bitmap");
                           }));
  // Two records are announced and one is added. The count is already in the data by then, so
  // finishing would give a pack that fails on reading.
  QVERIFY_THROWS_EXCEPTION(pl::EWriteError, pl::WritePack(path, 2, [](pl::TPackWriter& out) {
                             out.Add(QStringLiteral("  a.bmp"), pl::test::Bmp4());
                           }));
  QCOMPARE(ReadAll(path), before);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
           QStringList{QStringLiteral("work.plk")});

  pl::WritePack(path, bigger);  // and without the limit it replaces the pack
  QCOMPARE(pl::ReadPackCount(path), 200);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
           QStringList{QStringLiteral("work.plk")});
}

// Two ways to run out of space: a limit on the file size and a small file system in memory.
// Replacing an existing pack is tried on the latter.
void TestPackFile::fullDiskLeavesNoCutPack_data() {
  QTest::addColumn<TFullDisk::Kind>("kind");
  QTest::addColumn<bool>("exists");
  QTest::newRow("size limit, new pack") << TFullDisk::SizeLimit << false;
  QTest::newRow("tmpfs, new pack") << TFullDisk::Tmpfs << false;
  QTest::newRow("tmpfs, replace") << TFullDisk::Tmpfs << true;
}

// The pack editor's Save on a full disk: the error names the pack, and no
// empty or cut pack is left, nor one saved over changed.
void TestPackFile::fullDiskLeavesNoCutPack() {
  QFETCH(TFullDisk::Kind, kind);
  QFETCH(bool, exists);
  TFullDisk disk(kind);
  // Not each machine allows such a disk to be set up; the row is then skipped with the reason and
  // does not fail.
  if (!disk.SkipReason().isEmpty()) QSKIP(qPrintable(disk.SkipReason()));
  const QString path = disk.Path(QStringLiteral("work.plk"));
  if (exists) pl::WritePack(path, {{QStringLiteral("  old.bmp"), FromBytes(pl::test::Bmp4())}});
  const QByteArray before = ReadAll(path);
  const QStringList entries = disk.Entries();
  // The items are made before the disk is filled, so that the save is the only thing that runs
  // short of space.
  const std::vector<TPackItem> items = {
      {QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp24(64, 16))},
      {QStringLiteral("  b.bmp"), FromBytes(pl::test::Bmp4())}};
  disk.Fill();
  QString error;
  try {
    pl::WritePack(path, items);
  } catch (const pl::Exception& e) {
    error = e.Message();
  }
  // Space is given back before the comparisons, so that the entries match the list taken before
  // the disk was filled.
  disk.Unfill();
  // The error number tells which of the two happened: EFBIG for the size limit, ENOSPC for a file
  // system without room.
  PL_COMPARE_CREATE_ERROR(error, path, kind == TFullDisk::SizeLimit ? EFBIG : ENOSPC);
  // In the rows for a new pack the earlier list has no work.plk, so an empty or half-written pack
  // would show here as an additional entry.
  QCOMPARE(disk.Entries(), entries);
  QCOMPARE(ReadAll(path), before);
}

QTEST_GUILESS_MAIN(TestPackFile)
#include "tst_packfile.moc"
