#include "browser/Glyphmain.h"
#include "browser/ViewMenu.h"
#include "collections/GlyphListBox.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "glyphwidgets/SavePictureDialog.h"
#include "platform/store/FormStorage.h"
#include "platform/store/IniFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/StatusBar.h"
#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"

#include "common/BmpMaker.h"
#include "common/Files.h"
#include "common/MainWindow.h"
#include "glyphview/GlyphFixtures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl;
using namespace pl::test;
namespace Hooks = pl::DialogHooks;

namespace {

// The main window with its side windows and a settings file of its own, as
// the main routine wires them; the stored source stays out of the way.
struct Program {
  QTemporaryDir dir;
  std::unique_ptr<TGlyphMainForm> main;
  TTmpForm tmp;
  TPackForm pack;
  QStringList counts;  // every count the status bar was given

  Program() {
    Start();
    pack.Storage()->SetIniFileName(IniFile());
  }
  void Start() {
    main = std::make_unique<TGlyphMainForm>(nullptr, pl::TMainSettings{IniFile(), true, false});
    main->SetSideWindows(&tmp, &pack);
    QObject::connect(&main->Sources(), &TGlyphSourceController::StatusChanged,
                     [this](const QString&, const QString& count) { counts << count; });
  }
  // The window closed and a new one started on the same settings file.
  void Restart() {
    main->close();
    Start();
    main->show();
  }
  QString IniFile() const { return dir.filePath(QStringLiteral("pl.ini")); }
  QString Put(const QString& name, const QByteArray& bytes) const {
    QString path = dir.filePath(name);
    WriteAll(path, bytes);
    return path;
  }
  TViewMenu& View() const { return *pl::test::ViewMenu(*main); }
  QAction* Item(const char* name) const { return main->findChild<QAction*>(QLatin1String(name)); }
  TStatusBar* Bar() const { return main->findChild<TStatusBar*>(QStringLiteral("SBar")); }
  QColor Face(int k) const {
    return pl::test::GridButton(*main, k)->palette().color(QPalette::Button);
  }
  // A folder search of the window's source, to its end.
  bool Search(const QString& folder) {
    counts.clear();
    main->Sources().StartDirectorySearch(folder);
    return WaitForCount();
  }
  bool WaitForCount() {
    return QTest::qWaitFor([this] { return !counts.isEmpty(); }, 10000);
  }
  void OpenGlyphMenu(int k) {
    QTest::mousePress(pl::test::GridButton(*main, k), Qt::RightButton, {}, QPoint(12, 12));
    main->findChild<QMenu*>(QStringLiteral("PMNumGl"))->hide();
    QTest::mouseRelease(main.get(), Qt::RightButton, {}, QPoint(1, 1));
  }
};

// The bytes of a BMP file say: 24 bits a pixel, and this picture.
void CheckKeyedBmp(const TBitmap& bitmap, QSize size) {
  const QByteArray bytes = bitmap.SaveToBytes();
  QVERIFY(bytes.startsWith("BM"));
  QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));
  QCOMPARE(bitmap.Image().size(), size);
  const QRgb key = bitmap.Image().pixel(0, size.height() - 1);
  QCOMPARE(bitmap.Image().pixel(size.height() / 2, size.height() / 2), kInk);
  QCOMPARE(bitmap.Image().pixel(1, 1), key);
}

}  // namespace

// The view menu of the main window: what each choice does to the grid, the
// search and the status bar, and how the choices are kept in pl.ini.
class TestViewMenu : public QObject {
  Q_OBJECT
 private slots:
  void init() { Hooks::Reset(); }
  void untouchedChoicesLeaveTheWindowAsItWas();
  void menuOpensOnTheStatusBarAndOnF10();
  void choicesApplyAndAreKeptInTheSettingsFile();
  void formatsListTheFolderAgain();
  void ownColourComesFromTheColourDialog();
  void colourKeyOfTheGlyphUnderTheMouse();
  void brokenFilesAreMarked();
  void alphaGlyphsLeaveAsKeyedBmpStrips();
  void svgCurrentColourFollowsTheFace();
  void collectedGlyphsKeepTheirOwnPixels();
};

void TestViewMenu::untouchedChoicesLeaveTheWindowAsItWas() {
  Program p;
  const QByteArray ini = "[TGlyphMainForm]\nFormVersion=0\n";
  WriteAll(p.IniFile(), ini);
  p.main->show();
  QCOMPARE(p.main->Sources().Find().FilePattern(), QStringLiteral("*.bmp"));
  QCOMPARE(p.View().Options(), TViewOptions());
  for (int k : {1, 42}) {
    QVERIFY(!pl::test::GridButton(*p.main, k)->testAttribute(Qt::WA_SetPalette));
    QCOMPARE(p.Face(k), p.main->palette().color(QPalette::Button));
  }
  QCOMPARE(p.main->size(), QSize(287, 289));
  p.main->close();
  QVERIFY(!TIniFile(p.IniFile()).SectionExists(TViewOptions::kSection));
  QVERIFY(ReadAll(p.IniFile()).startsWith(ini));
}

void TestViewMenu::menuOpensOnTheStatusBarAndOnF10() {
  Program p;
  p.main->show();
  QVERIFY(QTest::qWaitForWindowExposed(p.main.get()));
  QMenu* menu = p.View().Menu();
  QCOMPARE(menu->objectName(), QStringLiteral("ViewMenu"));
  emit p.Bar()->customContextMenuRequested(QPoint(5, 5));
  QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }));
  menu->hide();
  p.main->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
  QTest::keyClick(p.main.get(), Qt::Key_F10);
  QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }));
  menu->hide();
  // Its items, by the names a test or a script finds them by.
  for (const char* name : {"FormatBmp", "FormatPng", "FormatSvg", "FormatIco", "FormatXpm",
                           "FormatGif", "GlyphSize16", "GlyphSize22", "GlyphSize24", "GlyphSize32",
                           "GlyphSize48", "BackgroundSystem", "BackgroundLight", "BackgroundDark",
                           "BackgroundColour", "ShowColourKey", "LikeInFavourites"}) {
    QVERIFY2(p.Item(name), name);
  }
  QVERIFY(p.Item("FormatBmp")->isChecked() && !p.Item("FormatBmp")->isEnabled());
  QVERIFY(p.Item("GlyphSize16")->isChecked());
  QVERIFY(p.Item("BackgroundSystem")->isChecked());
}

void TestViewMenu::choicesApplyAndAreKeptInTheSettingsFile() {
  Program p;
  p.main->show();
  p.Item("FormatPng")->trigger();
  p.Item("FormatIco")->trigger();
  p.Item("GlyphSize32")->trigger();
  p.Item("BackgroundDark")->trigger();
  p.Item("ShowColourKey")->trigger();
  p.Item("LikeInFavourites")->trigger();
  QCOMPARE(p.main->Sources().Find().FilePattern(), QStringLiteral("*.bmp;*.png;*.ico"));
  QCOMPARE(p.main->Sources().Pager().ReadOptions().GlyphSize, 32);
  QCOMPARE(p.Face(1), kDarkFace);
  QCOMPARE(p.Face(42), kDarkFace);
  QCOMPARE(p.View().FaceColour(), kDarkFace);
  // The frame is drawn in shades of the face, not of the window's palette.
  QVERIFY(pl::test::GridButton(*p.main, 1)->palette().color(QPalette::Light).lightness() <
          p.main->palette().color(QPalette::Light).lightness());

  p.Restart();
  const TViewOptions kept = p.View().Options();
  QCOMPARE(kept.Read.Formats, TGlyphFormat::Bmp | TGlyphFormat::Png | TGlyphFormat::Ico);
  QCOMPARE(kept.Read.GlyphSize, 32);
  QCOMPARE(kept.Face, TFace::Dark);
  QVERIFY(kept.ShowColourKey);
  QVERIFY(kept.LikeInFavourites);
  QVERIFY(p.Item("LikeInFavourites")->isChecked());
  QCOMPARE(p.main->Sources().Find().FilePattern(), QStringLiteral("*.bmp;*.png;*.ico"));
  QCOMPARE(p.Face(7), kDarkFace);
  QVERIFY(p.Item("GlyphSize32")->isChecked() && p.Item("FormatIco")->isChecked());
  QVERIFY(p.Item("BackgroundDark")->isChecked() && p.Item("ShowColourKey")->isChecked());

  // Back to the system's face: the buttons inherit the window's again.
  p.Item("BackgroundSystem")->trigger();
  QVERIFY(!pl::test::GridButton(*p.main, 1)->testAttribute(Qt::WA_SetPalette));
  QCOMPARE(p.Face(1), p.main->palette().color(QPalette::Button));
}

void TestViewMenu::formatsListTheFolderAgain() {
  Program p;
  p.main->show();
  p.Put(QStringLiteral("a.bmp"), Bmp4());
  p.Put(QStringLiteral("b.png"), Png(Strip(16, 16, kClear)));
  p.Put(QStringLiteral("c.svg"), Svg(16, 16));
  QVERIFY(p.Search(p.dir.path()));
  QCOMPARE(p.counts, QStringList{QStringLiteral("1 Glyphs")});

  p.counts.clear();
  p.Item("FormatPng")->trigger();
  QVERIFY(p.WaitForCount());
  QCOMPARE(p.counts, QStringList{QStringLiteral("2 Glyphs")});
  QVERIFY(!pl::test::GridButton(*p.main, 2)->ColourKeyed());
  QVERIFY(pl::test::GridButton(*p.main, 1)->ColourKeyed());

  // The size matters only while SVG or ICO files are listed.
  p.counts.clear();
  p.Item("GlyphSize24")->trigger();
  QTest::qWait(200);
  QVERIFY(p.counts.isEmpty());
  p.Item("FormatSvg")->trigger();
  QVERIFY(p.WaitForCount());
  QCOMPARE(pl::test::GridButton(*p.main, 3)->ImageSize(), QSize(24, 24));
  p.counts.clear();
  p.Item("GlyphSize48")->trigger();
  QVERIFY(p.WaitForCount());
  QCOMPARE(pl::test::GridButton(*p.main, 3)->ImageSize(), QSize(48, 48));
  QCOMPARE(p.main->CurrentSource(), p.dir.path());
}

void TestViewMenu::ownColourComesFromTheColourDialog() {
  Program p;
  p.main->show();
  const QColor chosen(0x12, 0x34, 0x56);
  Hooks::SetNextModal([chosen](QDialog* d) {
    auto* dialog = qobject_cast<QColorDialog*>(d);
    QVERIFY(dialog);
    dialog->setCurrentColor(chosen);
    dialog->accept();
  });
  p.Item("BackgroundColour")->trigger();
  QCOMPARE(p.View().Options().Face, TFace::Colour);
  QCOMPARE(p.Face(1), chosen);
  QVERIFY(p.Item("BackgroundColour")->isChecked());

  p.Item("BackgroundLight")->trigger();
  Hooks::SetNextModal([](QDialog* d) { d->reject(); });
  p.Item("BackgroundColour")->trigger();
  QCOMPARE(p.View().Options().Face, TFace::Light);
  QCOMPARE(p.View().Options().FaceColour, chosen);  // offered again next time
  QVERIFY(p.Item("BackgroundLight")->isChecked());
  QVERIFY(!p.Item("BackgroundColour")->isChecked());
  QCOMPARE(p.Face(1), kLightFace);
}

void TestViewMenu::colourKeyOfTheGlyphUnderTheMouse() {
  Program p;
  p.main->show();
  p.main->Sources().ShowFound({p.Put(QStringLiteral("a.png"), PngRgb(Strip(16, 16))),
                               p.Put(QStringLiteral("b.png"), Png(Strip(16, 16, kClear)))});
  p.Bar()->SetPanelText(0, QStringLiteral("/glyphs"));
  auto hover = [&](int k, QEvent::Type type) {
    QEvent event(type);
    QApplication::sendEvent(pl::test::GridButton(*p.main, k), &event);
    return p.Bar()->Panel(0).Text;
  };
  // Off, as it starts: the status bar keeps its own text.
  QCOMPARE(hover(1, QEvent::Enter), QStringLiteral("/glyphs"));
  hover(1, QEvent::Leave);
  p.Item("ShowColourKey")->trigger();
  QCOMPARE(hover(1, QEvent::Enter), QStringLiteral("Colour key: #808000 (128, 128, 0)"));
  QCOMPARE(hover(1, QEvent::Leave), QStringLiteral("/glyphs"));
  QCOMPARE(hover(2, QEvent::Enter), QStringLiteral("No colour key: alpha channel"));
  // A source that reports meanwhile keeps its text.
  p.Bar()->SetPanelText(0, QStringLiteral("/other"));
  QCOMPARE(hover(2, QEvent::Leave), QStringLiteral("/other"));
  // Turned off while shown: the text comes back at once.
  hover(1, QEvent::Enter);
  p.Item("ShowColourKey")->trigger();
  QCOMPARE(p.Bar()->Panel(0).Text, QStringLiteral("/other"));
}

void TestViewMenu::brokenFilesAreMarked() {
  Program p;
  p.main->show();
  p.main->Sources().ShowFound(
      {p.Put(QStringLiteral("a.bmp"), Bmp4().left(60)), p.Put(QStringLiteral("b.bmp"), Bmp4())});
  QVERIFY(pl::test::GridButton(*p.main, 1)->Broken());
  QVERIFY(!pl::test::GridButton(*p.main, 2)->Broken());
  p.main->Sources().ShowFound({p.Put(QStringLiteral("c.bmp"), Bmp4())});
  QVERIFY(!pl::test::GridButton(*p.main, 1)->Broken());
}

void TestViewMenu::alphaGlyphsLeaveAsKeyedBmpStrips() {
  Program p;
  p.main->show();
  p.Item("FormatPng")->trigger();
  const QString png = p.Put(QStringLiteral("Arrow.png"), Png(Strip(32, 16, kClear)));
  const QString bmp = p.Put(QStringLiteral("bell.bmp"), Bmp4());
  p.main->Sources().ShowFound({png, bmp});

  p.OpenGlyphMenu(1);
  p.Item("AddtoSelection1")->trigger();
  QCOMPARE(p.tmp.ListBox()->Count(), 1);
  QCOMPARE(p.tmp.ListBox()->Items().Item(0).Text, QStringLiteral("  arrow.bmp"));
  CheckKeyedBmp(p.tmp.ListBox()->Items().Item(0).Bitmap, QSize(32, 16));

  const QString saved = p.dir.filePath(QStringLiteral("saved.bmp"));
  Hooks::SetNextFileName(saved);
  p.Item("SaveGlyph1")->trigger();
  TBitmap file;
  file.LoadFromFile(saved);
  CheckKeyedBmp(file, QSize(32, 16));

  p.main->findChild<QAbstractButton*>(QStringLiteral("PackBtn"))->click();
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 2);
  CheckKeyedBmp(p.pack.ListBox()->Items().Item(0).Bitmap, QSize(32, 16));
  // A BMP glyph goes as the bytes of its file.
  QCOMPARE(p.pack.ListBox()->Items().Item(1).Bitmap.SaveToBytes(), Bmp4());
  p.pack.SetPackModified(false);
}

// A monochrome SVG icon is drawn in the text colour of the face shown: it
// reads on the dark face. Changing the face draws it again.
void TestViewMenu::svgCurrentColourFollowsTheFace() {
  Program p;
  p.main->show();
  p.Item("FormatSvg")->trigger();
  p.main->Sources().ShowFound({p.Put(QStringLiteral("home.svg"), SvgCurrentColour()),
                               p.Put(QStringLiteral("bell.bmp"), Bmp4())});
  auto centre = [&] { return pl::test::GridButton(*p.main, 1)->Glyph().Image().pixel(8, 8); };
  const QRgb text = pl::test::GridButton(*p.main, 1)->palette().color(QPalette::ButtonText).rgb();
  QCOMPARE(centre(), text);
  const QByteArray bell = pl::test::GridButton(*p.main, 2)->Glyph().SaveToBytes();
  p.Item("BackgroundDark")->trigger();
  QCOMPARE(centre(), qRgb(255, 255, 255));
  QCOMPARE(pl::test::GridButton(*p.main, 2)->Glyph().SaveToBytes(), bell);
  // What was read ahead the old way is read anew.
  p.main->Sources().WaitForReadingAhead();
  p.Item("BackgroundLight")->trigger();
  QCOMPARE(centre(), qRgb(0, 0, 0));
  p.Item("BackgroundSystem")->trigger();
  QCOMPARE(centre(), text);
}

// What is collected from the grid, copied or saved comes from the glyph's
// own pixels, never from the face it is viewed on: the lists keep the own
// picture with its alpha whole, and their BMP strips are blended over a
// fixed matte.
void TestViewMenu::collectedGlyphsKeepTheirOwnPixels() {
  Program p;
  p.main->show();
  p.Item("FormatPng")->trigger();
  p.Item("FormatSvg")->trigger();
  TViewOptions blue = p.View().Options();
  blue.Face = TFace::Colour;
  blue.FaceColour = QColor(0x3A, 0x6E, 0xA5);
  p.View().SetOptions(blue);
  QImage png = Strip(16, 16, kClear);
  png.setPixel(3, 3, qRgba(255, 0, 0, 128));
  p.main->Sources().ShowFound({p.Put(QStringLiteral("edge.png"), Png(png)),
                               p.Put(QStringLiteral("home.svg"), SvgCurrentColour())});
  p.Item("BackgroundDark")->trigger();  // the SVG is drawn white now

  QGuiApplication::clipboard()->clear();
  p.OpenGlyphMenu(2);
  p.Item("cmCopy")->trigger();
  const QImage copied =
      QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(copied.pixel(8, 8), qRgb(0, 0, 0));
  QCOMPARE(qAlpha(copied.pixel(0, 0)), 0);

  p.View().SetOptions(blue);
  for (int k : {1, 2}) {
    p.OpenGlyphMenu(k);
    p.Item("AddtoSelection1")->trigger();
  }
  const TGlyphListModel& items = p.tmp.ListBox()->Items();
  QCOMPARE(items.Count(), 2);
  const TGlyphListModel::TItem& edge = items.Item(0);
  QCOMPARE(edge.Text, QStringLiteral("  edge.bmp"));
  QCOMPARE(edge.Picture.Image.pixel(3, 3), qRgba(255, 0, 0, 128));
  // Half red over the fixed matte, #F0F0F0, not over the face.
  QCOMPARE(edge.Bitmap.Image().pixel(3, 3), qRgb(248, 120, 120));
  const TGlyphListModel::TItem& home = items.Item(1);
  QCOMPARE(home.Picture.Image.pixel(8, 8), qRgb(0, 0, 0));
  QCOMPARE(home.Bitmap.Image().pixel(8, 8), qRgb(0, 0, 0));

  const QString saved = p.dir.filePath(QStringLiteral("saved.bmp"));
  Hooks::SetNextFileName(saved);
  p.OpenGlyphMenu(1);
  p.Item("SaveGlyph1")->trigger();
  TBitmap file;
  file.LoadFromFile(saved);
  QCOMPARE(file.Image().pixel(3, 3), qRgb(248, 120, 120));
}

QTEST_MAIN(TestViewMenu)
#include "tst_viewmenu.moc"
