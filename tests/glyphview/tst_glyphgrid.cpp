/*
 * Writes small glyph files into a temporary folder and checks what the grid's cells hold for them.
 * The first two tests drive a TGlyphPager directly: options first, then Reset with the file list,
 * then FillFirstPage, after which the cells can be compared. The last test goes through
 * TGlyphSourceController, whose directory search runs on the event loop and fills the pager it
 * owns. The expected numbers follow from the pictures that GlyphFixtures.h and BmpMaker.h make.
 */
#include "sources/GlyphPager.h"
#include "sources/GlyphSourceController.h"

#include "common/BmpMaker.h"
#include "common/Files.h"
#include "glyphview/GlyphFixtures.h"
#include "search/FileFind.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl;
using namespace pl::test;

// Lets the flag set travel through QVariant, which QTest::addColumn and QFETCH need for the
// "formats" column.
Q_DECLARE_METATYPE(pl::TGlyphFormats)

// The grid's source with glyphs of every format: which files a folder lists,
// and what each cell shows of them.
class TestGlyphGrid : public QObject {
  Q_OBJECT
 private slots:
  void cellsOfEveryFormat();
  void packGlyphsAreKeyedAndShown();
  void folderListsTheChosenFormats_data();
  void folderListsTheChosenFormats();
};

namespace {

// Owns the temporary directory, which is deleted with this object, so it has to outlive the reads
// of the paths Put returns.
struct Folder {
  QTemporaryDir dir;
  QString Put(const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    WriteAll(path, bytes);
    return path;
  }
};

}  // namespace

void TestGlyphGrid::cellsOfEveryFormat() {
  Folder f;
  const QStringList files = {
      f.Put(QStringLiteral("a.bmp"), Bmp4(32, 16)),
      f.Put(QStringLiteral("b.png"), Png(Strip(48, 16, kClear))),
      f.Put(QStringLiteral("c.svg"), Svg(16, 16)),
      f.Put(QStringLiteral("d.png"), Png(Strip(16, 16)).left(40)),
      f.Put(QStringLiteral("e.ico"), Ico({16, 32, 48})),
      f.Put(QStringLiteral("f.svg"),
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'>"
            "<image href='../icons/close32.png' width='32' height='32'/>"
            "</svg>"),
  };
  TGlyphPager grid;
  TGlyphReadOptions options;
  // Only pictures that have no fixed size follow this: the 16-unit SVG comes out 32 x 32 and the
  // icon file gives its 32 picture, while the 32 x 16 BMP and the 48 x 16 PNG keep theirs.
  options.GlyphSize = 32;
  grid.SetReadOptions(options);
  grid.Reset(files);
  grid.FillFirstPage();
  QCOMPARE(grid.VisibleCount(), 6);
  const auto& cells = grid.Cells();
  struct Expected {
    QSize size;
    int images;
    bool alpha;
  };
  // One entry per file, in the order of the list. Images are width over height, so 48 x 16 gives
  // 3. The two failed cells, 3 and 5, have no picture but still count as one image without alpha.
  const Expected expected[] = {{{32, 16}, 2, false}, {{48, 16}, 3, true}, {{32, 32}, 1, true},
                               {{0, 0}, 1, false},   {{32, 32}, 1, true}, {{0, 0}, 1, false}};
  for (int k = 0; k < 6; ++k) {
    const TGlyphCell& cell = cells.at(size_t(k));
    QCOMPARE(cell.Glyph.Image().size(), expected[k].size);
    QCOMPARE(cell.NumGlyphs, expected[k].images);
    QCOMPARE(cell.Alpha, expected[k].alpha);
    QCOMPARE(cell.Failed, k == 3 || k == 5);
  }
  // An SVG that refers to another file says so where the glyph would be.
  QCOMPARE(cells[5].Hint, QStringLiteral("f.svg\n\rCannot be shown: Refers to another file: "
                                         "../icons/close32.png\n\rGlyph No.:6"));
  // The number in a hint counts from 1, so the cell at index 3 says 4. A failed cell gives the
  // reason in place of the number of glyphs.
  QCOMPARE(cells[3].Hint,
           QStringLiteral("d.png\n\rCannot be shown: Bitmap ist ungültig\n\rGlyph No.:4"));
  QCOMPARE(cells[1].Hint, QStringLiteral("b.png\n\rNumber Of Glyphs: 3\n\rGlyph No.:2"));
}

void TestGlyphGrid::packGlyphsAreKeyedAndShown() {
  // A cell that showed a transparent or a failed file, filled from a pack.
  Folder f;
  TGlyphPager grid;
  grid.Reset({f.Put(QStringLiteral("a.png"), Png(Strip(16, 16, kClear))),
              f.Put(QStringLiteral("b.png"), QByteArray("no picture"))});
  grid.FillFirstPage();
  QVERIFY(grid.Cells()[0].Alpha);
  QVERIFY(grid.Cells()[1].Failed);
  // The flags checked above must not outlive this step and the two calls that follow, or a keyed
  // pack glyph would still be marked as transparent or failed.
  grid.ClearForDirectShow();
  TBitmap glyph;
  glyph.LoadFromBytes(Bmp4());
  grid.ShowPackGlyph(0, QStringLiteral("  a.bmp"), glyph);
  grid.ShowPackGlyph(1, QStringLiteral("  b.bmp"), glyph);
  QVERIFY(!grid.Cells()[0].Alpha);
  QVERIFY(!grid.Cells()[1].Failed);
}

// The folder holds two BMP, two PNG and one file of each of the other four formats: 2, then 2 + 2
// = 4, then 4 + 4 = 8. The .txt and .jpg files match no mask.
void TestGlyphGrid::folderListsTheChosenFormats_data() {
  QTest::addColumn<TGlyphFormats>("formats");
  QTest::addColumn<QString>("mask");
  QTest::addColumn<int>("found");
  QTest::newRow("as always") << TGlyphFormats(TGlyphFormat::Bmp) << "*.bmp" << 2;
  QTest::newRow("png too") << TGlyphFormats(TGlyphFormat::Png) << "*.bmp;*.png" << 4;
  QTest::newRow("all") << (TGlyphFormat::Png | TGlyphFormat::Svg | TGlyphFormat::Ico |
                           TGlyphFormat::Xpm | TGlyphFormat::Gif)
                       << "*.bmp;*.png;*.svg;*.ico;*.xpm;*.gif" << 8;
}

void TestGlyphGrid::folderListsTheChosenFormats() {
  QFETCH(TGlyphFormats, formats);
  QFETCH(QString, mask);
  QFETCH(int, found);
  Folder f;
  f.Put(QStringLiteral("a.bmp"), Bmp4());
  f.Put(QStringLiteral("B.BMP"), Bmp4());
  f.Put(QStringLiteral("c.png"), Png(Strip(16, 16)));
  f.Put(QStringLiteral("D.PNG"), Png(Strip(16, 16)));
  f.Put(QStringLiteral("e.svg"), Svg(16, 16));
  f.Put(QStringLiteral("f.ico"), Ico({16}));
  f.Put(QStringLiteral("g.xpm"), Xpm(Strip(16, 16)));
  f.Put(QStringLiteral("h.gif"), Gif(16, 16, false));
  f.Put(QStringLiteral("notes.txt"), "not a glyph");
  f.Put(QStringLiteral("i.jpg"), "not listed");
  TGlyphSourceController sources;
  QStringList status;
  // Connected before the search starts so that no message is missed; the list must end up with
  // exactly one entry, the final count.
  connect(&sources, &TGlyphSourceController::StatusChanged,
          [&](const QString&, const QString& count) { status << count; });
  TGlyphReadOptions options;
  options.Formats = formats;
  sources.SetReadOptions(options);
  QCOMPARE(sources.Find().FilePattern(), mask);
  sources.StartDirectorySearch(f.dir.path());
  // Runs the event loop until the first status arrives, for at most ten seconds.
  QVERIFY(QTest::qWaitFor([&] { return !status.isEmpty(); }, 10000));
  QCOMPARE(status, QStringList{QStringLiteral("%1 Glyphs").arg(found)});
  QCOMPARE(sources.Pager().VisibleCount(), found);
  for (int k = 0; k < found; ++k) QVERIFY(!sources.Pager().Cells().at(size_t(k)).Failed);
}

QTEST_GUILESS_MAIN(TestGlyphGrid)
#include "tst_glyphgrid.moc"
