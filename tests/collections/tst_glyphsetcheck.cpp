// The consistency check of a glyph set: each rule shown by a small set that
// breaks it, and the folder reader.
#include "collections/GlyphSetCheck.h"
#include "common/BmpMaker.h"
#include "common/Files.h"
#include "common/GlyphImage.h"
#include "platform/files/Exception.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using pl::TBitmap;
using pl::TGlyphSetCheck;
using pl::test::GlyphImage;
using pl::test::kOlive;
using pl::test::kSilver;
using pl::test::kTeal;

namespace {

// Turns the findings into text in the order the check gives them, so one QCOMPARE covers their
// number, wording and order.
QStringList Lines(const TGlyphSetCheck& check) {
  QStringList lines;
  for (const pl::TGlyphFinding& f : check.Findings()) lines << pl::FindingText(f);
  return lines;
}

// A strip in the fill colour whose bottom-left pixel is olive, the key.
QImage KeyedFill(int width, int height, QRgb fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  // QImage counts rows from the top, so the bottom row is height - 1.
  image.setPixel(0, height - 1, kOlive);
  return image;
}

// The image is taken by value and setPixel detaches the copy, so the caller's picture stays as it
// was. The row of identical images relies on this: it uses "a" again after deriving a changed one
// from it.
QImage WithPixel(QImage image, int x, int y, QRgb colour) {
  image.setPixel(x, y, colour);
  return image;
}

// The same picture in 8-bit colour-table form, with the key colour twice in
// the table, so that only a comparison of colours (not of indexes) finds
// that the key appears again.
QImage IndexedWithKeyTwice() {
  QImage image(16, 16, QImage::Format_Indexed8);
  // The table has to be set before the pixels, because in an indexed image setPixel takes an index
  // and refuses one beyond the table. Index 0 at the bottom left and index 2 at (7, 3) are both
  // olive; the rest is index 1, teal.
  image.setColorTable({kOlive, kTeal, kOlive});
  image.fill(1);
  image.setPixel(0, 15, 0);
  image.setPixel(7, 3, 2);
  return image;
}

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The format is named because a buffer has no file extension from which QImage could work it
  // out.
  image.save(&buffer, "PNG");
  return bytes;
}

const QString kWidth = QStringLiteral("the width is not a multiple of the height");
const QString kSameName = QStringLiteral("the same name without regard to case");

}  // namespace

// Tests the set check in two ways. The rules slot fills a check by hand from a row of names and
// images, which shows each rule without files. The folder slots write real files into a
// QTemporaryDir, which deletes them when the slot ends, and let AddFolder read them. Both compare
// complete lists of findings, so a finding too many fails a test just as a missing one does.
class TestGlyphSetCheck : public QObject {
  Q_OBJECT
 private slots:
  void rules_data();
  void rules();
  void commonHeightIgnoresOrder();
  void folderChecksItsBmpFiles();
  void folderThatCannotBeRead();
  void folderReadsItsGlyphsAsTheGridDoes_data();
  void folderReadsItsGlyphsAsTheGridDoes();
};

void TestGlyphSetCheck::rules_data() {
  // A name starting with "!" is added as unreadable; a null image is an
  // empty glyph.
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QList<QImage>>("images");
  QTest::addColumn<QStringList>("findings");

  // The widths are 1, 2 and 4 times the height. The colours passed differ from glyph to glyph, and
  // that alone is no finding. The last argument of GlyphImage varies the picture, which keeps the
  // rule about identical images quiet here and in the rows below.
  QTest::newRow("consistent set") << QStringList{"  a.bmp", "  b.bmp", "  c.bmp"}
                                  << QList<QImage>{GlyphImage(16, 16, kOlive, 0),
                                                   GlyphImage(32, 16, kSilver, 1),
                                                   GlyphImage(64, 16, kTeal, 2)}
                                  << QStringList{};

  // 40 is 2.5 times 16 and is reported, while 48 is 3 times 16 and passes. A strip narrower than
  // its height is reported too, since 8 is no multiple of 16.
  QTest::newRow("width") << QStringList{"  wide.bmp", "  ok.bmp", "  narrow.bmp"}
                         << QList<QImage>{GlyphImage(40, 16, kOlive, 1),
                                          GlyphImage(48, 16, kOlive, 2),
                                          GlyphImage(8, 16, kOlive, 3)}
                         << QStringList{"\"  wide.bmp\": 40 x 16: " + kWidth,
                                        "\"  narrow.bmp\": 8 x 16: " + kWidth};

  // Three of the five glyphs are 16 high, so 16 is the height of the set and the other two are
  // reported, each with its own height. The 32 x 16 glyph counts as 16 high: its width plays no
  // part here.
  QTest::newRow("heights") << QStringList{"a", "b", "c", "d", "e"}
                           << QList<QImage>{GlyphImage(16, 16, kOlive, 1),
                                            GlyphImage(24, 24, kOlive, 2),
                                            GlyphImage(16, 16, kOlive, 3),
                                            GlyphImage(32, 32, kOlive, 4),
                                            GlyphImage(32, 16, kOlive, 5)}
                           << QStringList{"\"b\": 24 pixels high, where most of the set is 16",
                                          "\"d\": 32 pixels high, where most of the set is 16"};

  // 24 and 16 occur twice each. The smaller wins although a glyph of 24 was added first, so the
  // order of adding does not decide.
  QTest::newRow("heights tied: the smaller is the set's")
      << QStringList{"a", "b", "c", "d"}
      << QList<QImage>{GlyphImage(24, 24, kOlive, 1), GlyphImage(16, 16, kOlive, 2),
                       GlyphImage(24, 24, kOlive, 3), GlyphImage(16, 16, kOlive, 4)}
      << QStringList{"\"a\": 24 pixels high, where most of the set is 16",
                     "\"c\": 24 pixels high, where most of the set is 16"};

  const QString alone = QStringLiteral(
      ": the key colour #808000 appears nowhere else in the first image, so nothing is "
      "transparent");
  // Only the first image of a strip counts. In the 32 x 16 strip that is x = 0 to 15, so the olive
  // pixel at x = 20 lies in the second image and does not help. The pixel at (15, 0) is in the
  // last column of the first image and is enough.
  QTest::newRow("key alone")
      << QStringList{"alone", "in the second image only", "twice", "as the button cuts it",
                     "colour table"}
      << QList<QImage>{KeyedFill(16, 16, kTeal), WithPixel(KeyedFill(32, 16, kTeal), 20, 4, kOlive),
                       WithPixel(KeyedFill(16, 16, kTeal), 15, 0, kOlive),
                       // 5 images shown as 4 of 20 pixels: x = 18 is in the first
                       WithPixel(KeyedFill(80, 16, kTeal), 18, 0, kOlive), IndexedWithKeyTwice()}
      << QStringList{"\"alone\"" + alone, "\"in the second image only\"" + alone};

  const QImage a = GlyphImage(16, 16, kOlive, 3);
  const QImage d = GlyphImage(32, 16, kSilver, 4);
  // Pictures are compared by colour, not by storage: "c" is "a" converted to a colour table and
  // still matches. A single differing pixel is enough to keep a glyph out. Groups follow their
  // first member, so "a" with "c" comes before "d" with "e", although "d" was added before "c".
  QTest::newRow("identical images")
      << QStringList{"a", "b", "d", "c", "e", "one pixel off"}
      << QList<QImage>{a, GlyphImage(16, 16, kOlive, 5),
                       d, a.convertToFormat(QImage::Format_Indexed8),
                       d, WithPixel(a, 15, 15, kTeal)}
      << QStringList{"\"a\", \"c\": identical images", "\"d\", \"e\": identical images"};

  // All names that match go into one finding, even with another glyph between them, each spelled
  // as it was added. Letters beyond A-Z are folded as well, and two names that are exactly equal
  // are also reported.
  QTest::newRow("names without regard to case")
      << QStringList{"  Arrow.bmp",  "  arrow.bmp",  "  b.bmp", "  ARROW.BMP",
                     "  Ölfass.bmp", "  ölfass.bmp", "x",       "x"}
      << QList<QImage>{GlyphImage(16, 16, kOlive, 1), GlyphImage(16, 16, kOlive, 2),
                       GlyphImage(16, 16, kOlive, 3), GlyphImage(16, 16, kOlive, 4),
                       GlyphImage(16, 16, kOlive, 5), GlyphImage(16, 16, kOlive, 6),
                       GlyphImage(16, 16, kOlive, 7), GlyphImage(16, 16, kOlive, 8)}
      << QStringList{"\"  Arrow.bmp\", \"  arrow.bmp\", \"  ARROW.BMP\": " + kSameName,
                     "\"  Ölfass.bmp\", \"  ölfass.bmp\": " + kSameName,
                     "\"x\", \"x\": " + kSameName};

  // An unreadable or empty glyph has no height: the set's is that of the rest.
  QTest::newRow("unreadable and empty")
      << QStringList{"!bad.bmp", "empty.bmp", "a", "b"}
      << QList<QImage>{QImage(), QImage(), GlyphImage(24, 24, kOlive, 1),
                       GlyphImage(24, 24, kOlive, 2)}
      << QStringList{"\"bad.bmp\": cannot be read: Bitmap ist ungültig",
                     "\"empty.bmp\": holds no picture"};

  // Findings are grouped by rule, not by glyph: "unread" is added last but reported first, and
  // "wide" comes before "tall" although it was added after it. Six of the seven readable glyphs
  // are 16 high, which settles the height of the set.
  QTest::newRow("every rule, in order")
      << QStringList{"N", "same 1", "k", "n", "tall", "wide", "same 2", "!unread"}
      << QList<QImage>{GlyphImage(16, 16, kOlive, 1), GlyphImage(16, 16, kOlive, 2),
                       KeyedFill(16, 16, kTeal),      GlyphImage(16, 16, kOlive, 3),
                       GlyphImage(24, 24, kOlive, 4), GlyphImage(20, 16, kOlive, 5),
                       GlyphImage(16, 16, kOlive, 2), QImage()}
      << QStringList{"\"unread\": cannot be read: Bitmap ist ungültig",
                     "\"wide\": 20 x 16: " + kWidth,
                     "\"tall\": 24 pixels high, where most of the set is 16",
                     "\"k\"" + alone,
                     "\"same 1\", \"same 2\": identical images",
                     "\"N\", \"n\": " + kSameName};

  // A name can neither break its line nor end its quotes; "\" in stored
  // names is common and stays as it is.
  QTest::newRow("names shown safely")
      << QStringList{"a\nb", "q\"uote", "C:\\glyphs\\x.bmp", QString("nul") + QChar(0) + "x"}
      << QList<QImage>{GlyphImage(20, 16, kOlive, 1), GlyphImage(20, 16, kOlive, 2),
                       GlyphImage(20, 16, kOlive, 3), GlyphImage(20, 16, kOlive, 4)}
      << QStringList{"\"a\\x0ab\": 20 x 16: " + kWidth, "\"q\\\"uote\": 20 x 16: " + kWidth,
                     "\"C:\\glyphs\\x.bmp\": 20 x 16: " + kWidth,
                     "\"nul\\x00x\": 20 x 16: " + kWidth};
}

void TestGlyphSetCheck::rules() {
  QFETCH(QStringList, names);
  QFETCH(QList<QImage>, images);
  QFETCH(QStringList, findings);
  TGlyphSetCheck check;
  for (qsizetype i = 0; i < names.size(); ++i) {
    // The mark is dropped before the name is passed on, so "!bad.bmp" is reported as "bad.bmp".
    // Its row still needs a null image in that place, because one index walks both lists and the
    // later glyphs would otherwise get the wrong pictures.
    if (names[i].startsWith(QLatin1Char('!'))) {
      check.AddUnreadable(names[i].mid(1), QStringLiteral("Bitmap ist ungültig"));
    } else {
      check.Add(names[i], images[i].isNull() ? TBitmap() : TBitmap(images[i]));
    }
  }
  QCOMPARE(Lines(check), findings);
}

void TestGlyphSetCheck::commonHeightIgnoresOrder() {
  // Both lists hold 16 twice, 24 twice and 32 once, in a different order, so the tie has to give
  // 16 both times.
  const std::vector<int> one = {24, 16, 24, 16, 32};
  const std::vector<int> other = {32, 16, 24, 24, 16};
  QCOMPARE(pl::CommonHeight(one), 16);
  QCOMPARE(pl::CommonHeight(other), 16);
  // A clear majority beats the preference for the smaller height: 24 occurs twice and 16 once.
  QCOMPARE(pl::CommonHeight(std::vector<int>{24, 24, 16}), 24);
  // With no heights at all the result is 0, not an error.
  QCOMPARE(pl::CommonHeight(std::vector<int>{}), 0);
}

void TestGlyphSetCheck::folderChecksItsBmpFiles() {
  QTemporaryDir dir;
  const QByteArray glyph = TBitmap(GlyphImage(16, 16, kOlive, 1)).SaveToBytes();
  pl::test::WriteAll(dir.filePath(QStringLiteral("b.bmp")), glyph);
  // This name and "a.BMP" below differ only in case, so the test needs a file system that keeps
  // both. On one that ignores case the second would overwrite the first and the count would be 5.
  // Their pictures differ, so only the rule about names reports them.
  pl::test::WriteAll(dir.filePath(QStringLiteral("A.bmp")), pl::test::Bmp4(16, 16, 1));
  pl::test::WriteAll(dir.filePath(QStringLiteral("a.BMP")),
                     TBitmap(GlyphImage(16, 16, kOlive, 2)).SaveToBytes());
  // A directory listing leaves out such names by default on Unix. The bytes are those of "b.bmp",
  // so the finding about identical images proves that the file was read.
  pl::test::WriteAll(dir.filePath(QStringLiteral(".hidden.bmp")), glyph);
  pl::test::WriteAll(dir.filePath(QStringLiteral("bad.bmp")), "not a bitmap");
  // A file of no bytes is not an error like the one above: it is reported as a glyph without a
  // picture.
  pl::test::WriteAll(dir.filePath(QStringLiteral("empty.bmp")), QByteArray());
  pl::test::WriteAll(dir.filePath(QStringLiteral("notes.txt")), "not a glyph, not looked at");
  // A directory whose name ends in ".bmp" must be passed over. Taken for a file, it would raise
  // the count.
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
  TGlyphSetCheck check;
  check.AddFolder(dir.path());
  // Unreadable and empty files are counted too: "A.bmp", "a.BMP", "b.bmp", ".hidden.bmp",
  // "bad.bmp" and "empty.bmp".
  QCOMPARE(check.Count(), 6);
  QCOMPARE(Lines(check),
           QStringList({"\"bad.bmp\": cannot be read: Bitmap ist ungültig",
                        "\"empty.bmp\": holds no picture",
                        "\".hidden.bmp\", \"b.bmp\": identical images",
                        "\"A.bmp\", \"a.BMP\": the same name without regard to case"}));
}

void TestGlyphSetCheck::folderThatCannotBeRead() {
  QTemporaryDir dir;
  TGlyphSetCheck check;
  // A missing folder has to throw, since an empty list of findings would look the same as a
  // consistent set.
  QVERIFY_THROWS_EXCEPTION(pl::EFOpenError, check.AddFolder(dir.filePath(QStringLiteral("gone"))));
  pl::test::WriteAll(dir.filePath(QStringLiteral("file")), "x");
  // A path that exists but is a file throws in the same way as a missing one.
  QVERIFY_THROWS_EXCEPTION(pl::EFOpenError, check.AddFolder(dir.filePath(QStringLiteral("file"))));
}

void TestGlyphSetCheck::folderReadsItsGlyphsAsTheGridDoes_data() {
  QTest::addColumn<int>("formats");  // TGlyphFormats
  QTest::addColumn<int>("size");
  QTest::addColumn<QStringList>("findings");
  // The flags travel through the table as a plain int and are turned back with fromInt in the
  // test.
  const auto png = int(pl::TGlyphFormats(pl::TGlyphFormat::Png));
  const auto pngSvg = int(pl::TGlyphFormat::Png | pl::TGlyphFormat::Svg);
  // With no format chosen only "a.bmp" is listed, and a single sound glyph gives no finding.
  QTest::newRow("BMP only") << 0 << 16 << QStringList();
  // The extension is matched without regard to case, so "d.PNG" is listed. "b.png" is read as well
  // but gives no finding.
  QTest::newRow("PNG") << png << 16 << QStringList{"\"a.bmp\", \"d.PNG\": identical images"};
  QTest::newRow("PNG and SVG") << pngSvg << 16
                               << QStringList{"\"e.svg\": cannot be read: Bitmap ist ungültig",
                                              "\"c.svg\": 20 x 16: " + kWidth,
                                              "\"a.bmp\", \"d.PNG\": identical images"};
  // The drawing is 20 by 16 units, so at a height of 24 it becomes 20 / 16 * 24 = 30 wide, which
  // is no multiple of 24. The BMP and PNG files keep their own 16 pixels, so three of the four
  // readable glyphs are 16 high and the SVG is reported for its height as well.
  QTest::newRow("PNG and SVG at 24")
      << pngSvg << 24
      << QStringList{"\"e.svg\": cannot be read: Bitmap ist ungültig",
                     "\"c.svg\": 30 x 24: " + kWidth,
                     "\"c.svg\": 24 pixels high, where most of the set is 16",
                     "\"a.bmp\", \"d.PNG\": identical images"};
}

// The formats chosen are listed (BMP always), each file read as the grid
// reads it: an SVG at the glyph size, a picture with transparent pixels
// drawn by its alpha and so with no key to look at.
void TestGlyphSetCheck::folderReadsItsGlyphsAsTheGridDoes() {
  QFETCH(int, formats);
  QFETCH(int, size);
  QFETCH(QStringList, findings);
  QTemporaryDir dir;
  const QImage picture = GlyphImage(16, 16, kOlive, 1);
  pl::test::WriteAll(dir.filePath(QStringLiteral("a.bmp")), TBitmap(picture).SaveToBytes());
  // Its bottom-left colour is nowhere else: a finding, were it keyed.
  QImage alpha(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the fill has to come before the two opaque ones are set.
  alpha.fill(Qt::transparent);
  alpha.setPixel(0, 15, 0xffff0000);
  alpha.setPixel(8, 8, 0xff0000ff);
  pl::test::WriteAll(dir.filePath(QStringLiteral("b.png")), PngBytes(alpha));
  // The drawing gives only a viewBox and no width or height, so it brings its proportions and the
  // glyph size sets the pixels.
  pl::test::WriteAll(dir.filePath(QStringLiteral("c.svg")),
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 16\">"
                     "<rect x=\"2\" y=\"2\" width=\"16\" height=\"12\" fill=\"#000080\"/></svg>");
  // The same picture as "a.bmp" in another format, so the two must be found identical after
  // reading.
  pl::test::WriteAll(dir.filePath(QStringLiteral("d.PNG")), PngBytes(picture));
  pl::test::WriteAll(dir.filePath(QStringLiteral("e.svg")), "not a picture");
  pl::test::WriteAll(dir.filePath(QStringLiteral("f.txt")), "not a glyph");
  pl::TGlyphReadOptions options;
  options.Formats = pl::TGlyphFormats::fromInt(formats);
  options.GlyphSize = size;
  TGlyphSetCheck check;
  check.AddFolder(dir.path(), options);
  QCOMPARE(Lines(check), findings);
}

// No QGuiApplication is needed, because QImage works without one; a QPixmap would not. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestGlyphSetCheck)
#include "tst_glyphsetcheck.moc"
