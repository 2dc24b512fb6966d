/*
 * Checks image choice, mock-up order, zoom and hit-testing on tiny strips painted so that a
 * picture's centre pixel tells which image it was cut from. Qt Test calls each slot once per row
 * of the slot with the same name plus _data, and QFETCH reads that row's columns by name and exact
 * type. Slots share only the constants and helpers above the class; each builds its own strips and
 * orders, so they can run alone or in another order. Expected colours are compared as whole ARGB
 * values, so most pixel checks cover opacity as well.
 */
#include "design/Magnifier.h"
#include "design/Mockup.h"
#include "glyphview/GlyphStates.h"

#include <QtTest>

using namespace pl;

namespace {

// Per image of a strip: a fill colour inside a one-pixel border in the
// image's own key colour (its bottom-left pixel).
const QRgb kFill[4] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
// No key equals a fill or another image's key, so a pixel cleared or kept by the wrong key shows
// up. Both arrays hold four colours, which limits a strip to four images.
const QRgb kKey[4] = {qRgb(255, 0, 255), qRgb(0, 128, 128), qRgb(128, 128, 0), qRgb(0, 255, 255)};
// Neither colour occurs among the fills and keys, so a generated picture cannot be mistaken for
// one cut from a strip.
const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);

// Puts n square images side by side: Strip(3) is 24 x 8. RGB32 has no alpha channel, so every
// pixel reads back with alpha 255.
QImage Strip(int n, int size = 8) {
  QImage img(size * n, size, QImage::Format_RGB32);
  for (int i = 0; i < n; ++i) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // The border takes in the bottom-left pixel (0, size - 1), which has to hold the key
        // colour.
        const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
        img.setPixel(size * i + x, y, border ? kKey[i] : kFill[i]);
      }
    }
  }
  return img;
}

// The image of a strip a picture was cut from: the index of its fill colour,
// -1 for another picture.
int FillIndex(const QImage& image) {
  // The mask drops alpha, so a keyed copy and the raw strip compare alike. In an 8 x 8 image the
  // centre is (4, 4), well inside the border.
  const QRgb centre = image.pixel(image.width() / 2, image.height() / 2) & RGB_MASK;
  for (int i = 0; i < 4; ++i) {
    if (centre == (kFill[i] & RGB_MASK)) return i;
  }
  return -1;
}

// The last member says whether the strip is drawn by its colour key; pixelText passes false there
// to have it drawn by its alpha.
TDesignGlyph Glyph(const QString& name, int n = 1) { return {name, Strip(n), n, true}; }

// Repeated names are kept as separate glyphs, which the equal-name rows rely on.
std::vector<TDesignGlyph> Glyphs(const QStringList& names) {
  std::vector<TDesignGlyph> out;
  for (const QString& name : names) out.push_back(Glyph(name));
  return out;
}

}  // namespace

// The rules of the magnifier and the mock-up, and the images a button shows
// in each state, without a window.
class TestGlyphDesign : public QObject {
  Q_OBJECT
 private slots:
  void stateImageIndex_data();
  void stateImageIndex();
  void stripImagesKeyOutTheirOwnColour();
  void generatedDisabledImage();
  void stateImagesComeFromTheirStripImage_data();
  void stateImagesComeFromTheirStripImage();

  void mockupFollowsTheSelection_data();
  void mockupFollowsTheSelection();
  void mockupMovesAGlyph_data();
  void mockupMovesAGlyph();
  void mockupRows();
  void placesInTheMockupOrder_data();
  void placesInTheMockupOrder();

  void zoomLimits_data();
  void zoomLimits();
  void magnifiedImagesPerImageCount_data();
  void magnifiedImagesPerImageCount();
  void pixelText_data();
  void pixelText();
  void layoutFindsThePixelUnderThePoint_data();
  void layoutFindsThePixelUnderThePoint();
};

// A strip holds its images in the order up, disabled, pressed, down. A state whose image the strip
// lacks falls back to index 0, except disabled, which is generated instead.
void TestGlyphDesign::stateImageIndex_data() {
  QTest::addColumn<int>("images");
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("index");
  // The states travel as int so that the columns need no metatype for the enum; the test casts
  // them back.
  const int up = int(TGlyphState::Up), disabled = int(TGlyphState::Disabled);
  const int pressed = int(TGlyphState::Pressed), down = int(TGlyphState::Down);
  QTest::newRow("1 up") << 1 << up << 0;
  QTest::newRow("1 disabled: generated") << 1 << disabled << kGeneratedImage;
  QTest::newRow("1 pressed") << 1 << pressed << 0;
  QTest::newRow("1 down") << 1 << down << 0;
  QTest::newRow("2 disabled: drawn") << 2 << disabled << 1;
  QTest::newRow("2 pressed: image 1") << 2 << pressed << 0;
  QTest::newRow("2 down: image 1") << 2 << down << 0;
  QTest::newRow("3 pressed") << 3 << pressed << 2;
  // Down falls back to the first image, not to the pressed one, although image index 2 exists
  // here.
  QTest::newRow("3 down: image 1") << 3 << down << 0;
  QTest::newRow("4 up") << 4 << up << 0;
  QTest::newRow("4 disabled") << 4 << disabled << 1;
  QTest::newRow("4 pressed") << 4 << pressed << 2;
  QTest::newRow("4 down") << 4 << down << 3;
}

void TestGlyphDesign::stateImageIndex() {
  QFETCH(int, images);
  QFETCH(int, state);
  QFETCH(int, index);
  QCOMPARE(StateImageIndex(TGlyphState(state), images), index);
  // The same limit must hold in both functions: from two images on, index 1 is the drawn disabled
  // image.
  QCOMPARE(HasDrawnDisabledImage(images), images >= 2);
}

void TestGlyphDesign::stripImagesKeyOutTheirOwnColour() {
  // Image 2 paints a pixel in image 1's key colour: opaque there.
  QImage strip = Strip(2);
  // Column 11 of the strip is column 3 of the second image, where the fill would be. Keying with
  // the first image's colour, or with one key for the whole strip, would clear it.
  strip.setPixel(8 + 3, 3, kKey[0]);
  const QImage second = StripImage(strip, 2, 1, true);
  QCOMPARE(second.size(), QSize(8, 8));
  // A cleared pixel is 0 in all four channels, not just in alpha.
  QCOMPARE(second.pixel(0, 0), 0u);  // its own key: transparent
  QCOMPARE(second.pixel(3, 3), kKey[0]);
  QCOMPARE(second.pixel(4, 4), kFill[1]);
  // Unkeyed, every pixel stays as the strip has it.
  QCOMPARE(StripImage(strip, 2, 1, false).pixel(0, 0), kKey[1]);
  // No such image, or a strip too narrow for its images.
  QVERIFY(StripImage(strip, 2, 2, true).isNull());
  // Valid indexes run from 0 to the image count less one; outside them the result is a null image.
  QVERIFY(StripImage(strip, 2, -1, true).isNull());
  // Three columns shared by four images leave less than one pixel for each.
  QVERIFY(StripImage(QImage(3, 8, QImage::Format_RGB32), 4, 0, true).isNull());
}

void TestGlyphDesign::generatedDisabledImage() {
  // A 6 x 6 picture, clear but for: a dark pixel at (1, 1), a light one at
  // (3, 3), and two dark ones at (4, 1) and (5, 2), the second where the
  // first one's highlight would go.
  QImage image(6, 6, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so it must be filled before single pixels are set.
  image.fill(Qt::transparent);
  image.setPixel(1, 1, qRgb(0, 0, 0));
  image.setPixel(3, 3, qRgb(250, 250, 210));
  image.setPixel(4, 1, qRgb(0, 0, 128));
  // This pixel is in the last column, so its own highlight would land at (6, 3), outside the
  // picture.
  image.setPixel(5, 2, qRgb(100, 0, 0));
  // Ink turns into the shadow colour and throws a highlight one pixel right and down; the rest
  // stays clear.
  const QImage out = GeneratedDisabledImage(image, kHighlight, kShadow);
  QCOMPARE(out.pixel(1, 1), kShadow.rgba());
  QCOMPARE(out.pixel(2, 2), kHighlight.rgba());  // right of and below the ink
  QCOMPARE(out.pixel(3, 3), 0u);                 // light pixels vanish
  // One right of and below the light pixel: what is not ink throws no highlight either.
  QCOMPARE(out.pixel(4, 4), 0u);
  QCOMPARE(out.pixel(0, 0), 0u);
  QCOMPARE(out.pixel(4, 1), kShadow.rgba());
  QCOMPARE(out.pixel(5, 2), kShadow.rgba());  // the shadow covers the highlight
}

void TestGlyphDesign::stateImagesComeFromTheirStripImage_data() {
  QTest::addColumn<int>("images");
  QTest::addColumn<QList<int>>("fills");  // up, disabled, pressed, down; -1 generated
  QTest::newRow("1") << 1 << QList<int>{0, -1, 0, 0};
  QTest::newRow("2") << 2 << QList<int>{0, 1, 0, 0};
  QTest::newRow("3") << 3 << QList<int>{0, 1, 2, 0};
  QTest::newRow("4") << 4 << QList<int>{0, 1, 2, 3};
}

void TestGlyphDesign::stateImagesComeFromTheirStripImage() {
  QFETCH(int, images);
  QFETCH(QList<int>, fills);
  // The state's number indexes the expected fills, so the enum values must run from 0 in the
  // column's order: up, disabled, pressed, down.
  for (TGlyphState state : kGlyphStates) {
    const QImage shown = StateImage(Strip(images), images, state, true, kHighlight, kShadow);
    QCOMPARE(FillIndex(shown), fills[int(state)]);
    if (fills[int(state)] < 0) {
      // Generated from image 1: red is dark enough to be ink.
      QCOMPARE(shown.pixel(4, 4), kShadow.rgba());
      // The corner has the key colour, so keying must come before the generating, or the border
      // could count as ink.
      QCOMPARE(shown.pixel(0, 0), 0u);
    }
  }
}

void TestGlyphDesign::mockupFollowsTheSelection_data() {
  QTest::addColumn<QStringList>("before");     // the selection the mock-up saw first
  QTest::addColumn<QList<int>>("moves");       // pairs from, to
  QTest::addColumn<QStringList>("selection");  // the selection now
  QTest::addColumn<QStringList>("order");
  QTest::newRow("starts in the selection's order")
      << QStringList{} << QList<int>{} << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"};
  // Moving 0 to 2 turns a, b, c into b, c, a; following the same selection again must not undo
  // that.
  QTest::newRow("keeps its order when the selection is the same")
      << QStringList{"a", "b", "c"} << QList<int>{0, 2} << QStringList{"a", "b", "c"}
      << QStringList{"b", "c", "a"};
  // The move gives d, b. Of the new glyphs a comes before c, as in the selection.
  QTest::newRow("new glyphs join at the end")
      << QStringList{"b", "d"} << QList<int>{0, 1} << QStringList{"a", "b", "c", "d"}
      << QStringList{"d", "b", "a", "c"};
  QTest::newRow("gone glyphs leave") << QStringList{"a", "b", "c"} << QList<int>{2, 0}
                                     << QStringList{"a", "b"} << QStringList{"a", "b"};
  // The move gives c, a, b; then a drops out and e is appended.
  QTest::newRow("gone and new at once") << QStringList{"a", "b", "c"} << QList<int>{2, 0}
                                        << QStringList{"b", "c", "e"} << QStringList{"c", "b", "e"};
  QTest::newRow("cleared") << QStringList{"a", "b"} << QList<int>{} << QStringList{}
                           << QStringList{};
  // The move gives y, x, x. One x is left in the selection, so the first x stays and the second
  // goes.
  QTest::newRow("equal names: the k-th here is the k-th there")
      << QStringList{"x", "x", "y"} << QList<int>{2, 0} << QStringList{"x", "y"}
      << QStringList{"y", "x"};
  QTest::newRow("equal names: a second one is new")
      << QStringList{"x", "y"} << QList<int>{1, 0} << QStringList{"x", "x", "y"}
      << QStringList{"y", "x", "x"};
}

void TestGlyphDesign::mockupFollowsTheSelection() {
  QFETCH(QStringList, before);
  QFETCH(QList<int>, moves);
  QFETCH(QStringList, selection);
  QFETCH(QStringList, order);
  TMockupOrder mockup;
  mockup.Follow(Glyphs(before));
  // Moves apply one after another, so each pair counts places in the order the previous move left.
  for (int i = 0; i + 1 < moves.size(); i += 2) QVERIFY(mockup.Move(moves[i], moves[i + 1]));
  // The second call is the one under test: it has to merge the new selection into the order the
  // moves made.
  mockup.Follow(Glyphs(selection));
  QCOMPARE(mockup.Names(), order);
  QCOMPARE(mockup.Count(), int(order.size()));
}

// The target is the glyph's index once the move is done: taking a out of a, b, c, d and putting it
// at 3 gives b, c, d, a.
void TestGlyphDesign::mockupMovesAGlyph_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  QTest::addColumn<bool>("moved");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("first to last") << 0 << 3 << true << QStringList{"b", "c", "d", "a"};
  QTest::newRow("last to first") << 3 << 0 << true << QStringList{"d", "a", "b", "c"};
  QTest::newRow("one right") << 1 << 2 << true << QStringList{"a", "c", "b", "d"};
  QTest::newRow("one left") << 2 << 1 << true << QStringList{"a", "c", "b", "d"};
  // A move that changes nothing still counts as done; only an index outside 0 to 3 is refused, and
  // then the order stays as it was.
  QTest::newRow("onto itself") << 2 << 2 << true << QStringList{"a", "b", "c", "d"};
  QTest::newRow("from outside") << 4 << 0 << false << QStringList{"a", "b", "c", "d"};
  QTest::newRow("to outside") << 0 << -1 << false << QStringList{"a", "b", "c", "d"};
}

void TestGlyphDesign::mockupMovesAGlyph() {
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(bool, moved);
  QFETCH(QStringList, order);
  TMockupOrder mockup;
  mockup.Follow(Glyphs({"a", "b", "c", "d"}));
  QCOMPARE(mockup.Move(from, to), moved);
  QCOMPARE(mockup.Names(), order);
}

// The places are indexes into the list, given in display order. For the list a, b, c and the order
// c, a, b the result is 2, 0, 1: c is shown first and stands at index 2.
void TestGlyphDesign::placesInTheMockupOrder_data() {
  QTest::addColumn<QStringList>("list");
  QTest::addColumn<QStringList>("order");
  QTest::addColumn<QList<int>>("places");
  QTest::newRow("as listed") << QStringList{"a", "b"} << QStringList{"a", "b"} << QList<int>{0, 1};
  QTest::newRow("reordered") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"}
                             << QList<int>{2, 0, 1};
  QTest::newRow("twins keep their turns")
      << QStringList{"a", "b", "b"} << QStringList{"b", "a", "b"} << QList<int>{1, 0, 2};
  QTest::newRow("not in the order yet: at the end")
      << QStringList{"a", "b", "c"} << QStringList{"c"} << QList<int>{2, 0, 1};
  // x has no match in the list and the second a has no twin there, so both are skipped; the result
  // is as long as the list.
  QTest::newRow("gone from the list")
      << QStringList{"a"} << QStringList{"x", "a", "a"} << QList<int>{0};
  QTest::newRow("no order") << QStringList{"b", "a"} << QStringList{} << QList<int>{0, 1};
}

void TestGlyphDesign::placesInTheMockupOrder() {
  QFETCH(QStringList, list);
  QFETCH(QStringList, order);
  QFETCH(QList<int>, places);
  const std::vector<int> got = PlacesInOrder(list, order);
  QCOMPARE(QList<int>(got.begin(), got.end()), places);
}

void TestGlyphDesign::mockupRows() {
  auto captions = [](bool drawn) {
    QStringList out;
    for (const TMockupRow& row : MockupRows(drawn)) out << row.Caption;
    return out;
  };
  // Without a drawn disabled image the plain disabled rows are generated anyway, so no separate
  // rows appear. The inner parentheses keep the commas of the braced list from splitting the
  // macro's arguments.
  QCOMPARE(captions(false),
           (QStringList{"Raised", "Raised, disabled", "Flat", "Flat, disabled", "One pressed"}));
  const std::vector<TMockupRow> rows = MockupRows(true);
  QCOMPARE(captions(true),
           (QStringList{"Raised", "Raised, disabled", "Raised, disabled as generated", "Flat",
                        "Flat, disabled", "Flat, disabled as generated", "One pressed"}));
  // The captions serve as the expected values of the flags, so rewording one can break this loop.
  // The search for "disabled" also matches the "as generated" rows, which are disabled too.
  for (const TMockupRow& row : rows) {
    QCOMPARE(row.Flat, row.Caption.startsWith("Flat"));
    QCOMPARE(row.Enabled, !row.Caption.contains("disabled"));
    QCOMPARE(row.Generated, row.Caption.contains("generated"));
    QCOMPARE(row.OneDown, row.Caption == "One pressed");
  }
  // Which glyphs make the generated rows show.
  TMockupOrder mockup;
  // One glyph with two or more images is enough.
  mockup.Follow({Glyph("one", 1), Glyph("three", 3)});
  QVERIFY(mockup.AnyDrawnDisabled());
  // When that glyph leaves the selection, the answer must change with it.
  mockup.Follow({Glyph("one", 1)});
  QVERIFY(!mockup.AnyDrawnDisabled());
}

// Zoom is held between 1 and 8, and the grid starts at 3.
void TestGlyphDesign::zoomLimits_data() {
  QTest::addColumn<int>("asked");
  QTest::addColumn<int>("zoom");
  QTest::addColumn<bool>("grid");
  QTest::newRow("0 becomes 1") << 0 << 1 << false;
  QTest::newRow("1") << 1 << 1 << false;
  QTest::newRow("2: no grid yet") << 2 << 2 << false;
  QTest::newRow("3: grid") << 3 << 3 << true;
  QTest::newRow("8") << 8 << 8 << true;
  QTest::newRow("9 becomes 8") << 9 << 8 << true;
}

void TestGlyphDesign::zoomLimits() {
  QFETCH(int, asked);
  QFETCH(int, zoom);
  QFETCH(bool, grid);
  QCOMPARE(ClampZoom(asked), zoom);
  QCOMPARE(ShowsPixelGrid(ClampZoom(asked)), grid);
}

void TestGlyphDesign::magnifiedImagesPerImageCount_data() {
  QTest::addColumn<int>("images");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QList<int>>("fills");  // -1: generated from image 1
  QTest::newRow("1") << 1 << QStringList{"Up", "Disabled, generated", "Pressed", "Down"}
                     << QList<int>{0, -1, 0, 0};
  // From two images on, both disabled pictures are listed, which shifts pressed and down one place
  // further than in the one-image case.
  QTest::newRow("2: drawn beside generated")
      << 2 << QStringList{"Up", "Disabled, drawn", "Disabled, generated", "Pressed", "Down"}
      << QList<int>{0, 1, -1, 0, 0};
  QTest::newRow("4") << 4
                     << QStringList{"Up", "Disabled, drawn", "Disabled, generated", "Pressed",
                                    "Down"}
                     << QList<int>{0, 1, -1, 2, 3};
}

void TestGlyphDesign::magnifiedImagesPerImageCount() {
  QFETCH(int, images);
  QFETCH(QStringList, captions);
  QFETCH(QList<int>, fills);
  const std::vector<TMagnifiedImage> shown =
      MagnifiedImages(Glyph("g", images), kHighlight, kShadow);
  QStringList gotCaptions;
  QList<int> gotFills;
  for (const TMagnifiedImage& image : shown) {
    gotCaptions << image.Caption;
    // The flag alone decides the -1 here, so the centre pixel is checked separately below.
    gotFills << (image.Generated ? -1 : FillIndex(image.Shown));
    // The pictures keep their own size; the zoom is not applied to them.
    QCOMPARE(image.Shown.size(), QSize(8, 8));
    if (image.Generated) QCOMPARE(image.Shown.pixel(4, 4), kShadow.rgba());
  }
  QCOMPARE(gotCaptions, captions);
  QCOMPARE(gotFills, fills);
  QVERIFY(MagnifiedImages(TDesignGlyph{}, kHighlight, kShadow).empty());
}

void TestGlyphDesign::pixelText_data() {
  QTest::addColumn<bool>("keyed");
  QTest::addColumn<int>("image");  // of the magnified images of a 2-image strip
  QTest::addColumn<QPoint>("pixel");
  QTest::addColumn<QString>("text");
  QTest::newRow("keyed fill") << true << 0 << QPoint(4, 4) << "#FF0000 (255, 0, 0)";
  // A keyed pixel reports the colour the strip has there, although it is drawn transparent.
  QTest::newRow("keyed key") << true << 0 << QPoint(0, 7) << "#FF00FF (255, 0, 255), colour key";
  QTest::newRow("drawn disabled key")
      << true << 1 << QPoint(0, 0) << "#008080 (0, 128, 128), colour key";
  QTest::newRow("generated ink") << true << 2 << QPoint(4, 4) << "#808080 (128, 128, 128)";
  // A generated picture has no key colour to report, so its clear pixels are just called
  // transparent.
  QTest::newRow("generated empty") << true << 2 << QPoint(0, 0) << "transparent";
  QTest::newRow("alpha") << false << 0 << QPoint(4, 4) << "#FF0000 (255, 0, 0), alpha 255";
  QTest::newRow("alpha clear") << false << 0 << QPoint(0, 0) << "#000000 (0, 0, 0), alpha 0";
  // Columns run from 0 to 7, so 8 is the first one outside and gives an empty text.
  QTest::newRow("outside") << true << 0 << QPoint(8, 0) << "";
}

void TestGlyphDesign::pixelText() {
  QFETCH(bool, keyed);
  QFETCH(int, image);
  QFETCH(QPoint, pixel);
  QFETCH(QString, text);
  QImage strip = Strip(2);
  if (!keyed) {
    // Drawn by its alpha: the border clear.
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 8; ++y) {
        if (x % 8 == 0 || y == 0 || x % 8 == 7 || y == 7) strip.setPixel(x, y, 0);
      }
    }
  }
  const std::vector<TMagnifiedImage> shown =
      MagnifiedImages({"g", strip, 2, keyed}, kHighlight, kShadow);
  QCOMPARE(shown.at(image).PixelText(pixel), text);
}

void TestGlyphDesign::layoutFindsThePixelUnderThePoint_data() {
  QTest::addColumn<int>("zoom");
  QTest::addColumn<int>("minCell");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<int>("image");
  QTest::addColumn<QPoint>("pixel");
  // The points are built from the layout's own gap, so these rows hold when the gap is changed.
  const int gap = TMagnifierLayout::kGap, caption = 10;
  // Images of 8 x 4 pixels, captions 10 high.
  QTest::newRow("first pixel") << 4 << 0 << QPoint(gap, gap + caption) << 0 << QPoint(0, 0);
  QTest::newRow("its last screen pixel")
      << 4 << 0 << QPoint(gap + 3, gap + caption + 3) << 0 << QPoint(0, 0);
  QTest::newRow("next pixel") << 4 << 0 << QPoint(gap + 4, gap + caption) << 0 << QPoint(1, 0);
  // At zoom 4 the image covers 32 x 16 screen pixels: 31 / 4 is 7 and 15 / 4 is 3, rounded down.
  QTest::newRow("last pixel of the first image")
      << 4 << 0 << QPoint(gap + 31, gap + caption + 15) << 0 << QPoint(7, 3);
  QTest::newRow("the gap") << 4 << 0 << QPoint(gap + 32, gap + caption) << -1 << QPoint();
  // The second image starts at two gaps plus 32. The point is 9 right and 5 down inside it: 9 / 4
  // is 2 and 5 / 4 is 1.
  QTest::newRow("second image") << 4 << 0 << QPoint(2 * gap + 32 + 9, gap + caption + 5) << 1
                                << QPoint(2, 1);
  QTest::newRow("caption") << 4 << 0 << QPoint(gap + 1, gap + 1) << -1 << QPoint();
  QTest::newRow("below") << 4 << 0 << QPoint(gap + 1, gap + caption + 16) << -1 << QPoint();
  QTest::newRow("1:1") << 1 << 0 << QPoint(2 * gap + 8 + 7, gap + caption + 3) << 1 << QPoint(7, 3);
  // A wide caption widens the cell; the image is centred in it.
  QTest::newRow("centred in a wide cell")
      << 1 << 28 << QPoint(gap + 10, gap + caption) << 0 << QPoint(0, 0);
  QTest::newRow("left of it") << 1 << 28 << QPoint(gap + 9, gap + caption) << -1 << QPoint();
}

void TestGlyphDesign::layoutFindsThePixelUnderThePoint() {
  QFETCH(int, zoom);
  QFETCH(int, minCell);
  QFETCH(QPoint, at);
  QFETCH(int, image);
  QFETCH(QPoint, pixel);
  // Three images, so index 2 below is the last and its rectangle reaches furthest right.
  const TMagnifierLayout layout(QSize(8, 4), 3, zoom, 10, minCell);
  const TMagnifierLayout::THit hit = layout.HitAt(at);
  QCOMPARE(hit.Image, image);
  // The pixel is compared only for a hit; in the rows that miss, the column is just a filler.
  if (image >= 0) QCOMPARE(hit.Pixel, pixel);
  // Everything lies inside the whole.
  QVERIFY(QRect(QPoint(0, 0), layout.Size()).contains(layout.ImageRect(2)));
}

// Creates a QCoreApplication only, so the tests need no display. QImage and QColor work with that;
// widgets and QPixmap would not. The .moc include is needed because a Q_OBJECT class is defined in
// a source file.
QTEST_GUILESS_MAIN(TestGlyphDesign)
#include "tst_glyphdesign.moc"
