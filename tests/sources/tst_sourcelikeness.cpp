// "More Like This" over the grid's sources, without a window: the ranking
// shown in place of the source and given back, its signatures built on a
// worker and kept in a cache that a restart finds, a stop, a pack shown
// directly, and the ranking widened to the favourites.
#include "collections/PackFile.h"
#include "platform/files/Bitmap.h"
#include "platform/files/TextCompare.h"
#include "sources/GlyphSourceController.h"
#include "sources/SourceLikeness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace pl;

namespace {

const QColor kKey(0x80, 0x80, 0);

// Shapes drawn as a toolbar artist draws them, keyed by the bottom-left
// colour.
QImage Blank(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(kKey);
  return image;
}

QImage Arrow(int size, QColor ink = Qt::black) {
  QImage image = Blank(size);
  QPainter p(&image);
  const double s = size / 16.0;
  QPainterPath path;
  path.moveTo(2 * s, 8 * s);
  path.lineTo(8 * s, 2 * s);
  path.lineTo(8 * s, 5 * s);
  path.lineTo(14 * s, 5 * s);
  path.lineTo(14 * s, 11 * s);
  path.lineTo(8 * s, 11 * s);
  path.lineTo(8 * s, 14 * s);
  path.closeSubpath();
  p.fillPath(path, ink);
  return image;
}

QImage Ring(int size) {
  QImage image = Blank(size);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, std::max(1, size / 8)));
  p.drawEllipse(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7));
  return image;
}

QImage Bar(int size) {
  QImage image = Blank(size);
  QPainter(&image).fillRect(QRect(1, size / 2 - 1, size - 2, 3), Qt::black);
  return image;
}

QString Save(const QString& dir, const QString& name, const QImage& image) {
  QString path = QDir(dir).filePath(name);
  TBitmap(image).SaveToFile(path);
  return path;
}

QStringList Names(const TGlyphSourceController& sources) {
  QStringList names;
  for (const QString& entry : sources.Pager().Entries())
    names << sources.Pager().Kind()->EntryName(entry).toString();
  return names;
}

struct Fixture {
  QTemporaryDir root;
  TGlyphSourceController sources;
  TSourceLikeness likeness{sources};
  QStringList status;
  QStringList filterStatus;
  int built = 0;  // queries that had to build

  Fixture() {
    sources.SetTmpFolder(root.filePath(QStringLiteral("Tmp")));
    likeness.SetCacheFolder(root.filePath(QStringLiteral("cache")));
    QObject::connect(&sources, &TGlyphSourceController::StatusChanged,
                     [this](const QString& source, const QString& count) {
                       status = {source, count};
                       filterStatus.clear();
                     });
    QObject::connect(&sources, &TGlyphSourceController::FilterStatusChanged,
                     [this](const QString& filter, const QString& count) {
                       filterStatus = {filter, count};
                     });
    QObject::connect(&likeness, &TSourceLikeness::BuildingChanged, [this](bool building) {
      if (building) ++built;
    });
  }
  // arrow, arrowred (the same shape in red), arrow24, bar, ring.
  QString Glyphs(const QString& name = QStringLiteral("glyphs")) {
    QString dir = root.filePath(name);
    QDir().mkpath(dir);
    Save(dir, QStringLiteral("arrow.bmp"), Arrow(16));
    Save(dir, QStringLiteral("arrowred.bmp"), Arrow(16, Qt::red));
    Save(dir, QStringLiteral("arrow24.bmp"), Arrow(24));
    Save(dir, QStringLiteral("bar.bmp"), Bar(16));
    Save(dir, QStringLiteral("ring.bmp"), Ring(16));
    return dir;
  }
  void Open(const QString& path) {
    sources.Open(path);
    QVERIFY(QTest::qWaitFor([this] { return !sources.Searching(); }, 10000));
  }
  // The cell that shows a glyph of that name.
  int Cell(const QString& name) const {
    for (int k = 0; k < sources.Pager().VisibleCount(); ++k)
      if (sources.Pager().CellName(k) == name) return k;
    return -1;
  }
  bool Query(const QString& name) {
    if (!likeness.MoreLikeThis(Cell(name))) return false;
    likeness.WaitForQuery();
    return true;
  }
};

}  // namespace

class TestSourceLikeness : public QObject {
  Q_OBJECT
 private slots:
  void rankingShowsInPlaceOfTheSourceAndEscGivesItBack();
  void signaturesAreHeldAndCachedAcrossARestart();
  void stoppedQueryShowsNothing();
  void unreadableGlyphsComeLast();
  void aPackShownDirectlyIsRankedFromThePack();
  void widenedToEveryFavourite();
};

void TestSourceLikeness::rankingShowsInPlaceOfTheSourceAndEscGivesItBack() {
  Fixture f;
  const QString dir = f.Glyphs();
  f.Open(dir);
  f.sources.SetNameFilter(QStringLiteral("r"));  // arrow, arrowred, arrow24, bar, ring
  f.sources.SetNameFilter(QStringLiteral("ar"));
  QCOMPARE(f.sources.Pager().FilteredCount(), 4);
  QVERIFY(!f.likeness.MoreLikeThis(-1));
  QVERIFY(!f.likeness.MoreLikeThis(4));  // no glyph shown there
  QVERIFY(f.Query(QStringLiteral("arrow.bmp")));
  QVERIFY(f.sources.Ranked());
  // Every glyph of the source, whatever the filter: the one asked about
  // first, the same shape in red next, the larger arrow before the others.
  const QStringList names = Names(f.sources);
  QCOMPARE(names.size(), 5);
  QCOMPARE(names.mid(0, 3), (QStringList{"arrow.bmp", "arrowred.bmp", "arrow24.bmp"}));
  QCOMPARE(f.filterStatus, (QStringList{"Like: arrow.bmp", "5 Glyphs"}));
  QCOMPARE(f.sources.Pager().CellName(1), QStringLiteral("arrowred.bmp"));
  QCOMPARE(f.sources.GlyphBaseName(1), QStringLiteral("arrowred"));
  // The name filter narrows the ranking, in its order; cleared, the title
  // comes back.
  f.sources.SetNameFilter(QStringLiteral("ba"));
  QCOMPARE(f.filterStatus, (QStringList{"Filter: ba", "1 of 5"}));
  f.sources.SetNameFilter(QString());
  QCOMPARE(f.filterStatus, (QStringList{"Like: arrow.bmp", "5 Glyphs"}));
  // Another glyph of the ranking, then back: to the source as it was.
  QVERIFY(f.Query(QStringLiteral("ring.bmp")));
  QCOMPARE(Names(f.sources).first(), QStringLiteral("ring.bmp"));
  f.sources.EndRanking();
  QVERIFY(!f.sources.Ranked());
  QCOMPARE(f.sources.NameFilter(), QStringLiteral("ar"));
  QCOMPARE(f.sources.Pager().FilteredCount(), 4);
  QCOMPARE(f.filterStatus, (QStringList{"Filter: ar", "4 of 5"}));
  f.sources.SetNameFilter(QString());
  QCOMPARE(f.status, (QStringList{LowerAZ(dir), "5 Glyphs"}));
  // A source listed anew ends a ranking.
  QVERIFY(f.Query(QStringLiteral("bar.bmp")));
  f.Open(dir);
  QVERIFY(!f.sources.Ranked());
}

void TestSourceLikeness::signaturesAreHeldAndCachedAcrossARestart() {
  Fixture f;
  const QString dir = f.Glyphs();
  f.Open(dir);
  QVERIFY(f.Query(QStringLiteral("arrow.bmp")));
  QCOMPARE(f.built, 1);
  QVERIFY(!QDir(f.root.filePath(QStringLiteral("cache"))).isEmpty());
  // Held: the next query ranks at once.
  f.sources.EndRanking();
  QVERIFY(f.likeness.MoreLikeThis(f.Cell(QStringLiteral("ring.bmp"))));
  QVERIFY(!f.likeness.Building());
  QCOMPARE(f.built, 1);

  // The ring becomes a bar, its stamp kept (same size, same time): a
  // restart takes its signature from the cache. Another file that changed
  // is read anew.
  const QString ring = QDir(dir).filePath(QStringLiteral("ring.bmp"));
  const QString bar = QDir(dir).filePath(QStringLiteral("bar.bmp"));
  struct stat before {};
  QCOMPARE(::stat(ring.toLocal8Bit().constData(), &before), 0);
  QVERIFY(QFile::remove(ring));
  QVERIFY(QFile::copy(bar, ring));
  const timespec times[2] = {before.st_atim, before.st_mtim};
  QCOMPARE(::utimensat(AT_FDCWD, ring.toLocal8Bit().constData(), times, 0), 0);
  Save(dir, QStringLiteral("arrowred.bmp"), Ring(16));

  Fixture again;
  again.likeness.SetCacheFolder(f.root.filePath(QStringLiteral("cache")));
  // By the signatures alone: a close look would read the pictures again.
  again.likeness.SetCloseLook(false);
  again.Open(dir);
  QVERIFY(again.Query(QStringLiteral("bar.bmp")));
  QCOMPARE(again.built, 1);
  const QStringList names = Names(again.sources);
  // "ring.bmp" holds a bar now, but its cached signature is a ring's; the
  // red arrow, a ring now, was read anew.
  QVERIFY2(names.indexOf(QStringLiteral("ring.bmp")) > 1, qPrintable(names.join(' ')));
  // Asked from within the ranking: the red arrow, now a ring, finds the
  // ring of the cache first.
  QVERIFY(again.likeness.MoreLikeThis(again.Cell(QStringLiteral("arrowred.bmp"))));
  QVERIFY(!again.likeness.Building());
  QCOMPARE(Names(again.sources).mid(0, 2), (QStringList{"arrowred.bmp", "ring.bmp"}));
  // A close look at the nearest reads their pictures as they are now: the
  // bar in "ring.bmp" comes next to the bar.
  again.sources.EndRanking();
  again.likeness.SetCloseLook(true);
  QVERIFY(again.Query(QStringLiteral("bar.bmp")));
  QCOMPARE(Names(again.sources).mid(0, 2), (QStringList{"bar.bmp", "ring.bmp"}));
}

void TestSourceLikeness::stoppedQueryShowsNothing() {
  Fixture f;
  f.Open(f.Glyphs());
  QVERIFY(f.likeness.MoreLikeThis(f.Cell(QStringLiteral("arrow.bmp"))));
  QVERIFY(f.likeness.Building());
  QVERIFY(!f.likeness.MoreLikeThis(0));  // one at a time
  f.likeness.Stop();
  f.likeness.WaitForQuery();
  QVERIFY(!f.likeness.Building());
  QVERIFY(!f.sources.Ranked());
  QCOMPARE(Names(f.sources).first(), QStringLiteral("arrow.bmp"));
  // The source changing while it builds: nothing is shown either.
  QVERIFY(f.likeness.MoreLikeThis(f.Cell(QStringLiteral("ring.bmp"))));
  f.sources.SetNameFilter(QStringLiteral("bar"));
  f.sources.StartDirectorySearch(f.Glyphs(QStringLiteral("other")));
  QVERIFY(QTest::qWaitFor([&] { return !f.sources.Searching(); }, 10000));
  f.likeness.WaitForQuery();
  QVERIFY(!f.sources.Ranked());
}

// A glyph that cannot be read has no likeness: it comes last, shown broken
// with what failed, so that the ranking holds every glyph of the source.
void TestSourceLikeness::unreadableGlyphsComeLast() {
  Fixture f;
  const QString dir = f.Glyphs();
  QFile broken(QDir(dir).filePath(QStringLiteral("broken.bmp")));
  QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("BM no bitmap") > 0);
  broken.close();
  f.Open(dir);
  QVERIFY(f.Query(QStringLiteral("ring.bmp")));
  const QStringList names = Names(f.sources);
  QCOMPARE(names.size(), 6);
  QCOMPARE(names.first(), QStringLiteral("ring.bmp"));
  QCOMPARE(names.last(), QStringLiteral("broken.bmp"));
  QVERIFY(f.sources.Pager().Cells()[5].Failed);
  QCOMPARE(f.filterStatus, (QStringList{"Like: ring.bmp", "6 Glyphs"}));
}

void TestSourceLikeness::aPackShownDirectlyIsRankedFromThePack() {
  Fixture f;
  const QString pack = f.root.filePath(QStringLiteral("small.plk"));
  WritePack(pack, {{QStringLiteral("  ring.bmp"), TBitmap(Ring(16))},
                   {QStringLiteral("  arrow.bmp"), TBitmap(Arrow(16))},
                   {QStringLiteral("  arrowred.bmp"), TBitmap(Arrow(16, Qt::red))}});
  f.sources.Open(pack);
  QVERIFY(f.sources.Pager().DirectShow());
  QVERIFY(f.Query(QStringLiteral("  arrow.bmp")));
  QCOMPARE(Names(f.sources), (QStringList{"  arrow.bmp", "  arrowred.bmp", "  ring.bmp"}));
  QCOMPARE(f.filterStatus, (QStringList{"Like: arrow.bmp", "3 Glyphs"}));
  // Read from the pack: no file to hand on.
  QCOMPARE(f.sources.GlyphFile(0), QString());
  QVERIFY(!f.sources.Pager().Cells()[1].Glyph.Empty());
  f.sources.EndRanking();
  QVERIFY(f.sources.Pager().DirectShow());
  QCOMPARE(f.sources.Pager().VisibleCount(), 3);

  // A pack of more than a page, asked while it is still being unpacked:
  // ranked once its list is there, its entries named by the pack's names.
  std::vector<TPackItem> items;
  items.reserve(60);
  for (int i = 0; i < 60; ++i)
    items.push_back({QStringLiteral("  g%1.bmp").arg(i, 2, 10, QLatin1Char('0')),
                     TBitmap(i % 3 ? Ring(16) : Arrow(16, QColor(i, 0, 0)))});
  const QString large = f.root.filePath(QStringLiteral("large.plk"));
  WritePack(large, items);
  f.sources.Open(large);
  QVERIFY(f.sources.Loading());
  QVERIFY(f.Query(QStringLiteral("  g00.bmp")));
  QVERIFY(f.sources.Ranked());
  const QStringList names = Names(f.sources);
  QCOMPARE(names.size(), 60);
  // The arrows (every third) first.
  for (int i = 0; i < 20; ++i) {
    const QString name = names[i].trimmed();
    QVERIFY2(name.startsWith(QLatin1Char('g')) && name.mid(1, 2).toInt() % 3 == 0,
             qPrintable(names.join(' ')));
  }
}

void TestSourceLikeness::widenedToEveryFavourite() {
  Fixture f;
  const QString shown = f.root.filePath(QStringLiteral("shown"));
  QDir().mkpath(shown);
  Save(shown, QStringLiteral("arrow.bmp"), Arrow(16));
  Save(shown, QStringLiteral("ring.bmp"), Ring(16));
  const QString other = f.Glyphs(QStringLiteral("other"));
  const QString gone = f.root.filePath(QStringLiteral("gone"));
  QStringList skipped;
  QObject::connect(&f.likeness, &TSourceLikeness::SourceSkipped,
                   [&](const QString& source, const QString&) { skipped << source; });
  f.likeness.SetWidened(true);
  f.likeness.SetFavourites([&] { return QStringList{shown, other, gone}; });
  f.Open(shown);
  QVERIFY(f.Query(QStringLiteral("arrow.bmp")));
  QCoreApplication::processEvents();
  QCOMPARE(skipped, QStringList{LowerAZ(gone)});
  const QStringList names = Names(f.sources);
  QCOMPARE(names.size(), 7);
  QCOMPARE(names.mid(0, 3), (QStringList{"arrow.bmp", "arrow.bmp", "arrowred.bmp"}));
  // Each read by its own source, which its tooltip names.
  const QString second = f.sources.Pager().Entries().at(1);
  QVERIFY2(f.sources.DescribeEntry(second).endsWith(QStringLiteral("\n\rIn ") + LowerAZ(other)),
           qPrintable(f.sources.DescribeEntry(second)));
  QCOMPARE(f.sources.ReadEntry(second).Bitmap.Width(), 16);
  QVERIFY(f.sources.Pager().Cells()[6].Glyph.Height() > 0);
  f.sources.SetNameFilter(QStringLiteral("ring"));
  QCOMPARE(f.sources.Pager().FilteredCount(), 2);
}

QTEST_GUILESS_MAIN(TestSourceLikeness)
#include "tst_sourcelikeness.moc"
