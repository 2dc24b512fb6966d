// The export of a glyph list as an image list or as single files, read back
// from disk: pixels, key colour, alpha, index and resource file.
#include "collections/ImageListExport.h"
#include "common/DiskFaults.h"
#include "common/Files.h"
#include "common/GlyphImage.h"
#include "platform/files/Exception.h"
#include "platform/files/SafeFile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <vector>

using pl::TBitmap;
using pl::TPackItem;
using pl::test::GlyphImage;
using pl::test::kOlive;
using pl::test::kSilver;
using pl::test::kTeal;

namespace {

// Opaque magenta, the common key the tests expect when the first glyph's own key is also drawn as
// ink in some glyph. The alpha byte is ff because QImage::pixel returns opaque pixels that way, so
// a plain comparison works.
constexpr QRgb kMagenta = 0xffff00ff;
constexpr QRgb kNavy = 0xff000080;

// The third member of a pack item, the glyph's own picture with alpha, is left at its default
// here; ownPicturesKeepTheirAlpha fills it in by hand.
TPackItem Glyph(const QString& name, const QImage& image) { return {name, TBitmap(image)}; }

// A glyph in its key colour, with a frame of ink one pixel in, and the
// given colour in its centre.
QImage Framed(int size, QRgb key, QRgb centre) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(key);
  // For size 16 this draws rows 1 and 14 and columns 1 and 14. The outermost ring keeps the key
  // colour, and with it the bottom-left pixel (0, 15), from which the tests read a glyph's key.
  for (int i = 1; i < size - 1; ++i) {
    image.setPixel(i, 1, kNavy);
    image.setPixel(i, size - 2, kNavy);
    image.setPixel(1, i, kNavy);
    image.setPixel(size - 2, i, kNavy);
  }
  // For size 16 the centre is (8, 8), well inside the frame. It is the one pixel by which a test
  // can show a chosen colour as ink, for instance another glyph's key.
  image.setPixel(size / 2, size / 2, centre);
  return image;
}

// Bytes that do not parse give an empty object, whose fields read as empty strings and zeros, so a
// broken index file fails the field checks that follow instead of stopping here.
QJsonObject ReadJson(const QString& path) {
  return QJsonDocument::fromJson(pl::test::ReadAll(path)).object();
}

// Gives each text the same picture and asks for the names in one call, since the name a text gets
// also depends on the texts before it.
QStringList Names(const QStringList& texts) {
  std::vector<TPackItem> items;
  for (const QString& t : texts) items.push_back(Glyph(t, GlyphImage(16, 16)));
  return pl::ExportNames(items);
}

// Returns the message of a refusal, or an empty string when the export went through. Other
// exception types are not caught, so a failed write cannot pass for a refusal.
QString ExportError(const std::vector<TPackItem>& glyphs, const QString& base) {
  try {
    pl::ExportImageList(base, glyphs);
  } catch (const pl::EExportError& e) {
    return e.Message();
  }
  return QString();
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data fills the rows
// for its namesake. The class has no fields, so one test hands nothing to the next; the file hooks
// set by exportIsWholeOrNothing are cleared there again.
class TestImageListExport : public QObject {
  Q_OBJECT
 private slots:
  void imageListRoundTrip();
  void commonKeyColour_data();
  void commonKeyColour();
  void refusals_data();
  void refusals();
  void tallNarrowGlyphsMakeNoHugeImageList();
  void fileNames_data();
  void fileNames();
  void separateFilesWithResourceFile();
  void writeFailureNamesTheFile();
  void ownPicturesKeepTheirAlpha();
  void exportIsWholeOrNothing_data();
  void exportIsWholeOrNothing();
  void filesOfAnExport();
  void replaceQuestion_data();
  void replaceQuestion();
};

// Three glyphs with three key colours: a four-image strip (only its first
// image goes in), a narrow one (padded) and a plain one.
void TestImageListExport::imageListRoundTrip() {
  // 64 x 16 pixels make four images of 16 x 16 side by side. The loop below fills columns 0 to 15
  // with the framed glyph and leaves the other 48 columns navy.
  QImage strip(64, 16, QImage::Format_RGB32);
  strip.fill(kNavy);  // the images after the first must not show
  const QImage first = Framed(16, kOlive, kTeal);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) strip.setPixel(x, y, first.pixel(x, y));
  }
  // Half as wide as it is high: its image in the list is still 16 pixels wide, with the picture at
  // the left and columns 8 to 15 transparent.
  QImage narrow(8, 16, QImage::Format_RGB32);
  narrow.fill(kSilver);
  narrow.setPixel(4, 4, kNavy);
  // The names come in different shapes, two leading blanks with an extension and a full path with
  // backslashes and a capital extension. The index must give the short names open, narrow and Save
  // for them.
  const std::vector<TPackItem> glyphs = {Glyph("  open.bmp", strip), Glyph("  narrow.bmp", narrow),
                                         Glyph("C:\\glyphs\\Save.BMP", Framed(16, kTeal, kOlive))};
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("toolbar"));
  // The base is passed with an extension, which must be taken off before the three new ones are
  // put on: the result is toolbar.png, not toolbar.bmp.png.
  const QStringList written = pl::ExportImageList(base + QStringLiteral(".bmp"), glyphs);
  QCOMPARE(written, QStringList({base + ".bmp", base + ".png", base + ".json"}));

  const QByteArray bmp = pl::test::ReadAll(base + ".bmp");
  // Byte 28 of a BMP file is the bit count: 14 bytes of file header, then 14 bytes into the info
  // header. The image list must be written with 24 bits per pixel.
  QCOMPARE(qFromLittleEndian<quint16>(bmp.constData() + 28), quint16(24));
  TBitmap keyed;
  keyed.LoadFromBytes(bmp);
  QImage png;
  QVERIFY(png.load(base + ".png", "PNG"));
  QVERIFY(png.hasAlphaChannel());
  // Format_ARGB32 holds colours not multiplied by alpha, so pixels can be compared directly with
  // the source colours.
  png = png.convertToFormat(QImage::Format_ARGB32);
  const QImage k = keyed.Image().convertToFormat(QImage::Format_RGB32);
  // Three glyphs, each in a square of their common height: 3 * 16 = 48 pixels wide.
  QCOMPARE(k.size(), QSize(48, 16));
  QCOMPARE(png.size(), QSize(48, 16));
  // The bottom-left pixel of the list belongs to the outer ring of the first glyph, so it shows
  // the common key that replaced olive.
  const QRgb key = k.pixel(0, 15);
  QCOMPARE(key, kMagenta);  // not olive, the first key: the third glyph shows it

  const QImage expected[] = {Framed(16, kOlive, kTeal), narrow, Framed(16, kTeal, kOlive)};
  const QRgb ownKey[] = {kOlive, kSilver, kTeal};
  // Compares both images with the sources pixel by pixel. In the narrow glyph (i = 1) the ink at
  // (4, 4) must turn up at (16 + 4, 4) = (20, 4), navy in both files and opaque in the PNG.
  for (int i = 0; i < 3; ++i) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Only the width needs a check, as the three sources are all 16 high. Outside the source
        // the colour 0 is a mere filler, for such a pixel counts as transparent whatever its
        // colour.
        const bool inside = x < expected[i].width();
        const QRgb source = inside ? expected[i].pixel(x, y) : 0;
        const bool transparent = !inside || source == ownKey[i];
        const QRgb gotKeyed = k.pixel(16 * i + x, y);
        const QRgb gotAlpha = png.pixel(16 * i + x, y);
        QCOMPARE(gotKeyed, transparent ? key : source);
        QCOMPARE(qAlpha(gotAlpha), transparent ? 0 : 255);
        // For a transparent pixel just the alpha is fixed; the colour beneath it in the PNG is
        // left open.
        if (!transparent) QCOMPARE(gotAlpha, source);
      }
    }
  }

  // The index names the two images without their folder, so the three files can be moved together.
  const QJsonObject index = ReadJson(base + ".json");
  QCOMPARE(index["bmp"].toString(), QStringLiteral("toolbar.bmp"));
  QCOMPARE(index["png"].toString(), QStringLiteral("toolbar.png"));
  QCOMPARE(index["size"].toInt(), 16);
  QCOMPARE(index["key"].toString(), QStringLiteral("#ff00ff"));
  const QJsonArray entries = index["glyphs"].toArray();
  QCOMPARE(entries.size(), 3);
  const QStringList names = {"open", "narrow", "Save"};
  // An entry carries both the short name and the glyph's text as it was, blanks and path included.
  // Its x is the left edge of the image: 0, 16 and 32.
  for (int i = 0; i < 3; ++i) {
    const QJsonObject e = entries[i].toObject();
    QCOMPARE(e["index"].toInt(), i);
    QCOMPARE(e["x"].toInt(), 16 * i);
    QCOMPARE(e["name"].toString(), names[i]);
    QCOMPARE(e["text"].toString(), glyphs[size_t(i)].Name);
  }
}

void TestImageListExport::commonKeyColour_data() {
  QTest::addColumn<QList<QImage>>("images");
  QTest::addColumn<QRgb>("key");
  // Olive is the first glyph's key, and the ink of both glyphs is navy, teal or navy again, so
  // olive can serve for the whole list.
  QTest::newRow("the first glyph's key, shown nowhere")
      << QList<QImage>{Framed(16, kOlive, kTeal), Framed(16, kSilver, kNavy)} << kOlive;
  QTest::newRow("the first key as another glyph's key is no clash")
      << QList<QImage>{Framed(16, kOlive, kTeal), Framed(16, kOlive, kNavy)} << kOlive;
  // The second glyph has silver as its key and olive in its centre. With olive as the common key
  // that centre would turn transparent, so the choice falls to magenta.
  QTest::newRow("the first key shown in a later glyph")
      << QList<QImage>{Framed(16, kOlive, kNavy), Framed(16, kSilver, kOlive)} << kMagenta;
  // Olive is ink in the second glyph and magenta is ink in the first. The next candidate has one
  // less in blue: ff00ff becomes ff00fe.
  QTest::newRow("magenta shown too: the next colour down")
      << QList<QImage>{Framed(16, kOlive, kMagenta), Framed(16, kSilver, kOlive)}
      << QRgb(0xffff00fe);
  // The silver pixel at x = 20 lies past the first 16 columns and so in the second image, which is
  // not exported. It must not rule out silver.
  QTest::newRow("only the first image counts")
      << QList<QImage>{Framed(16, kSilver, kNavy),
                       [] {
                         QImage two(32, 16, QImage::Format_RGB32);
                         two.fill(kOlive);
                         two.setPixel(20, 5, kSilver);  // in the second image
                         return two;
                       }()}
      << kSilver;
}

void TestImageListExport::commonKeyColour() {
  QFETCH(QList<QImage>, images);
  QFETCH(QRgb, key);
  std::vector<TPackItem> glyphs;
  for (const QImage& image : images) glyphs.push_back(Glyph("g", image));
  QCOMPARE(pl::CommonKeyColour(glyphs), key);
}

// The messages are compared whole, so a change of wording or of the quoted names has to be made
// here too.
void TestImageListExport::refusals_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QList<int>>("heights");  // 0: an empty glyph
  QTest::addColumn<QString>("message");
  QTest::newRow("nothing") << QStringList{} << QList<int>{} << "There are no glyphs to export.";
  QTest::newRow("no picture") << QStringList{"  a.bmp", "  empty.bmp"} << QList<int>{16, 0}
                              << "\"  empty.bmp\" has no picture.";
  // The odd glyphs are named in list order with their heights. 16 is both the first and the most
  // frequent height, so this row does not settle which of the two sets the expected height.
  QTest::newRow("mixed heights")
      << QStringList{"  a.bmp", "  big.bmp", "  b.bmp", "  c.bmp", "  huge.bmp"}
      << QList<int>{16, 24, 16, 16, 32}
      << "The glyphs of an image list must have one height. Not 16 pixels high: "
         "\"  big.bmp\" (24), \"  huge.bmp\" (32).";
  // Twelve glyphs 16 high and eleven 24 high. The eleven are the odd ones: ten are named and the
  // last is counted as "and 1 more".
  QStringList many;
  QList<int> manyHeights;
  for (int i = 0; i < 12; ++i) {
    many << QStringLiteral("  s%1.bmp").arg(i);
    manyHeights << 16;
  }
  for (int i = 0; i < 11; ++i) {
    many << QStringLiteral("  t%1.bmp").arg(i);
    manyHeights << 24;
  }
  QTest::newRow("many odd ones: the first ten named")
      << many << manyHeights
      << "The glyphs of an image list must have one height. Not 16 pixels high: "
         "\"  t0.bmp\" (24), \"  t1.bmp\" (24), \"  t2.bmp\" (24), \"  t3.bmp\" (24), "
         "\"  t4.bmp\" (24), \"  t5.bmp\" (24), \"  t6.bmp\" (24), \"  t7.bmp\" (24), "
         "\"  t8.bmp\" (24), \"  t9.bmp\" (24) and 1 more.";
}

void TestImageListExport::refusals() {
  QFETCH(QStringList, names);
  QFETCH(QList<int>, heights);
  QFETCH(QString, message);
  std::vector<TPackItem> glyphs;
  for (qsizetype i = 0; i < names.size(); ++i) {
    const int h = heights[i];
    // A height of 0 stands for a default TBitmap, the glyph without a picture. The others are
    // squares of the given height.
    glyphs.push_back({names[i], h ? TBitmap(GlyphImage(h, h, kOlive, int(i))) : TBitmap()});
  }
  QTemporaryDir dir;
  QCOMPARE(ExportError(glyphs, dir.filePath("out")), message);
  QVERIFY(QDir(dir.path()).isEmpty());  // refused before anything is written
}

// Each image is a square of the height: two 1-pixel-wide glyphs 6000 high
// would need 72 M pixels in each of the two images.
void TestImageListExport::tallNarrowGlyphsMakeNoHugeImageList() {
  const std::vector<TPackItem> glyphs = {Glyph("a", GlyphImage(1, 6000)),
                                         Glyph("b", GlyphImage(1, 6000, kOlive, 1))};
  QTemporaryDir dir;
  // The message gives the size of the square each glyph would take, 6000 x 6000, and not the
  // glyph's own 1 x 6000.
  QCOMPARE(ExportError(glyphs, dir.filePath("out")),
           QStringLiteral("An image list of 2 glyphs of 6000 x 6000 pixels is too large."));
  QVERIFY(QDir(dir.path()).isEmpty());
  // The same glyphs are accepted as single files, since no square is made of them: two pictures,
  // the resource file and the index make four.
  QCOMPARE(pl::ExportGlyphFiles(dir.filePath("out"), glyphs).size(), 4);  // files are their size
}

void TestImageListExport::fileNames_data() {
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<QStringList>("names");
  QTest::newRow("display text") << QStringList{"  arrow.bmp"} << QStringList{"arrow"};
  // Both kinds of slash separate folders, and the ending .bmp goes without regard to case.
  QTest::newRow("stored path") << QStringList{"C:\\glyphs\\Open.BMP", "a/b/c.bmp"}
                               << QStringList{"Open", "c"};
  // The last part of the path counts. For ".." and "x/.." nothing usable remains, so both fall
  // back to "glyph", and the second gets a number to stay apart.
  QTest::newRow("climbing out") << QStringList{"../../etc/passwd", "..", "x/.."}
                                << QStringList{"passwd", "glyph", "glyph_2"};
  // A run of dots shrinks to one, and dots at the start as well as dots and blanks at the end are
  // dropped.
  QTest::newRow("dots") << QStringList{"a..b.bmp", "...hidden", "end. . "}
                        << QStringList{"a.b", "hidden", "end"};
  QTest::newRow("option-like") << QStringList{"-rf", "--x"} << QStringList{"rf", "x"};
  // The zero character is added as a QChar because a C string would end there. Each forbidden
  // character becomes one underscore: the six between y and z give six.
  QTest::newRow("forbidden characters")
      << QStringList{QString("a") + QChar(0) + "b", "x:y*?<>|\"z", "tab\there"}
      << QStringList{"a_b", "x_y______z", "tab_here"};
  // A device name is recognised without regard to case and even with an extension behind it, but
  // not as the mere beginning of a longer word such as "console".
  QTest::newRow("device names") << QStringList{"con.bmp", "Lpt1.x", "console"}
                                << QStringList{"_con", "_Lpt1.x", "console"};
  // Taken in order: "a" clashes with "A" and becomes a_2; the text "a_2" then clashes with that
  // and becomes a_2_2; for the last "A" both A and A_2 are taken, so it becomes A_3.
  QTest::newRow("unique without regard to case")
      << QStringList{"A", "a", "a_2", "A"} << QStringList{"A", "a_2", "a_2_2", "A_3"};
  QTest::newRow("long") << QStringList{QString(300, QLatin1Char('w'))}
                        << QStringList{QString(100, QLatin1Char('w'))};
}

void TestImageListExport::fileNames() {
  QFETCH(QStringList, texts);
  QFETCH(QStringList, names);
  QCOMPARE(Names(texts), names);
}

void TestImageListExport::separateFilesWithResourceFile() {
  // Heights may differ here; names become safe file names.
  const std::vector<TPackItem> glyphs = {Glyph("  open.bmp", Framed(16, kOlive, kTeal)),
                                         Glyph("../Big & <bold>", Framed(24, kTeal, kOlive))};
  // Each format gets a fresh folder, so the count of four files below covers one export alone.
  for (const auto format : {pl::TGlyphFileFormat::Png, pl::TGlyphFileFormat::Bmp}) {
    QTemporaryDir dir;
    const bool png = format == pl::TGlyphFileFormat::Png;
    const QString ext = png ? QStringLiteral(".png") : QStringLiteral(".bmp");
    const QStringList written = pl::ExportGlyphFiles(dir.filePath("icons"), glyphs, format);
    // The "../" goes and the angle brackets become underscores, but the ampersand is allowed in a
    // file name and stays. That makes this name a test of the escaping in the resource file.
    const QStringList files = {"open" + ext, "Big & _bold_" + ext};
    QCOMPARE(written, QStringList({dir.filePath(files[0]), dir.filePath(files[1]),
                                   dir.filePath("icons.qrc"), dir.filePath("icons.json")}));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name).size(), 4);

    for (int i = 0; i < 2; ++i) {
      const QImage source = glyphs[size_t(i)].Bitmap.Image();
      QImage got;
      QVERIFY(got.load(dir.filePath(files[i])));
      QCOMPARE(got.size(), source.size());
      const QRgb key = source.pixel(0, source.height() - 1);
      // A BMP has no alpha channel, so this conversion gives it alpha 255 throughout and lets it
      // be compared with the opaque source pixels.
      got = got.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
          const bool transparent = source.pixel(x, y) == key;
          if (png && transparent) {
            QCOMPARE(qAlpha(got.pixel(x, y)), 0);
          } else {
            QCOMPARE(got.pixel(x, y), source.pixel(x, y));  // a BMP keeps its own key
          }
        }
      }
    }

    QFile qrc(dir.filePath("icons.qrc"));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    // A real XML parser reads the resource file: a bare ampersand in it would end the loop with an
    // error, which is checked after the loop.
    QXmlStreamReader xml(&qrc);
    QStringList listed;
    QString prefix;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1String("qresource"))
        prefix = xml.attributes().value(QLatin1String("prefix")).toString();
      if (xml.name() == QLatin1String("file")) listed << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // The prefix is a slash and the base name of the export.
    QCOMPARE(prefix, QStringLiteral("/icons"));
    QCOMPARE(listed, files);

    const QJsonArray entries = ReadJson(dir.filePath("icons.json"))["glyphs"].toArray();
    QCOMPARE(entries.size(), 2);
    // The index gives the safe file name beside the untouched text, so a glyph can still be traced
    // to where it came from.
    QCOMPARE(entries[1].toObject()["file"].toString(), files[1]);
    QCOMPARE(entries[1].toObject()["text"].toString(), QStringLiteral("../Big & <bold>"));
    QCOMPARE(entries[1].toObject()["height"].toInt(), 24);
  }
}

void TestImageListExport::writeFailureNamesTheFile() {
  QTemporaryDir dir;
  // The folder "missing" is not created, so the export fails on creating its first file, the BMP,
  // and the message must hold that full path.
  const QString base = dir.filePath("missing/toolbar");
  const std::vector<TPackItem> glyphs = {Glyph("a", GlyphImage(16, 16))};
  try {
    pl::ExportImageList(base, glyphs);
    QFAIL("no error");
  } catch (const pl::EFCreateError& e) {
    QVERIFY2(e.Message().contains(base + ".bmp"), qPrintable(e.Message()));
  }
}

// A glyph drawn by its alpha channel brings its own picture: the PNG files
// keep it pixel for pixel, its partly transparent and its opaque corner
// pixels alike; the BMP files take its keyed strip.
void TestImageListExport::ownPicturesKeepTheirAlpha() {
  QImage own(32, 16, QImage::Format_ARGB32);  // two images; only the first is exported
  own.fill(qRgba(0, 0, 0, 0));
  own.setPixel(0, 15, qRgba(255, 0, 0, 255));  // bottom-left, opaque: no key
  own.setPixel(3, 3, qRgba(0, 0, 128, 128));   // half transparent
  own.setPixel(8, 8, qRgba(0, 0, 128, 255));
  own.setPixel(20, 8, qRgba(0, 255, 0, 255));
  // Its BMP strip, as a pack keeps it: the bottom-left pixel of each image
  // gives way to the key.
  QImage keyed(32, 16, QImage::Format_RGB32);
  // Magenta fills the strip, the pixel (3, 3) included: a keyed image has no half transparency, so
  // that pixel is given up to the key.
  keyed.fill(kMagenta);
  keyed.setPixel(8, 8, kNavy);
  std::vector<TPackItem> glyphs = {{"  home.bmp", TBitmap(keyed), own},
                                   Glyph("  bell.bmp", Framed(16, kOlive, kTeal))};
  QTemporaryDir dir;
  // Both exports share a folder but no file names: list.bmp, list.png and list.json on one side,
  // home.png, bell.png, files.qrc and files.json on the other.
  pl::ExportImageList(dir.filePath("list"), glyphs);
  pl::ExportGlyphFiles(dir.filePath("files"), glyphs);
  const QImage first = own.copy(0, 0, 16, 16);
  QImage list(dir.filePath("list.png"));
  QImage file(dir.filePath("home.png"));
  // The comparison of two QImages takes the format into account, so both are brought to the format
  // of the source first.
  list = list.convertToFormat(QImage::Format_ARGB32);
  file = file.convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(file, first);
  QCOMPARE(list.copy(0, 0, 16, 16), first);
  // A keyed glyph beside it is as it always was.
  QCOMPARE(qAlpha(list.pixel(16, 0)), 0);
  // The second glyph starts at x = 16, and its frame of ink one pixel in, so (17, 1) is its
  // top-left ink pixel and (16, 0) is key.
  QCOMPARE(list.pixel(17, 1), kNavy);
  // The BMP image list holds the keyed strip: its key in the common key.
  TBitmap bmp;
  bmp.LoadFromBytes(pl::test::ReadAll(dir.filePath("list.bmp")));
  const QImage k = bmp.Image().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(k.pixel(8, 8), kNavy);
  QCOMPARE(k.pixel(0, 15), k.pixel(16, 15));  // the common key
  // The half transparent pixel of the own picture is plain key in the BMP list, just as in the
  // second glyph's corner.
  QCOMPARE(k.pixel(3, 3), k.pixel(16, 15));
}

// Every file of an export is written beside its name and renamed into place
// only once all are written: whatever fails, none of them is left, and the
// files that were there keep their bytes.
void TestImageListExport::exportIsWholeOrNothing_data() {
  QTest::addColumn<bool>("files");     // one file per glyph, else an image list
  QTest::addColumn<QString>("fault");  // create, write, rename, full disk, unwritable
  // Two kinds of export and five faults make ten rows.
  for (const bool files : {false, true}) {
    for (const char* fault : {"create", "write", "rename", "full disk", "unwritable folder"})
      QTest::addRow("%s: %s", files ? "files" : "image list", fault) << files << QString(fault);
  }
}

void TestImageListExport::exportIsWholeOrNothing() {
  QFETCH(bool, files);
  QFETCH(QString, fault);
  using pl::SafeFileHooks::TStep;
  pl::test::TFullDisk disk(pl::test::TFullDisk::SizeLimit);
  QVERIFY2(disk.SkipReason().isEmpty(), qPrintable(disk.SkipReason()));
  const std::vector<TPackItem> glyphs = {Glyph("  a.bmp", Framed(16, kOlive, kTeal)),
                                         Glyph("  b.bmp", Framed(16, kTeal, kOlive)),
                                         Glyph("  c.bmp", Framed(16, kSilver, kNavy))};
  const QString base = disk.Path(QStringLiteral("bar"));
  // The paths are asked for before anything runs: three for an image list, five for single files,
  // namely three pictures, the resource file and the index.
  const QStringList paths = files ? pl::GlyphFiles(base, glyphs) : pl::ImageListFiles(base);
  // The first and the last files of the export exist already.
  pl::test::WriteAll(paths.front(), "old first");
  pl::test::WriteAll(paths.back(), "old last");
  // Taken after the two old files are written, so it lists just those among the export's names. A
  // leftover temporary file would show as an extra entry.
  const QStringList before = disk.Entries();
  auto run = [&] {
    if (files) {
      pl::ExportGlyphFiles(base, glyphs);
    } else {
      pl::ExportImageList(base, glyphs);
    }
  };
  QString message;
  {
    // Declared in this block so that the lock on the folder ends with it, before the entries are
    // compared and the export is run again.
    std::unique_ptr<pl::test::TUnwritable> locked;
    if (fault == QLatin1String("create")) pl::SafeFileHooks::FailAt(TStep::Create, EACCES, 1);
    if (fault == QLatin1String("write")) pl::SafeFileHooks::FailAt(TStep::Write, ENOSPC, 200);
    if (fault == QLatin1String("rename")) pl::SafeFileHooks::FailAt(TStep::Rename, EIO, 1);
    if (fault == QLatin1String("full disk")) disk.Fill();
    if (fault == QLatin1String("unwritable folder")) {
      locked = std::make_unique<pl::test::TUnwritable>(disk.Folder());
      if (!locked->SkipReason().isEmpty()) QSKIP(qPrintable(locked->SkipReason()));
    }
    try {
      run();
    } catch (const pl::EFCreateError& e) {
      message = e.Message();
    }
    // Hooks and disk are put right for all faults alike, outside the try block, so that the
    // comparisons and the second run work with a sound disk.
    pl::SafeFileHooks::Reset();
    disk.Unfill();
  }
  QVERIFY2(!message.isEmpty(), "the export did not fail");
  // Which file fails depends on the fault, so the message may name any one of the export's paths.
  QVERIFY2(std::any_of(paths.begin(), paths.end(),
                       [&](const QString& p) { return message.contains(p); }),
           qPrintable(message));
  QCOMPARE(disk.Entries(), before);
  QCOMPARE(pl::test::ReadAll(paths.front()), QByteArray("old first"));
  QCOMPARE(pl::test::ReadAll(paths.back()), QByteArray("old last"));
  // With the fault gone, the export is whole.
  run();
  // The longer old text, "old first", has 9 bytes. A file of more than 9 bytes cannot be one of
  // the old ones left in place.
  for (const QString& path : paths) QVERIFY2(QFileInfo(path).size() > 9, qPrintable(path));
}

// The files an export takes, known before it runs: those it writes.
void TestImageListExport::filesOfAnExport() {
  QTemporaryDir dir;
  // Both texts shorten to the same name but for case, so the second must be numbered, and the
  // forecast has to number it just as the export does.
  const std::vector<TPackItem> glyphs = {Glyph("  a.bmp", Framed(16, kOlive, kTeal)),
                                         Glyph("A", Framed(24, kTeal, kOlive))};
  const QString base = dir.filePath("bar.qrc");
  QCOMPARE(pl::ExportGlyphFiles(base, glyphs), pl::GlyphFiles(base, glyphs));
  QCOMPARE(pl::ExportGlyphFiles(base, glyphs, pl::TGlyphFileFormat::Bmp),
           pl::GlyphFiles(base, glyphs, pl::TGlyphFileFormat::Bmp));
  // Just the first glyph is passed, as a span of length 1, because heights of 16 and 24 together
  // would be refused for an image list.
  QCOMPARE(pl::ExportImageList(dir.filePath("bar.png"), {glyphs.data(), 1}),
           pl::ImageListFiles(dir.filePath("bar.png")));
}

// The paths are mere text; nothing is created in /w. The folder is named once in the heading and
// the files below it without it.
void TestImageListExport::replaceQuestion_data() {
  QTest::addColumn<QStringList>("existing");
  QTest::addColumn<QString>("question");
  QTest::newRow("one") << QStringList{"/w/bar.bmp"}
                       << "This file exists already in /w:\nbar.bmp\nReplace it?";
  QTest::newRow("three") << QStringList{"/w/bar.bmp", "/w/bar.png", "/w/bar.json"}
                         << "These files exist already in /w:\nbar.bmp\nbar.png\nbar.json\n"
                            "Replace them?";
  QStringList many;
  QString named;
  // 23 paths are passed but the expected text collects the first 20, which leaves "and 3 more".
  for (int i = 1; i <= 23; ++i) {
    many << QStringLiteral("/w/g%1.png").arg(i);
    if (i <= 20) named += QStringLiteral("g%1.png\n").arg(i);
  }
  QTest::newRow("many: the first twenty named")
      << many << "These files exist already in /w:\n" + named + "and 3 more\nReplace them?";
}

void TestImageListExport::replaceQuestion() {
  QFETCH(QStringList, existing);
  QFETCH(QString, question);
  QCOMPARE(pl::ReplaceQuestion(existing), question);
}

// Runs the tests with a QCoreApplication and so without a display; QImage does not need one.
QTEST_GUILESS_MAIN(TestImageListExport)
#include "tst_imagelistexport.moc"
