#include "browser/GlyphFiles.h"
#include "glyphview/GlyphImage.h"
#include "sources/GlyphPager.h"

#include <QTemporaryDir>
#include <QtTest>

using pl::TGlyphPager;

// The grid's 42 cells and its paging, without a window.
struct GridFixture {
  std::unique_ptr<TGlyphPager> grid = std::make_unique<TGlyphPager>();
  // The cells as a window's buttons show them.
  const pl::TGlyphCell& Button(int k) const { return grid->Cells().at(k); }
  bool Hidden(int k) const { return k >= grid->VisibleCount(); }

  // "first-last" of the entries on the visible buttons, checked button by
  // button against name and number; "none" when nothing is visible.
  QString Shown() const {
    const int visible = grid->VisibleCount();
    if (visible == 0) return QStringLiteral("none");
    const int first = grid->GlyphIndex() - visible;
    for (int k = 0; k < TGlyphPager::kButtons; ++k) {
      if (Hidden(k) != (k >= visible)) return QStringLiteral("gap at %1").arg(k + 1);
      if (k >= visible) continue;
      const int entry = first + k;
      const QString name = QFileInfo(grid->Entries().at(entry)).fileName();
      const QString hint = Button(k).Hint;
      if (!hint.startsWith(name + QStringLiteral("\n\r")) ||
          !hint.endsWith(QStringLiteral("\n\rGlyph No.:%1").arg(entry + 1))) {
        return QStringLiteral("button %1 has hint %2").arg(k + 1).arg(hint);
      }
    }
    return QStringLiteral("%1-%2").arg(first).arg(first + visible - 1);
  }
  QString State() const {
    return Shown() + (grid->NextEnabled() ? QStringLiteral(" N+") : QStringLiteral(" N-")) +
           (grid->PrevEnabled() ? QStringLiteral(" P+") : QStringLiteral(" P-"));
  }
};

class TestGlyphPager : public QObject {
  Q_OBJECT
 private slots:
  void paging_data();
  void paging();
  void freshFillStartsOnFirstPage();
  void imageCountAndHint_data();
  void imageCountAndHint();
  void pagingStartsEachButtonFromOneImage();
  void filesThatCannotBeShownLeaveAnEmptyButton();
  void directShowLeavesNothingToPage();
  void nameFilterPagesWhatItLeaves_data();
  void nameFilterPagesWhatItLeaves();
  void clearingTheFilterGivesTheWholeListBack();
  void aNewListStartsWithoutAFilter();
  void nameFilterOnAPackShownDirectly();
  void cellsKnowTheirFiles();
  void gridHoldsTheLargestGlyphSinceTheSourceChanged();
};

// Each row: entry count, then the clicks after the first fill, with the
// state expected after the fill and after each click.
void TestGlyphPager::paging_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<QStringList>("states");
  QTest::newRow("none") << 0 << QStringList{} << QStringList{"none N- P-"};
  QTest::newRow("one") << 1 << QStringList{} << QStringList{"0-0 N- P-"};
  QTest::newRow("exactly a page") << 42 << QStringList{} << QStringList{"0-41 N- P-"};
  QTest::newRow("43") << 43 << QStringList{"next", "prev"}
                      << QStringList{"0-41 N+ P-", "42-42 N- P+", "0-41 N+ P-"};
  QTest::newRow("84") << 84 << QStringList{"next", "prev"}
                      << QStringList{"0-41 N+ P-", "42-83 N- P+", "0-41 N+ P-"};
  QTest::newRow("100") << 100 << QStringList{"next", "next", "prev", "prev", "prev"}
                       << QStringList{"0-41 N+ P-",  "42-83 N+ P+", "84-99 N- P+",
                                      "42-83 N+ P+", "0-41 N+ P-",  "0-41 N+ P-"};
  // Prev on the first page only enables Next; Next with nothing left swaps.
  QTest::newRow("prev on first page")
      << 50 << QStringList{"next", "prev", "prev"}
      << QStringList{"0-41 N+ P-", "42-49 N- P+", "0-41 N+ P-", "0-41 N+ P-"};
}

void TestGlyphPager::paging() {
  QFETCH(int, count);
  QFETCH(QStringList, clicks);
  QFETCH(QStringList, states);
  QTemporaryDir dir;
  GridFixture f;
  f.grid->Reset(pl::test::WriteGlyphs(QDir(dir.path()), count));
  QCOMPARE(f.grid->GlyphCount(), count);
  f.grid->FillFirstPage();
  QCOMPARE(f.State(), states.at(0));
  for (int i = 0; i < clicks.size(); ++i) {
    if (clicks[i] == QLatin1String("next"))
      f.grid->Next();
    else
      f.grid->Prev();
    QVERIFY2(
        f.State() == states.at(i + 1),
        qPrintable(QStringLiteral("after %1 %2: %3").arg(clicks[i]).arg(i + 1).arg(f.State())));
  }
}

void TestGlyphPager::freshFillStartsOnFirstPage() {
  QTemporaryDir dir;
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 100);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  f.grid->Next();
  f.grid->Next();
  QCOMPARE(f.State(), QStringLiteral("84-99 N- P+"));
  // A new source, paged or not, comes up on its first page with no way back.
  f.grid->Reset(paths.mid(0, 60));
  f.grid->FillFirstPage();
  QCOMPARE(f.State(), QStringLiteral("0-41 N+ P-"));
  f.grid->Reset(paths.mid(0, 3));
  f.grid->FillFirstPage();
  QCOMPARE(f.State(), QStringLiteral("0-2 N- P-"));
}

void TestGlyphPager::imageCountAndHint_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("images");
  QTest::newRow("16x16") << 16 << 16 << 1;
  QTest::newRow("32x16") << 32 << 16 << 2;
  QTest::newRow("48x16") << 48 << 16 << 3;
  QTest::newRow("64x16") << 64 << 16 << 4;
  QTest::newRow("80x16 gives the most, 4") << 80 << 16 << 4;
  QTest::newRow("72x24") << 72 << 24 << 3;
  QTest::newRow("narrower than high") << 8 << 16 << 1;
}

void TestGlyphPager::imageCountAndHint() {
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(int, images);
  QTemporaryDir dir;
  GridFixture f;
  f.grid->Reset(
      {pl::test::WriteGlyph(QDir(dir.path()), QStringLiteral("arrow.bmp"), width, height)});
  f.grid->FillFirstPage();
  const pl::TGlyphCell& b = f.Button(0);
  QCOMPARE(b.NumGlyphs, images);
  QCOMPARE(b.Glyph.Width(), width);
  // Image 1 as the button would make it, made with the glyph.
  QCOMPARE(b.First, pl::GlyphImage(b.Glyph.Image(), images, 0));
  QVERIFY(!b.First.isNull());
  QCOMPARE(b.Hint, QStringLiteral("arrow.bmp\n\rNumber Of Glyphs: %1\n\rGlyph No.:1").arg(images));
}

void TestGlyphPager::pagingStartsEachButtonFromOneImage() {
  // Entry 0 is a 4-image strip; entry 42, on the same button one page on,
  // is narrower than high and so has no image count of its own.
  QTemporaryDir dir;
  const QDir d(dir.path());
  QStringList paths = pl::test::WriteGlyphs(d, 43);
  paths[0] = pl::test::WriteGlyph(d, QStringLiteral("a.bmp"), 64, 16);
  paths[42] = pl::test::WriteGlyph(d, QStringLiteral("z.bmp"), 8, 16);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  QCOMPARE(f.Button(0).NumGlyphs, 4);
  f.grid->Next();
  QCOMPARE(f.Button(0).NumGlyphs, 1);
  QVERIFY(f.Button(0).Hint.contains(QStringLiteral("Number Of Glyphs: 1")));
}

void TestGlyphPager::filesThatCannotBeShownLeaveAnEmptyButton() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  QStringList paths = pl::test::WriteGlyphs(d, 50);
  pl::test::WriteBytes(paths[1], "not a bitmap");
  pl::test::WriteBytes(paths[2], QByteArray());
  QFile::copy(QStringLiteral(PL_TEST_DATA "/bmpsuite/b/badwidth.bmp"), d.filePath("bad.bmp"));
  paths[3] = d.filePath("bad.bmp");
  QFile::remove(paths[4]);  // gone since the search listed it
  pl::test::WriteBytes(paths[45], "BM");
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  QCOMPARE(f.State(), QStringLiteral("0-41 N+ P-"));
  for (int k : {1, 2, 3, 4}) {
    const pl::TGlyphCell& b = f.Button(k);
    QVERIFY2(b.Glyph.Empty(), qPrintable(QString::number(k)));
    QVERIFY(!f.Hidden(k));
    QCOMPARE(b.NumGlyphs, 1);
    const QString name = QFileInfo(paths[k]).fileName();
    QVERIFY2(b.Hint.startsWith(name + QStringLiteral("\n\rCannot be shown: ")), qPrintable(b.Hint));
    QVERIFY(b.Hint.endsWith(QStringLiteral("Glyph No.:%1").arg(k + 1)));
  }
  QVERIFY(!f.Button(0).Glyph.Empty());
  QVERIFY(!f.Button(5).Glyph.Empty());
  f.grid->Next();
  QCOMPARE(f.State(), QStringLiteral("42-49 N- P+"));
  QVERIFY(f.Button(3).Glyph.Empty());
  QVERIFY(!f.Button(4).Glyph.Empty());
}

void TestGlyphPager::directShowLeavesNothingToPage() {
  QTemporaryDir dir;
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 100);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  f.grid->Next();
  f.grid->ClearForDirectShow();
  QCOMPARE(f.State(), QStringLiteral("none N- P-"));
  QCOMPARE(f.grid->GlyphCount(), 0);
  QCOMPARE(f.grid->GlyphIndex(), 0);
  QCOMPARE(f.grid->Entries(), paths);  // still the found list of the last search
}

// Each row: a filter over g000.bmp .. g099.bmp, how many it leaves, and the
// state after the filter and after each of the clicks.
void TestGlyphPager::nameFilterPagesWhatItLeaves_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<int>("left");
  QTest::addColumn<QStringList>("clicks");
  QTest::addColumn<QStringList>("states");
  QTest::newRow("one page") << "g05" << 10 << QStringList{} << QStringList{"0-9 N- P-"};
  QTest::newRow("mask of everything pages as the whole list")
      << "G0*.BMP" << 100 << QStringList{"next", "next", "prev"}
      << QStringList{"0-41 N+ P-", "42-83 N+ P+", "84-99 N- P+", "42-83 N+ P+"};
  QTest::newRow("nothing left") << "zz" << 0 << QStringList{} << QStringList{"none N- P-"};
  QTest::newRow("question marks") << "g0?5.bmp" << 10 << QStringList{} << QStringList{"0-9 N- P-"};
}

void TestGlyphPager::nameFilterPagesWhatItLeaves() {
  QFETCH(QString, filter);
  QFETCH(int, left);
  QFETCH(QStringList, clicks);
  QFETCH(QStringList, states);
  QTemporaryDir dir;
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 100);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  f.grid->Next();  // the filter starts from its first page, whatever page was shown
  f.grid->SetNameFilter(pl::TNameFilter(filter));
  QCOMPARE(f.grid->GlyphCount(), left);
  QCOMPARE(f.grid->FilteredCount(), left);
  QCOMPARE(f.grid->WholeCount(), 100);
  QCOMPARE(f.grid->Entries().size(), left);
  for (const QString& entry : f.grid->Entries()) {
    QVERIFY(pl::TNameFilter(filter).Matches(QFileInfo(entry).fileName()));
  }
  QCOMPARE(f.State(), states.at(0));
  for (int i = 0; i < clicks.size(); ++i) {
    if (clicks[i] == QLatin1String("next"))
      f.grid->Next();
    else
      f.grid->Prev();
    QCOMPARE(f.State(), states.at(i + 1));
  }
}

void TestGlyphPager::clearingTheFilterGivesTheWholeListBack() {
  QTemporaryDir dir;
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 50);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  f.grid->SetNameFilter(pl::TNameFilter(QStringLiteral("g04")));
  QCOMPARE(f.State(), QStringLiteral("0-9 N- P-"));
  QCOMPARE(f.grid->NameFilter().Text(), QStringLiteral("g04"));
  f.grid->SetNameFilter(pl::TNameFilter());
  QCOMPARE(f.State(), QStringLiteral("0-41 N+ P-"));
  QCOMPARE(f.grid->GlyphCount(), 50);
  // The very list of the search, so that pages read ahead for it still serve.
  QCOMPARE(f.grid->Entries().constData(), paths.constData());
}

void TestGlyphPager::aNewListStartsWithoutAFilter() {
  QTemporaryDir dir;
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 50);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->SetNameFilter(pl::TNameFilter(QStringLiteral("g01")));
  f.grid->Reset(paths.mid(0, 45));
  f.grid->FillFirstPage();
  QVERIFY(f.grid->NameFilter().Empty());
  QCOMPARE(f.State(), QStringLiteral("0-41 N+ P-"));
  QCOMPARE(f.grid->GlyphCount(), 45);
}

void TestGlyphPager::nameFilterOnAPackShownDirectly() {
  QTemporaryDir dir;
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 60);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  f.grid->ClearForDirectShow();
  pl::TBitmap glyph;
  glyph.LoadFromFile(paths[0]);
  const QStringList names = {"  open.bmp", "  save.bmp", "  saveall.bmp", "  cut.bmp"};
  for (int k = 0; k < names.size(); ++k) f.grid->ShowPackGlyph(k, names[k], glyph);
  f.grid->SetNameFilter(pl::TNameFilter(QStringLiteral("SAVE")));
  // The glyphs that match, from the first cell on, numbered as in the pack.
  QCOMPARE(f.grid->VisibleCount(), 2);
  QCOMPARE(f.Button(0).Hint, TGlyphPager::GlyphHint(names[1], 1, 2));
  QCOMPARE(f.Button(1).Hint, TGlyphPager::GlyphHint(names[2], 1, 3));
  QCOMPARE(f.grid->FilteredCount(), 2);
  QCOMPARE(f.grid->WholeCount(), 4);
  QVERIFY(!f.grid->NextEnabled());
  QVERIFY(!f.grid->PrevEnabled());
  // "Add all" still goes by the search before the pack, untouched.
  QCOMPARE(f.grid->Entries(), paths);
  f.grid->SetNameFilter(pl::TNameFilter());
  QCOMPARE(f.grid->VisibleCount(), 4);
  QCOMPARE(f.Button(3).Hint, TGlyphPager::GlyphHint(names[3], 1, 4));
}

void TestGlyphPager::cellsKnowTheirFiles() {
  QTemporaryDir dir;
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 50);
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  f.grid->Next();
  QCOMPARE(f.Button(0).Path, paths[42]);
  QCOMPARE(f.Button(7).Path, paths[49]);
  f.grid->ClearForDirectShow();
  pl::TBitmap glyph;
  glyph.LoadFromFile(paths[0]);
  f.grid->ShowPackGlyph(0, QStringLiteral("  open.bmp"), glyph);
  QVERIFY(f.Button(0).Path.isEmpty());  // a glyph of a pack is no file
}

// The grid grows to the largest glyph shown and keeps that size while paging,
// so the window does not jump; a new source or glyph size starts again.
void TestGlyphPager::gridHoldsTheLargestGlyphSinceTheSourceChanged() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  const QStringList paths = pl::test::WriteGlyphs(d, 100);
  pl::test::WriteGlyph(d, QStringLiteral("g050.bmp"), 32, 32);
  pl::test::WriteGlyph(d, QStringLiteral("g090.bmp"), 96, 24);  // four images of 24
  pl::test::WriteBytes(d.filePath(QStringLiteral("g091.bmp")), "BM broken");
  GridFixture f;
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  QCOMPARE(f.grid->LargestGlyph(), 16);
  f.grid->Next();  // g050
  QCOMPARE(f.grid->LargestGlyph(), 32);
  f.grid->Next();  // g090 and the broken g091
  QCOMPARE(f.grid->LargestGlyph(), 32);
  f.grid->Prev();
  f.grid->Prev();
  QCOMPARE(f.State(), QStringLiteral("0-41 N+ P-"));
  QCOMPARE(f.grid->LargestGlyph(), 32);

  // The glyph size counts while SVG or ICO files are listed; another size
  // goes back to what the page shown needs.
  pl::TGlyphReadOptions options;
  options.GlyphSize = 48;
  f.grid->SetReadOptions(options);
  QCOMPARE(f.grid->LargestGlyph(), 32);
  options.Formats |= pl::TGlyphFormat::Svg;
  f.grid->SetReadOptions(options);
  QCOMPARE(f.grid->LargestGlyph(), 48);
  options.GlyphSize = 24;
  f.grid->SetReadOptions(options);
  QCOMPARE(f.grid->LargestGlyph(), 24);
  options = {};
  f.grid->SetReadOptions(options);
  QCOMPARE(f.grid->LargestGlyph(), 16);

  // A filter is the same source.
  f.grid->Next();
  f.grid->SetNameFilter(pl::TNameFilter(QStringLiteral("g00")));
  QCOMPARE(f.grid->LargestGlyph(), 32);
  // A new search, a pack shown directly: from the page they show.
  f.grid->Reset(paths);
  f.grid->FillFirstPage();
  QCOMPARE(f.grid->LargestGlyph(), 16);
  f.grid->ClearForDirectShow();
  QCOMPARE(f.grid->LargestGlyph(), 0);
  QImage wide(48, 24, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  f.grid->ShowPackGlyph(0, QStringLiteral("  wide.bmp"), pl::TBitmap(wide));
  QCOMPARE(f.grid->LargestGlyph(), 24);
}

QTEST_GUILESS_MAIN(TestGlyphPager)
#include "tst_glyphpager.moc"
