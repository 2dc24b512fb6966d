#include "browser/Glyphmain.h"
#include "browser/ViewMenu.h"
#include "collections/GlyphListBox.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "design/MagnifierForm.h"
#include "design/MockupForm.h"
#include "glyphview/BmpStrip.h"
#include "glyphview/GlyphReader.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/store/FormStorage.h"
#include "platform/store/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "sources/GlyphSourceController.h"

#include "common/BmpMaker.h"
#include "common/Files.h"
#include "common/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl;
using namespace pl::test;

namespace {

// A strip of `images` 16 x 16 images in one colour with a key-coloured
// border, so that its images can be told apart by their middle pixel.
TBitmap Strip(int images, QRgb fill) {
  QImage img(16 * images, 16, QImage::Format_RGB32);
  img.fill(qRgb(255, 0, 255));
  for (int i = 0; i < images; ++i) {
    for (int y = 2; y < 14; ++y)
      for (int x = 2; x < 14; ++x) img.setPixel(16 * i + x, y, fill);
  }
  return TBitmap(img);
}

QStringList Hints(TMockupForm* mockup, int row) {
  QStringList out;
  for (int i = 0; TGlyphSpeedButton* b = mockup->Button(row, i); ++i) out << b->Hint();
  return out;
}

QStringList ListTexts(TTmpForm& tmp) {
  QStringList out;
  for (int i = 0; i < tmp.ListBox()->Count(); ++i) out << tmp.ListBox()->Items().Item(i).Text;
  return out;
}

// A press on one button, a move, and a release over another, as the mouse
// does it: every event goes to the pressed button, which holds the mouse.
void Drag(QWidget* from, QWidget* onto) {
  const QPoint start = from->mapToGlobal(QPoint(12, 12));
  const QPoint end = onto->mapToGlobal(QPoint(12, 12));
  auto send = [from](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    QMouseEvent e(type, from->mapFromGlobal(global), global, Qt::LeftButton, buttons, {});
    QApplication::sendEvent(from, &e);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, (start + end) / 2, Qt::LeftButton);
  send(QEvent::MouseMove, end, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

// The main window with its side windows and a settings file of its own.
struct Program {
  QTemporaryDir dir;
  std::unique_ptr<TGlyphMainForm> main = NewMain();
  TTmpForm tmp;
  TPackForm pack;

  Program() {
    main->SetSideWindows(&tmp, &pack);
    pack.Storage()->SetIniFileName(IniFile());
  }
  QString IniFile() const { return dir.filePath(QStringLiteral("pl.ini")); }
  // A main window on this settings file that opens no source of its own.
  std::unique_ptr<TGlyphMainForm> NewMain() const {
    return std::make_unique<TGlyphMainForm>(nullptr, pl::TMainSettings{IniFile(), true, false});
  }
  QAction* Item(const char* name) const { return main->findChild<QAction*>(QLatin1String(name)); }
  // A folder of glyphs searched to its end.
  bool Show(const QList<QPair<QString, QByteArray>>& files) {
    for (const auto& [name, bytes] : files) WriteAll(dir.filePath(name), bytes);
    bool ended = false;
    QObject::connect(&main->Sources(), &TGlyphSourceController::StatusChanged,
                     [&ended] { ended = true; });
    main->Sources().StartDirectorySearch(dir.path());
    return QTest::qWaitFor([&ended] { return ended; }, 10000);
  }
  TMagnifierForm* OpenMagnifier() {
    Item("Magnifier")->trigger();
    return main->Magnifier();
  }
};

}  // namespace

// The magnifier and the toolbar mock-up in the program: what opens them,
// what they follow, and what they keep.
class TestDesignWindows : public QObject {
  Q_OBJECT
 private slots:
  void init() { DialogHooks::Reset(); }
  void mockupShowsTheSelectionAndKeepsItsOwnOrder();
  void mockupRowsFaceAndScale();
  void mockupDrawsCurrentColourInTheFacesText();
  void mockupButtonsHoldTheLargestGlyph();
  void magnifierFollowsThePressedGlyph();
  void magnifierKeepsItsZoomOnlyOnceUsed();
};

void TestDesignWindows::mockupShowsTheSelectionAndKeepsItsOwnOrder() {
  TTmpForm tmp;
  tmp.show();
  for (const char* name : {"  bell.bmp", "  clock.bmp", "  disk.bmp"}) {
    QVERIFY(tmp.AddGlyph(QLatin1String(name), Strip(1, qRgb(0, 0, 128))));
  }
  QVERIFY(!tmp.Mockup());  // nothing until asked for
  QAction* item = tmp.findChild<QAction*>(QStringLiteral("Mockup1"));
  QVERIFY(item);
  QCOMPARE(item->text(), QStringLiteral("&Mock-up"));
  item->trigger();
  TMockupForm* mockup = tmp.Mockup();
  QVERIFY(mockup && mockup->isVisible());
  QTemporaryDir dir;
  mockup->Storage()->SetIniFileName(dir.filePath(QStringLiteral("pl.ini")));
  QVERIFY(QTest::qWaitForWindowExposed(mockup));
  QCOMPARE(Hints(mockup, 0), (QStringList{"bell.bmp", "clock.bmp", "disk.bmp"}));

  // The first glyph dragged onto the last: moved there in every row.
  Drag(mockup->Button(0, 0), mockup->Button(0, 2));
  QCOMPARE(mockup->Order().Names(), (QStringList{"  clock.bmp", "  disk.bmp", "  bell.bmp"}));
  QTRY_COMPARE(Hints(mockup, 0), (QStringList{"clock.bmp", "disk.bmp", "bell.bmp"}));
  QCOMPARE(Hints(mockup, 3), (QStringList{"clock.bmp", "disk.bmp", "bell.bmp"}));
  // A click that does not move is no drag.
  QTest::mouseClick(mockup->Button(0, 1), Qt::LeftButton, {}, QPoint(12, 12));
  QCOMPARE(Hints(mockup, 0), (QStringList{"clock.bmp", "disk.bmp", "bell.bmp"}));

  // The selection keeps its sorted order; the mock-up keeps its own as the
  // selection changes.
  QVERIFY(tmp.AddGlyph(QStringLiteral("  arrow.bmp"), Strip(1, qRgb(0, 128, 0))));
  QCOMPARE(ListTexts(tmp), (QStringList{"  arrow.bmp", "  bell.bmp", "  clock.bmp", "  disk.bmp"}));
  QCOMPARE(Hints(mockup, 0), (QStringList{"clock.bmp", "disk.bmp", "bell.bmp", "arrow.bmp"}));
  tmp.ListBox()->SetItemIndex(tmp.ListBox()->IndexOf(QStringLiteral("  disk.bmp")));
  tmp.DeleteGlyphClick(nullptr);
  QCOMPARE(Hints(mockup, 0), (QStringList{"clock.bmp", "bell.bmp", "arrow.bmp"}));
  tmp.ClearListClick(nullptr);
  QCOMPARE(mockup->Order().Count(), 0);
  QVERIFY(!mockup->Button(0, 0));
  mockup->close();
}

void TestDesignWindows::mockupRowsFaceAndScale() {
  TTmpForm tmp;
  tmp.show();
  tmp.SetMockupFace(kDarkFace);
  // One strip of one image, one with its own disabled image (green).
  QVERIFY(tmp.AddGlyph(QStringLiteral("  one.bmp"), Strip(1, qRgb(0, 0, 128))));
  QVERIFY(tmp.AddGlyph(QStringLiteral("  two.bmp"), Strip(2, qRgb(0, 160, 0))));
  tmp.MockupClick(nullptr);
  TMockupForm* mockup = tmp.Mockup();
  QTemporaryDir dir;
  mockup->Storage()->SetIniFileName(dir.filePath(QStringLiteral("pl.ini")));
  const std::vector<TMockupRow> rows = MockupRows(true);
  for (int r = 0; r < int(rows.size()); ++r) {
    for (int i = 0; i < 2; ++i) {
      TGlyphSpeedButton* b = mockup->Button(r, i);
      QVERIFY(b);
      QCOMPARE(b->Flat(), rows[r].Flat);
      QCOMPARE(b->isEnabled(), rows[r].Enabled);
      QCOMPARE(b->Down(), rows[r].OneDown && i == 0);
      QCOMPARE(b->palette().color(QPalette::Button), kDarkFace);
      // The generated rows give the button image 1 alone, which it greys.
      QCOMPARE(b->NumGlyphs(), rows[r].Generated ? 1 : i + 1);
      QCOMPARE(b->ImageSize(), rows[r].Generated ? QSize(16, 16) : QSize(16 * (i + 1), 16));
    }
  }
  // The pressed row is one group: a click moves the down state.
  TGlyphSpeedButton* last = mockup->Button(int(rows.size()) - 1, 1);
  QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(12, 12));
  QVERIFY(last->Down());
  QVERIFY(!mockup->Button(int(rows.size()) - 1, 0)->Down());

  QCOMPARE(mockup->Button(0, 0)->Zoom(), 1);
  mockup->SetScale(2);
  QCOMPARE(mockup->Scale(), 2);
  QTRY_COMPARE(mockup->Button(0, 0)->Zoom(), 2);
  QCOMPARE(mockup->Button(0, 0)->size(), QSize(50, 50));
  // The system's face again.
  tmp.SetMockupFace(QColor());
  QCOMPARE(mockup->Button(0, 0)->palette().color(QPalette::Button),
           mockup->palette().color(QPalette::Button));
  mockup->close();
  QCOMPARE(TIniFile(dir.filePath(QStringLiteral("pl.ini")))
               .ReadString(QStringLiteral("Mockup"), QStringLiteral("ScaleBox_currentIndex"), {}),
           QStringLiteral("1"));
}

// A glyph of the selection drawn by its alpha shows its own picture; one
// that draws in currentColor does so in the text colour of the face, which
// the mock-up follows.
void TestDesignWindows::mockupDrawsCurrentColourInTheFacesText() {
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
      "<rect x='1' y='1' width='14' height='14' fill='currentColor'/></svg>";
  const TGlyph glyph = DecodeGlyph(svg, TGlyphFormat::Svg, 16);
  TTmpForm tmp;
  tmp.show();
  QVERIFY(tmp.AddGlyph(QStringLiteral("  home.bmp"), BmpGlyph(glyph), glyph.Own));
  tmp.MockupClick(nullptr);
  TMockupForm* mockup = tmp.Mockup();
  auto centre = [&] { return mockup->Button(0, 0)->Glyph().Image().pixel(8, 8); };
  QVERIFY(!mockup->Button(0, 0)->ColourKeyed());
  QCOMPARE(qAlpha(mockup->Button(0, 0)->Glyph().Image().pixel(0, 0)), 0);
  QCOMPARE(centre(), mockup->palette().color(QPalette::ButtonText).rgb());
  tmp.SetMockupFace(kDarkFace);
  QCOMPARE(centre(), qRgb(255, 255, 255));
  tmp.SetMockupFace(kLightFace);
  QCOMPARE(centre(), qRgb(0, 0, 0));
  mockup->close();
}

// Toolbar buttons are all of one size: one that holds the largest glyph.
void TestDesignWindows::mockupButtonsHoldTheLargestGlyph() {
  TTmpForm tmp;
  tmp.show();
  QImage large(64, 32, QImage::Format_RGB32);  // two images of 32
  large.fill(qRgb(0, 0, 128));
  QVERIFY(tmp.AddGlyph(QStringLiteral("  large.bmp"), TBitmap(large)));
  QVERIFY(tmp.AddGlyph(QStringLiteral("  small.bmp"), Strip(1, qRgb(0, 128, 0))));
  tmp.MockupClick(nullptr);
  TMockupForm* mockup = tmp.Mockup();
  QTemporaryDir dir;
  mockup->Storage()->SetIniFileName(dir.filePath(QStringLiteral("pl.ini")));
  for (const int scale : {1, 2}) {
    mockup->SetScale(scale);
    QTRY_COMPARE(mockup->Button(0, 0)->Zoom(), scale);
    for (int r = 0; r < int(MockupRows(true).size()); ++r) {
      for (int i = 0; i < 2; ++i) {
        QCOMPARE(mockup->Button(r, i)->size(), QSize(41, 41) * scale);
        QCOMPARE(mockup->Button(r, i)->ScaleFor(), QSize(32, 32));
      }
    }
  }
  mockup->close();
}

void TestDesignWindows::magnifierFollowsThePressedGlyph() {
  Program p;
  p.main->show();
  QVERIFY(p.Show(
      {{QStringLiteral("a.bmp"), Bmp24(16, 16, 1)}, {QStringLiteral("b.bmp"), Bmp24(32, 16, 2)}}));
  QVERIFY(!p.main->Magnifier());
  // Pressed before the magnifier is open: shown when it opens.
  QTest::mouseClick(pl::test::GridButton(*p.main, 1), Qt::LeftButton, {}, QPoint(12, 12));
  QCOMPARE(p.Item("Magnifier")->shortcut(), QKeySequence(Qt::Key_F9));
  TMagnifierForm* m = p.OpenMagnifier();
  QVERIFY(m && m->isVisible());
  QCOMPARE(m->Glyph().Name, QStringLiteral("a.bmp"));
  auto* view = m->findChild<TMagnifierView*>(QStringLiteral("View"));
  QCOMPARE(int(view->Images().size()), 4);

  // A press on another glyph, of two images (each pressed glyph starts at 1).
  QTest::mousePress(pl::test::GridButton(*p.main, 2), Qt::LeftButton, {}, QPoint(12, 12));
  QCOMPARE(m->Glyph().Name, QStringLiteral("b.bmp"));
  QCOMPARE(m->Glyph().Strip.size(), QSize(32, 16));
  QTest::mouseRelease(pl::test::GridButton(*p.main, 2), Qt::LeftButton, {}, QPoint(12, 12));
  // Its image count set in the glyph menu: the drawn disabled image stands
  // beside the generated one.
  QTest::mousePress(pl::test::GridButton(*p.main, 2), Qt::RightButton, {}, QPoint(12, 12));
  p.main->findChild<QMenu*>(QStringLiteral("PMNumGl"))->hide();
  p.Item("cm2Glyph")->trigger();
  QCOMPARE(m->Glyph().NumGlyphs, 2);
  QCOMPARE(int(view->Images().size()), 5);

  // The face of the grid, and the colour of the pixel under the mouse.
  TViewOptions dark = pl::test::ViewMenu(*p.main)->Options();
  dark.Face = TFace::Dark;
  pl::test::ViewMenu(*p.main)->SetOptions(dark);
  m->SetZoom(3);
  const QRect first = view->Layout().ImageRect(0);
  const QPoint at = first.topLeft() + QPoint(3 * 5 + 1, 3 * 7 + 1);  // pixel (5, 7)
  const QString report = view->PixelReport(at);
  QVERIFY2(report.startsWith(QStringLiteral("Up at 5, 7: #")), qPrintable(report));
  QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(view, &move);
  QCOMPARE(m->findChild<QLabel*>(QStringLiteral("PixelText"))->text(), report);
  QMouseEvent away(QEvent::MouseMove, QPoint(0, 0), view->mapToGlobal(QPoint(0, 0)), Qt::NoButton,
                   Qt::NoButton, {});
  QApplication::sendEvent(view, &away);
  QCOMPARE(m->findChild<QLabel*>(QStringLiteral("PixelText"))->text(), QString());
  m->close();
}

void TestDesignWindows::magnifierKeepsItsZoomOnlyOnceUsed() {
  Program p;
  WriteAll(p.IniFile(), "[TGlyphMainForm]\nFormVersion=0\n");
  p.main->show();
  p.main->close();
  // Never opened: nothing of it in the file.
  QVERIFY(!TIniFile(p.IniFile()).SectionExists(QStringLiteral("Magnifier")));

  Program q;
  q.main->show();
  TMagnifierForm* m = q.OpenMagnifier();
  QCOMPARE(m->Zoom(), kDefaultZoom);
  m->SetZoom(12);
  QCOMPARE(m->Zoom(), kMaxZoom);
  m->SetZoom(6);
  m->close();
  QCOMPARE(TIniFile(q.IniFile())
               .ReadString(QStringLiteral("Magnifier"), QStringLiteral("ZoomBox_value"), {}),
           QStringLiteral("6"));
  // Opened again after a restart: the zoom it had.
  q.main->close();
  q.main = q.NewMain();
  q.main->show();
  QVERIFY(!q.main->Magnifier());
  m = q.OpenMagnifier();
  QCOMPARE(m->Zoom(), 6);
  m->close();
}

QTEST_MAIN(TestDesignWindows)
#include "tst_designwindows.moc"
