// The likeness signature's rules, the store's queries and the cache, all
// without widgets.
#include "common/Files.h"
#include "platform/files/FileStamp.h"
#include "platform/files/SafeFile.h"
#include "similar/Assignment.h"
#include "similar/GlyphSignature.h"
#include "similar/LikenessBuilder.h"
#include "similar/LikenessCache.h"
#include "similar/SignatureStore.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <limits>
#include <numeric>
#include <optional>
#include <random>

using pl::TGlyph;
using pl::TGlyphSignature;

namespace {

// A glyph drawn as a toolbar artist would: an arrow pointing left at any
// size, 1-pixel outline, keyed by its bottom-left colour (or by alpha).
QImage Arrow(int size, QColor ink = Qt::black, QColor key = QColor(0x80, 0x80, 0), int dx = 0,
             bool alpha = false) {
  QImage image(size, size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  image.fill(alpha ? QColor(Qt::transparent) : key);
  QPainter p(&image);
  const double s = size / 16.0;
  QPainterPath path;
  path.moveTo(2 * s + dx, 8 * s);
  path.lineTo(8 * s + dx, 2 * s);
  path.lineTo(8 * s + dx, 5 * s);
  path.lineTo(14 * s + dx, 5 * s);
  path.lineTo(14 * s + dx, 11 * s);
  path.lineTo(8 * s + dx, 11 * s);
  path.lineTo(8 * s + dx, 14 * s);
  path.closeSubpath();
  p.fillPath(path, ink);
  p.end();
  return image;
}

// Something else: a ring.
QImage Ring(int size, QColor ink = Qt::black) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(QColor(0x80, 0x80, 0));
  QPainter p(&image);
  p.setPen(QPen(ink, std::max(1, size / 8)));
  p.drawEllipse(QRectF(size * 0.15, size * 0.15, size * 0.7, size * 0.7));
  return image;
}

TGlyph Keyed(const QImage& image) {
  TGlyph glyph;
  glyph.Bitmap = pl::TBitmap(image);
  return glyph;
}

TGlyph Alpha(const QImage& image) {
  TGlyph glyph = Keyed(image);
  glyph.Alpha = true;
  glyph.Own.Image = image;
  return glyph;
}

// A strip of two images: the arrow, then something else beside it.
QImage Strip(const QImage& first, const QImage& second) {
  QImage strip(first.width() * 2, first.height(), QImage::Format_RGB32);
  QPainter p(&strip);
  p.drawImage(0, 0, first);
  p.drawImage(first.width(), 0, second);
  return strip;
}

TGlyphSignature Sig(int i) {
  TGlyphSignature s;
  s.Bytes.fill(std::uint8_t(i));
  return s;
}

}  // namespace

class TestLikeness : public QObject {
  Q_OBJECT
 private slots:
  void sameShapeIsNearOtherShapeFar_data();
  void sameShapeIsNearOtherShapeFar();
  void firstImageOfAStripIsTheShape();
  void nearestAndRanking();
  void refinedAnswersKeepTheirEntries();
  void redrawnComesBeforeSiblings();
  void closeLookTellsSiblingsByPixelSize();
  void huesTellTheOneApartFromItsSiblings();
  void pairingCostsTheLeast();
  void ownDrawingAtAnotherSizeComesFirst();
  void cacheSurvivesARestartAndNoticesAChange();
  void hostileCacheIsRebuilt_data();
  void hostileCacheIsRebuilt();
  void unwritableCacheFolderStillAnswers();
  void stopKeepsWhatWasDone();
};

void TestLikeness::sameShapeIsNearOtherShapeFar_data() {
  QTest::addColumn<TGlyph>("other");
  QTest::addColumn<int>("within");  // the distance it must stay under
  const QColor red(200, 0, 0);
  QTest::newRow("the same") << Keyed(Arrow(16)) << 1;
  QTest::newRow("drawn at 22") << Keyed(Arrow(22)) << 250;
  QTest::newRow("drawn at 24") << Keyed(Arrow(24)) << 250;
  QTest::newRow("drawn at 32") << Keyed(Arrow(32)) << 250;
  QTest::newRow("recoloured") << Keyed(Arrow(16, red)) << 1;
  QTest::newRow("another key colour") << Keyed(Arrow(16, Qt::black, Qt::magenta)) << 1;
  QTest::newRow("shifted a pixel") << Keyed(Arrow(16, Qt::black, QColor(0x80, 0x80, 0), 1)) << 1;
  QTest::newRow("by its alpha") << Alpha(Arrow(16, red, Qt::transparent, 0, true)) << 1;
}

// Each variant of the arrow is nearer to it than a ring is, and within its
// own bound; the ring is far.
void TestLikeness::sameShapeIsNearOtherShapeFar() {
  QFETCH(TGlyph, other);
  QFETCH(int, within);
  const TGlyphSignature arrow = pl::SignatureOf(Keyed(Arrow(16)));
  const int d = pl::SignatureDistance(arrow, pl::SignatureOf(other));
  const int ring = pl::SignatureDistance(arrow, pl::SignatureOf(Keyed(Ring(16))));
  QVERIFY2(d < within, qPrintable(QString::number(d)));
  QVERIFY2(ring > 2 * within && ring > 600, qPrintable(QString::number(ring)));
  // The close look keeps to the same rules, and tells the pixel size.
  const auto apart = [](const pl::TCloseLook& a, const pl::TCloseLook& b) {
    int sum = 0;
    for (size_t i = 0; i < a.Values.size(); ++i) sum += std::abs(a.Values[i] - b.Values[i]);
    return sum;
  };
  const pl::TCloseLook arrowLook = pl::CloseLookOf(Keyed(Arrow(16)));
  const pl::TCloseLook look = pl::CloseLookOf(other);
  const int close = apart(arrowLook, look);
  const int ringLook = apart(arrowLook, pl::CloseLookOf(Keyed(Ring(16))));
  QVERIFY2(within == 1 ? close == 0 : 2 * close < ringLook,
           qPrintable(QStringLiteral("%1 %2").arg(close).arg(ringLook)));
  QCOMPARE(look.PixelSize, other.Bitmap.Height());
}

void TestLikeness::firstImageOfAStripIsTheShape() {
  const TGlyphSignature arrow = pl::SignatureOf(Keyed(Arrow(16)));
  QCOMPARE(pl::SignatureOf(Keyed(Strip(Arrow(16), Ring(16)))), arrow);
  // Nothing drawn, nothing to compare: the zero signature.
  QImage blank(16, 16, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QCOMPARE(pl::SignatureOf(Keyed(blank)), TGlyphSignature());
  QCOMPARE(pl::SignatureOf(TGlyph()), TGlyphSignature());
}

void TestLikeness::nearestAndRanking() {
  pl::TSignatureStore store;
  for (const int v : {50, 10, 12, 10, 90}) store.Add(Sig(v));
  store.AddUnreadable();  // entry 5: in no answer
  using L = pl::TLikeness;
  const int unit = pl::kSignatureBytes;
  // Of two as near, the earlier entry first; the glyph asked about left out.
  QCOMPARE(store.Nearest(Sig(10), 3), (std::vector<L>{{1, 0}, {3, 0}, {2, 2 * unit}}));
  QCOMPARE(store.Nearest(Sig(10), 2, 1), (std::vector<L>{{3, 0}, {2, 2 * unit}}));
  QCOMPARE(store.Ranking(Sig(10), 3),
           (std::vector<L>{{1, 0}, {2, 2 * unit}, {0, 40 * unit}, {4, 80 * unit}}));
  QCOMPARE(store.Nearest(Sig(0), 0), std::vector<L>{});
  QCOMPARE(int(store.Nearest(Sig(0), 100).size()), 5);
  store.Set(5, Sig(11));
  QCOMPARE(store.Nearest(Sig(11), 1), (std::vector<L>{{5, 0}}));
  store.SetUnreadable(0);
  QCOMPARE(int(store.Ranking(Sig(0)).size()), 5);
}

// The nearest are ranked again by what sets the query apart from them: the
// answers stay the same entries, in one order for Nearest and Ranking,
// nearest first, the same shape still first at 0.
void TestLikeness::refinedAnswersKeepTheirEntries() {
  pl::TSignatureStore store;
  std::mt19937 random(7);  // seeded: the same store on every run
  for (int i = 0; i < 300; ++i) {
    TGlyphSignature s;
    for (auto& b : s.Bytes) b = std::uint8_t(random() >> 24);
    store.Add(s);
  }
  const TGlyphSignature asked = store.Signature(7);
  const auto ranking = store.Ranking(asked, 7);
  QCOMPARE(int(ranking.size()), 299);
  std::vector<int> entries;
  entries.reserve(ranking.size());
  for (const auto& l : ranking) entries.push_back(l.Entry);
  std::sort(entries.begin(), entries.end());
  QVERIFY(std::adjacent_find(entries.begin(), entries.end()) == entries.end());
  QVERIFY(std::is_sorted(ranking.begin(), ranking.end(),
                         [](const auto& a, const auto& b) { return a.Distance < b.Distance; }));
  const auto nearest = store.Nearest(asked, 60, 7);
  QCOMPARE(nearest, std::vector<pl::TLikeness>(ranking.begin(), ranking.begin() + 60));
  // Refined or not, the first 50 by distance are the ones refined.
  auto plain = store.NearestByDistance(asked, 50, 7);
  auto refined = std::vector<pl::TLikeness>(ranking.begin(), ranking.begin() + 50);
  const auto byEntry = [](const auto& a, const auto& b) { return a.Entry < b.Entry; };
  std::sort(plain.begin(), plain.end(), byEntry);
  std::sort(refined.begin(), refined.end(), byEntry);
  for (size_t k = 0; k < plain.size(); ++k) QCOMPARE(refined[k].Entry, plain[k].Entry);
  QCOMPARE(store.Nearest(asked, 1).front(), (pl::TLikeness{7, 0}));
}

// A glyph redrawn at another size differs from the one asked about a little
// in every value; its siblings (the same drawing with another emblem) much
// in a few. The redrawn one comes first, though the sum of its differences
// is the larger.
void TestLikeness::redrawnComesBeforeSiblings() {
  const TGlyphSignature asked = Sig(100);
  pl::TSignatureStore store;
  for (int k = 1; k <= 12; ++k) {
    TGlyphSignature sibling = asked;
    for (size_t b = 0; b < 4; ++b) sibling.Bytes[4 * size_t(k) + b] = 160;
    store.Add(sibling);
  }
  TGlyphSignature redrawn = asked;
  for (size_t b = 0; b < redrawn.Bytes.size(); ++b) redrawn.Bytes[b] = b % 2 ? 107 : 93;
  store.Add(redrawn);
  QVERIFY(pl::SignatureDistance(asked, redrawn) > pl::SignatureDistance(asked, store.Signature(0)));
  QCOMPARE(store.Nearest(asked, 5).front().Entry, 12);
  QCOMPARE(store.Ranking(asked).front().Entry, 12);
}

// With a close look, the query's traits are what sets it apart from its
// siblings drawn on the same pixels. Here those share its trait B, so trait
// A is its own: of two glyphs as far from it, the one that differs in B
// comes first. Drawn at a size no other is, its nearest of any size tell
// (they share A), and the one that differs in A comes first. A glyph that
// cannot be read again comes after those that could.
void TestLikeness::closeLookTellsSiblingsByPixelSize() {
  pl::TCloseLook asked;
  asked.Values.fill(100);
  const auto traits = [&](int a, int b, int size) {
    pl::TCloseLook look = asked;
    for (size_t i = 0; i < 4; ++i) look.Values[i] = std::uint8_t(a);
    for (size_t i = 4; i < 8; ++i) look.Values[i] = std::uint8_t(b);
    look.PixelSize = size;
    return look;
  };
  asked = traits(200, 200, 22);
  // Entries in the order of their signatures: the unreadable one, six at 16
  // sharing A, six at 22 sharing B, then the two.
  std::vector<std::optional<pl::TCloseLook>> looks{std::nullopt};
  for (int i = 0; i < 6; ++i) looks.emplace_back(traits(200, 100, 16));
  for (int i = 0; i < 6; ++i) looks.emplace_back(traits(100, 200, 22));
  const int differsInA = int(looks.size());
  looks.emplace_back(traits(150, 200, 16));
  const int differsInB = int(looks.size());
  looks.emplace_back(traits(200, 150, 16));
  pl::TSignatureStore store;
  for (int i = 0; i < int(looks.size()); ++i) store.Add(Sig(100 + i));
  const auto look = [&](int entry) { return looks[size_t(entry)]; };
  const auto place = [](const std::vector<pl::TLikeness>& ranking, int entry) {
    return std::find_if(ranking.begin(), ranking.end(),
                        [&](const pl::TLikeness& l) { return l.Entry == entry; }) -
           ranking.begin();
  };

  auto ranking = store.Ranking(Sig(100), asked, look);
  QVERIFY(place(ranking, differsInB) < place(ranking, differsInA));
  QCOMPARE(ranking.back().Entry, 0);
  QCOMPARE(store.Nearest(Sig(100), asked, look, int(looks.size())), ranking);

  asked.PixelSize = 32;
  ranking = store.Ranking(Sig(100), asked, look);
  QVERIFY(place(ranking, differsInA) < place(ranking, differsInB));
  QCOMPARE(ranking.back().Entry, 0);
}

// Hues are the drawn pixels' own, whatever the key or the alpha; grey has
// none. Of siblings that differ by their hue alone, the query's own hue at
// another size comes first, and the recoloured ones still before any other
// shape; a grey query is ranked by shape alone, whatever its siblings' hues.
void TestLikeness::huesTellTheOneApartFromItsSiblings() {
  const QColor red(200, 0, 0);
  const QColor green(0, 160, 0);
  const QColor blue(0, 0, 220);
  const auto hues = [](const TGlyph& g) { return pl::CloseLookOf(g).Hues; };
  QCOMPARE(hues(Keyed(Arrow(16, red))), hues(Alpha(Arrow(16, red, Qt::transparent, 0, true))));
  QCOMPARE(hues(Keyed(Arrow(16, red))), hues(Keyed(Arrow(16, red, Qt::magenta))));
  QCOMPARE(hues(Keyed(Arrow(16, Qt::gray))), (std::array<std::uint8_t, pl::kHues>{}));
  QVERIFY(hues(Keyed(Arrow(16, red))) != hues(Keyed(Arrow(16, green))));

  const auto rank = [](const TGlyph& query, const std::vector<TGlyph>& glyphs) {
    pl::TSignatureStore store;
    for (const TGlyph& g : glyphs) store.Add(pl::SignatureOf(g));
    const auto look = pl::LookerOf([&](int entry) { return glyphs[size_t(entry)]; });
    return store.Ranking(pl::SignatureOf(query), pl::CloseLookOf(query), look);
  };
  // Three glyphs, then six rings in red: another shape in the query's hue.
  const auto set = [&](const TGlyph& first, const TGlyph& second, const TGlyph& third) {
    std::vector<TGlyph> glyphs{first, second, third};
    for (int i = 0; i < 6; ++i) glyphs.push_back(Keyed(Ring(24 + 2 * i, red)));
    return glyphs;
  };
  const auto entries = [](const std::vector<pl::TLikeness>& ranking, size_t from, size_t to) {
    std::vector<int> e;
    for (size_t k = from; k < to; ++k) e.push_back(ranking[k].Entry);
    std::sort(e.begin(), e.end());
    return e;
  };
  const std::vector<int> rings{3, 4, 5, 6, 7, 8};
  auto ranking = rank(Keyed(Arrow(22, red)),
                      set(Keyed(Arrow(22, green)), Keyed(Arrow(22, blue)), Keyed(Arrow(16, red))));
  QCOMPARE(ranking.front().Entry, 2);
  QCOMPARE(entries(ranking, 1, 3), (std::vector<int>{0, 1}));
  QCOMPARE(entries(ranking, 3, ranking.size()), rings);
  // A grey query with a red sibling: its shape at 16 pixels is as near in
  // red as in black.
  const auto at16 = [&](QColor ink) {
    const auto r =
        rank(Keyed(Arrow(22, Qt::black)),
             set(Keyed(Arrow(22, Qt::darkGray)), Keyed(Arrow(22, red)), Keyed(Arrow(16, ink))));
    return std::find_if(r.begin(), r.end(), [](const auto& l) { return l.Entry == 2; })->Distance;
  };
  QCOMPARE(at16(red), at16(Qt::black));
  QVERIFY(at16(red) > 0);
}

// Every pairing of a few random costs tried: none costs less than the one
// given, which pairs as many as there are of the smaller side.
void TestLikeness::pairingCostsTheLeast() {
  // Taking the cheapest pair first costs 101 here, the least is 4.
  QCOMPARE(pl::AssignAtLeastCost({1, 2, 2, 100}, 2, 2), (std::vector<int>{1, 0}));
  QCOMPARE(pl::AssignAtLeastCost({}, 0, 3), std::vector<int>{});
  QCOMPARE(pl::AssignAtLeastCost({}, 2, 0), (std::vector<int>{-1, -1}));
  std::mt19937 random(11);  // seeded: the same costs on every run
  for (const auto& shape : {std::pair{5, 5}, {4, 6}, {6, 4}, {1, 5}, {5, 1}}) {
    const int rows = shape.first;
    const int columns = shape.second;
    for (int round = 0; round < 20; ++round) {
      std::vector<float> cost(size_t(rows * columns));
      // Few distinct values, so that ties are common.
      for (float& c : cost) c = float(random() % 8);
      const std::vector<int> got = pl::AssignAtLeastCost(cost, rows, columns);
      QCOMPARE(int(got.size()), rows);
      const auto sum = [&](const std::vector<int>& columnOf) {
        float total = 0;
        for (int r = 0; r < rows; ++r) {
          if (columnOf[size_t(r)] >= 0)
            total += cost[size_t(r) * size_t(columns) + size_t(columnOf[size_t(r)])];
        }
        return total;
      };
      std::vector<int> seen;
      for (const int c : got) {
        if (c >= 0) seen.push_back(c);
      }
      std::sort(seen.begin(), seen.end());
      QVERIFY(std::adjacent_find(seen.begin(), seen.end()) == seen.end());
      QCOMPARE(int(seen.size()), std::min(rows, columns));
      // Every pairing of the smaller side: the larger side's indices in
      // every order, the first of them taken.
      const int small = std::min(rows, columns);
      const int large = std::max(rows, columns);
      std::vector<int> order(static_cast<size_t>(large));
      std::iota(order.begin(), order.end(), 0);
      float least = std::numeric_limits<float>::max();
      do {
        std::vector<int> columnOf(size_t(rows), -1);
        for (int i = 0; i < small; ++i) {
          if (rows <= columns) {
            columnOf[size_t(i)] = order[size_t(i)];
          } else {
            columnOf[size_t(order[size_t(i)])] = i;
          }
        }
        least = std::min(least, sum(columnOf));
      } while (std::next_permutation(order.begin(), order.end()));
      QCOMPARE(sum(got), least);
    }
  }
}

// Where the nearest are drawn at two sizes alike, each glyph of the query's
// size is paired with its own drawing at the other: the query's comes first
// even when a sibling's drawing is nearer to it, copies of the query before
// it; with too few drawn at the other size, by likeness alone.
void TestLikeness::ownDrawingAtAnotherSizeComesFirst() {
  const auto drawn = [](int size, std::initializer_list<std::pair<int, int>> values) {
    pl::TCloseLook look;
    look.Values.fill(100);
    for (const auto& [from, value] : values) {
      for (size_t i = size_t(from); i < size_t(from) + 4; ++i) look.Values[i] = std::uint8_t(value);
    }
    look.PixelSize = size;
    return look;
  };
  // The query has a trait of its own at 0; its sibling has none, another
  // has one at 64. At 16 the query's trait was drawn elsewhere (at 8), so
  // its sibling's drawing, which lacks it, is nearer to the query.
  const pl::TCloseLook asked = drawn(22, {{0, 200}});
  std::vector<std::optional<pl::TCloseLook>> looks{
      drawn(22, {}),           // 0: the sibling
      drawn(22, {{64, 200}}),  // 1: the other
      drawn(16, {}),           // 2: the sibling at 16
      drawn(16, {{8, 180}}),   // 3: the query at 16
      drawn(16, {{64, 190}}),  // 4: the other at 16
  };
  const auto entries = [](const std::vector<pl::TLikeness>& ranking, size_t from, size_t to) {
    std::vector<int> e;
    for (size_t k = from; k < to; ++k) e.push_back(ranking[k].Entry);
    std::sort(e.begin(), e.end());
    return e;
  };
  const auto rank = [&](const std::vector<std::optional<pl::TCloseLook>>& set) {
    pl::TSignatureStore store;
    for (int i = 0; i < int(set.size()); ++i) store.Add(Sig(100 + i));
    return store.Ranking(Sig(100), asked, [&](int entry) { return set[size_t(entry)]; });
  };
  auto ranking = rank(looks);
  QCOMPARE(ranking.front(), (pl::TLikeness{3, 0}));
  for (size_t k = 1; k < ranking.size(); ++k) QVERIFY(ranking[k].Distance > 0);
  // A copy of the query under another name comes before it, and the
  // copy's own drawing counts as the query's: the pixels cannot tell whose
  // is whose.
  auto withCopy = looks;
  withCopy.emplace_back(asked);
  ranking = rank(withCopy);
  QCOMPARE(ranking[0], (pl::TLikeness{5, 0}));
  QCOMPARE(ranking[1], (pl::TLikeness{3, 0}));
  QVERIFY(ranking[2].Distance > 0);
  withCopy.emplace_back(drawn(16, {{12, 170}}));  // 6: the copy at 16
  ranking = rank(withCopy);
  QCOMPARE(ranking[0], (pl::TLikeness{5, 0}));
  QCOMPARE(entries(ranking, 1, 3), (std::vector<int>{3, 6}));
  QVERIFY(ranking[3].Distance > 0);
  // Two drawn at 16 are too few to pair: the sibling's drawing is nearer.
  auto fewer = looks;
  fewer.pop_back();
  ranking = rank(fewer);
  const auto place = [&](int entry) {
    return std::find_if(ranking.begin(), ranking.end(),
                        [&](const pl::TLikeness& l) { return l.Entry == entry; }) -
           ranking.begin();
  };
  QVERIFY(place(2) < place(3));
}

namespace {

// A folder of glyph files as a source: keyed by file name, stamped and read
// from disk; counts the reads.
struct TFolder {
  QTemporaryDir dir;
  QStringList files;
  std::atomic<int> reads{0};
  explicit TFolder(int n) {
    for (int i = 0; i < n; ++i) {
      files << dir.filePath(QStringLiteral("g%1.bmp").arg(i));
      pl::TBitmap(i % 2 ? Arrow(16 + i) : Ring(16 + i)).SaveToFile(files.back());
    }
  }
  pl::TLikenessSource Source() {
    pl::TLikenessSource s;
    s.Count = int(files.size());
    s.Key = [this](int i) { return QFileInfo(files[i]).fileName(); };
    s.Stamp = [this](int i) { return pl::LikenessStampOf(pl::FileStampOf(files[i])); };
    s.Read = [this](int i) {
      ++reads;
      return pl::LoadGlyph(files[i], {});
    };
    return s;
  }
};

}  // namespace

// A new builder over the same cache file (as after a restart) reads only
// the file that changed since, and answers as the first did.
void TestLikeness::cacheSurvivesARestartAndNoticesAChange() {
  TFolder folder(200);
  QTemporaryDir cache;
  const QString file = pl::LikenessCache::FileFor(cache.path(), folder.dir.path(), 16);
  int reported = -1;
  const pl::TLikenessResult first =
      pl::TLikenessBuilder(file, 3).Build(folder.Source(), [&](int done, int total) {
        QCOMPARE(total, 200);
        reported = done;
      });
  QCOMPARE(reported, 200);
  QCOMPARE(first.Computed, 200);
  QVERIFY(first.Kept && first.Complete);

  // Another picture, and another size, so that the stamp changes for sure.
  pl::TBitmap(Arrow(40)).SaveToFile(folder.files[4]);
  folder.reads = 0;
  const pl::TLikenessResult again = pl::TLikenessBuilder(file, 2).Build(folder.Source());
  QCOMPARE(folder.reads.load(), 1);
  QCOMPARE(again.Reused, 199);
  QCOMPARE(again.Store.Signature(4), pl::SignatureOf(Keyed(Arrow(40))));
  for (int i : {0, 1, 199}) QCOMPARE(again.Store.Signature(i), first.Store.Signature(i));

  // Entries in another order are found by their keys.
  std::reverse(folder.files.begin(), folder.files.end());
  folder.reads = 0;
  const pl::TLikenessResult reversed = pl::TLikenessBuilder(file).Build(folder.Source());
  QCOMPARE(folder.reads.load(), 0);
  QCOMPARE(reversed.Store.Signature(0), first.Store.Signature(199));
}

void TestLikeness::hostileCacheIsRebuilt_data() {
  std::vector<pl::TCachedSignature> one(1);
  one[0].Key = QStringLiteral("g0.bmp");
  one[0].Signature = Sig(3);
  const QByteArray good = pl::LikenessCache::Serialise(one);
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("cut") << good.left(good.size() - 9);
  QByteArray count = good;
  count[12] = char(0xff), count[13] = char(0xff), count[14] = char(0xff), count[15] = char(0x7f);
  QTest::newRow("a huge count") << count;
  QByteArray flipped = good;
  flipped[30] = char(flipped[30] ^ 0x40);
  QTest::newRow("a byte changed") << flipped;
  QByteArray version = good;
  version[4] = 9;
  QTest::newRow("another version") << version;
  QTest::newRow("not a cache") << QByteArray(4096, 'x');
}

// A cache that is not whole and sound is no cache: every glyph is read, and
// the cache is written anew.
void TestLikeness::hostileCacheIsRebuilt() {
  QFETCH(QByteArray, bytes);
  QVERIFY(!pl::LikenessCache::Parse(bytes));
  TFolder folder(3);
  QTemporaryDir cache;
  const QString file = cache.filePath(QStringLiteral("c.sig"));
  pl::test::WriteAll(file, bytes);
  const pl::TLikenessResult result = pl::TLikenessBuilder(file).Build(folder.Source());
  QCOMPARE(result.Computed, 3);
  QVERIFY(result.Kept);
  QCOMPARE(int(pl::LikenessCache::Read(file).size()), 3);
}

// A full disk or a folder that cannot be written costs the cache, not the
// answer.
void TestLikeness::unwritableCacheFolderStillAnswers() {
  TFolder folder(4);
  QTemporaryDir cache;
  const QString blocked = cache.filePath(QStringLiteral("a file, not a folder"));
  pl::test::WriteAll(blocked, "x");
  const pl::TLikenessResult result =
      pl::TLikenessBuilder(blocked + QStringLiteral("/c.sig")).Build(folder.Source());
  QVERIFY(!result.Kept);
  QCOMPARE(result.Store.Count(), 4);
  QCOMPARE(result.Store.Signature(1), pl::SignatureOf(Keyed(Arrow(17))));

  const QString file = cache.filePath(QStringLiteral("c.sig"));
  pl::SafeFileHooks::FailAt(pl::SafeFileHooks::TStep::Write, ENOSPC, 100);
  const pl::TLikenessResult full = pl::TLikenessBuilder(file).Build(folder.Source());
  pl::SafeFileHooks::Reset();
  QVERIFY(!full.Kept);
  QCOMPARE(full.Store.Count(), 4);
  QVERIFY(!QFile::exists(file));
}

// Stopped before it began: nothing read, every entry unreadable, and the
// build said incomplete.
void TestLikeness::stopKeepsWhatWasDone() {
  TFolder folder(5);
  const std::atomic<bool> stop{true};
  const pl::TLikenessResult result =
      pl::TLikenessBuilder(QString()).Build(folder.Source(), {}, &stop);
  QVERIFY(!result.Complete);
  QCOMPARE(folder.reads.load(), 0);
  QCOMPARE(result.Store.Count(), 5);
  QCOMPARE(int(result.Store.Ranking(TGlyphSignature()).size()), 0);
}

QTEST_GUILESS_MAIN(TestLikeness)
#include "tst_likeness.moc"
