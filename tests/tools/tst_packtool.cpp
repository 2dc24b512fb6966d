// Runs the real pictolumina-pack on real files and checks exit codes, stdout
// and stderr.
#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "common/BmpMaker.h"
#include "common/DiskFaults.h"
#include "common/Files.h"
#include "common/FontMaker.h"
#include "common/GlyphImage.h"
#include "common/ThemeMaker.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <utility>

using pl::TBitmap;
using pl::TPackItem;

using pl::test::ReadAll;
using pl::test::TFullDisk;
using pl::test::WriteAll;

// Lets the disk kind be a column of a data table, which stores its values as QVariant.
Q_DECLARE_METATYPE(TFullDisk::Kind)

namespace {

// What one run of the tool left behind. The code is the tool's own exit code, or -1 when it did
// not start or finish in time and -2 when it crashed, so neither case can pass for an expected 0,
// 1 or 2.
struct TRun {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// Runs the tool to its end, with 60 seconds as the limit. On a timeout or a failed start the
// result goes back with its defaults, and the destructor of the process object ends a tool that is
// still running.
TRun Run(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(PL_PACK_TOOL), args);
  TRun r;
  if (!p.waitForFinished(60000)) return r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

TBitmap FromBytes(const QByteArray& bmp) {
  TBitmap b;
  b.LoadFromBytes(bmp);
  return b;
}

// Pack with a given count field whose records come from items.
QByteArray PackWithCount(int count, const std::vector<TPackItem>& items) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.plk"));
  pl::WritePack(path, items);
  QByteArray bytes = ReadAll(path);
  // Only the count changes, not the records. A count of 3 over two items therefore makes a reader
  // run off the end of the file after the second glyph. The single byte is signed, which is why
  // the items must stay below 128.
  bytes[1] = char(count);  // items.size() < 128: the count is 02 n
  return bytes;
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes;
}

// A glyph file of each kind the check may read, by its extension; an SVG
// with text, which takes fonts to draw.
QByteArray GlyphFile(const QString& name) {
  // The .bmp, .ico and .PNG files all hold this one picture, and the "identical images" findings
  // of the check tests rest on that.
  const QImage picture = pl::test::GlyphImage(16, 16, pl::test::kOlive, 1);
  if (name.endsWith(QLatin1String(".bmp"))) return TBitmap(picture).SaveToBytes();
  if (name.endsWith(QLatin1String(".ico"))) return Encoded(picture, "ico");
  if (name.endsWith(QLatin1String(".svg"))) {
    // The view box is 20 by 16, so the glyph is 20 pixels wide at height 16 and 20 * 24 / 16 = 30
    // wide at height 24. Neither width is a multiple of its height, which check reports.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 16\">"
           "<text x=\"1\" y=\"13\" font-size=\"12\">Ab</text></svg>";
  }
  // Suffixes are compared with regard to case, so "d.PNG" gets the plain picture and "b.png" the
  // transparent one below.
  if (name.endsWith(QLatin1String(".PNG"))) return Encoded(picture, "png");
  if (name.endsWith(QLatin1String(".png"))) {
    // Its bottom-left colour is nowhere else: a finding, were it keyed.
    QImage alpha(16, 16, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    alpha.setPixel(0, 15, 0xffff0000);
    alpha.setPixel(8, 8, 0xff0000ff);
    return Encoded(alpha, "png");
  }
  return "not a glyph";
}

// An arrow pointing left at any size, in ink on the key colour olive.
QImage Arrow(int size, QColor ink = Qt::black) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor(pl::test::kOlive));
  QPainter p(&image);
  // The outline is laid out on a grid of 16 units and scaled, by 1.5 for size 24 for example.
  // Antialiasing is left off, so each pixel is either pure ink or pure key colour;
  // checkFindsLookAlikes relies on that when it turns the key into transparency.
  const double s = size / 16.0;
  const QPointF points[] = {{2 * s, 8 * s},   {8 * s, 2 * s},  {8 * s, 5 * s}, {14 * s, 5 * s},
                            {14 * s, 11 * s}, {8 * s, 11 * s}, {8 * s, 14 * s}};
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(points, 7);
  return image;
}

QImage Ring(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor(pl::test::kOlive));
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7));
  return image;
}

// A folder of glyphs that look alike or not, and the pack of the same.
struct TLikeSet {
  // Owns the folder and the pack on disk, so the set has to outlive every run of the tool that
  // reads them.
  QTemporaryDir dir;
  QString Folder() const { return dir.filePath(QStringLiteral("set")); }
  QString Pack() const { return dir.filePath(QStringLiteral("set.plk")); }
  TLikeSet() {
    // One shape in two colours, the same shape larger, and a different shape. The pack keeps the
    // two leading blanks of the names, while the files in the folder are named without them.
    const std::vector<TPackItem> items = {
        {QStringLiteral("  arrow.bmp"), TBitmap(Arrow(16))},
        {QStringLiteral("  arrow24.bmp"), TBitmap(Arrow(24))},
        {QStringLiteral("  arrowred.bmp"), TBitmap(Arrow(16, Qt::red))},
        {QStringLiteral("  ring.bmp"), TBitmap(Ring(16))}};
    QDir().mkpath(Folder());
    for (const TPackItem& item : items)
      item.Bitmap.SaveToFile(QDir(Folder()).filePath(item.Name.trimmed()));
    pl::WritePack(Pack(), items);
  }
};

// The names of similar's lines, and whether each line is DISTANCE<TAB>NAME
// with the distances ascending from the first.
QStringList SimilarNames(const QByteArray& out, int* first = nullptr) {
  QStringList names;
  // Below any real distance, so the first line always passes the order check and is also
  // recognised as the one whose distance goes to first.
  int last = -1;
  for (const QByteArray& line : out.split('\n')) {
    if (line.isEmpty()) continue;
    const QList<QByteArray> parts = line.split('\t');
    // A malformed or misordered line comes back as the only name in the list, so that the caller's
    // comparison fails and prints the reason.
    if (parts.size() != 2) return {QStringLiteral("bad line: ") + QString::fromUtf8(line)};
    const int d = parts[0].toInt();
    if (d < last) return {QStringLiteral("not ascending")};
    if (last < 0 && first) *first = d;
    last = d;
    names << QString::fromUtf8(parts[1]);
  }
  return names;
}

// Collects the records in the order of the file, so that callers can check the order as well as
// the contents.
std::vector<TPackItem> ReadBack(const QString& path) {
  std::vector<TPackItem> items;
  pl::ReadPack(path, [&](const QString& name, TBitmap b) {
    items.push_back({name, std::move(b)});
  });
  return items;
}

}  // namespace

class TestPackTool : public QObject {
  Q_OBJECT
 private slots:
  void helpAndMisuse_data();
  void helpAndMisuse();
  void commandHelpAndVersion_data();
  void commandHelpAndVersion();
  void listShowsEveryGlyph();
  void readFailuresReportWhatWasRead_data();
  void readFailuresReportWhatWasRead();
  void readFailuresNameTheRecord_data();
  void readFailuresNameTheRecord();
  void extractWritesByTheLastNamePart();
  void extractNeverLeavesItsFolder_data();
  void extractNeverLeavesItsFolder();
  void extractRefusesANameWithANul();
  void extractStopsAtTheFailingRecord_data();
  void extractStopsAtTheFailingRecord();
  void fullDiskLeavesNoCutFile_data();
  void fullDiskLeavesNoCutFile();
  void createBuildsWhatTheEditorSaves();
  void createRefusesAndKeepsTheOldPack_data();
  void createRefusesAndKeepsTheOldPack();
  void checkPackOrFolder_data();
  void checkPackOrFolder();
  void checkFolderNamesAFileThatDoesNotRead();
  void checkGivesNoReportOfHalfAPack_data();
  void checkGivesNoReportOfHalfAPack();
  void checkOfNoGlyphs_data();
  void checkOfNoGlyphs();
  void checkReadsGlyphsAsTheProgramShowsThem_data();
  void checkReadsGlyphsAsTheProgramShowsThem();
  void themesAreInputsToo();
  void similarListsTheNearestFirst_data();
  void similarListsTheNearestFirst();
  void checkFindsLookAlikes_data();
  void checkFindsLookAlikes();
  void fontsAreInputsToo();

 private:
  // Shared by all tests and all their data rows. File names in it must therefore differ between
  // tests, and rows that need a file of their own, or need one to be absent, put their tag into
  // the name.
  QTemporaryDir tmp_;
};

// Code 2 stands for a wrong command line and 0 for help that was asked for; work that was begun
// and failed gives 1 in the other tests. The test makes none of the files named here, so each
// refusal has to come from the arguments.
void TestPackTool::helpAndMisuse_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("code");
  QTest::addColumn<QByteArray>("stderrHas");
  QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray();
  QTest::newRow("-h") << QStringList{"-h"} << 0 << QByteArray();
  QTest::newRow("nothing") << QStringList{} << 2 << QByteArray("no command");
  QTest::newRow("unknown command") << QStringList{"frob", "x"} << 2 << QByteArray("\"frob\"");
  QTest::newRow("list without pack") << QStringList{"list"} << 2 << QByteArray("list takes");
  QTest::newRow("verify with two")
      << QStringList{"verify", "a", "b"} << 2 << QByteArray("verify takes");
  QTest::newRow("extract without folder")
      << QStringList{"extract", "a.plk"} << 2 << QByteArray("extract takes");
  QTest::newRow("check without target") << QStringList{"check"} << 2 << QByteArray("check takes");
  QTest::newRow("check with two") << QStringList{"check", "a", "b"} << 2
                                  << QByteArray("check takes");
  QTest::newRow("check, --formats without a list")
      << QStringList{"check", "dir", "--formats"} << 2 << QByteArray("--formats takes a value");
  QTest::newRow("check, unknown format") << QStringList{"check", "--formats", "png,tiff", "dir"}
                                         << 2 << QByteArray("unknown format in \"png,tiff\"");
  QTest::newRow("check, size not offered") << QStringList{"check", "--size=20", "dir"} << 2
                                           << QByteArray("one of 16, 22, 24, 32 and 48");
  QTest::newRow("check, --context of a folder")
      << QStringList{"check", "--context", "actions", "."} << 2
      << QByteArray("--context is for an icon theme");
  QTest::newRow("create, --size with files")
      << QStringList{"create", "--size", "22", "a.plk", "a.bmp"} << 2
      << QByteArray("--size and --context are for an icon theme or a font");
  QTest::newRow("check, --context of a font")
      << QStringList{"check", "--context", "actions", "icons.ttf"} << 2
      << QByteArray("--context is for an icon theme");
  QTest::newRow("create, size not offered")
      << QStringList{"create", "--size=20", "a.plk", "dir"} << 2 << QByteArray("one of 16, 22");
  QTest::newRow("create without pack") << QStringList{"create"} << 2 << QByteArray("create takes");
  // Someone who forgets to name the pack would have the first glyph file taken as the target and
  // overwritten, so a name that does not end in .plk is refused.
  QTest::newRow("create over a bmp") << QStringList{"create", "a.bmp", "b.bmp"} << 2
                                     << QByteArray("a.bmp: a pack file must end in .plk");
  QTest::newRow("help of an unknown command")
      << QStringList{"help", "frob"} << 2 << QByteArray("unknown command \"frob\"");
  QTest::newRow("help of two commands")
      << QStringList{"help", "list", "verify"} << 2 << QByteArray("help takes one command");
  // Asking for help does not excuse an unknown command, neither in this form nor as "help frob".
  QTest::newRow("--help of an unknown command")
      << QStringList{"frob", "--help"} << 2 << QByteArray("\"frob\"");
}

void TestPackTool::commandHelpAndVersion_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("starts");
  QTest::newRow("help") << QStringList{"help"} << QByteArray("Usage: pictolumina-pack COMMAND");
  // Both ways of asking for a command's help must begin with the same usage line.
  for (const char* command : {"list", "verify", "check", "extract", "create"}) {
    const QByteArray usage = "Usage: pictolumina-pack " + QByteArray(command) + ' ';
    QTest::newRow(QByteArray("help " + QByteArray(command)).constData())
        << QStringList{"help", command} << usage;
    QTest::newRow(QByteArray(QByteArray(command) + " --help").constData())
        << QStringList{command, "--help"} << usage;
  }
  // One argument is too few for extract, as the misuse table shows, but a -h among the arguments
  // is honoured before they are counted.
  QTest::newRow("-h among the arguments")
      << QStringList{"extract", "a.plk", "-h"} << QByteArray("Usage: pictolumina-pack extract ");
  QTest::newRow("--version") << QStringList{"--version"}
                             << QByteArray("pictolumina-pack (Pictolumina 2.0, build ");
}

void TestPackTool::commandHelpAndVersion() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, starts);
  const TRun r = Run(args);
  QCOMPARE(r.code, 0);
  QVERIFY2(r.out.startsWith(starts), r.out.constData());
  // With two or more arguments the output is a command's help and must run to more than three
  // lines; for "help" or "--version" alone one full line is enough.
  QVERIFY(r.out.endsWith("\n") && r.out.count('\n') > (args.size() > 1 ? 3 : 0));
  QCOMPARE(r.err, QByteArray());
}

void TestPackTool::helpAndMisuse() {
  QFETCH(QStringList, args);
  QFETCH(int, code);
  QFETCH(QByteArray, stderrHas);
  const TRun r = Run(args);
  QCOMPARE(r.code, code);
  // Output goes to one stream only. Help that was asked for is on stdout with nothing on stderr,
  // while misuse leaves stdout empty, so that a script reading it gets no stray text, and points
  // to --help on stderr.
  if (code == 0) {
    QVERIFY(r.out.startsWith("Usage: pictolumina-pack COMMAND"));
    QVERIFY(r.err.isEmpty());
  } else {
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(stderrHas), r.err.constData());
    QVERIFY(r.err.contains("--help"));
  }
}

void TestPackTool::listShowsEveryGlyph() {
  const QString pack = tmp_.filePath(QStringLiteral("list.plk"));
  // Each record tries one rule of the image count: a single square, four squares side by side,
  // five squares, a picture narrower than it is high, and an empty bitmap whose name goes beyond
  // ASCII.
  pl::WritePack(pack, {{QStringLiteral("  arrow.bmp"), FromBytes(pl::test::Bmp4())},
                       {QStringLiteral("    strip.bmp"), FromBytes(pl::test::Bmp24(64, 16))},
                       {QStringLiteral("  five.bmp"), FromBytes(pl::test::Bmp24(80, 16))},
                       {QStringLiteral("  narrow.bmp"), FromBytes(pl::test::Bmp24(8, 16))},
                       {QStringLiteral("  über €.bmp"), TBitmap()}});
  const TRun r = Run({QStringLiteral("list"), pack});
  QCOMPARE(r.code, 0);
  QCOMPARE(r.err, QByteArray());
  // The columns are number, size, images in the strip, bytes and the stored name with its blanks.
  // 64 / 16 gives 4 images, 80 / 16 would give 5 but the count stops at 4, and 8 / 16 still counts
  // as 1. The bytes are those of the whole BMP: 64 * 3 * 16 + 54 of headers = 3126.
  QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("1\t16x16\t1\t246\t  arrow.bmp\n"
                                                    "2\t64x16\t4\t3126\t    strip.bmp\n"
                                                    "3\t80x16\t4\t3894\t  five.bmp\n"
                                                    "4\t8x16\t1\t438\t  narrow.bmp\n"
                                                    "5\t0x0\t1\t0\t  über €.bmp\n"
                                                    "5 glyphs\n"));
  // verify reads the same records but prints only the closing count.
  const TRun v = Run({QStringLiteral("verify"), pack});
  QCOMPARE(v.code, 0);
  QCOMPARE(v.out, QByteArray("5 glyphs\n"));
}

void TestPackTool::readFailuresReportWhatWasRead_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QByteArray>("file");  // empty: no such file
  QTest::addColumn<QByteArray>("out");
  QTest::addColumn<QByteArray>("err");
  const std::vector<TPackItem> two = {{QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp4())},
                                      {QStringLiteral("  b.bmp"), FromBytes(pl::test::Bmp4())}};
  const QByteArray shortPack = PackWithCount(3, two);
  QByteArray badImage = PackWithCount(2, two);
  // A record ends with its image and this image is 246 bytes long, so going back 246 from the end
  // of the pack lands on the "B" of the second one.
  badImage[badImage.size() - 246] = 'X';  // the second image no longer starts with "BM"
  const QByteArray lines = "1\t16x16\t1\t246\t  a.bmp\n2\t16x16\t1\t246\t  b.bmp\n";

  QTest::newRow("list, short") << "list" << shortPack << lines
                               << QByteArray(": Stream-Read-Fehler (after 2 glyphs)\n");
  QTest::newRow("verify, short") << "verify" << shortPack << QByteArray()
                                 << QByteArray(": Stream-Read-Fehler (after 2 glyphs)\n");
  // list prints each glyph as soon as it is read, so the first line is already out when the second
  // image fails. Only that line is expected here.
  QTest::newRow("list, bad image") << "list" << badImage << lines.left(lines.indexOf('\n') + 1)
                                   << QByteArray(": Bitmap ist ungültig (after 1 glyphs)\n");
  // A bitmap in place of a pack fails at its first byte, which is no tag of an integer, hence the
  // zero glyphs.
  QTest::newRow("verify, foreign")
      << "verify" << pl::test::Bmp4() << QByteArray()
      << QByteArray(": Ungültiger Eigenschaftswert (after 0 glyphs)\n");
  QTest::newRow("list, missing") << "list" << QByteArray() << QByteArray()
                                 << QByteArray(" kann nicht geöffnet werden.\n");
}

void TestPackTool::readFailuresReportWhatWasRead() {
  QFETCH(QString, command);
  QFETCH(QByteArray, file);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);
  const QString pack = tmp_.filePath(QStringLiteral("bad-%1.plk").arg(QTest::currentDataTag()));
  // The row for the missing file writes nothing and relies on its name, made from the row's tag,
  // not being there from another row.
  if (!file.isEmpty()) WriteAll(pack, file);
  const TRun r = Run({command, pack});
  QCOMPARE(r.code, 1);
  // The glyphs read before the failure stay on stdout; the error itself goes to stderr only.
  QCOMPARE(r.out, out);
  QVERIFY2(r.err.contains(pack.toUtf8()), r.err.constData());  // names the file
  QVERIFY2(r.err.endsWith(err), r.err.constData());
}

void TestPackTool::readFailuresNameTheRecord_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QByteArray>("record");
  const std::vector<TPackItem> two = {{QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp4())},
                                      {QStringLiteral("  b.bmp"), FromBytes(pl::test::Bmp4())}};
  QByteArray badImage = PackWithCount(2, two);
  badImage[badImage.size() - 246] = 'X';
  QByteArray badHeaderText = PackWithCount(2, two);
  badHeaderText[4] = 0x7f;  // the header text's tag, after count 02 02 and version 02 01
  QByteArray badFirstName = PackWithCount(2, two);
  // 06 is the tag of a short string and 07 its length, two blanks and the five letters of "a.bmp".
  // Spoiling the tag makes the first record fail at its very start, right after the header, and
  // the error has to say "glyph 1" there and not "header".
  const qsizetype first = badFirstName.indexOf("\x06\x07  a.bmp");
  QVERIFY(first > 0);
  badFirstName[first] = 0x7f;
  // The count promises three glyphs and two are there, so the third is blamed although not a byte
  // of it exists.
  QTest::newRow("cut short") << PackWithCount(3, two) << QByteArray(", glyph 3: ");
  QTest::newRow("bad image") << badImage << QByteArray(", glyph 2: ");
  QTest::newRow("no count") << pl::test::Bmp4() << QByteArray(", header: ");
  QTest::newRow("bad header text") << badHeaderText << QByteArray(", header: ");
  QTest::newRow("bad first name") << badFirstName << QByteArray(", glyph 1: ");
}

void TestPackTool::readFailuresNameTheRecord() {
  QFETCH(QByteArray, file);
  QFETCH(QByteArray, record);
  const QString pack = tmp_.filePath(QStringLiteral("record-%1.plk").arg(QTest::currentDataTag()));
  WriteAll(pack, file);
  // Both commands must name the place alike. The comparison starts at the beginning of the
  // message, so nothing may stand between the pack's path and the record.
  for (const QStringList& args :
       {QStringList{"verify", pack}, QStringList{"extract", pack, tmp_.filePath("record-out")}}) {
    const TRun r = Run(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.startsWith("pictolumina-pack: " + pack.toUtf8() + record), r.err.constData());
  }
}

// A glyph's file is named by the part of its stored name after the last
// separator, without the blanks around it: "  a.bmp" is the pack editor's
// list text for the file "a.bmp".
void TestPackTool::extractWritesByTheLastNamePart() {
  const QByteArray first = pl::test::Bmp4(16, 16, 1);
  const QByteArray second = pl::test::Bmp4(16, 16, 2);
  const QString pack = tmp_.filePath(QStringLiteral("extract.plk"));
  // The first and the last record both come down to "a.bmp", with different pictures to tell which
  // was written last. The second has a Windows path and the third climbs two folders up.
  pl::WritePack(pack, {{QStringLiteral("  a.bmp"), FromBytes(first)},
                       {QStringLiteral("C:\\glyphs\\b.bmp"), FromBytes(pl::test::Bmp24(64, 16))},
                       {QStringLiteral("../../c.bmp"), FromBytes(pl::test::Bmp4())},
                       {QStringLiteral("  my glyph.bmp  "), FromBytes(pl::test::Bmp4(16, 16, 3))},
                       {QStringLiteral("a.bmp"), FromBytes(second)}});
  const QString out = tmp_.filePath(QStringLiteral("out/deeper"));  // made when missing
  const TRun r = Run({QStringLiteral("extract"), pack, out});
  QCOMPARE(r.code, 0);
  // Records are counted, not files: five glyphs end up in four files.
  QCOMPARE(r.out, QByteArray("5 glyphs\n"));
  const QDir dir(out);
  QCOMPARE(dir.entryList(QDir::Files, QDir::Name),
           QStringList({QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("c.bmp"),
                        QStringLiteral("my glyph.bmp")}));
  // The later one wins, as with two equal names.
  QCOMPARE(ReadAll(dir.filePath(QStringLiteral("a.bmp"))), second);
  QCOMPARE(ReadAll(dir.filePath(QStringLiteral("b.bmp"))), pl::test::Bmp24(64, 16));
  QCOMPARE(ReadAll(dir.filePath(QStringLiteral("my glyph.bmp"))), pl::test::Bmp4(16, 16, 3));
  // From out/deeper, "../../c.bmp" would have landed exactly here.
  QVERIFY(!QFile::exists(tmp_.filePath(QStringLiteral("c.bmp"))));
}

void TestPackTool::extractNeverLeavesItsFolder_data() {
  QTest::addColumn<QString>("name");
  // Each name, once cut at its last separator and stripped of blanks, is empty, "." or "..", none
  // of which can name a file. "glyphs/" leaves nothing after the slash, for example, and "  .." is
  // only dangerous after the blanks are gone.
  QTest::newRow("empty") << "";
  QTest::newRow("dot dot") << "..";
  QTest::newRow("dot") << ".";
  QTest::newRow("slash dot dot") << "glyphs/..";
  QTest::newRow("backslash dot") << "glyphs\\.";
  QTest::newRow("trailing slash") << "glyphs/";
  QTest::newRow("blanks only") << "glyphs\\   ";
  QTest::newRow("blanks and dot dot") << "  ..";
}

void TestPackTool::extractNeverLeavesItsFolder() {
  QFETCH(QString, name);
  QTemporaryDir root;
  const QString pack = root.filePath(QStringLiteral("p.plk"));
  // The odd name stands between two plain ones, so the test sees both that the record before it is
  // written and that the one after it is not.
  pl::WritePack(pack, {{QStringLiteral("  ok.bmp"), FromBytes(pl::test::Bmp4())},
                       {name, FromBytes(pl::test::Bmp4())},
                       {QStringLiteral("  after.bmp"), FromBytes(pl::test::Bmp4())}});
  const QString out = root.filePath(QStringLiteral("out"));
  const TRun r = Run({QStringLiteral("extract"), pack, out});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.err.contains("glyph 2 is named \"" + name.toUtf8() + "\""), r.err.constData());
  QVERIFY(r.err.contains(pack.toUtf8()));
  QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("ok.bmp")});
  // The folder above the target must hold just the target and the pack, so a file written one
  // level up would show.
  QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList({QStringLiteral("out"), QStringLiteral("p.plk")}));
  QVERIFY(QFileInfo(out).isDir());
}

void TestPackTool::extractRefusesANameWithANul() {
  // The system's file calls would end the name at the NUL and write "a".
  QTemporaryDir root;
  const QString pack = root.filePath(QStringLiteral("p.plk"));
  pl::WritePack(pack, {{QStringLiteral("  ok.bmp"), FromBytes(pl::test::Bmp4())},
                       {QStringLiteral("a#b.bmp"), FromBytes(pl::test::Bmp4())}});
  // Put together from pieces, since a plain literal would be cut at the NUL when converted. The
  // name is written to the pack with "#" first and the byte swapped afterwards: both are one byte,
  // so the stored length of 7 still holds.
  const QByteArray name = QByteArray("a") + '\0' + "b.bmp";
  QByteArray bytes = ReadAll(pack);
  QVERIFY(
      bytes.contains("\x06\x07"
                     "a#b.bmp"));
  WriteAll(pack, bytes.replace("\x06\x07"
                               "a#b.bmp",
                               "\x06\x07" + name));
  const QString out = root.filePath(QStringLiteral("out"));
  const TRun r = Run({QStringLiteral("extract"), pack, out});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.err.contains("glyph 2 is named \"" + name + "\", which names no file"),
           r.err.constData());
  // Neither the whole name nor the "a" before the NUL may have become a file.
  QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("ok.bmp")});
}

void TestPackTool::extractStopsAtTheFailingRecord_data() {
  QTest::addColumn<QString>("fault");
  QTest::newRow("none, names repeat") << "none";
  QTest::newRow("bad image") << "image";
  QTest::newRow("cut short") << "cut";
  QTest::newRow("file not writable") << "write";
}

// Hundreds of glyphs, so that the work is spread over batches and threads:
// the files come out as writing them one after the other makes them, and a
// failure stops at its record with every record before it written.
void TestPackTool::extractStopsAtTheFailingRecord() {
  QFETCH(QString, fault);
  constexpr int kGlyphs = 300;
  constexpr int kBad = 200;  // the record that fails
  const bool repeat = fault == QLatin1String("none");
  std::vector<TPackItem> items;
  for (int i = 1; i <= kGlyphs; ++i) {
    // With repeat the 300 records share seven names, i % 7, and otherwise each has its own. The
    // picture depends on i in both cases, so a file's bytes tell which record wrote it.
    items.push_back({QStringLiteral("  g%1.bmp").arg(repeat ? i % 7 : i, 3, 10, QLatin1Char('0')),
                     FromBytes(pl::test::Bmp4(16, 16, i))});
  }
  QTemporaryDir root;
  const QString pack = root.filePath(QStringLiteral("p.plk"));
  pl::WritePack(pack, items);
  QByteArray bytes = ReadAll(pack);
  // Finds where the image of record 200 begins; the faults that touch the pack are placed from
  // here, so they strike the same record.
  const qsizetype bad = bytes.indexOf(items[kBad - 1].Bitmap.SaveToBytes());  // each is unique
  QVERIFY(bad > 0);
  if (fault == QLatin1String("image")) bytes[bad] = 'X';
  // Ten bytes of the image stay, so the record has begun but cannot be finished.
  if (fault == QLatin1String("cut")) bytes.truncate(bad + 10);
  WriteAll(pack, bytes);
  const QDir out(root.filePath(QStringLiteral("out")));
  QVERIFY(QDir().mkpath(out.path()));
  // A folder already bearing the glyph's name keeps a file of that name from being created, while
  // reading the pack goes well.
  if (fault == QLatin1String("write")) QVERIFY(out.mkdir(items[kBad - 1].Name.trimmed()));

  const TRun r = Run({QStringLiteral("extract"), pack, out.path()});
  if (repeat) {
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QByteArray("300 glyphs\n"));
    QCOMPARE(out.entryList(QDir::Files).size(), 7);
    // The last seven numbers, 294 to 300, leave each remainder from 0 to 6 exactly once, so they
    // are the last records of the seven names. Work done in parallel must still let the later
    // record win.
    for (int i = kGlyphs - 6; i <= kGlyphs; ++i) {  // the last glyph of each name
      QCOMPARE(ReadAll(out.filePath(items[i - 1].Name.trimmed())),
               items[i - 1].Bitmap.SaveToBytes());
    }
    return;
  }
  QCOMPARE(r.code, 1);
  // The number and the count must come out as in a plain loop, however the batches were shared
  // among the threads: glyph 200 fails, and 199 were done.
  QVERIFY2(r.err.contains(", glyph 200: ") && r.err.endsWith("(after 199 glyphs)\n"),
           r.err.constData());
  // Every record before the failing one must be there with its full contents, even those handled
  // in the same batch.
  for (int i = 1; i < kBad; ++i) {
    QCOMPARE(ReadAll(out.filePath(items[i - 1].Name.trimmed())), items[i - 1].Bitmap.SaveToBytes());
  }
  // A record that was not read is not written. (Files of later records that
  // were written while the failing one was being written may stay.)
  if (fault != QLatin1String("write")) QCOMPARE(out.entryList(QDir::Files).size(), kBad - 1);
}

void TestPackTool::fullDiskLeavesNoCutFile_data() {
  QTest::addColumn<TFullDisk::Kind>("kind");
  QTest::addColumn<QString>("command");
  // Both commands that write files are tried on both kinds of full disk.
  for (const char* command : {"extract", "create"}) {
    QTest::addRow("size limit, %s", command) << TFullDisk::SizeLimit << command;
    QTest::addRow("tmpfs, %s", command) << TFullDisk::Tmpfs << command;
  }
}

// The tool on a full disk: it fails naming the file it could not write, and
// leaves neither an empty nor a cut file behind.
void TestPackTool::fullDiskLeavesNoCutFile() {
  QFETCH(TFullDisk::Kind, kind);
  QFETCH(QString, command);
  TFullDisk disk(kind);
  // Not every machine can provide each kind of full disk; where the setup gives a reason, the row
  // is skipped and does not fail.
  if (!disk.SkipReason().isEmpty()) QSKIP(qPrintable(disk.SkipReason()));
  QTemporaryDir src;
  const QString glyph = src.filePath(QStringLiteral("a.bmp"));
  WriteAll(glyph, pl::test::Bmp24(64, 16));
  const QString pack = src.filePath(QStringLiteral("p.plk"));
  pl::WritePack(pack, {{QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp24(64, 16))}});
  const QString out = disk.Path(QStringLiteral("out"));
  // The folder has to be made before the disk is filled, as making it takes space too.
  QVERIFY(QDir().mkdir(out));
  const QString target = command == QLatin1String("extract")
                             ? QDir(out).filePath(QStringLiteral("a.bmp"))
                             : QDir(out).filePath(QStringLiteral("new.plk"));
  disk.Fill();  // the file size limit holds for the tool as well
  // The arguments run differently: extract takes the pack and then the folder, create the pack to
  // write and then the glyphs.
  const TRun r = command == QLatin1String("extract") ? Run({command, pack, out})
                                                     : Run({command, target, glyph});
  disk.Unfill();
  QCOMPARE(r.code, 1);
  const QString err = QString::fromUtf8(r.err);
  // The file that was not written is named, after the pack and the glyph
  // being written when it failed.
  const QString named = pl::EFCreateError(target).Message() + QLatin1Char(' ');
  QVERIFY2(err.startsWith(QStringLiteral("pictolumina-pack: ")) && err.contains(named),
           r.err.constData());
  if (command == QLatin1String("extract"))
    QVERIFY(err.contains(pack + QStringLiteral(", glyph 1: ")));
  // Hidden entries are listed too, so a temporary file with a leading dot would be noticed.
  QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList());
}

void TestPackTool::createBuildsWhatTheEditorSaves() {
  QTemporaryDir src;
  // "Ölfass" and "öde" differ in the case of a letter beyond A-Z: the list
  // orders them without regard to it, in every locale.
  const QStringList names = {"Zeta.bmp",       "alpha.BMP",  "Tool.Open.bmp", "Beta.bmp",
                             "über.bmp",       "_under.bmp", "a10.bmp",       "a9.bmp",
                             "Ärger.bmp",      "Ölfass.bmp", "öde.bmp",       "arrow.Left.bmp",
                             "arrow.right.bmp"};
  QStringList files;
  // The pictures alternate between two formats and vary with i, so a glyph that ended up under
  // another's name would have the wrong bytes.
  for (qsizetype i = 0; i < names.size(); ++i) {
    files << src.filePath(names[i]);
    WriteAll(files.last(),
             i % 2 ? pl::test::Bmp4(16, 16, int(i)) : pl::test::Bmp24(32, 16, int(i)));
  }
  const QString pack = src.filePath(QStringLiteral("made.plk"));
  // A file is already there, so the run also shows that create replaces an existing pack.
  WriteAll(pack, "an older pack");
  const TRun r = Run(QStringList{QStringLiteral("create"), pack} + files);
  QCOMPARE(r.code, 0);
  QCOMPARE(r.out, QByteArray::number(names.size()) + " glyphs\n");
  QVERIFY(r.err.isEmpty());

  // Names that would meet at their first dot keep theirs up to the last.
  auto itemText = [](const QString& n) {
    // Cut at the first dot, "arrow.Left.bmp" and "arrow.right.bmp" would both be "  arrow.bmp", so
    // they become "  arrow.left.bmp" and "  arrow.right.bmp". "Tool.Open.bmp" meets no other name
    // and is shortened to "  tool.bmp".
    return n.startsWith(QLatin1String("arrow."))
               ? QStringLiteral("  ") + n.chopped(4).toLower() + QStringLiteral(".bmp")
               : pl::GlyphItemText(n);
  };
  QStringList expected;
  for (const QString& n : names) expected << itemText(n);
  std::sort(expected.begin(), expected.end(),
            [](const QString& a, const QString& b) { return pl::CompareGlyphText(a, b) < 0; });
  const std::vector<TPackItem> items = ReadBack(pack);
  QStringList got;
  for (const TPackItem& item : items) got << item.Name;
  QCOMPARE(got, expected);
  // The expected list is built with the program's own naming function, so a few names are also
  // spelled out here. They show that A-Z is lowered, while a capital beyond it, as in "Ärger", is
  // kept.
  QVERIFY(got.contains(QStringLiteral("  tool.bmp")) &&
          got.contains(QStringLiteral("  Ärger.bmp")) &&
          got.contains(QStringLiteral("  arrow.left.bmp")));
  QHash<QString, QByteArray> bytesByName;
  // The pack is sorted and the files are not, so bytes are matched by name and not by position.
  for (qsizetype i = 0; i < names.size(); ++i) bytesByName[itemText(names[i])] = ReadAll(files[i]);
  for (const TPackItem& item : items) {  // each glyph keeps its file's own bytes
    QCOMPARE(item.Bitmap.SaveToBytes(), bytesByName.value(item.Name));
  }
}

void TestPackTool::createRefusesAndKeepsTheOldPack_data() {
  // Files made in the folder; "!" marks a non-BMP, "~" a BMP cut short, "-" a missing file.
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("blamed");
  QTest::addColumn<QByteArray>("err");
  QTest::newRow("not a bitmap") << QStringList{"a.bmp", "!b.bmp", "c.bmp"} << "b.bmp"
                                << QByteArray(": Bitmap ist ungültig\n");
  QTest::newRow("cut in its colour table")  // a plain header, yet not a picture
      << QStringList{"a.bmp", "~b.bmp"} << "b.bmp" << QByteArray(": Bitmap ist ungültig\n");
  QTest::newRow("missing") << QStringList{"a.bmp", "-gone.bmp"} << "gone.bmp"
                           << QByteArray(" kann nicht geöffnet werden.\n");
  // The file that comes second is blamed, since only then is the name taken, and the message
  // quotes the name it would have had.
  QTest::newRow("same name") << QStringList{"Arrow.bmp", "b.bmp", "arrow.BMP"} << "arrow.BMP"
                             << QByteArray("gives the name \"  arrow.bmp\", which ");
  // These two differ only in case, so keeping the name up to the last dot would not part them
  // either, and the refusal quotes the short form.
  QTest::newRow("same name but for the extension")
      << QStringList{"x.one.bmp", "X.one.BMP"} << "X.one.BMP"
      << QByteArray("gives the name \"  x.bmp\"");
  QTest::newRow("same name, a letter folded to ASCII")  // the Kelvin sign folds to k
      << QStringList{"k.bmp", "\u212A.bmp"} << "\u212A.bmp" << QByteArray("gives the name");
  // The files are taken in the order given: the unreadable one is met before the third file
  // repeats the first one's name, so it is the one reported.
  QTest::newRow("bad file before the duplicate")
      << QStringList{"a.bmp", "!z.bmp", "A.bmp"} << "z.bmp"
      << QByteArray(": Bitmap ist ungültig\n");
}

void TestPackTool::createRefusesAndKeepsTheOldPack() {
  QFETCH(QStringList, names);
  QFETCH(QString, blamed);
  QFETCH(QByteArray, err);
  QTemporaryDir src;
  QStringList files;
  for (QString n : names) {  // each in a folder of its own, so that names may repeat
    const QChar mark = n.front();
    const bool marked =
        mark == QLatin1Char('!') || mark == QLatin1Char('-') || mark == QLatin1Char('~');
    if (marked) n.remove(0, 1);
    const QString dir = src.filePath(QString::number(files.size()));
    QDir().mkpath(dir);
    files << QDir(dir).filePath(n);
    if (mark == QLatin1Char('!')) {
      WriteAll(files.last(), "no bitmap");
    } else if (mark == QLatin1Char('~')) {
      // The headers take 54 bytes and the 16 colours another 64, up to 118, so cutting at 100
      // leaves whole headers and a broken colour table.
      WriteAll(files.last(), pl::test::Bmp4().left(100));
    } else if (mark != QLatin1Char('-')) {
      WriteAll(files.last(), pl::test::Bmp4());
    }
  }
  const QString pack = src.filePath(QStringLiteral("kept.plk"));
  WriteAll(pack, "the older pack");
  const TRun r = Run(QStringList{QStringLiteral("create"), pack} + files);
  QCOMPARE(r.code, 1);
  QVERIFY(r.out.isEmpty());
  // The comparison regards case, so "arrow.BMP" finds the third file and not "Arrow.bmp". Each
  // blamed name has to be among the row's names, because the result is dereferenced unchecked.
  const QString blamedPath = *std::find_if(files.begin(), files.end(), [&](const QString& f) {
    return QFileInfo(f).fileName() == blamed;
  });
  // An unreadable picture or a repeated name is reported with the path first; a file that cannot
  // be opened gets a sentence that begins with "Datei".
  QVERIFY2(r.err.startsWith("pictolumina-pack: " + blamedPath.toUtf8()) ||
               r.err.startsWith("pictolumina-pack: Datei " + blamedPath.toUtf8()),
           r.err.constData());
  QVERIFY2(r.err.contains(err), r.err.constData());
  QCOMPARE(ReadAll(pack), QByteArray("the older pack"));
  // The trailing star and the hidden entries would also reveal a temporary file that create left
  // beside the pack.
  QCOMPARE(QDir(src.path()).entryList({QStringLiteral("*.plk*")}, QDir::Files | QDir::Hidden),
           QStringList{QStringLiteral("kept.plk")});
}

void TestPackTool::checkPackOrFolder_data() {
  using pl::test::GlyphImage;
  QTest::addColumn<QStringList>("names");  // in code-point order: a folder lists them so
  QTest::addColumn<QList<QImage>>("images");
  QTest::addColumn<int>("code");
  QTest::addColumn<QByteArray>("out");
  QTest::newRow("nothing found") << QStringList{"  a.bmp", "  b.bmp"}
                                 << QList<QImage>{GlyphImage(16, 16, pl::test::kOlive, 1),
                                                  GlyphImage(32, 16, pl::test::kSilver, 2)}
                                 << 0 << QByteArray();
  // The bottom-left pixel gives the key colour. It is the only olive one on teal, so keying the
  // picture would make nothing but that pixel transparent.
  QImage keyAlone(16, 16, QImage::Format_RGB32);
  keyAlone.fill(pl::test::kTeal);
  keyAlone.setPixel(0, 15, pl::test::kOlive);
  // One glyph for each kind of finding, each drawn so as not to set off another: "A" and "a"
  // differ in their pictures, and the 24 by 24 glyph has a proper width and only the wrong height.
  // The report goes by kind of finding, not by the order of the glyphs.
  QTest::newRow("one of each")
      << QStringList{"  A.bmp",     "  a.bmp",    "  key.bmp", "  same1.bmp",
                     "  same2.bmp", "  tall.bmp", "  wide.bmp"}
      << QList<QImage>{GlyphImage(16, 16, pl::test::kOlive, 1),
                       GlyphImage(16, 16, pl::test::kOlive, 2),
                       keyAlone,
                       GlyphImage(16, 16, pl::test::kOlive, 3),
                       GlyphImage(16, 16, pl::test::kOlive, 3),
                       GlyphImage(24, 24, pl::test::kOlive, 4),
                       GlyphImage(20, 16, pl::test::kOlive, 5)}
      << 1
      << QByteArray(
             "\"  wide.bmp\": 20 x 16: the width is not a multiple of the height\n"
             "\"  tall.bmp\": 24 pixels high, where most of the set is 16\n"
             "\"  key.bmp\": the key colour #808000 appears nowhere else in the first image, so "
             "nothing is transparent\n"
             "\"  same1.bmp\", \"  same2.bmp\": identical images\n"
             "\"  A.bmp\", \"  a.bmp\": the same name without regard to case\n");
}

// The same glyphs as a pack and as the folder that extracting it makes give
// the same report. (Their glyphs are dots alike: look-alikes are left to
// checkFindsLookAlikes.)
void TestPackTool::checkPackOrFolder() {
  QFETCH(QStringList, names);
  QFETCH(QList<QImage>, images);
  QFETCH(int, code);
  QFETCH(QByteArray, out);
  QTemporaryDir dir;
  std::vector<TPackItem> items;
  for (qsizetype i = 0; i < names.size(); ++i) items.push_back({names[i], TBitmap(images[i])});
  const QString pack = dir.filePath(QStringLiteral("set.plk"));
  pl::WritePack(pack, items);
  const QString folder = dir.filePath(QStringLiteral("set"));
  QDir().mkpath(folder);
  // The files keep the leading blanks of the stored names, since the report quotes names as they
  // are and has to match the pack's. "A" and "a" side by side need a file system that regards
  // case.
  for (const TPackItem& item : items) item.Bitmap.SaveToFile(QDir(folder).filePath(item.Name));
  for (const QString& target : {pack, folder}) {
    const TRun r = Run({QStringLiteral("check"), QStringLiteral("--near=0"), target});
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, QByteArray());
  }
}

void TestPackTool::checkFolderNamesAFileThatDoesNotRead() {
  QTemporaryDir dir;
  WriteAll(dir.filePath(QStringLiteral("a.bmp")), pl::test::Bmp4());
  WriteAll(dir.filePath(QStringLiteral("bad.bmp")), "no bitmap");
  const TRun r = Run({QStringLiteral("check"), dir.path()});
  // In a folder an unreadable file is a finding like others, so it goes to stdout and stderr stays
  // empty. A pack that breaks off is an error instead, as the next test shows.
  QCOMPARE(r.code, 1);
  QCOMPARE(r.out, QByteArray("\"bad.bmp\": cannot be read: Bitmap ist ungültig\n"));
  QCOMPARE(r.err, QByteArray());
}

void TestPackTool::checkGivesNoReportOfHalfAPack_data() {
  QTest::addColumn<QByteArray>("file");  // empty: no such file
  QTest::addColumn<QByteArray>("err");
  // Two identical glyphs: a finding, were the rest of the pack there.
  const std::vector<TPackItem> two = {{QStringLiteral("  a.bmp"), FromBytes(pl::test::Bmp4())},
                                      {QStringLiteral("  b.bmp"), FromBytes(pl::test::Bmp4())}};
  QTest::newRow("short") << PackWithCount(3, two)
                         << QByteArray(": Stream-Read-Fehler (after 2 glyphs)\n");
  QTest::newRow("missing") << QByteArray() << QByteArray(" kann nicht geöffnet werden.\n");
  QTest::newRow("not a pack") << pl::test::Bmp4()
                              << QByteArray(": Ungültiger Eigenschaftswert (after 0 glyphs)\n");
}

void TestPackTool::checkGivesNoReportOfHalfAPack() {
  QFETCH(QByteArray, file);
  QFETCH(QByteArray, err);
  const QString pack = tmp_.filePath(QStringLiteral("check-%1.plk").arg(QTest::currentDataTag()));
  if (!file.isEmpty()) WriteAll(pack, file);
  const TRun r = Run({QStringLiteral("check"), pack});
  QCOMPARE(r.code, 1);
  // The two glyphs that were read are identical, yet nothing is reported: findings over part of a
  // set could mislead, so they wait until the whole pack is in.
  QCOMPARE(r.out, QByteArray());
  QVERIFY2(r.err.startsWith("pictolumina-pack: "), r.err.constData());
  QVERIFY2(r.err.contains(pack.toUtf8()), r.err.constData());
  QVERIFY2(r.err.endsWith(err), r.err.constData());
}

void TestPackTool::checkOfNoGlyphs_data() {
  QTest::addColumn<bool>("pack");
  QTest::addColumn<QStringList>("files");  // the folder's
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<int>("code");
  QTest::addColumn<QByteArray>("err");  // after the target's name
  // The message names the formats that were looked for, so a user with other files sees which
  // option is needed.
  const QByteArray bmpOnly = ": found no glyphs (*.bmp; --formats names others)\n";
  QTest::newRow("empty pack") << true << QStringList() << QStringList() << 0 << QByteArray();
  QTest::newRow("empty folder") << false << QStringList() << QStringList() << 1 << bmpOnly;
  // "c.bmp.txt" has .bmp in the middle of its name, but only the last extension counts.
  QTest::newRow("PNG and SVG, not asked for")
      << false << QStringList{"a.png", "b.svg", "c.bmp.txt"} << QStringList() << 1 << bmpOnly;
  // Asking for PNG adds to BMP and does not replace it, which is why the message lists both.
  QTest::newRow("SVG, PNG asked for")
      << false << QStringList{"b.svg", "c.txt"} << QStringList{"--formats", "png"} << 1
      << QByteArray(": found no glyphs (*.bmp, *.png)\n");
}

// Nothing to check in a folder is said, not passed as a clean set: the
// folder is likely not the one meant. A pack without glyphs is what it holds.
void TestPackTool::checkOfNoGlyphs() {
  QFETCH(bool, pack);
  QFETCH(QStringList, files);
  QFETCH(QStringList, options);
  QFETCH(int, code);
  QFETCH(QByteArray, err);
  QTemporaryDir dir;
  QString target = dir.filePath(QStringLiteral("glyphs"));
  if (pack) {
    target += QStringLiteral(".plk");
    pl::WritePack(target, std::vector<TPackItem>{});
  } else {
    QVERIFY(QDir().mkpath(target));
    for (const QString& name : files) WriteAll(QDir(target).filePath(name), GlyphFile(name));
  }
  const TRun r = Run(QStringList{QStringLiteral("check")} + options + QStringList{target});
  QCOMPARE(r.code, code);
  QCOMPARE(r.out, QByteArray());
  // An empty expectation means that stderr is empty too; otherwise the whole message is compared,
  // with the target's path in the middle.
  QCOMPARE(r.err, err.isEmpty() ? err : "pictolumina-pack: " + target.toUtf8() + err);
}

void TestPackTool::checkReadsGlyphsAsTheProgramShowsThem_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QByteArray>("out");
  const QByteArray svgAt16 = "\"c.svg\": 20 x 16: the width is not a multiple of the height\n";
  // Without options only "a.bmp" is read, and a single glyph gives nothing to find.
  QTest::newRow("BMP") << QStringList() << QByteArray();
  // "b.png" is read here but is in no finding: its bottom-left red pixel would be reported as a
  // lone key colour if the picture were keyed and not drawn by its alpha. The upper-case "SVG" and
  // the file "d.PNG" show that neither formats nor extensions regard case.
  QTest::newRow("PNG and SVG") << QStringList{"--formats=png,SVG"}
                               << svgAt16 + "\"a.bmp\", \"d.PNG\": identical images\n";
  // The size acts on the SVG alone. It grows to 30 by 24 while the pictures stay 16 high, so it
  // also stands out by its height.
  QTest::newRow("PNG and SVG at 24")
      << QStringList{"--size", "24", "--formats", "svg,png"}
      << QByteArray(
             "\"c.svg\": 30 x 24: the width is not a multiple of the height\n"
             "\"c.svg\": 24 pixels high, where most of the set is 16\n"
             "\"a.bmp\", \"d.PNG\": identical images\n");
  QTest::newRow("all") << QStringList{"--formats", "all"}
                       << svgAt16 + "\"a.bmp\", \"d.PNG\", \"e.ico\": identical images\n";
}

// A folder's PNG, SVG and ICO glyphs are checked when asked for, each read
// as the program reads it: an SVG at the glyph size (with its text), a
// picture with transparent pixels by its alpha, so with no key to look at.
void TestPackTool::checkReadsGlyphsAsTheProgramShowsThem() {
  QFETCH(QStringList, options);
  QFETCH(QByteArray, out);
  QTemporaryDir dir;
  for (const char* name : {"a.bmp", "b.png", "c.svg", "d.PNG", "e.ico", "f.txt"}) {
    WriteAll(dir.filePath(name), GlyphFile(name));
  }
  const TRun r = Run(QStringList{QStringLiteral("check")} + options + QStringList{dir.path()});
  QCOMPARE(r.err, QByteArray());
  QCOMPARE(r.out, out);
  // Any finding makes the exit code 1, so the code follows from the expected report.
  QCOMPARE(r.code, out.isEmpty() ? 0 : 1);
}

void TestPackTool::themesAreInputsToo() {
  pl::test::TMiniTheme theme;
  // The path of the theme's folder. The runs below pass either this or the index file, and both
  // are taken as the theme.
  const QString dir = theme.File(QStringLiteral("."));
  // Every icon at 22 pixels: the broken one and the 48-pixel folder are
  // findings.
  TRun r = Run({"check", "--size", "22", dir});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.out.contains("\"broken\"") && r.out.contains("\"folder\""), r.out.constData());
  // Only the places, at their size: nothing to find.
  r = Run({"check", "--size=48", "--context", "PL", theme.Index()});
  // "PL" selects the context Places, by its beginning and without regard to case. With those icons
  // alone, 48 pixels is the common height and nothing stands out.
  QCOMPARE(r.code, 0);
  QCOMPARE(r.out, QByteArray());
  r = Run({"check", "--context", "emotes", dir});
  // This is 1 and not 2, since the command line is well formed and only the theme can tell that it
  // has no such context.
  QCOMPARE(r.code, 1);
  QVERIFY2(r.err.contains("no icons of context \"emotes\""), r.err.constData());

  // A file that does not read ends the writing: no pack, the file named.
  const QString pack = tmp_.filePath(QStringLiteral("actions.plk"));
  r = Run({"create", "--size", "22", "--context", "act", pack, dir});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.err.contains("broken.png"), r.err.constData());
  QVERIFY(!QFileInfo::exists(pack));
  for (const char* file : {"broken.png", "loop.png", "up.png"})
    QVERIFY(QFile::remove(theme.File(QStringLiteral("22/actions/") + QLatin1String(file))));
  r = Run({"create", "--size", "22", "--context", "act", pack, dir});
  QCOMPARE(r.code, 0);
  // The context has six icons, and three are left once the broken file, the loop and the link to a
  // folder are removed.
  QCOMPARE(r.out, QByteArray("3 glyphs\n"));
  QStringList names;
  std::vector<TBitmap> glyphs;
  pl::ReadPack(pack, [&](const QString& name, const TBitmap& bitmap) {
    names << name;
    glyphs.push_back(bitmap);
  });
  QCOMPARE(names, (QStringList{"  edit-copy.bmp", "  edit-paste.bmp", "  go-next-symbolic.bmp"}));
  QCOMPARE(glyphs[0].Height(), 22);
  QCOMPARE(glyphs[1].Height(), 16);  // only in the 16-pixel folder
  // Keyed strips; a symbolic icon keeps the theme's own colour.
  QCOMPARE(glyphs[2].Image().pixel(11, 11) & 0xFFFFFF, 0x2e3436u);
  // The two left corners have the same colour, as both belong to the background that is filled
  // with the key.
  QCOMPARE(glyphs[2].Image().pixel(0, 21) & 0xFFFFFF, glyphs[2].Image().pixel(0, 0) & 0xFFFFFF);
}

void TestPackTool::similarListsTheNearestFirst_data() {
  QTest::addColumn<bool>("pack");
  QTest::addColumn<QStringList>("args");  // after SOURCE
  QTest::addColumn<QStringList>("names");
  // The recoloured arrow is the same shape; the larger arrow next; the ring last.
  QTest::newRow("folder, by name") << false << QStringList{"arrow.bmp"}
                                   << QStringList{"arrowred.bmp", "arrow24.bmp", "ring.bmp"};
  // The plain and the red arrow have one shape, so this row also settles which of the two is
  // listed first.
  QTest::newRow("folder, -n 1") << false << QStringList{"arrow24.bmp", "-n", "1"}
                                << QStringList{"arrow.bmp"};
  QTest::newRow("pack, stored name") << true << QStringList{"  arrow.bmp", "-n", "2"}
                                     << QStringList{"  arrowred.bmp", "  arrow24.bmp"};
  // An option may stand before the name, and a stored name "  arrowred.bmp" is found without its
  // blanks and extension.
  QTest::newRow("pack, without blanks and extension")
      << true << QStringList{"-n", "2", "arrowred"} << QStringList{"  arrow.bmp", "  arrow24.bmp"};
}

// The glyph asked about is left out; a glyph file from elsewhere is not in
// the source, so nothing is left out.
void TestPackTool::similarListsTheNearestFirst() {
  QFETCH(bool, pack);
  QFETCH(QStringList, args);
  QFETCH(QStringList, names);
  const TLikeSet set;
  const QString source = pack ? set.Pack() : set.Folder();
  TRun r = Run(QStringList{"similar", source} + args);
  QCOMPARE(r.err, QByteArray());
  QCOMPARE(r.code, 0);
  int first = -1;
  QCOMPARE(SimilarNames(r.out, &first), names);
  // Only the 16-pixel arrows have a twin that differs in nothing but colour, and there the
  // distance must be exactly 0. The larger arrow is left out of this check, as its nearest
  // neighbour has another size.
  if (names.first().contains(QLatin1String("arrow")) &&
      args.first().contains(QLatin1String("arrow")) && !args.first().contains(QLatin1String("24")))
    QCOMPARE(first, 0);

  const QString outside = tmp_.filePath(QStringLiteral("outside.bmp"));
  TBitmap(Arrow(32, Qt::blue)).SaveToFile(outside);
  r = Run({"similar", source, outside, "-n", "1"});
  QCOMPARE(r.code, 0);
  QCOMPARE(SimilarNames(r.out).size(), 1);
  QVERIFY2(r.out.contains("arrow"), r.out.constData());

  // A name that is not in the source is found out only by reading it, so it gives 1, while the
  // malformed command lines below give 2.
  r = Run({"similar", source, "nothing-of-that-name"});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.err.contains("nothing-of-that-name: no such glyph"), r.err.constData());
  for (const QStringList& wrong :
       {QStringList{"similar", source}, QStringList{"similar", source, "arrow", "-n", "0"},
        QStringList{"similar", source, "arrow", "-n"}}) {
    r = Run(wrong);
    QCOMPARE(r.code, 2);
  }
}

void TestPackTool::checkFindsLookAlikes_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QByteArray>("out");  // the look-alike findings, after the others
  // A finding names its glyphs in the order of the set and gives the distance; 0 means one shape,
  // whatever its colour.
  const QByteArray same = "\"arrow.bmp\", \"arrowred.bmp\": look alike (distance 0)\n";
  QTest::newRow("by default") << QStringList() << same;
  QTest::newRow("--near 0: not checked") << QStringList{"--near", "0"} << QByteArray();
  // Any pair joins a group: the three arrows are one finding.
  QTest::newRow("--near wide")
      << QStringList{"--near=600"}
      << QByteArray(
             "\"arrow.bmp\", \"arrow24.bmp\", \"arrowred.bmp\": look alike (distance up to ");
}

// Two glyphs of one shape are a finding, nearest first; the same picture
// twice is an identical image and no more.
void TestPackTool::checkFindsLookAlikes() {
  QFETCH(QStringList, options);
  QFETCH(QByteArray, out);
  const TLikeSet set;
  TRun r = Run(QStringList{"check"} + options + QStringList{set.Folder()});
  QCOMPARE(r.err, QByteArray());
  QCOMPARE(r.code, 1);  // the 24-pixel arrow is too high for the set
  const qsizetype alike = r.out.indexOf("look alike");
  // Takes the report from the start of the first line that speaks of look-alikes. When that line
  // is the very first, no line break is found before it, and -1 + 1 = 0 takes the whole text.
  const QByteArray found = alike < 0 ? QByteArray() : r.out.mid(r.out.lastIndexOf('\n', alike) + 1);
  // Every text starts with an empty one, so the second half is needed: a row that expects nothing
  // must find nothing.
  QVERIFY2(found.startsWith(out) && (out.isEmpty() == found.isEmpty()), r.out.constData());
  // Not even the wide limit of 600 may draw the ring into the arrows' group.
  QVERIFY2(!r.out.contains("ring"), r.out.constData());

  QFile::copy(QDir(set.Folder()).filePath("arrow.bmp"), QDir(set.Folder()).filePath("copy.bmp"));
  r = Run(QStringList{"check"} + options + QStringList{set.Folder()});
  QVERIFY2(r.out.contains("\"arrow.bmp\", \"copy.bmp\": identical images\n"), r.out.constData());
  QVERIFY2(!r.out.contains("\"arrow.bmp\", \"copy.bmp\": look alike"), r.out.constData());
  QCOMPARE(Run({"check", "--near", "-1", set.Folder()}).code, 2);

  // A glyph drawn by its alpha is compared by its own shape, as the grid
  // reads it; one that does not read is in no finding but its own.
  QImage alpha = Arrow(16, Qt::blue).convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < alpha.height(); ++y) {
    for (int x = 0; x < alpha.width(); ++x) {
      // An exact comparison is enough, because the arrow is drawn without blended edges. What
      // becomes transparent is just the background, and the shape stays the same.
      if (alpha.pixel(x, y) == QColor(pl::test::kOlive).rgb()) alpha.setPixel(x, y, 0);
    }
  }
  QVERIFY(alpha.save(QDir(set.Folder()).filePath("arrowalpha.png")));
  WriteAll(QDir(set.Folder()).filePath(QStringLiteral("bad.bmp")), "no bitmap");
  r = Run(QStringList{"check", "--formats", "png"} + options + QStringList{set.Folder()});
  QVERIFY2(r.out.contains("\"bad.bmp\": cannot be read"), r.out.constData());
  // Its name may occur once, in the line that says it cannot be read, and in no comparison with
  // other glyphs.
  QCOMPARE(r.out.count("bad.bmp"), 1);
  // The blue arrow drawn by its alpha joins the look-alikes, except in the row that turns them
  // off.
  QCOMPARE(r.out.contains("\"arrowalpha.png\""), !out.isEmpty());

  // A pack of one shape in many colours is one finding, not one for each
  // of its pairs.
  std::vector<TPackItem> many;
  many.reserve(400);
  // 400 colours that are all different, so that no two pictures are identical: red starts again at
  // 0 from i = 256 on, where green changes from 0 to 100. Reported by pairs this would be 400 *
  // 399 / 2 = 79800 findings.
  for (int i = 0; i < 400; ++i)
    many.push_back({QStringLiteral("  a%1.bmp").arg(i, 3, 10, QLatin1Char('0')),
                    TBitmap(Arrow(16, QColor(i % 256, i / 256 * 100, 40)))});
  const QString pack = tmp_.filePath(QStringLiteral("many.plk"));
  pl::WritePack(pack, many);
  r = Run(QStringList{"check"} + options + QStringList{pack});
  QCOMPARE(r.out.count("look alike"), out.isEmpty() ? 0 : 1);
  if (!out.isEmpty())
    QVERIFY2(r.out.startsWith("\"  a000.bmp\", \"  a001.bmp\"") &&
                 r.out.contains("\"  a399.bmp\": look alike (distance up to 0)\n"),
             r.out.left(200).constData());
}

void TestPackTool::fontsAreInputsToo() {
  pl::test::TFontRecipe recipe;
  const QRect box(100, 0, 800, 800);
  // The two square glyphs share one box, so they draw the same under different names, and "a-two"
  // comes first in the font so that the sorting by name can be seen. The last glyph has no
  // outline.
  recipe.Glyphs = {{"ok", {0xF101}, QRect(0, 0, 900, 500)},
                   {"a-two", {0xF103}, box},
                   {"a-one", {0xF102}, box},
                   {"blank", {0xF104}, {}}};
  const QString font = tmp_.filePath(QStringLiteral("icons.ttf"));
  WriteAll(font, pl::test::MakeFont(recipe));
  // Two glyphs that draw the same are a finding; the blank one is no glyph.
  TRun r = Run({"check", font});
  QCOMPARE(r.code, 1);
  QVERIFY2(r.out.contains("\"a-one\"") && r.out.contains("\"a-two\"") && !r.out.contains("\"ok\""),
           r.out.constData());

  // Its glyphs by likeness: the twin first, at distance 0.
  r = Run({"similar", font, "a-one", "-n", "2"});
  QCOMPARE(r.code, 0);
  QVERIFY2(r.out.startsWith("0\ta-two\n"), r.out.constData());
  // Fonts have no contexts, so the option is misuse with code 2, as it is for check.
  QCOMPARE(Run({"similar", "--context", "actions", font, "a-one"}).code, 2);

  const QString pack = tmp_.filePath(QStringLiteral("icons.plk"));
  r = Run({"create", "--size", "24", pack, font});
  QCOMPARE(r.code, 0);
  // The glyph without an outline is left out, so four entries in the font make three in the pack.
  QCOMPARE(r.out, QByteArray("3 glyphs\n"));
  QStringList names;
  std::vector<TBitmap> glyphs;
  pl::ReadPack(pack, [&](const QString& name, const TBitmap& bitmap) {
    names << name;
    glyphs.push_back(bitmap);
  });
  QCOMPARE(names, (QStringList{"  a-one.bmp", "  a-two.bmp", "  ok.bmp"}));
  // Keyed strips of the size, the glyph in black.
  QCOMPARE(glyphs[0].Height(), 24);
  QCOMPARE(glyphs[0].Width(), 24);
  // The box of the first glyph covers the middle of the picture, so that pixel is ink, while the
  // corners tested next are key colour.
  QCOMPARE(glyphs[0].Image().pixel(12, 12) & 0xFFFFFF, 0u);
  QCOMPARE(glyphs[0].Image().pixel(0, 23) & 0xFFFFFF, glyphs[0].Image().pixel(0, 0) & 0xFFFFFF);

  // A hostile font: named, and the old pack stays.
  const QString cut = tmp_.filePath(QStringLiteral("cut.otf"));
  // 150 bytes leave the font begun but far from whole. The extension is .otf this time, so both
  // kinds of name are seen to lead to the font reader.
  WriteAll(cut, pl::test::MakeFont(recipe).left(150));
  // The three commands must fail in the same words. The create run aims at the pack made above,
  // whose count is read afterwards to show that it was not replaced.
  for (const QStringList& args : {QStringList{"check", cut}, QStringList{"create", pack, cut},
                                  QStringList{"similar", cut, "ok"}}) {
    r = Run(args);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.startsWith("pictolumina-pack: Not a usable font: " + cut.toUtf8() + " ("),
             r.err.constData());
  }
  QCOMPARE(pl::ReadPackCount(pack), 3);
}

QTEST_GUILESS_MAIN(TestPackTool)
#include "tst_packtool.moc"
