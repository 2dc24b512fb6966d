/*
 * Draws speed buttons into images and compares pixels with known palette and glyph colours, and
 * sends them made-up mouse and hover events to check down states, clicks and reported errors.
 * Before a test function or data row runs, init builds a fresh panel with a fixed palette; Add
 * puts buttons on it and cleanup deletes the lot. Strip builds glyphs whose pixels tell which
 * image was drawn, and At redraws a button and reads one pixel. Tests that press the mouse show
 * the panel and wait for it to be exposed first. Later tests compare whole pictures of two buttons
 * brought to the same look by different routes.
 */
#include "glyphview/GlyphImage.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/files/Exception.h"
#include "platform/widgets/Dialogs.h"

#include "glyphview/GlyphStates.h"

#include <QEnterEvent>
#include <QTextDocumentFragment>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using pl::TBitmap;
using pl::TGlyphSpeedButton;

namespace {

// Distinct palette colours, so that every frame line and face pixel says
// which role drew it.
const QColor kFace(200, 200, 200);
// Besides the frame lines, this is the second colour of the dithered face of a down button and the
// highlight of a greyed glyph.
const QColor kLight(255, 255, 255);
const QColor kMidlight(220, 220, 220);
const QColor kDark(128, 128, 128);
const QColor kShadow(0, 0, 0);

// Per image of a strip: its fill colour and its transparent (border) colour.
const QColor kFill[4] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255),
                         QColor(255, 255, 0)};
// No key colour equals a fill or a palette colour above, so a border pixel drawn by mistake cannot
// pass for face or fill.
const QColor kKey[4] = {QColor(255, 0, 255), QColor(0, 128, 128), QColor(128, 128, 0),
                        QColor(0, 255, 255)};

// A strip of n 16x16 images: image i is kFill[i] inside a one-pixel border of
// kKey[i], so its bottom-left pixel is kKey[i].
TBitmap Strip(int n) {
  // RGB32 carries no alpha, so what is transparent in these glyphs can come from the key colour
  // alone.
  QImage img(16 * n, 16, QImage::Format_RGB32);
  for (int i = 0; i < n; ++i) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool border = x == 0 || y == 0 || x == 15 || y == 15;
        // For image 2 the pixel x = 0, y = 15 lands at (32, 15) and gets kKey[2], the corner that
        // names the transparent colour.
        img.setPixelColor(16 * i + x, y, border ? kKey[i] : kFill[i]);
      }
    }
  }
  return TBitmap(img);
}

// Each call draws the widget again, so it shows the state at that moment, also for a widget that
// is not on screen. The coordinates are pixels of the grabbed image, which equal widget
// coordinates at a device pixel ratio of 1.
QColor At(QWidget& w, int x, int y) { return w.grab().toImage().pixelColor(x, y); }

}  // namespace

// Qt Test runs the private slots in the order declared here, with init before and cleanup after. A
// slot whose name ends in _data fills the table for the slot of the same name, which then runs
// once per row.
class TestGlyphSpeedButton : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void imageShownPerState_data();
  void imageShownPerState();
  void eachImageHasItsOwnTransparentColour();
  void singleImageIsGreyedWhenDisabled();
  void imageCountLimits_data();
  void imageCountLimits();
  void frameFollowsStyleAndState_data();
  void frameFollowsStyleAndState();
  void pressedAndDownMoveTheGlyph();
  void downFaceIsDithered();
  void groupKeepsOneButtonDown();
  void allowAllUpLetsTheDownButtonRise();
  void mouseDownEventComesFirstAndForEveryButton();
  void mouseDownHandlerErrorsAreReported();
  void hintKeepsItsTextAndShowsCleanLines();
  void alphaGlyphIsDrawnByItsAlpha();
  void brokenGlyphShowsItsMark();
  void glyphPixelsStayWholeAtHighRatios_data();
  void glyphPixelsStayWholeAtHighRatios();
  void firstImageMadeBeforehandDrawsTheSame_data();
  void firstImageMadeBeforehandDrawsTheSame();
  void glyphsSideBySideShareOneScale_data();
  void glyphsSideBySideShareOneScale();
  void zoomedButtonIsTheButtonOnAScaledScreen_data();
  void zoomedButtonIsTheButtonOnAScaledScreen();
  void disabledImageIsTheLibrarysGeneratedImage();
  void lookChangedAfterADrawIsDrawnAnew();

 private:
  TGlyphSpeedButton* Add(int x = 0);
  // Owns the buttons made by Add, so tests hold plain pointers and must not use them once cleanup
  // has run.
  std::unique_ptr<QWidget> panel_;
};

void TestGlyphSpeedButton::init() {
  panel_ = std::make_unique<QWidget>();
  QPalette pal = panel_->palette();
  // The three groups get the same colours, so a disabled button or an inactive window changes a
  // pixel only if the button itself picks another role or image.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Button, kFace);
    pal.setColor(group, QPalette::Light, kLight);
    pal.setColor(group, QPalette::Midlight, kMidlight);
    pal.setColor(group, QPalette::Dark, kDark);
    pal.setColor(group, QPalette::Shadow, kShadow);
  }
  // Buttons created later as children inherit this palette.
  panel_->setPalette(pal);
  panel_->resize(200, 40);
  // The dialog hooks are not part of the panel and would carry messages from one test into the
  // next, where the full list is compared.
  pl::DialogHooks::Reset();
}

// Deleting the panel deletes its buttons, and with them the handlers and click connections that
// capture locals of the finished test.
void TestGlyphSpeedButton::cleanup() { panel_.reset(); }

// The button keeps its own default size, which the tests take to be 25 x 25. One added after the
// panel is shown stays hidden until it is shown itself, but grab() draws it all the same.
TGlyphSpeedButton* TestGlyphSpeedButton::Add(int x) {
  auto* b = new TGlyphSpeedButton(panel_.get());
  b->move(x, 0);
  return b;
}

// Up shows image 0, disabled 1, pressed 2 and down 3, and a state whose image the strip lacks
// falls back to image 0: three images while down give 0. One image while disabled has no row,
// because its grey picture is generated and is checked in singleImageIsGreyedWhenDisabled.
void TestGlyphSpeedButton::imageShownPerState_data() {
  QTest::addColumn<int>("images");
  QTest::addColumn<QString>("state");
  QTest::addColumn<int>("shown");  // index into kFill
  QTest::newRow("1 up") << 1 << "up" << 0;
  QTest::newRow("1 pressed") << 1 << "pressed" << 0;
  QTest::newRow("1 down") << 1 << "down" << 0;
  QTest::newRow("2 up") << 2 << "up" << 0;
  QTest::newRow("2 disabled") << 2 << "disabled" << 1;
  QTest::newRow("2 pressed") << 2 << "pressed" << 0;
  QTest::newRow("2 down") << 2 << "down" << 0;
  QTest::newRow("3 disabled") << 3 << "disabled" << 1;
  QTest::newRow("3 pressed") << 3 << "pressed" << 2;
  QTest::newRow("3 down") << 3 << "down" << 0;
  QTest::newRow("4 up") << 4 << "up" << 0;
  QTest::newRow("4 disabled") << 4 << "disabled" << 1;
  QTest::newRow("4 pressed") << 4 << "pressed" << 2;
  QTest::newRow("4 down") << 4 << "down" << 3;
  // With two states at once, disabled wins over down, and in the next row pressed wins over down.
  QTest::newRow("4 disabled while down") << 4 << "disabled down" << 1;
  QTest::newRow("4 pressed while down") << 4 << "pressed down" << 2;
}

void TestGlyphSpeedButton::imageShownPerState() {
  QFETCH(int, images);
  QFETCH(QString, state);
  QFETCH(int, shown);
  TGlyphSpeedButton* b = Add();
  // A button in group 0 refuses to stay down, so the group must be set before SetDown(true) can
  // work.
  b->SetGroupIndex(1);
  b->SetGlyph(Strip(images));
  b->SetNumGlyphs(images);
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  if (state.contains("down")) b->SetDown(true);
  if (state.contains("disabled")) b->setEnabled(false);
  if (state.contains("pressed")) QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
  // The glyph starts at (5, 5), or at (6, 6) when pressed or down. Button pixel (12, 12) is thus
  // glyph pixel (7, 7) or (6, 6), inside the fill both times.
  QCOMPARE(At(*b, 12, 12), kFill[shown]);
  if (state.contains("pressed")) QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
}

void TestGlyphSpeedButton::eachImageHasItsOwnTransparentColour() {
  // Image 2 paints its border in image 1's transparent colour: that colour
  // is opaque there, and image 2's own border colour is the transparent one.
  QImage img = Strip(2).Image();
  // Row 1 is changed and the bottom row left alone, since image 2's bottom-left pixel must go on
  // naming kKey[1] as its transparent colour.
  for (int x = 16; x < 32; ++x) img.setPixelColor(x, 1, kKey[0]);
  TGlyphSpeedButton* b = Add();
  b->SetGlyph(TBitmap(img));
  b->SetNumGlyphs(2);
  // Glyph at (5,5): its border row 0 is button row 5, row 1 is button row 6.
  QCOMPARE(At(*b, 10, 5), kFace);  // image 1's border: transparent
  b->setEnabled(false);
  QCOMPARE(At(*b, 10, 5), kFace);    // image 2's own border: transparent
  QCOMPARE(At(*b, 10, 6), kKey[0]);  // image 1's key colour drawn in image 2
  QCOMPARE(At(*b, 12, 12), kFill[1]);
}

void TestGlyphSpeedButton::singleImageIsGreyedWhenDisabled() {
  // Fuchsia background, a black square (ink) at 4..7, a yellow square
  // (light, vanishes) at 10..13.
  QImage img(16, 16, QImage::Format_RGB32);
  // Fuchsia also fills the bottom-left pixel, which makes it the transparent colour.
  img.fill(QColor(255, 0, 255));
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) img.setPixelColor(x, y, Qt::black);
  for (int y = 10; y < 14; ++y)
    for (int x = 10; x < 14; ++x) img.setPixelColor(x, y, Qt::yellow);
  TGlyphSpeedButton* b = Add();
  b->SetGlyph(TBitmap(img));
  b->setEnabled(false);
  const QImage shot = b->grab().toImage();
  const int o = 5;                                 // glyph origin in the button
  QCOMPARE(shot.pixelColor(o + 4, o + 4), kDark);  // ink: shadow colour
  QCOMPARE(shot.pixelColor(o + 7, o + 7), kDark);
  // The highlight is the ink shape moved by one pixel right and down: ink at (7, 7) lights (8, 8),
  // and ink at (7, 4) lights (8, 5). Where both fall, the ink's shadow colour covers the
  // highlight.
  QCOMPARE(shot.pixelColor(o + 8, o + 8), kLight);  // highlight below right of the ink
  QCOMPARE(shot.pixelColor(o + 8, o + 5), kLight);
  QCOMPARE(shot.pixelColor(o + 3, o + 3), kFace);    // transparent background
  QCOMPARE(shot.pixelColor(o + 11, o + 11), kFace);  // light pixels vanish
  // Enabling must bring back the glyph's own colours, including the yellow that the grey picture
  // drops.
  b->setEnabled(true);
  QCOMPARE(At(*b, o + 4, o + 4), QColor(Qt::black));
  QCOMPARE(At(*b, o + 11, o + 11), QColor(Qt::yellow));
  // A new palette greys in its own colours.
  const QColor newDark(0, 0, 128);
  QPalette pal = b->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Dark, newDark);
  }
  b->setPalette(pal);
  // The grey picture was already drawn once in the old dark colour. One kept from then, and not
  // made again for the new palette, would fail the comparison after the button is disabled.
  QCOMPARE(At(*b, o + 4, o + 4), QColor(Qt::black));
  b->setEnabled(false);
  QCOMPARE(At(*b, o + 4, o + 4), newDark);
}

void TestGlyphSpeedButton::imageCountLimits_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("then");
  QTest::addColumn<int>("expected");
  // The second call is the one under test. A count above 4 is cut to 4, while one below 1 is
  // refused and leaves the first count standing, as 3 then 0 gives 3.
  QTest::newRow("4 stays") << 2 << 4 << 4;
  QTest::newRow("5 becomes 4") << 2 << 5 << 4;
  QTest::newRow("80 becomes 4") << 1 << 80 << 4;
  QTest::newRow("0 refused") << 3 << 0 << 3;
  QTest::newRow("negative refused") << 2 << -1 << 2;
}

void TestGlyphSpeedButton::imageCountLimits() {
  QFETCH(int, first);
  QFETCH(int, then);
  QFETCH(int, expected);
  TGlyphSpeedButton b;
  QCOMPARE(b.NumGlyphs(), 1);
  b.SetNumGlyphs(first);
  b.SetNumGlyphs(then);
  QCOMPARE(b.NumGlyphs(), expected);
}

void TestGlyphSpeedButton::frameFollowsStyleAndState_data() {
  QTest::addColumn<bool>("flat");
  QTest::addColumn<QString>("state");
  QTest::addColumn<QColor>("topLeft");
  QTest::addColumn<QColor>("bottomRight");
  // The colours are those of the outermost line: light over shadow when raised, dark over light
  // when sunken, and plain face where a flat button shows no frame.
  QTest::newRow("raised") << false << "up" << kLight << kShadow;
  QTest::newRow("raised disabled") << false << "disabled" << kLight << kShadow;
  QTest::newRow("raised pressed") << false << "pressed" << kDark << kLight;
  QTest::newRow("raised down") << false << "down" << kDark << kLight;
  QTest::newRow("flat") << true << "up" << kFace << kFace;
  QTest::newRow("flat under mouse") << true << "hover" << kLight << kDark;
  QTest::newRow("flat disabled under mouse") << true << "hover disabled" << kFace << kFace;
  QTest::newRow("flat pressed") << true << "hover pressed" << kDark << kLight;
  // A flat button that is down keeps its sunken frame with the mouse elsewhere, unlike the raised
  // one, which needs the hover.
  QTest::newRow("flat down") << true << "down" << kDark << kLight;
}

void TestGlyphSpeedButton::frameFollowsStyleAndState() {
  QFETCH(bool, flat);
  QFETCH(QString, state);
  QFETCH(QColor, topLeft);
  QFETCH(QColor, bottomRight);
  TGlyphSpeedButton* b = Add();
  b->SetGroupIndex(1);
  b->SetFlat(flat);
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  if (state.contains("disabled")) b->setEnabled(false);
  if (state.contains("down")) b->SetDown(true);
  QEvent leave(QEvent::Leave);  // wherever the pointer of the test platform is
  QCoreApplication::sendEvent(b, &leave);
  // The enter event comes after the button was disabled, so the disabled row proves that hovering
  // alone does not bring the flat frame back.
  if (state.contains("hover")) {
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(b, &enter);
  }
  if (state.contains("pressed")) QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
  const QImage shot = b->grab().toImage();
  QCOMPARE(shot.pixelColor(0, 0), topLeft);
  QCOMPARE(shot.pixelColor(0, 12), topLeft);
  // A 25-pixel button ends at 24. A corner and the middle of an edge are read on both sides, so a
  // frame drawn only at its corners would fail.
  QCOMPARE(shot.pixelColor(24, 24), bottomRight);
  QCOMPARE(shot.pixelColor(12, 24), bottomRight);
  if (state.contains("pressed")) QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
  // Exact equality leaves out the pressed and disabled hover rows; the frame must go as soon as
  // the mouse leaves.
  if (flat && state == "hover") {
    QCoreApplication::sendEvent(b, &leave);
    QCOMPARE(At(*b, 0, 0), kFace);
  }
}

void TestGlyphSpeedButton::pressedAndDownMoveTheGlyph() {
  // One red pixel at the glyph's top-left; the rest is the transparent colour.
  QImage img(16, 16, QImage::Format_RGB32);
  // White reaches the bottom-left pixel and so becomes transparent, leaving the red pixel as the
  // one mark of where the glyph starts.
  img.fill(Qt::white);
  img.setPixelColor(0, 0, Qt::red);
  TGlyphSpeedButton* b = Add();
  b->SetGroupIndex(1);
  b->SetGlyph(TBitmap(img));
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  // By the centring used further down, a 16-pixel glyph starts at (25 - 16 + 1) / 2 = 5.
  QCOMPARE(At(*b, 5, 5), QColor(Qt::red));
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
  QCOMPARE(At(*b, 6, 6), QColor(Qt::red));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
  // The release completed a click, and a click in a group leaves the button down. The glyph
  // therefore keeps its one-pixel shift although the mouse button is up.
  QVERIFY(b->Down());
  QCOMPARE(At(*b, 6, 6), QColor(Qt::red));

  // A 24x24 glyph sits at (1,1): centred as (25 - 24 + 1) / 2.
  QImage big(24, 24, QImage::Format_RGB32);
  big.fill(Qt::white);
  big.setPixelColor(0, 0, Qt::blue);
  TGlyphSpeedButton* c = Add(30);
  c->SetGlyph(TBitmap(big));
  QCOMPARE(At(*c, 1, 1), QColor(Qt::blue));
}

void TestGlyphSpeedButton::downFaceIsDithered() {
  TGlyphSpeedButton* b = Add();
  b->SetGroupIndex(1);
  b->SetDown(true);
  const QImage shot = b->grab().toImage();
  // The two colours alternate like a chessboard: an even x + y is light, an odd one is face. Here
  // 4 + 4 = 8 is light and 5 + 4 = 9 is face. No glyph is set, so the bare face is read.
  QCOMPARE(shot.pixelColor(4, 4), kLight);
  QCOMPARE(shot.pixelColor(5, 4), kFace);
  QCOMPARE(shot.pixelColor(4, 5), kFace);
  QCOMPARE(shot.pixelColor(5, 5), kLight);
}

void TestGlyphSpeedButton::groupKeepsOneButtonDown() {
  TGlyphSpeedButton* a = Add(0);
  TGlyphSpeedButton* b = Add(30);
  TGlyphSpeedButton* c = Add(60);
  TGlyphSpeedButton* other = Add(90);
  TGlyphSpeedButton* plain = Add(120);
  for (auto* x : {a, b, c}) x->SetGroupIndex(1);
  other->SetGroupIndex(2);
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));

  bool downAtClick = false;
  // Records the state as a click handler sees it: the button must already be down when clicked is
  // emitted, not only after the handlers have run.
  connect(b, &QAbstractButton::clicked, this, [&] { downAtClick = b->Down(); });
  // Put down before the clicks in group 1, so that a button which raised others regardless of
  // their group would be caught.
  other->SetDown(true);
  QTest::mouseClick(a, Qt::LeftButton);
  QVERIFY(a->Down());
  QTest::mouseClick(b, Qt::LeftButton);
  QVERIFY(downAtClick);
  QVERIFY(b->Down());
  QVERIFY(!a->Down());
  QTest::mouseClick(b, Qt::LeftButton);  // no all-up: stays down
  QVERIFY(b->Down());
  QVERIFY(other->Down());  // another group is left alone

  // The down state belongs to the button: hiding it, a new glyph and a
  // new count keep it; a hidden button still raises when another goes down.
  b->hide();
  b->SetGlyph(Strip(4));
  b->SetNumGlyphs(4);
  b->show();
  QVERIFY(b->Down());
  b->hide();
  // Going down by code must raise the rest of the group just as a click does, and b is hidden at
  // this point.
  c->SetDown(true);
  QVERIFY(!b->Down());

  b->SetDown(true);
  b->SetDown(false);  // refused without AllowAllUp
  QVERIFY(b->Down());

  QTest::mouseClick(plain, Qt::LeftButton);  // group 0 never stays down
  // Group 0 refuses a call as well as a click.
  plain->SetDown(true);
  QVERIFY(!plain->Down());
}

void TestGlyphSpeedButton::allowAllUpLetsTheDownButtonRise() {
  TGlyphSpeedButton* a = Add();
  a->SetGroupIndex(1);
  a->SetAllowAllUp(true);
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  QTest::mouseClick(a, Qt::LeftButton);
  QVERIFY(a->Down());
  // With AllowAllUp a second click on the down button raises it, where groupKeepsOneButtonDown
  // sees it stay. SetDown(false) follows the same rule.
  QTest::mouseClick(a, Qt::LeftButton);
  QVERIFY(!a->Down());
  a->SetDown(true);
  a->SetDown(false);
  QVERIFY(!a->Down());
}

void TestGlyphSpeedButton::mouseDownEventComesFirstAndForEveryButton() {
  TGlyphSpeedButton* a = Add();
  a->SetGroupIndex(1);
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  struct Press {
    QObject* sender;
    Qt::MouseButton button;
    Qt::KeyboardModifiers shift;
    int x, y;
    // Holds isDown(), Qt's flag for a button being held by the mouse, at the time of the event.
    // Down() is something else: the lasting state that a group gives.
    bool pressedYet;
  };
  QList<Press> presses;
  // The handler writes into a local list by reference, so the button must get no more mouse events
  // after this function returns.
  a->OnMouseDown = [&](QObject* s, Qt::MouseButton btn, Qt::KeyboardModifiers sh, int x, int y) {
    presses.append({s, btn, sh, x, y, a->isDown()});
  };
  int clicks = 0;
  connect(a, &QAbstractButton::clicked, this, [&] { ++clicks; });

  QTest::mousePress(a, Qt::RightButton, Qt::ShiftModifier, QPoint(7, 9));
  QTest::mouseRelease(a, Qt::RightButton, Qt::ShiftModifier, QPoint(7, 9));
  // One entry for a press and a release shows that the release raises no mouse-down event.
  QCOMPARE(presses.size(), 1);
  QCOMPARE(presses[0].sender, a);
  QCOMPARE(presses[0].button, Qt::RightButton);
  QCOMPARE(presses[0].shift, Qt::KeyboardModifiers(Qt::ShiftModifier));
  QCOMPARE(presses[0].x, 7);
  QCOMPARE(presses[0].y, 9);
  QCOMPARE(clicks, 0);  // the right button neither clicks nor presses
  QVERIFY(!a->Down());

  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(3, 4));
  QCOMPARE(presses.size(), 2);
  QVERIFY(!presses[1].pressedYet);  // raised before the button acts
  QCOMPARE(clicks, 1);

  // A disabled button raises no event, so the count stays at the 2 of the presses before.
  a->setEnabled(false);
  QTest::mousePress(a, Qt::RightButton, {}, QPoint(3, 4));
  QCOMPARE(presses.size(), 2);
}

void TestGlyphSpeedButton::mouseDownHandlerErrorsAreReported() {
  TGlyphSpeedButton* a = Add();
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  a->OnMouseDown = [](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    throw pl::EInvalidGraphic();
  };
  // The answer is set before the press because the error is reported while mousePress is still
  // running.
  pl::DialogHooks::SetNextAnswer(pl::mrOk);
  // The handler throws inside Qt's event delivery, so the button has to catch the exception
  // itself. The right button keeps clicks out of the test.
  QTest::mousePress(a, Qt::RightButton);
  // Comparing the whole list demands exactly one message.
  QCOMPARE(pl::DialogHooks::Messages(), QStringList{QStringLiteral("Bitmap ist ungültig")});
}

void TestGlyphSpeedButton::hintKeepsItsTextAndShowsCleanLines() {
  TGlyphSpeedButton b;
  const QString hint = QStringLiteral("arrow.bmp\n\rNumber Of Glyphs: 1\n\rGlyph No.:1");
  b.SetHint(hint);
  QCOMPARE(b.Hint(), hint);
  // Reading the tool tip back as plain text gives what a user would see: each \n\r pair must come
  // out as one line break, while Hint() returns the text untouched.
  QCOMPARE(QTextDocumentFragment::fromHtml(b.toolTip()).toPlainText(),
           QStringLiteral("arrow.bmp\nNumber Of Glyphs: 1\nGlyph No.:1"));
  // A name that looks like markup shows as it stands, on its own line.
  b.SetHint(QStringLiteral("<b>  big.bmp\n\rNumber Of Glyphs: 1"));
  // The two spaces after the bracket test that runs of blanks survive, which HTML would normally
  // shrink to one.
  QCOMPARE(QTextDocumentFragment::fromHtml(b.toolTip()).toPlainText(),
           QStringLiteral("<b>  big.bmp\nNumber Of Glyphs: 1"));
  // So do entities, quotes and letters outside the basic plane, escaped as
  // Qt escapes them.
  b.SetHint(QStringLiteral("a&amp;b \"c\" 'd' &lt; \U0001D4A2.bmp\n\rGlyph No.:2"));
  const QString plain = QStringLiteral("a&amp;b \"c\" 'd' &lt; \U0001D4A2.bmp\nGlyph No.:2");
  QCOMPARE(QTextDocumentFragment::fromHtml(b.toolTip()).toPlainText(), plain);
  // Escaping comes before the line breaks are put in; the other way round, the br tags would be
  // escaped and shown as text.
  QCOMPARE(b.toolTip(),
           QStringLiteral("<p style='white-space:pre'>") +
               plain.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br/>")) +
               QStringLiteral("</p>"));
}

void TestGlyphSpeedButton::alphaGlyphIsDrawnByItsAlpha() {
  // Clear black around, opaque black in the middle, half-clear red at 3,3.
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(qRgba(0, 0, 0, 0));
  for (int y = 6; y < 10; ++y) {
    for (int x = 6; x < 10; ++x) img.setPixel(x, y, qRgb(0, 0, 0));
  }
  img.setPixel(3, 3, qRgba(255, 0, 0, 128));
  TGlyphSpeedButton* b = Add();
  b->SetGlyph(TBitmap(img));
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  // Keyed by its bottom-left colour, black, the middle goes too.
  QVERIFY(b->ColourKeyed());
  // Glyph pixel (8, 8) is opaque black, yet it vanishes because the clear bottom-left pixel has
  // black as its colour and keying ignores the alpha.
  QCOMPARE(At(*b, 5 + 8, 5 + 8), kFace);
  // The glyph is not set again, so the change of mode alone must lead to a new picture.
  b->SetColourKeyed(false);
  QCOMPARE(At(*b, 5 + 8, 5 + 8), QColor(0, 0, 0));
  QCOMPARE(At(*b, 5 + 1, 5 + 1), kFace);
  const QColor half = At(*b, 5 + 3, 5 + 3);
  // At alpha 128 of 255 red over the 200 face gives 200 + 55 x 128 / 255, about 228, and green
  // gives 200 x 127 / 255, about 100. The margin of 2 allows for rounding in the blending.
  QVERIFY2(qAbs(half.red() - 228) <= 2 && qAbs(half.green() - 100) <= 2, qPrintable(half.name()));
}

void TestGlyphSpeedButton::brokenGlyphShowsItsMark() {
  TGlyphSpeedButton* b = Add();
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  const QColor cross(208, 16, 16);
  // The mark is 11 pixels square in the middle: its frame, paper and cross.
  QCOMPARE(At(*b, 9, 9), kFace);
  b->SetBroken(true);
  // Centred in 25 pixels, the mark runs from (25 - 11) / 2 = 7 to 17: frame at 7, paper at 8, and
  // the cross from 9 to 15 with its centre at 12.
  QCOMPARE(At(*b, 7, 7), QColor(64, 64, 64));
  QCOMPARE(At(*b, 8, 8), QColor(255, 255, 255));
  QCOMPARE(At(*b, 9, 9), cross);
  QCOMPARE(At(*b, 15, 9), cross);
  QCOMPARE(At(*b, 12, 12), cross);
  // A glyph shown again puts the mark away with it.
  b->SetBroken(false);
  b->SetGlyph(Strip(1));
  QCOMPARE(At(*b, 9, 9), kFill[0]);
}

void TestGlyphSpeedButton::glyphPixelsStayWholeAtHighRatios_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QPoint>("at");  // the button's place in its panel
  QTest::addColumn<int>("scale");
  QTest::newRow("2") << 2.0 << QPoint(5, 6) << 2;
  // At 1.5 the button's corner (5, 7) falls on device position (7.5, 10.5), so both the glyph's
  // size and its place have to be brought to whole device pixels.
  QTest::newRow("1.5, between device pixels") << 1.5 << QPoint(5, 7) << 2;
  QTest::newRow("3") << 3.0 << QPoint(35, 8) << 3;
}

void TestGlyphSpeedButton::glyphPixelsStayWholeAtHighRatios() {
  QFETCH(qreal, ratio);
  QFETCH(QPoint, at);
  QFETCH(int, scale);
  // A 16 x 16 checkerboard of red and blue inside a one-pixel clear border.
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(qRgba(0, 0, 0, 0));
  for (int y = 1; y < 15; ++y) {
    for (int x = 1; x < 15; ++x)
      img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
  }
  TGlyphSpeedButton* b = Add();
  b->move(at);
  b->SetColourKeyed(false);
  b->SetGlyph(TBitmap(img));
  // The surface is the panel in device pixels, at ratio 1.5 for example 300 x 60, and its device
  // pixel ratio makes the painter scale by that much.
  QImage surface((QSizeF(panel_->size()) * ratio).toSize(), QImage::Format_ARGB32);
  surface.setDevicePixelRatio(ratio);
  surface.fill(Qt::black);
  panel_->render(&surface);
  // Every glyph pixel is a square of scale x scale device pixels of one
  // colour, side by side: find the first red or blue device pixel, then walk.
  QPoint first(-1, -1);
  // The break leaves just the inner loop, so the outer one also stops once a point is found. As
  // the glyph's border is clear, that point is the top-left device pixel of glyph pixel (1, 1).
  for (int y = 0; y < surface.height() && first.x() < 0; ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      const QRgb p = surface.pixel(x, y) & RGB_MASK;
      if (p == (qRgb(255, 0, 0) & RGB_MASK) || p == (qRgb(0, 0, 255) & RGB_MASK)) {
        first = QPoint(x, y);
        break;
      }
    }
  }
  QVERIFY(first.x() >= 0);
  for (int gy = 1; gy < 15; ++gy) {
    for (int gx = 1; gx < 15; ++gx) {
      const QRgb want = img.pixel(gx, gy) & RGB_MASK;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          // Glyph pixel 3 at scale 2 covers the device columns first.x() + 4 and + 5.
          const QPoint d = first + QPoint((gx - 1) * scale + dx, (gy - 1) * scale + dy);
          QCOMPARE(surface.pixel(d) & RGB_MASK, want);
        }
      }
    }
  }
  // Centred in the button as at ratio 1.
  const QRect button(QPointF(QPointF(at) * ratio).toPoint(), (QSizeF(25, 25) * ratio).toSize());
  // The first coloured pixel lies one clear glyph pixel inside, so the glyph starts at first.x() -
  // scale and ends at first.x() + 15 * scale - 1. QRect::right() is the last column inside the
  // rectangle, which makes both margins counts of free columns.
  const int left = first.x() - scale - button.left();
  const int right = button.right() - (first.x() + 15 * scale - 1);
  QVERIFY2(qAbs(left - right) <= scale + 1,
           qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
}

void TestGlyphSpeedButton::glyphsSideBySideShareOneScale_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<int>("side");
  QTest::addColumn<int>("scale");
  // The 24-pixel glyph does not fit the classic button at 2: neither is
  // drawn at 2, or the 16-pixel glyph would look the larger.
  QTest::newRow("1.5, classic buttons") << 1.5 << 25 << 1;
  // A side of 35 gives 52.5 device pixels, room for 24 x 2 = 48, while the classic 25 gives 37.5.
  QTest::newRow("1.5, buttons made for 24 pixels") << 1.5 << 35 << 2;
  QTest::newRow("2") << 2.0 << 33 << 2;
}

void TestGlyphSpeedButton::glyphsSideBySideShareOneScale() {
  QFETCH(qreal, ratio);
  QFETCH(int, side);
  QFETCH(int, scale);
  const QColor ink(255, 0, 0);
  std::vector<std::pair<TGlyphSpeedButton*, int>> shown;
  for (const int glyph : {16, 24}) {
    QImage img(glyph, glyph, QImage::Format_ARGB32);
    img.fill(ink);
    TGlyphSpeedButton* b = Add(int(shown.size()) * (side + 5));
    b->resize(side, side);
    b->SetColourKeyed(false);
    b->SetGlyph(TBitmap(img));
    // Both buttons are told the size of the larger glyph, so the 16-pixel one takes its scale from
    // what 24 pixels allow and not from its own spare room.
    b->SetScaleFor(QSize(24, 24));
    shown.emplace_back(b, glyph);
  }
  QImage surface((QSizeF(panel_->size()) * ratio).toSize(), QImage::Format_ARGB32);
  surface.setDevicePixelRatio(ratio);
  surface.fill(Qt::black);
  panel_->render(&surface);
  for (const auto& [b, glyph] : shown) {
    const int y = int((b->y() + side / 2.0) * ratio);
    int width = 0;
    // Counts the ink along the button's middle row. The glyph is solid, so the count is its drawn
    // width: 16 x 2 = 32 and 24 x 2 = 48 at scale 2.
    for (int x = int(b->x() * ratio); x < int((b->x() + side) * ratio); ++x) {
      if (surface.pixelColor(x, y) == ink) ++width;
    }
    QCOMPARE(width, glyph * scale);
  }
}

void TestGlyphSpeedButton::firstImageMadeBeforehandDrawsTheSame_data() {
  QTest::addColumn<int>("images");
  QTest::addColumn<int>("count");  // given with the glyph
  for (int n = 1; n <= 4; ++n) QTest::addRow("%d images", n) << n << n;
  QTest::newRow("a count above 4") << 4 << 9;
  // A count of 0 is refused, so both buttons stay at 1 although the strip holds two images and the
  // ready-made image was cut for two.
  QTest::newRow("no count") << 2 << 0;
}

// Every state draws as when the button makes image 1 itself.
void TestGlyphSpeedButton::firstImageMadeBeforehandDrawsTheSame() {
  QFETCH(int, images);
  QFETCH(int, count);
  TGlyphSpeedButton* own = Add(0);
  TGlyphSpeedButton* given = Add(30);
  own->SetGroupIndex(1);
  given->SetGroupIndex(2);  // both down at once
  own->SetGlyph(Strip(images));
  own->SetNumGlyphs(count);
  // Glyph, count and finished first image are handed over in one call, where the other button gets
  // glyph and count one after the other.
  given->SetGlyph(Strip(images), count, pl::GlyphImage(Strip(images).Image(), images, 0));
  QCOMPARE(given->NumGlyphs(), own->NumGlyphs());
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  // Down comes last because a group without AllowAllUp cannot be raised again. The release that
  // ends the pressed round is a click and already leaves both buttons down, so the disabled round
  // draws them disabled while down.
  for (const QString state : {"up", "pressed", "disabled", "down"}) {
    for (TGlyphSpeedButton* b : {own, given}) {
      if (state == "down") b->SetDown(true);
      b->setEnabled(state != "disabled");
      if (state == "pressed") QTest::mousePress(b, Qt::LeftButton, {}, QPoint(12, 12));
    }
    QVERIFY2(own->grab().toImage() == given->grab().toImage(), qPrintable(state));
    for (TGlyphSpeedButton* b : {own, given}) {
      if (state == "pressed") QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(12, 12));
    }
  }
}

void TestGlyphSpeedButton::zoomedButtonIsTheButtonOnAScaledScreen_data() {
  QTest::addColumn<int>("zoom");
  QTest::addColumn<QString>("state");
  for (int zoom : {2, 3}) {
    for (const char* state : {"raised", "flat", "down", "disabled", "disabled one image"}) {
      QTest::addRow("%d %s", zoom, state) << zoom << QString::fromLatin1(state);
    }
  }
}

void TestGlyphSpeedButton::zoomedButtonIsTheButtonOnAScaledScreen() {
  QFETCH(int, zoom);
  QFETCH(QString, state);
  // The same button twice: zoomed on a plain surface, and plain on a
  // surface scaled by the zoom. Every pixel, frame and glyph, must agree.
  auto make = [&](int x) {
    TGlyphSpeedButton* b = Add(x);
    // Adding 1 keeps the button at x = 0 out of group 0, which would refuse to go down.
    b->SetGroupIndex(x + 1);  // a group each: both may be down
    b->SetAllowAllUp(true);
    b->SetGlyph(Strip(state.contains("one") ? 1 : 4));
    b->SetNumGlyphs(state.contains("one") ? 1 : 4);
    b->SetFlat(state == "flat");
    if (state == "down") b->SetDown(true);
    b->setEnabled(!state.startsWith("disabled"));
    return b;
  };
  TGlyphSpeedButton* zoomed = make(0);
  zoomed->SetZoom(zoom);
  QCOMPARE(zoomed->Zoom(), zoom);
  // The zoom enlarges the wanted size but the test still resizes by hand, since no layout does it
  // here.
  QCOMPARE(zoomed->sizeHint(), QSize(25, 25) * zoom);
  zoomed->resize(zoomed->sizeHint());
  TGlyphSpeedButton* plain = make(100);

  QImage scaled(QSize(25, 25) * zoom, QImage::Format_ARGB32);
  // With the ratio set to the zoom, the plain 25 x 25 button fills the same number of device
  // pixels as the zoomed one.
  scaled.setDevicePixelRatio(zoom);
  scaled.fill(Qt::black);
  plain->render(&scaled);
  QImage big(QSize(25, 25) * zoom, QImage::Format_ARGB32);
  // Both surfaces start black, so pixels that neither button paints agree as well.
  big.fill(Qt::black);
  zoomed->render(&big);
  scaled.setDevicePixelRatio(1);
  QCOMPARE(big, scaled);
  // And it is larger indeed: a glyph pixel is zoom x zoom pixels.
  const QColor inside = big.pixelColor(12 * zoom, 12 * zoom);
  // At zoom 2 the pixels 24 and 25 belong to one glyph pixel, at zoom 3 those from 36 to 38; the
  // two opposite corners of that block must match.
  QCOMPARE(big.pixelColor(12 * zoom + zoom - 1, 12 * zoom + zoom - 1), inside);
}

void TestGlyphSpeedButton::disabledImageIsTheLibrarysGeneratedImage() {
  // The magnifier shows the image that a disabled button generates by the
  // library's routine; the button must draw exactly that.
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(QColor(255, 0, 255));
  for (int i = 3; i < 13; ++i) {
    // Later strokes win where they cross, so (5, 5) and (5, 10) both end dark blue.
    img.setPixelColor(i, 5, Qt::black);
    img.setPixelColor(5, i, QColor(0, 0, 128));
    img.setPixelColor(i, 10, QColor(250, 250, 200));  // light: vanishes
  }
  TGlyphSpeedButton* b = Add();
  b->SetGlyph(TBitmap(img));
  b->setEnabled(false);
  const QImage shot = b->grab().toImage();
  // Light and dark are read from the Disabled group, as that is the state in which the button was
  // grabbed.
  const QImage generated = pl::GeneratedDisabledImage(
      pl::StripImage(img, 1, 0, true), b->palette().color(QPalette::Disabled, QPalette::Light),
      b->palette().color(QPalette::Disabled, QPalette::Dark));
  const int o = 5;  // the glyph's place in the button
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb g = generated.pixel(x, y);
      // Clear pixels of the generated image let the button's face through; the others must match
      // it exactly.
      const QColor want = qAlpha(g) == 0 ? kFace : QColor(g);
      QCOMPARE(shot.pixelColor(o + x, o + y), want);
    }
  }
}

// Widgets need a QApplication, which this macro's main() creates. The moc output is included next
// because the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestGlyphSpeedButton)
#include "tst_glyphspeedbutton.moc"

void TestGlyphSpeedButton::lookChangedAfterADrawIsDrawnAnew() {
  // One button drawn after every change of its look must draw as a button
  // given that look from the start.
  struct TLook {
    // A full description of a look, not a difference. The defaults are a raised, enabled button
    // that is up, so a step changes one or two fields and the rest carry over.
    bool Flat = false;
    bool Hover = false;
    bool Down = false;
    bool Enabled = true;
    QColor Face = kFace;
    QSize Size = QSize(25, 25);
    int Zoom = 1;
  };
  const auto apply = [](TGlyphSpeedButton* b, const TLook& look) {
    b->SetFlat(look.Flat);
    // Leaving first clears any earlier hover, so the look's own value decides even if the button
    // was under the mouse before.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b, &leave);
    if (look.Hover) {
      QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
      QCoreApplication::sendEvent(b, &enter);
    }
    // Raising the button in a later step works because make sets AllowAllUp; without it
    // SetDown(false) would be refused.
    b->SetDown(look.Down);
    b->setEnabled(look.Enabled);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, look.Face);
    b->setPalette(pal);
    b->SetZoom(look.Zoom);
    // Size is set after the zoom, so the look's own size is the one that stands.
    b->resize(look.Size);
  };
  const auto make = [&](int x, const TLook& look) {
    TGlyphSpeedButton* b = Add(x);
    // The two buttons get groups 1 and 101, so one going down cannot raise the other.
    b->SetGroupIndex(x + 1);
    b->SetAllowAllUp(true);
    b->SetGlyph(Strip(4));
    b->SetNumGlyphs(4);
    apply(b, look);
    return b;
  };
  // The panel from init is 40 pixels high, less than the 50 of the zoomed button.
  panel_->resize(400, 120);
  panel_->show();
  QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
  TLook look;
  TGlyphSpeedButton* changing = make(0, look);
  // The steps build on one another: by the zoomed one the button is raised, under the mouse, up,
  // disabled and has the other face colour. A picture kept from before a step would differ from
  // that of the fresh button.
  const std::vector<std::pair<const char*, std::function<void(TLook&)>>> changes = {
      {"flat", [](TLook& l) { l.Flat = true; }},
      {"under the mouse", [](TLook& l) { l.Hover = true; }},
      {"down", [](TLook& l) { l.Down = true; }},
      {"raised again", [](TLook& l) { l.Flat = false; }},
      {"other face colour", [](TLook& l) { l.Face = QColor(90, 140, 200); }},
      {"up", [](TLook& l) { l.Down = false; }},
      {"disabled", [](TLook& l) { l.Enabled = false; }},
      {"larger", [](TLook& l) { l.Size = QSize(31, 27); }},
      {"zoomed",
       [](TLook& l) {
         l.Zoom = 2;
         l.Size = QSize(50, 50);
       }},
  };
  for (const auto& [name, change] : changes) {
    (void)changing->grab();  // drawn once in the old look
    change(look);
    apply(changing, look);
    TGlyphSpeedButton* fresh = make(100, look);
    QVERIFY2(changing->grab().toImage() == fresh->grab().toImage(), name);
    // Frees position 100 and group 101 for the next step's fresh button.
    delete fresh;
  }
}
