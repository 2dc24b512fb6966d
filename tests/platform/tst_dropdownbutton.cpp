/*
 * Tests a tool button that drops a menu on the press, draws an arrow when it has neither picture
 * nor text, and can place a picture above its caption. Real windows and mouse events are used for
 * the menu, and grabbed images for the drawing. An open menu runs its own event loop inside the
 * press, so whatever is to observe or close it must be set up before the mouse event.
 */
#include "platform/widgets/DropDownButton.h"

#include <QMenu>
#include <QTimer>
#include <QtTest>

class TestDropDownButton : public QObject {
  Q_OBJECT
 private slots:
  void dropDownMenuOpensBelowAtThePress();
  void bareDropDownButtonShowsAnArrow();
  void pictureAboveTheCaption();
  void emptyMenuDropsNothing();
};

void TestDropDownButton::dropDownMenuOpensBelowAtThePress() {
  QWidget window;
  window.resize(200, 100);
  auto* button = new pl::TDropDownButton(&window);
  button->setGeometry(80, 20, 15, 25);
  QMenu menu;
  menu.addAction(QStringLiteral("/glyphs"));
  button->SetDropDownMenu(&menu);
  QCOMPARE(button->DropDownMenu(), &menu);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  QPoint shownAt(-1, -1);
  int clicks = 0;
  connect(button, &QToolButton::clicked, this, [&] { ++clicks; });
  // The timer fires inside the menu's loop, notes the position and closes the menu. Without it
  // mousePress would not return.
  QTimer::singleShot(50, &menu, [&] {
    shownAt = menu.pos();
    menu.close();
  });
  QTest::mousePress(button, Qt::LeftButton);  // the menu runs until closed
  QCOMPARE(shownAt.y(), button->mapToGlobal(QPoint(0, button->height())).y());
  // A press that opens the menu must not also count as a click.
  QCOMPARE(clicks, 0);
}

void TestDropDownButton::bareDropDownButtonShowsAnArrow() {
  // The arrow is dark pixels in the middle of an otherwise plain face.
  const auto darkInMiddle = [](QWidget& w) {
    const QImage shot = w.grab().toImage();
    int dark = 0;
    // These bounds give a 9 by 9 square around (7, 12), the exact middle of a 15 by 25 button, so
    // its border is not counted.
    for (int y = 8; y < 17; ++y)
      for (int x = 3; x < 12; ++x) dark += qGray(shot.pixel(x, y)) < 100;
    return dark;
  };
  pl::TDropDownButton plain;
  plain.resize(15, 25);
  QCOMPARE(darkInMiddle(plain), 0);
  QMenu menu;
  pl::TDropDownButton dropDown;
  dropDown.resize(15, 25);
  dropDown.SetDropDownMenu(&menu);
  QVERIFY(darkInMiddle(dropDown) > 3);
}

void TestDropDownButton::pictureAboveTheCaption() {
  pl::TDropDownButton about;
  about.resize(57, 57);
  about.SetFlat(true);
  about.SetLayout(pl::TDropDownButton::blGlyphTop);
  QPixmap picture(32, 32);
  picture.fill(Qt::red);
  about.SetGlyph(picture);
  about.setText(QStringLiteral("&About"));
  QVERIFY(about.Flat());
  QCOMPARE(about.iconSize(), QSize(32, 32));
  QCOMPARE(about.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  const QImage shot = about.grab().toImage();
  // The button is 57 pixels wide, so x = 28 is its centre column, through which a centred picture
  // must pass.
  QCOMPARE(shot.pixelColor(28, 20), QColor(Qt::red));  // the picture sits in the upper part
  QVERIFY(shot.pixelColor(28, 50) != QColor(Qt::red));
}

void TestDropDownButton::emptyMenuDropsNothing() {
  QWidget window;
  window.resize(200, 100);
  auto* button = new pl::TDropDownButton(&window);
  button->setGeometry(80, 20, 15, 25);
  QMenu menu;
  // The menu has no entries and is disabled too, and in that state the press must do nothing.
  menu.setEnabled(false);
  button->SetDropDownMenu(&menu);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  bool shown = false;
  connect(&menu, &QMenu::aboutToShow, this, [&] { shown = true; });
  // Were the menu to open, its own loop would block here until it closed.
  QTimer::singleShot(200, &menu, &QMenu::close);
  QTest::mousePress(button, Qt::LeftButton);
  QTest::mouseRelease(button, Qt::LeftButton);
  QVERIFY(!shown);
  QVERIFY(!menu.isVisible());
}

QTEST_MAIN(TestDropDownButton)
#include "tst_dropdownbutton.moc"
