/*
 * Checks the About box, TAboutBox: its fixed layout, texts and fonts, the two links and the ways
 * to close it. Child widgets are found by object name, and link colours are judged from rendered
 * pixels. Before each test init() installs a URL opener that records addresses instead of starting
 * a program, and it resets the dialog hooks, through which a test can act on a dialog while it
 * runs modally. cleanup() takes the opener out again.
 */
#include "platform/widgets/Bevel.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ShadowLabel.h"
#include "settings/About.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>

using pl::TAboutBox;
using pl::TLinkLabel;

namespace {

// The colours of a link before and after it is first pressed. Shows() compares exactly, so they
// must equal the colours the label paints with.
const QColor kBlue(0, 0, 255);
const QColor kPurple(128, 0, 128);

// Finds a descendant by object name and type. The result is null if either does not fit, and the
// callers use it unchecked, so a renamed widget has to be renamed here too.
template <class T = QWidget>
T* Child(QWidget& box, const char* name) {
  return box.findChild<T*>(QString::fromLatin1(name));
}

// Whether a rendering of the label has pixels of exactly this colour (the
// underline is drawn solid in the text colour).
bool Shows(QWidget* label, const QColor& colour) {
  // grab() renders the widget into a pixmap, so this also works for a box that was never shown.
  const QImage shot = label->grab().toImage();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixelColor(x, y) == colour) return true;
  return false;
}

}  // namespace

class TestAbout : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void windowAndFixedControls();
  void labelsSitWhereTheLayoutPutsThem_data();
  void labelsSitWhereTheLayoutPutsThem();
  void textsAndFaces();
  void noTextIsClippedOrOverlapped();
  void linkOpensItsJumpAndTurnsPurple_data();
  void linkOpensItsJumpAndTurnsPurple();
  void pressOffTheLinkOrWithTheRightButton();
  void failingDesktopIsIgnored();
  void everyBoxStartsWithBlueLinks();
  void enoughNowIsTheDefaultAndEscDoesNothing();

 private:
  // Addresses handed to the opener since init(), in the order they came.
  QList<QUrl> opened_;
  // What the opener reports back; false stands for a desktop that cannot open the address.
  bool openResult_ = true;
};

void TestAbout::init() {
  opened_.clear();
  openResult_ = true;
  // The opener captures this test object, which is why cleanup() must replace it before the object
  // goes away.
  pl::SetUrlOpener([this](const QUrl& url) {
    opened_ << url;
    return openResult_;
  });
  pl::DialogHooks::Reset();
}

void TestAbout::cleanup() { pl::SetUrlOpener({}); }

void TestAbout::windowAndFixedControls() {
  TAboutBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("About Pictolumina..."));
  QCOMPARE(box.size(), QSize(298, 277));
  // Equal minimum and maximum sizes are what pins the window to 298 by 277.
  QCOMPARE(box.minimumSize(), box.maximumSize());  // cannot be resized
  QCOMPARE(box.font().pixelSize(), 11);
  QCOMPARE(Child(box, "Panel1")->geometry(), QRect(8, 8, 281, 225));
  QCOMPARE(Child(box, "Panel1")->palette().color(QPalette::Window), QColor(192, 192, 192));
  QCOMPARE(Child(box, "BitBtn1")->geometry(), QRect(97, 244, 105, 25));
  QCOMPARE(Child(box, "ProgramIcon")->geometry(), QRect(8, 8, 32, 32));
  QCOMPARE(Child(box, "Image1")->geometry(), QRect(240, 184, 32, 32));
  QCOMPARE(Child(box, "Bevel1")->geometry(), QRect(20, 72, 241, 50));
  QCOMPARE(Child<pl::TBevel>(box, "Bevel1")->Shape(), pl::TBevel::bsBottomLine);
  QVERIFY(!Child<QLabel>(box, "ProgramIcon")->pixmap().isNull());
  QVERIFY(!Child<QLabel>(box, "Image1")->pixmap().isNull());
  // Geometry is relative to the parent, so the positions above hold only while these widgets are
  // children of Panel1. ProgramIcon at (8, 8) in a panel at (8, 8) lies at (16, 16) in the box.
  for (const char* name : {"ProgramIcon", "Label1", "RxLabel1", "Bevel1", "Label2", "Label3",
                           "Label4", "LMDSimpleLabel1", "Label5", "LMDSimpleLabel2", "Image1"}) {
    QCOMPARE(Child(box, name)->parentWidget(), Child(box, "Panel1"));
  }
}

void TestAbout::labelsSitWhereTheLayoutPutsThem_data() {
  // Labels are widened to their text in the face that stands in for the
  // designed one: centred labels keep their centre, the others their left.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("designed");
  QTest::addColumn<bool>("centred");
  QTest::newRow("Label1") << "Label1" << QRect(95, 16, 90, 18) << true;
  QTest::newRow("RxLabel1") << "RxLabel1" << QRect(46, 37, 189, 33) << true;
  QTest::newRow("Label2") << "Label2" << QRect(96, 72, 88, 16) << true;
  QTest::newRow("Label3") << "Label3" << QRect(37, 96, 207, 13) << true;
  // This label has no designed size, so only its top left corner can be compared.
  QTest::newRow("Label5") << "Label5" << QRect(65, 160, 0, 0) << false;
  QTest::newRow("LMDSimpleLabel2") << "LMDSimpleLabel2" << QRect(102, 179, 77, 15) << true;
}

void TestAbout::labelsSitWhereTheLayoutPutsThem() {
  QFETCH(QString, name);
  QFETCH(QRect, designed);
  QFETCH(bool, centred);
  TAboutBox box;
  const QRect r = box.findChild<QWidget*>(name)->geometry();
  QCOMPARE(r.top(), designed.top());
  if (centred) {
    // One pixel of slack is needed because QRect::center() rounds. Label1 covers columns 95 to
    // 184, whose middle is 139.5 and is reported as 139; a label widened to an odd number of
    // pixels cannot keep that middle exactly.
    QVERIFY(qAbs(r.center().x() - designed.center().x()) <= 1);
    QVERIFY(r.width() >= designed.width());
  } else {
    QCOMPARE(r.left(), designed.left());
  }
}

void TestAbout::textsAndFaces() {
  TAboutBox box;
  struct Face {
    const char* name;
    const char* text;
    int pixels;
    bool bold, italic;
  };
  // The size is in pixels, so the comparison does not depend on the screen's resolution.
  const Face faces[] = {{"Label1", "NORWICK", 15, true, true},
                        {"RxLabel1", "PICTOLUMINA", 29, true, false},
                        {"Label2", "Version 2.0", 13, true, true}};
  for (const Face& f : faces) {
    auto* label = Child<QLabel>(box, f.name);
    QCOMPARE(label->text(), QString::fromLatin1(f.text));
    // family() returns the family that was asked for, not the one the system found, so this passes
    // on machines without Courier New.
    QCOMPARE(label->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(label->font().pixelSize(), f.pixels);
    QCOMPARE(label->font().bold(), f.bold);
    QCOMPARE(label->font().italic(), f.italic);
  }
  auto* title = Child<pl::TShadowLabel>(box, "RxLabel1");
  QCOMPARE(title->ShadowSize(), 2);
  QCOMPARE(title->ShadowPos(), pl::TShadowLabel::spLeftBottom);
  QCOMPARE(Child<QLabel>(box, "Label4")->text(), QStringLiteral("Send your comments to:"));
  QCOMPARE(Child<QLabel>(box, "Label5")->text(), QStringLiteral("For more Norwick check this :"));
  auto* terms = Child<QLabel>(box, "Label3");
  QVERIFY(!terms->text().isEmpty());
  QCOMPARE(terms->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  QCOMPARE(Child<QPushButton>(box, "BitBtn1")->text(), QStringLiteral("Enough now!"));
  QVERIFY(!Child<QPushButton>(box, "BitBtn1")->icon().isNull());

  auto* mail = Child<TLinkLabel>(box, "LMDSimpleLabel1");
  auto* web = Child<TLinkLabel>(box, "LMDSimpleLabel2");
  // The address is compared with the caption rather than with a literal, so the two cannot drift
  // apart unnoticed.
  QCOMPARE(mail->Jump(), QStringLiteral("mailto:") + mail->Caption());
  QVERIFY(web->Jump().startsWith(QStringLiteral("https://")));
  for (TLinkLabel* link : {mail, web}) {
    QCOMPARE(link->JumpMode(), TLinkLabel::jmApplication);
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(link->font().underline());
    QVERIFY(Shows(link, kBlue));
  }
}

void TestAbout::noTextIsClippedOrOverlapped() {
  TAboutBox box;
  QWidget* panel = Child(box, "Panel1");
  const QList<QLabel*> labels = panel->findChildren<QLabel*>();
  for (QLabel* label : labels) {
    // Labels that hold a picture have no text to clip, so they are left out here and as partners
    // in the inner loop.
    if (!label->pixmap().isNull()) continue;
    // sizeHint() is the room the text needs in the font really in use, so this catches a
    // substitute font that runs wider than the label.
    QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    QVERIFY2(panel->contentsRect().contains(label->geometry()), qPrintable(label->objectName()));
    for (QLabel* other : labels) {
      if (other != label && other->pixmap().isNull()) {
        // Rectangles that merely touch do not intersect, so labels may stand edge to edge.
        QVERIFY2(!label->geometry().intersects(other->geometry()),
                 qPrintable(label->objectName() + " / " + other->objectName()));
      }
    }
  }
}

void TestAbout::linkOpensItsJumpAndTurnsPurple_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("mail") << "LMDSimpleLabel1";
  QTest::newRow("web") << "LMDSimpleLabel2";
}

void TestAbout::linkOpensItsJumpAndTurnsPurple() {
  QFETCH(QString, name);
  TAboutBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  auto* link = box.findChild<TLinkLabel*>(name);
  // Press and release are sent separately so that the state in between can be checked: the colour
  // changes on the press, the address opens on the release.
  QTest::mousePress(link, Qt::LeftButton);
  QVERIFY(Shows(link, kPurple));  // purple while pressed
  QVERIFY(opened_.isEmpty());     // opens at the end of the click
  QTest::mouseRelease(link, Qt::LeftButton);
  QCOMPARE(opened_, QList<QUrl>{QUrl(link->Jump())});
  QVERIFY(Shows(link, kPurple));  // and after
  QVERIFY(!Shows(link, kBlue));
}

void TestAbout::pressOffTheLinkOrWithTheRightButton() {
  TAboutBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  auto* link = Child<TLinkLabel>(box, "LMDSimpleLabel2");
  QTest::mouseClick(link, Qt::RightButton);
  QVERIFY(opened_.isEmpty());
  QVERIFY(Shows(link, kBlue));
  QTest::mousePress(link, Qt::LeftButton);
  // The point lies outside the label, so the release does not complete a click. The link stays
  // visited all the same, because the press alone marked it.
  QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));  // let go elsewhere
  QVERIFY(opened_.isEmpty());
  QVERIFY(link->Visited());
}

void TestAbout::failingDesktopIsIgnored() {
  TAboutBox box;
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  auto* link = Child<TLinkLabel>(box, "LMDSimpleLabel1");
  openResult_ = false;  // no mail program
  QTest::mouseClick(link, Qt::LeftButton);
  // The opener was asked once and reported failure; the box must neither show a message nor close
  // nor try again.
  QVERIFY(pl::DialogHooks::Messages().isEmpty());
  QVERIFY(box.isVisible());
  QCOMPARE(opened_.size(), 1);
}

void TestAbout::everyBoxStartsWithBlueLinks() {
  auto first = std::make_unique<TAboutBox>();
  first->show();
  QVERIFY(QTest::qWaitForWindowExposed(first.get()));
  QTest::mouseClick(Child(*first, "LMDSimpleLabel1"), Qt::LeftButton);
  QVERIFY(Shows(Child(*first, "LMDSimpleLabel1"), kPurple));
  // The first box is destroyed before the second is built, so a visited state kept outside the box
  // would show up in the new one.
  first.reset();
  TAboutBox second;
  QVERIFY(Shows(Child(second, "LMDSimpleLabel1"), kBlue));
  QVERIFY(!Child<TLinkLabel>(second, "LMDSimpleLabel1")->Visited());
}

void TestAbout::enoughNowIsTheDefaultAndEscDoesNothing() {
  TAboutBox box;
  auto* ok = Child<QPushButton>(box, "BitBtn1");
  QVERIFY(ok->isDefault());
  bool stayedOpen = false;
  // The lambda captures stayedOpen by reference, which is fine because ShowModal() returns before
  // the variable goes out of scope.
  pl::DialogHooks::SetNextModal([&](QDialog* d) {
    // QDialog normally rejects on Escape, so the box has to swallow the key. Return afterwards
    // presses the default button and ends the modal run.
    QTest::keyClick(d, Qt::Key_Escape);
    stayedOpen = d->isVisible();
    QTest::keyClick(d, Qt::Key_Return);
  });
  QCOMPARE(pl::ShowModal(&box), int(QDialog::Accepted));
  QVERIFY(stayedOpen);
  // Both names must have the same value, so that a caller may compare the result of ShowModal()
  // with either one.
  QCOMPARE(int(QDialog::Accepted), int(pl::mrOk));

  // A second box is used because the first has already been accepted; this one is closed with the
  // mouse instead of the keyboard.
  TAboutBox again;
  pl::DialogHooks::SetNextModal(
      [](QDialog* d) { QTest::mouseClick(Child(*d, "BitBtn1"), Qt::LeftButton); });
  QCOMPARE(pl::ShowModal(&again), int(QDialog::Accepted));
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
