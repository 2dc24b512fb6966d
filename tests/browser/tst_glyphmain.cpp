/*
 * Drives the main window together with the selection window and the pack editor, and checks what a
 * user would get from them: the grid, the glyph menu, the status bar, message boxes and written
 * files. A test typically builds a Program, writes small glyph files and puts them on the grid,
 * either directly or through a directory search. It then clicks buttons or triggers menu items
 * that it finds by object name. Menu commands work on the button whose menu was opened last, so
 * the menu is opened and closed before an item is triggered. Answers to modal boxes are queued
 * before the action that opens them.
 */
#include "browser/GlyphFiles.h"
#include "browser/Glyphmain.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "glyphview/GridGeometry.h"
#include "glyphwidgets/GlyphDrag.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "glyphwidgets/SavePictureDialog.h"
#include "platform/files/AppPaths.h"
#include "platform/files/Exception.h"
#include "platform/files/TextCompare.h"
#include "platform/store/FormStorage.h"
#include "platform/store/IniFile.h"
#include "platform/store/MRUManager.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/StatusBar.h"
#include "settings/GlyphFavos.h"

#include "common/Files.h"
#include "common/MainWindow.h"
#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using pl::TGlyphMainForm;
using pl::TGlyphSpeedButton;
namespace Hooks = pl::DialogHooks;

// The main window with its two side windows, as the main routine wires them,
// keeping their settings in a file of their own.
struct Program {
  // Declared first, so the folder exists when main's initialiser asks it for a path. Members are
  // destroyed in reverse order: the side windows go before the main window that was given pointers
  // to them, and the folder goes last, after anything that might still write to pl.ini.
  QTemporaryDir settings;
  // These tests put glyphs on the grid themselves: the start-up choice of a
  // source (and its first-run prompt) stays out of the way.
  TGlyphMainForm main{nullptr, {settings.filePath(QStringLiteral("pl.ini")), true, false}};
  pl::TTmpForm tmp;
  pl::TPackForm pack;
  // The main window got the path of its settings file through its constructor. The pack editor is
  // built without one, so its storage is pointed at the same temporary file here, which keeps the
  // tests away from the settings of whoever runs them.
  Program() {
    main.SetSideWindows(&tmp, &pack);
    pack.Storage()->SetIniFileName(IniFile());
  }
  QString IniFile() const { return settings.filePath(QStringLiteral("pl.ini")); }
  // The glyph menu and its items, found by their names.
  QMenu* GlyphMenu() const { return main.findChild<QMenu*>(QStringLiteral("PMNumGl")); }
  // Names are matched exactly, letter case included: it is cm1glyph but cm2Glyph, and
  // AddallGlypstoPack1 is spelled just so. A wrong name gives a null pointer, which the tests use
  // without checking, so a typing error ends in a crash rather than a failed comparison.
  QAction* Item(const char* name) const { return main.findChild<QAction*>(QLatin1String(name)); }

  QAbstractButton* Button(const char* name) {
    return main.findChild<QAbstractButton*>(QLatin1String(name));
  }
  // Puts these files on the grid as a search that found them would.
  void Show(const QStringList& paths) { main.Sources().ShowFound(paths); }
  // Opens the glyph menu of grid button k as a right press at (x, y) does.
  void OpenMenu(int k, QPoint at = {12, 12}) {
    // The window is shown on demand, so a test that does not care where it stands can open a menu
    // straight away. The press is sent without its release; CloseMenu delivers that, and the two
    // calls belong together.
    if (!main.isVisible()) main.show();
    QTest::mousePress(pl::test::GridButton(main, k), Qt::RightButton, {}, at);
  }
  // Closes the menu as a click elsewhere would.
  void CloseMenu() {
    // The release goes to the window's own corner and not to the grid button, so it ends the press
    // begun by OpenMenu without reaching a glyph. The window still remembers which button the menu
    // belonged to, and items triggered afterwards act on that glyph.
    GlyphMenu()->hide();
    QTest::mouseRelease(&main, Qt::RightButton, {}, QPoint(1, 1));
  }
};

namespace {
// Searches dir as the source and waits for the grid to be filled.
bool SearchAndWait(TGlyphMainForm& form, const QString& dir) {
  // The search runs alongside the event loop, which qWaitFor keeps turning until the search ends
  // or 10 seconds pass. A timeout returns false, hence the QVERIFY around the calls. A box that
  // opens at the end of the search appears during this wait, so its answer must be queued
  // beforehand.
  form.Sources().StartDirectorySearch(dir);
  return QTest::qWaitFor([&] { return !form.Sources().Searching(); }, 10000);
}
}  // namespace

// QtTest runs the private slots one by one, and a slot whose name ends in _data supplies the rows
// for the test of the same name. Each test builds its own windows, so none depends on the grid or
// the lists that another left.
class TestGlyphMain : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test and again before every data row. Checks such as "no messages were
  // shown" look at the hooks' record, which lives outside the windows and would otherwise still
  // hold what an earlier test caused.
  void init() { Hooks::Reset(); }
  // The sinks set by the drag tests capture local variables by reference. QtTest calls cleanup
  // even when a failed check leaves a test early, so no sink stays behind that refers to variables
  // of a finished function.
  void cleanup() { pl::DragHooks::SetDragSink({}); }
  void controlsAtTheirPlaces_data();
  void controlsAtTheirPlaces();
  void startState();
  void flatAndDisableToggleEveryButton_data();
  void flatAndDisableToggleEveryButton();
  void helpOpensTheMainTopic();
  void tooltipShowsTheHintOnThreeLines();
  void rightPressOpensTheMenuAtThePress();
  void countItemsRedrawButKeepTheHint();
  void copyPutsTheWholeStripOnTheClipboard();
  void saveProposesTheBaseName_data();
  void saveProposesTheBaseName();
  void saveWritesTheGlyphAndMovesTheStartFolder();
  void saveFailureIsReportedAndKeepsTheStartFolder();
  void saveDialogShowsTheGlyph();
  void saveKeepsTheGlyphOfTheMenuWhenThePageRefills();
  void emptyButtonOffersNothingToCopySaveOrAdd();
  void addToSelectionShowsTheWindowBesideAndRefusesTwins();
  void addToPackRefusesTwinsWithoutTouchingTheFlag();
  void addAllSkipsWhatThePackHoldsAndNamesIt();
  void addAllIntoAnEmptyPackTakesEveryEntry();
  void addAllGoesOnPastAFileThatCannotBeLoaded();
  void addAllOverDottedNames();
  void dottedNamesStayApartInEveryCommand();
  void aNameThatIsNotUtf8IsShownReadAndCollected();
  void packsMakesRoomAndSwitchesTheMenu();
  void closingThePackEditorSwitchesTheMenuBack();
  void exitClosesAndDestroysTheFavourites();
  void closeSavesBeforeItsHandlerEndsTheFavourites();
  void placementAndSaveFolderOutliveTheWindow();
  void aboutShowsAFreshBoxAtEveryClick();
  void closingRemovesTheTmpFolder();
  void searchEndFillsTheGridAndStatusBar_data();
  void searchEndFillsTheGridAndStatusBar();
  void searchEndSortsWithoutRegardToCase();
  void pagingUsesTheListOfTheShownSource();
  void countPanelShowsItsWholeText_data();
  void countPanelShowsItsWholeText();
  void quittingAsksAboutUnsavedPackGlyphs_data();
  void quittingAsksAboutUnsavedPackGlyphs();
  void typingFiltersTheGridByName();
  void keysTheFilterLeavesAlone();
  void addAllTakesWhatTheFilterLeaves();
  void gridGrowsToHoldItsGlyphs();
  void sideWindowFollowsTheGrowingWindow();
  void grownWindowStaysOnTheScreen();
  void dragOutOfTheGrid_data();
  void dragOutOfTheGrid();
};

// Places are relative to the parent widget: Panel1 for the grid buttons, the window for the other
// controls. A row with an empty caption or hint expects an empty text there; it does not skip the
// comparison.
void TestGlyphMain::controlsAtTheirPlaces_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::newRow("Bevel2") << "Bevel2" << QRect(195, 5, 90, 168) << ""
                          << "";
  QTest::newRow("RxSpeedButton1") << "RxSpeedButton1" << QRect(212, 178, 57, 57) << "&About"
                                  << "About this Norwick App!";
  QTest::newRow("DropdownBtn") << "DropdownBtn" << QRect(80, 240, 15, 25) << ""
                               << "Quick select your glyphs";
  QTest::newRow("Panel1") << "Panel1" << QRect(5, 5, 185, 230) << ""
                          << "Right Click on a Button for the Menu!";
  QTest::newRow("HelpBtn") << "HelpBtn" << QRect(129, 240, 75, 25) << "&Help"
                           << "Help me!";
  QTest::newRow("ExitBtn") << "ExitBtn" << QRect(209, 240, 75, 25) << "&Exit"
                           << "Exit Pictolumina!";
  QTest::newRow("NextBtn") << "NextBtn" << QRect(202, 11, 75, 25) << "&Next"
                           << "Next 42 Glyphs...";
  QTest::newRow("PrevBtn") << "PrevBtn" << QRect(202, 41, 75, 25) << "&Prev"
                           << "Previous 42 Glyphs...";
  QTest::newRow("FlatBtn") << "FlatBtn" << QRect(202, 71, 75, 25) << "&Flat"
                           << "Buttonstyle Flat";
  QTest::newRow("DisableBtn") << "DisableBtn" << QRect(202, 101, 75, 25) << "&Disable"
                              << "Disable all Buttons";
  QTest::newRow("SBar") << "SBar" << QRect(0, 270, 287, 19) << ""
                        << "";
  QTest::newRow("PackBtn") << "PackBtn" << QRect(202, 143, 75, 25) << "&Packs"
                           << "Start the Pack Editor.";
  QTest::newRow("PathBtn") << "PathBtn" << QRect(5, 240, 75, 25) << "&Path"
                           << "Manage your Favorite directorys";
  // The grid: 7 rows of 6, first and last of a row and of a column.
  QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(5, 6, 25, 25) << ""
                                << "";
  QTest::newRow("SpeedButton6") << "SpeedButton6" << QRect(155, 6, 25, 25) << ""
                                << "";
  QTest::newRow("SpeedButton7") << "SpeedButton7" << QRect(5, 38, 25, 25) << ""
                                << "";
  // Button k stands at x = 5 + 30 * column and y = 6 + 32 * row, counted from zero. Number 42 is
  // in column 5 and row 6, so it belongs at 5 + 150 = 155 and 6 + 192 = 198.
  QTest::newRow("SpeedButton42") << "SpeedButton42" << QRect(155, 198, 25, 25) << ""
                                 << "";
}

void TestGlyphMain::controlsAtTheirPlaces() {
  QFETCH(QString, name);
  QFETCH(QRect, place);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  TGlyphMainForm form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Norwick Pictolumina 2.0 "));
  QCOMPARE(form.size(), QSize(287, 289));
  // Equal minimum and maximum sizes are what keeps the user from resizing the window. The program
  // itself still changes both when the grid grows, so other tests compare the two with each other
  // again at the new size.
  QCOMPARE(form.minimumSize(), form.maximumSize());
  QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  auto* w = form.findChild<QWidget*>(name);
  QVERIFY(w);
  QCOMPARE(w->geometry(), place);
  // The prefix separates the grid from the rest. RxSpeedButton1 contains the same word but does
  // not begin with it, so it is rightly expected on the window itself and not on Panel1.
  if (name.startsWith(QLatin1String("SpeedButton"))) {
    QCOMPARE(w->parentWidget()->objectName(), QStringLiteral("Panel1"));
  } else {
    QCOMPARE(w->parentWidget(), &form);
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) QCOMPARE(b->text(), caption);
  QCOMPARE(w->toolTip(), hint);
}

void TestGlyphMain::startState() {
  Program p;
  // The buttons exist from the start and are merely hidden, so the grid is filled by showing them
  // and not by creating them. Their state must be right while hidden, because a page that arrives
  // later shows them as they are.
  for (int k = 1; k <= 42; ++k) {
    TGlyphSpeedButton* b = pl::test::GridButton(p.main, k);
    QVERIFY(b->isHidden());
    QVERIFY(!b->Flat());
    QVERIFY(b->isEnabled());
    QCOMPARE(b->GroupIndex(), 1);
    QVERIFY(!b->AllowAllUp());
  }
  // Before any source is shown Next is enabled, although there is nothing to page through. A
  // finished search sets it by the number of glyphs, and then an empty folder disables it.
  QVERIFY(p.Button("NextBtn")->isEnabled());
  QVERIFY(!p.Button("PrevBtn")->isEnabled());
  QVERIFY(p.Item("AddtoSelection1")->isVisible());
  QVERIFY(!p.Item("AddtoPack1")->isVisible());
  QVERIFY(!p.Item("AddallGlypstoPack1")->isVisible());
  auto* bar = p.main.findChild<pl::TStatusBar*>("SBar");
  QCOMPARE(bar->PanelCount(), 2);
  QCOMPARE(bar->Panel(0).Text, QStringLiteral("No Glyphs Here"));
  QCOMPARE(bar->Panel(0).Width, 210);
  QCOMPARE(bar->Panel(1).Text, QString());
  QCOMPARE(bar->Panel(1).Width, 50);
  QVERIFY(bar->Panel(1).Alignment.testFlag(Qt::AlignHCenter));
  QCOMPARE(pl::HelpContextOf(&p.main), 70);
  for (const char* name : {"HelpBtn", "ExitBtn", "NextBtn", "PrevBtn", "FlatBtn", "DisableBtn"}) {
    QCOMPARE(pl::HelpContextOf(p.Button(name)), 70);
  }
  QCOMPARE(pl::test::SaveDialog(p.main)->Title, QStringLiteral("Save Glyph to File"));
  QCOMPARE(pl::test::SaveDialog(p.main)->Filter, QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
  QVERIFY(pl::test::SaveDialog(p.main)->DialogOptions.testFlag(pl::TOpenDialog::ofOverwritePrompt));
  // The menu's thirteen, then a separator and "More Like This".
  QCOMPARE(p.GlyphMenu()->actions().size(), 15);
  QCOMPARE(p.GlyphMenu()->actions().last()->objectName(), QStringLiteral("MoreLikeThis1"));
}

void TestGlyphMain::flatAndDisableToggleEveryButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("first");   // caption, hint after one click
  QTest::addColumn<QStringList>("second");  // after two
  QTest::newRow("Flat") << "FlatBtn" << QStringList{"&Normal", "Buttonstyle Normal"}
                        << QStringList{"&Flat", "Buttonstyle Flat"};
  QTest::newRow("Disable") << "DisableBtn" << QStringList{"&Enable", "Enable all Buttons"}
                           << QStringList{"&Disable", "Disable all Buttons"};
}

void TestGlyphMain::flatAndDisableToggleEveryButton() {
  QFETCH(QString, button);
  QFETCH(QStringList, first);
  QFETCH(QStringList, second);
  QTemporaryDir dir;
  Program p;
  p.Show(pl::test::WriteGlyphs(QDir(dir.path()), 3));
  QAbstractButton* b = p.Button(qPrintable(button));
  const bool flat = button == QLatin1String("FlatBtn");
  // One body serves both rows: for FlatBtn a changed button is a flat one, for DisableBtn it is
  // one that is not enabled. The caption names what the next click does, so it turns to "&Normal"
  // once the buttons are flat.
  auto changed = [&](int k) {
    TGlyphSpeedButton* g = pl::test::GridButton(p.main, k);
    return flat ? g->Flat() : !g->isEnabled();
  };
  b->click();
  QCOMPARE(QStringList({b->text(), b->toolTip()}), first);
  QCOMPARE(flat ? p.main.GlyphsFlat() : !p.main.GlyphsEnabled(), true);
  // Three glyphs are shown, yet all 42 buttons must follow. The hidden ones are used as soon as a
  // fuller page arrives, and a button passed over here would then look different from its
  // neighbours.
  for (int k = 1; k <= 42; ++k) QVERIFY2(changed(k), qPrintable(QString::number(k)));  // hidden too
  b->click();
  QCOMPARE(QStringList({b->text(), b->toolTip()}), second);
  for (int k = 1; k <= 42; ++k) QVERIFY(!changed(k));
}

void TestGlyphMain::helpOpensTheMainTopic() {
  Program p;
  // The help file is emptied first, so the comparison after the click can hold only if the click
  // itself set the path. Without this, a path left by an earlier use would let the test pass.
  pl::SetHelpFile(QString());
  p.Button("HelpBtn")->click();
  QCOMPARE(pl::HelpFile(), pl::HelpFilePath());
  QVERIFY(Hooks::Messages().isEmpty());
  QVERIFY(pl::HelpWindow() && pl::HelpWindow()->isVisible());
  pl::HelpWindow()->close();
}

void TestGlyphMain::tooltipShowsTheHintOnThreeLines() {
  QTemporaryDir dir;
  Program p;
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), "arrow.bmp", 32, 16)});
  p.main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&p.main));
  TGlyphSpeedButton* b = pl::test::GridButton(p.main, 1);
  // The event is built by hand, which avoids waiting for the tooltip delay and hovering with a
  // real pointer. Since the tooltip is rich text, it is turned back into plain text before it is
  // compared. The strip of 32 x 16 pixels holds 32 / 16 = 2 images, hence the number in the second
  // line.
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(b, &help);
  QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(),
           QStringLiteral("arrow.bmp\nNumber Of Glyphs: 2\nGlyph No.:1"));
  QToolTip::hideText();
}

void TestGlyphMain::rightPressOpensTheMenuAtThePress() {
  QTemporaryDir dir;
  Program p;
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), "a.bmp", 32, 16),
          pl::test::WriteGlyph(QDir(dir.path()), "b.bmp", 16, 16)});
  p.main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&p.main));

  // A left press must neither open the menu nor make its button the menu's button. The release
  // that follows keeps this press from still being held when the right button goes down.
  QTest::mousePress(pl::test::GridButton(p.main, 2), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(!p.GlyphMenu()->isVisible());
  QVERIFY(p.main.MenuButtonName().isEmpty());
  QTest::mouseRelease(pl::test::GridButton(p.main, 2), Qt::LeftButton, {}, QPoint(5, 5));

  p.OpenMenu(1, QPoint(7, 9));
  QVERIFY(p.GlyphMenu()->isVisible());
  QCOMPARE(p.GlyphMenu()->pos(), pl::test::GridButton(p.main, 1)->mapToGlobal(QPoint(7, 9)));
  QCOMPARE(p.main.MenuButtonName(), QStringLiteral("SpeedButton1"));
  // Opening the menu ticks the item that matches the button's image count: 32 x 16 gives 2, 16 x
  // 16 gives 1. The second opening also shows that the tick moves with the button, so cm2Glyph
  // must lose the one it had.
  QVERIFY(p.Item("cm2Glyph")->isChecked());
  for (QAction* a : {p.Item("cm1glyph"), p.Item("cm3Glyph"), p.Item("cm4Glyph")})
    QVERIFY(!a->isChecked());
  p.CloseMenu();

  p.OpenMenu(2);
  QCOMPARE(p.main.MenuButtonName(), QStringLiteral("SpeedButton2"));
  QVERIFY(p.Item("cm1glyph")->isChecked());
  QVERIFY(!p.Item("cm2Glyph")->isChecked());
  p.CloseMenu();
}

void TestGlyphMain::countItemsRedrawButKeepTheHint() {
  QTemporaryDir dir;
  Program p;
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), "a.bmp", 32, 16)});
  const QString hint = pl::test::GridButton(p.main, 1)->Hint();
  p.OpenMenu(1);
  p.CloseMenu();
  // The order matters. The strip begins with a count of 2, so 4, 3, 1 and 2 each differ from the
  // count before them. With 2 first, the check would pass even if the item did nothing.
  const std::pair<QAction*, int> items[] = {{p.Item("cm4Glyph"), 4},
                                            {p.Item("cm3Glyph"), 3},
                                            {p.Item("cm1glyph"), 1},
                                            {p.Item("cm2Glyph"), 2}};
  for (const auto& [action, count] : items) {
    action->trigger();
    QCOMPARE(pl::test::GridButton(p.main, 1)->NumGlyphs(), count);
    // The hint goes on naming the count found when the file was loaded. Choosing a count changes
    // how the strip is cut up on the button and leaves the description of the file alone.
    QCOMPARE(pl::test::GridButton(p.main, 1)->Hint(), hint);
  }
}

void TestGlyphMain::copyPutsTheWholeStripOnTheClipboard() {
  QTemporaryDir dir;
  Program p;
  const QString path = pl::test::WriteGlyph(QDir(dir.path()), "a.bmp", 64, 16, Qt::darkGreen);
  p.Show({path});
  p.OpenMenu(1);
  p.CloseMenu();
  p.Item("cm1glyph")->trigger();  // the button shows one image; the copy is still whole
  p.Item("cmCopy")->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  // The strip of four images must arrive whole, at 64 x 16, although the button was just told to
  // treat it as a single image. Both pictures are converted to one pixel format before the
  // comparison, since the clipboard may hand back another format than the file's.
  QCOMPARE(copied.size(), QSize(64, 16));
  QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
           QImage(path).convertToFormat(QImage::Format_RGB32));
}

void TestGlyphMain::saveProposesTheBaseName_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("others");  // the other files of the source
  QTest::addColumn<QString>("proposal");
  QTest::newRow("plain") << "arrow.bmp" << QStringList{} << "arrow.bmp";
  // The proposal normally ends at the first dot: "my.arrow.bmp" gives "my" and the extension .bmp.
  // That short form is used as long as no other glyph of the source would get the same one.
  QTest::newRow("two dots") << "my.arrow.bmp" << QStringList{} << "my.bmp";
  QTest::newRow("upper case kept") << "Arrow.BMP" << QStringList{} << "Arrow.bmp";
  // "my" would name both: each keeps its name up to the extension.
  QTest::newRow("two dots beside another my.")
      << "my.arrow.bmp" << QStringList{"my.bell.bmp"} << "my.arrow.bmp";
  QTest::newRow("beside my.bmp") << "my.bmp" << QStringList{"my.x.bmp"} << "my.bmp";
  // Names that differ in letter case alone do not count as a clash, so the short form stays.
  // Treated as two glyphs, they would both be proposed by their long names, as in the row with
  // my.bell.bmp.
  QTest::newRow("case twins are one glyph")
      << "my.arrow.bmp" << QStringList{"MY.ARROW.bmp"} << "my.bmp";
}

void TestGlyphMain::saveProposesTheBaseName() {
  QFETCH(QString, file);
  QFETCH(QStringList, others);
  QFETCH(QString, proposal);
  QTemporaryDir dir;
  Program p;
  // The file under test goes in first so that it lands on button 1, whose menu is opened below.
  // The other files only have to be in the same source, since a clash of short names depends on
  // the whole list.
  QStringList shown{pl::test::WriteGlyph(QDir(dir.path()), file)};
  for (const QString& other : others) shown << pl::test::WriteGlyph(QDir(dir.path()), other);
  p.Show(shown);
  pl::test::SaveDialog(p.main)->InitialDir = QStringLiteral("/start/");
  p.OpenMenu(1);
  p.CloseMenu();
  const QStringList before = QDir(dir.path()).entryList(QDir::Files);
  Hooks::SetNextFileName(QString());  // Cancel
  p.Item("SaveGlyph1")->trigger();
  QCOMPARE(pl::test::SaveDialog(p.main)->FileName, proposal);
  QCOMPARE(pl::test::SaveDialog(p.main)->InitialDir, QStringLiteral("/start/"));
  // Cancelling must leave no trace on disk, so the folder is listed before and after. The proposal
  // stays in FileName and can still be read there, while the start folder is the one set by the
  // test.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void TestGlyphMain::saveWritesTheGlyphAndMovesTheStartFolder() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  d.mkdir("out");
  Program p;
  const QString source = pl::test::WriteGlyph(d, "arrow.bmp", 48, 16);
  p.Show({source});
  p.OpenMenu(1);
  p.CloseMenu();
  const QString target = d.filePath("out/copy.bmp");
  Hooks::SetNextFileName(target);
  p.Item("SaveGlyph1")->trigger();
  QVERIFY(Hooks::Messages().isEmpty());
  QFile a(source), b(target);
  QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  QCOMPARE(b.readAll(), a.readAll());  // the file's own bytes
  // A successful save makes the target's folder the next start folder, with a slash at its end.
  // The main window writes this value to its settings when it closes, so it also decides where the
  // dialog opens in a later run.
  QCOMPARE(pl::test::SaveDialog(p.main)->InitialDir, d.filePath("out") + QLatin1Char('/'));
}

void TestGlyphMain::saveFailureIsReportedAndKeepsTheStartFolder() {
  QTemporaryDir dir;
  Program p;
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), "arrow.bmp")});
  pl::test::SaveDialog(p.main)->InitialDir = QStringLiteral("/start/");
  p.OpenMenu(1);
  p.CloseMenu();
  // The folder "missing" is never made, so creating the file fails with ENOENT. The expected text
  // is taken from an EFCreateError for the same path, which ties the test to the error being
  // reported and not to a copy of its wording.
  const QString target = QDir(dir.path()).filePath("missing/arrow.bmp");
  Hooks::SetNextFileName(target);
  Hooks::SetNextAnswer(pl::mrOk);  // the error box
  p.Item("SaveGlyph1")->trigger();
  QCOMPARE(Hooks::Messages(), QStringList{pl::EFCreateError(target, ENOENT).Message()});
  QCOMPARE(Hooks::Titles(), QStringList{pl::ApplicationTitle()});
  QCOMPARE(pl::test::SaveDialog(p.main)->InitialDir, QStringLiteral("/start/"));
}

void TestGlyphMain::saveKeepsTheGlyphOfTheMenuWhenThePageRefills() {
  // A search that ends while the dialog is open refills the grid; what is
  // saved is still the glyph whose menu was opened.
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  const QString first = pl::test::WriteGlyph(d, "arrow.bmp", 32, 16, Qt::red);
  const QString other = pl::test::WriteGlyph(d, "bell.bmp", 16, 16, Qt::blue);
  p.Show({first});
  pl::test::SaveDialog(p.main)->InitialDir = dir.path();
  p.OpenMenu(1);
  p.CloseMenu();
  const QString target = d.filePath("saved.bmp");
  // The callback runs while the save dialog is open. It puts bell.bmp on the button whose menu was
  // used and then accepts, so a save that looked at the button only now would write the wrong
  // file. A QVERIFY that fails in here leaves the callback and not the test.
  Hooks::SetNextModal([&](QDialog* dialog) {
    p.Show({other});
    auto* files = qobject_cast<QFileDialog*>(dialog);
    QVERIFY(files);
    files->selectFile(target);
    dialog->accept();  // QFileDialog's own accept, as its Save button
  });
  p.Item("SaveGlyph1")->trigger();
  QCOMPARE(pl::test::ReadAll(target), pl::test::ReadAll(first));
}

void TestGlyphMain::saveDialogShowsTheGlyph() {
  // The real dialog, with its preview of the glyph being saved.
  QTemporaryDir dir;
  Program p;
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), "arrow.bmp", 32, 16, Qt::red)});
  pl::test::SaveDialog(p.main)->InitialDir = dir.path();
  p.OpenMenu(1);
  p.CloseMenu();
  QImage preview;
  QString title;
  // Title and preview are copied inside the callback, because the dialog need not exist any more
  // once the trigger returns. Rejecting it afterwards ends the save without writing a file.
  Hooks::SetNextModal([&](QDialog* dialog) {
    title = dialog->windowTitle();
    if (auto* label = dialog->findChild<QLabel*>("PreviewImage"))
      preview = label->pixmap().toImage();
    dialog->reject();
  });
  p.Item("SaveGlyph1")->trigger();
  QCOMPARE(title, QStringLiteral("Save Glyph to File"));
  QCOMPARE(preview.size(), QSize(96, 48));  // enlarged by a whole factor
  // The strip of 32 x 16 is enlarged three times to 96 x 48. The magenta corner pixel then covers
  // x 0 to 2 and y 45 to 47, so the point (40, 10) lies well within the red fill.
  QCOMPARE(preview.pixelColor(40, 10), QColor(Qt::red));
}

void TestGlyphMain::emptyButtonOffersNothingToCopySaveOrAdd() {
  QTemporaryDir dir;
  Program p;
  const QString bad = QDir(dir.path()).filePath("bad.bmp");
  pl::test::WriteBytes(bad, "no bitmap");
  p.Show({bad, pl::test::WriteGlyph(QDir(dir.path()), "good.bmp")});
  // With the pack editor open the menu offers the pack item instead of the selection item. Both
  // have to be disabled for a button without a glyph, so the test looks at the menu once in each
  // state.
  p.Button("PackBtn")->click();  // the pack item too
  p.OpenMenu(1);
  p.CloseMenu();
  for (QAction* a : {p.Item("cmCopy"), p.Item("SaveGlyph1"), p.Item("AddtoPack1")}) {
    QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
  }
  p.pack.close();
  // The menu is opened again because the items are set for the button at that moment. The count
  // items stay usable on a button without a glyph; only the commands that need a picture are
  // refused.
  p.OpenMenu(1);
  p.CloseMenu();
  QVERIFY(!p.Item("AddtoSelection1")->isEnabled());
  QVERIFY(p.Item("cm1glyph")->isEnabled());
  // A button with a good glyph must bring the commands back. If opening the menu only ever
  // disabled items, one unreadable file would block them for the rest of the run.
  p.OpenMenu(2);
  QCOMPARE(p.main.MenuButtonName(), QStringLiteral("SpeedButton2"));
  p.CloseMenu();
  for (QAction* a : {p.Item("cmCopy"), p.Item("SaveGlyph1"), p.Item("AddtoSelection1")}) {
    QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
  }
}

void TestGlyphMain::addToSelectionShowsTheWindowBesideAndRefusesTwins() {
  QTemporaryDir dir;
  Program p;
  p.main.move(40, 60);
  p.main.show();
  // Two files whose names differ only in letter case, which needs a file system that tells them
  // apart. Their widths, 16 and 32, later show which of them the selection kept.
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), "Arrow.BMP"),
          pl::test::WriteGlyph(QDir(dir.path()), "arrow.bmp", 32, 16)});
  QVERIFY(p.tmp.isHidden());
  p.OpenMenu(1);
  p.CloseMenu();
  p.Item("AddtoSelection1")->trigger();
  QVERIFY(p.tmp.isVisible());
  const QRect main = p.main.frameGeometry();
  // QRect::right() is the last column inside the frame, left + width - 1. The selection window
  // therefore begins one pixel further on, touching the main window without covering it.
  QCOMPARE(p.tmp.frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
  QCOMPARE(p.tmp.frameGeometry().height(), main.height());
  QCOMPARE(p.tmp.ListBox()->Count(), 1);
  QCOMPARE(p.tmp.ListBox()->Items().Item(0).Text, QStringLiteral("  arrow.bmp"));
  // The same name again, from this button or another, adds nothing.
  p.Item("AddtoSelection1")->trigger();
  p.OpenMenu(2);
  p.CloseMenu();
  p.Item("AddtoSelection1")->trigger();
  QCOMPARE(p.tmp.ListBox()->Count(), 1);
  // The width of 16 shows that the first glyph stayed. A refused twin must not replace the picture
  // of the entry it clashes with, even though it comes from another file.
  QCOMPARE(p.tmp.ListBox()->Items().Item(0).Bitmap.Width(), 16);
}

void TestGlyphMain::addToPackRefusesTwinsWithoutTouchingTheFlag() {
  QTemporaryDir dir;
  Program p;
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), "arrow.bmp")});
  p.OpenMenu(1);
  p.CloseMenu();
  p.Item("AddtoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 1);
  QVERIFY(p.pack.PackModified());
  QCOMPARE(p.pack.findChild<QLabel*>("Panel1")->text(), QStringLiteral("1 Glyphs"));
  // The flag is cleared by hand so that the second attempt can be seen to leave it alone. If a
  // refused glyph set it again, quitting would ask about saving a pack that had not changed.
  p.pack.SetPackModified(false);
  p.Item("AddtoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 1);
  QVERIFY(!p.pack.PackModified());
}

void TestGlyphMain::addAllSkipsWhatThePackHoldsAndNamesIt() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  p.Show({pl::test::WriteGlyph(d, "a.bmp"), pl::test::WriteGlyph(d, "b.bmp"),
          pl::test::WriteGlyph(d, "C.bmp"), pl::test::WriteGlyph(d, "d.bmp")});
  // The entry is planted with an empty bitmap as a marker. Adding C.bmp clashes with it because
  // letter case is ignored, and the bitmap at index 2 must still be empty afterwards. The list is
  // sorted, so a, b and d settle around it at 0, 1 and 3.
  p.pack.ListBox()->Add(QStringLiteral("  c.bmp"), pl::TBitmap());
  Hooks::SetNextAnswer(pl::mrOk);
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 4);
  QCOMPARE(p.pack.ListBox()->IndexOf(QStringLiteral("  a.bmp")), 0);
  QCOMPARE(p.pack.ListBox()->IndexOf(QStringLiteral("  b.bmp")), 1);
  QCOMPARE(p.pack.ListBox()->IndexOf(QStringLiteral("  d.bmp")), 3);
  QVERIFY(p.pack.ListBox()->Items().Item(2).Bitmap.Empty());  // the one it held
  QVERIFY(p.pack.PackModified());
  QCOMPARE(Hooks::Messages(), QStringList{"1 glyph not added: C.bmp (already in the pack)"});
  QCOMPARE(Hooks::Titles(), QStringList{pl::ApplicationTitle()});
}

void TestGlyphMain::addAllIntoAnEmptyPackTakesEveryEntry() {
  // Every entry of the found list, not only the page on the grid.
  QTemporaryDir dir;
  Program p;
  // With 42 buttons on a page, 50 files leave 8 that are not on the grid. They must be added as
  // well, and in order. No answer is queued, since a run without refusals ends without a message.
  const QStringList paths = pl::test::WriteGlyphs(QDir(dir.path()), 50);
  p.Show(paths);
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 50);
  for (int i = 0; i < 50; ++i) {
    QCOMPARE(p.pack.ListBox()->Items().Item(i).Text,
             QStringLiteral("  g%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
  }
  QVERIFY(p.pack.PackModified());
  QCOMPARE(p.pack.findChild<QLabel*>("Panel1")->text(), QStringLiteral("50 Glyphs"));
}

void TestGlyphMain::addAllGoesOnPastAFileThatCannotBeLoaded() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  const QString bad = d.filePath("b.bmp");
  pl::test::WriteBytes(bad, "no bitmap");
  const QString gone = d.filePath("gone.bmp");
  p.Show({pl::test::WriteGlyph(d, "a.bmp"), bad, pl::test::WriteGlyph(d, "c.bmp"),
          pl::test::WriteGlyph(d, gone.mid(gone.lastIndexOf('/') + 1))});
  // The file is removed only after it was shown, so the list names something that no longer
  // exists. The bad bitmap stands between two good ones, and finding c.bmp in the pack shows that
  // the run went on after it.
  QVERIFY(QFile::remove(gone));
  Hooks::SetNextAnswer(pl::mrOk);
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(Hooks::Messages(),
           QStringList{"2 glyphs not added: b.bmp (cannot be read: Bitmap ist ungültig), "
                       "gone.bmp (cannot be read: " +
                       pl::EFOpenError(gone).Message() + ")"});
  QCOMPARE(p.pack.ListBox()->Count(), 2);
  QCOMPARE(p.pack.ListBox()->IndexOf(QStringLiteral("  c.bmp")), 1);
}

void TestGlyphMain::addAllOverDottedNames() {
  // Each of these would be "  arrow.bmp" by its name up to the first dot.
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  const QString zz = d.filePath("zz.bmp");
  // The content begins with the letters BM, as a bitmap file does, and is none beyond that. The
  // glyph must be refused by reading the picture; a look at the first two bytes would let it
  // through.
  pl::test::WriteBytes(zz, "BMnot a bitmap");
  p.Show({pl::test::WriteGlyph(d, "arrow.left.bmp"), pl::test::WriteGlyph(d, "arrow.right.bmp"),
          pl::test::WriteGlyph(d, "bell.bmp"), zz});
  p.pack.ListBox()->Add(QStringLiteral("  arrow.left.bmp"), pl::TBitmap());
  Hooks::SetNextAnswer(pl::mrOk);
  p.Item("AddallGlypstoPack1")->trigger();
  QStringList texts;
  for (int i = 0; i < p.pack.ListBox()->Count(); ++i)
    texts << p.pack.ListBox()->Items().Item(i).Text;
  QCOMPARE(texts, (QStringList{"  arrow.left.bmp", "  arrow.right.bmp", "  bell.bmp"}));
  QCOMPARE(Hooks::Messages(), QStringList{"2 glyphs not added: arrow.left.bmp (already in the "
                                          "pack), zz.bmp (cannot be read: Bitmap ist ungültig)"});
  // A second run refuses them all, in one message.
  Hooks::SetNextAnswer(pl::mrOk);
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 3);
  // The hook keeps the messages of both runs, so last() picks the second. By now the pack holds
  // the three readable glyphs, and zz.bmp still cannot be read, which makes 3 + 1 = 4 refusals.
  QVERIFY(Hooks::Messages().last().startsWith("4 glyphs not added: arrow.left.bmp (already"));
}

void TestGlyphMain::dottedNamesStayApartInEveryCommand() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  p.Show({pl::test::WriteGlyph(d, "arrow.left.bmp"), pl::test::WriteGlyph(d, "arrow.right.bmp"),
          pl::test::WriteGlyph(d, "home.bmp"), pl::test::WriteGlyph(d, "Home.BMP")});
  // Four glyphs are offered one after another and three entries remain. Names are compared up to
  // the extension and without letter case, which keeps the two arrows apart and joins home.bmp
  // with Home.BMP.
  for (int k : {1, 2, 3, 4}) {
    p.OpenMenu(k);
    p.CloseMenu();
    p.Item("AddtoSelection1")->trigger();
  }
  // The selection lost neither arrow; "home" and "Home" are one glyph.
  QStringList texts;
  for (int i = 0; i < p.tmp.ListBox()->Count(); ++i) texts << p.tmp.ListBox()->Items().Item(i).Text;
  QCOMPARE(texts, (QStringList{"  arrow.left.bmp", "  arrow.right.bmp", "  home.bmp"}));
  p.Button("PackBtn")->click();
  p.OpenMenu(2);
  p.CloseMenu();
  p.Item("AddtoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->IndexOf(QStringLiteral("  arrow.right.bmp")), 0);
}

void TestGlyphMain::aNameThatIsNotUtf8IsShownReadAndCollected() {
  // "café" written on a system whose names are Latin-1: not valid UTF-8.
  QTemporaryDir dir;
  pl::test::WriteGlyphs(QDir(dir.path()), 9);
  const QString source = pl::test::WriteGlyph(QDir(dir.path()), "source.bmp", 32, 16, Qt::red);
  const QByteArray bytes = pl::test::ReadAll(source);
  QVERIFY(QFile::remove(source));
  // The byte E9 is an e with an acute accent in Latin-1, while in UTF-8 it must be followed by
  // continuation bytes and not by a space. The space also ends the hexadecimal escape in the
  // literal, which would otherwise swallow any hex digit after it.
  const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9 latin1.bmp";
  {
    // The file is made with plain system calls, because a QString cannot carry the lone byte and
    // QFile would therefore create a different name. O_EXCL makes the call fail if the name exists
    // already.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
  }
  // QTemporaryDir cannot remove what Qt cannot name.
  const auto remove = qScopeGuard([&] { ::unlink(raw.constData()); });
  Program p;
  QVERIFY(SearchAndWait(p.main, dir.path()));
  QCOMPARE(p.main.findChild<pl::TStatusBar*>("SBar")->Panel(1).Text, QStringLiteral("10 Glyphs"));
  const QString shown = QStringLiteral("caf\uFFFD latin1.bmp");
  // The name starts with "caf" and sorts before g000.bmp, so it takes the first button. The byte
  // that cannot be decoded is shown as U+FFFD, which means that the displayed name is no longer
  // enough to open the file.
  TGlyphSpeedButton* b = pl::test::GridButton(p.main, 1);
  QVERIFY2(b->Hint().startsWith(shown + "\n\rNumber Of Glyphs: 2"), qPrintable(b->Hint()));
  p.OpenMenu(1);
  p.CloseMenu();
  Hooks::SetNextFileName(QString());  // Cancel
  p.Item("SaveGlyph1")->trigger();
  QCOMPARE(pl::test::SaveDialog(p.main)->FileName, shown);
  p.Item("AddtoSelection1")->trigger();
  QCOMPARE(p.tmp.ListBox()->Count(), 1);
  QCOMPARE(p.tmp.ListBox()->Items().Item(0).Text, "  " + shown);
  // Equal bytes prove that the file was opened by its raw name and not by the displayed one.
  // Adding all ten glyphs to the pack without a message shows the same for that command.
  QCOMPARE(p.tmp.ListBox()->Items().Item(0).Bitmap.SaveToBytes(), bytes);  // its own bytes
  p.Button("PackBtn")->click();
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 10);
  QVERIFY(Hooks::Messages().isEmpty());
  // Dragged out, it is handed on by its bytes.
  QList<QUrl> urls;
  pl::DragHooks::SetDragSink([&](const QMimeData& data) { urls = data.urls(); });
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::mouseMove(b, QPoint(4 + QApplication::startDragDistance(), 4));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(4 + QApplication::startDragDistance(), 4));
  QCOMPARE(urls.size(), 1);
  // The expected address is built from the raw bytes, with slashes left as they are. The name
  // comes out as caf%E9%20latin1.bmp; encoding the displayed text instead would give the bytes of
  // U+FFFD and lead to no file.
  QCOMPARE(urls.value(0).toEncoded(), "file://" + raw.toPercentEncoding("/"));
}

void TestGlyphMain::packsMakesRoomAndSwitchesTheMenu() {
  Program p;
  const QRect screen = p.main.screen()->geometry();
  // This is the first column past the screen, one more than QRect::right() would give. The sums
  // below, and the comparison with right() + 1 of the pack editor's frame, rely on that.
  const int right = screen.x() + screen.width();
  p.main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&p.main));

  // With room to spare the main window stays where it is.
  p.main.move(screen.x() + 20, screen.y() + 30);
  p.Button("PackBtn")->click();
  QCOMPARE(p.main.pos(), QPoint(screen.x() + 20, screen.y() + 30));
  QVERIFY(p.pack.isVisible());
  QCOMPARE(p.pack.frameGeometry().topLeft(),
           QPoint(p.main.frameGeometry().right() + 1, p.main.frameGeometry().top()));
  QCOMPARE(p.pack.frameGeometry().height(), p.main.frameGeometry().height());
  QVERIFY(!p.Item("AddtoSelection1")->isVisible());
  QVERIFY(p.Item("AddtoPack1")->isVisible());
  QVERIFY(p.Item("AddallGlypstoPack1")->isVisible());
  p.pack.close();

  // At the right edge both end 10 pixels short of it; an open selection
  // window gives way to the pack editor.
  p.tmp.show();
  p.tmp.ListBox()->Add(QStringLiteral("  kept.bmp"), pl::TBitmap());
  const int width = p.main.frameGeometry().width();
  // The window leaves 40 pixels beside it, too few for the pack editor. It must therefore move
  // left by itself until both frames and the margin of 10 pixels fit in front of the screen's
  // edge.
  p.main.move(right - width - 40, screen.y() + 30);
  p.Button("PackBtn")->click();
  QCOMPARE(p.main.frameGeometry().left(), right - width - p.pack.frameGeometry().width() - 10);
  QCOMPARE(p.pack.frameGeometry().right() + 1, right - 10);
  QVERIFY(p.tmp.isHidden());
  // The selection window is hidden and not emptied. Its one entry is still there, so glyphs
  // collected earlier are not lost by opening the pack editor.
  QCOMPARE(p.tmp.ListBox()->Count(), 1);
}

void TestGlyphMain::closingThePackEditorSwitchesTheMenuBack() {
  Program p;
  p.Button("PackBtn")->click();
  QVERIFY(p.Item("AddtoPack1")->isVisible());
  p.pack.close();
  QVERIFY(p.Item("AddtoSelection1")->isVisible());
  QVERIFY(!p.Item("AddtoPack1")->isVisible());
  QVERIFY(!p.Item("AddallGlypstoPack1")->isVisible());
}

void TestGlyphMain::exitClosesAndDestroysTheFavourites() {
  Program p;
  auto favorites = std::make_unique<pl::TFavorites>();
  // Ownership passes to the main window in the next step, so the unique_ptr cannot tell what
  // becomes of the widget. A QPointer turns null when its object is destroyed, and that is what
  // the last check waits for.
  QPointer<QWidget> watch = favorites.get();
  p.main.SetFavorites(std::move(favorites));
  QSignalSpy closed(&p.main, &TGlyphMainForm::Closed);
  p.main.show();
  p.Button("ExitBtn")->click();
  QVERIFY(p.main.isHidden());
  QCOMPARE(closed.size(), 1);
  QVERIFY(watch.isNull());
}

void TestGlyphMain::closeSavesBeforeItsHandlerEndsTheFavourites() {
  Program p;
  auto favorites = std::make_unique<pl::TFavorites>();
  QString visibleThen = QStringLiteral("<not ended>");
  // The file is read at the very moment the favourites are destroyed. "<not saved>" would mean
  // that they went before the settings were written, "<not ended>" that they had not gone at all
  // by the time of the check.
  QObject::connect(favorites.get(), &QObject::destroyed, [&] {
    visibleThen = pl::TIniFile(p.IniFile())
                      .ReadString(QStringLiteral("TGlyphMainForm"), QStringLiteral("Visible"),
                                  QStringLiteral("<not saved>"));
  });
  p.main.SetFavorites(std::move(favorites));
  p.main.show();
  p.main.close();
  QCOMPARE(visibleThen, QStringLiteral("0"));
}

void TestGlyphMain::placementAndSaveFolderOutliveTheWindow() {
  QTemporaryDir settings;
  const QString ini = settings.filePath(QStringLiteral("pl.ini"));
  QPoint place;
  {
    TGlyphMainForm first;
    QCOMPARE(pl::test::Store(first)->IniFileName(), pl::SettingsFilePath());
    QCOMPARE(pl::test::RecentList(first)->Capacity(), 30);
    QCOMPARE(pl::test::RecentList(first)->IniStorage(), pl::test::Store(first));
    // The default path is only checked, then replaced before the window is shown and closed, so
    // closing writes to the test's own file. The second window reads that same file from its
    // start.
    pl::test::Store(first)->SetIniFileName(ini);
    pl::test::Store(first)->OnRestorePlacement = {};
    first.show();
    // The shift makes the saved place differ from where the window came up by default. Otherwise a
    // second window that ignored the settings could come up in the same spot and pass.
    first.move(first.pos() + QPoint(13, 17));
    place = first.pos();
    pl::test::SaveDialog(first)->InitialDir = QStringLiteral("/glyphs/saved/");
    first.close();
  }
  QCOMPARE(pl::TIniFile(ini).ReadString(QStringLiteral("TGlyphMainForm"),
                                        QStringLiteral("Save_InitialDir"), QString()),
           QStringLiteral("/glyphs/saved/"));
  TGlyphMainForm second{nullptr, {ini, true, false}};
  second.show();
  QCOMPARE(pl::test::SaveDialog(second)->InitialDir, QStringLiteral("/glyphs/saved/"));
  QCOMPARE(second.pos(), place);
}

void TestGlyphMain::aboutShowsAFreshBoxAtEveryClick() {
  Program p;
  QList<QPointer<QDialog>> shown;
  QStringList titles;
  auto look = [&](QDialog* box) {
    shown << box;
    titles << box->windowTitle();
    box->accept();
  };
  // The callback is queued twice, once for each click, and the boxes take them in turn. Pointers
  // are kept instead of titles alone, so that the loop at the end can tell a box that was
  // destroyed from one that was merely hidden.
  Hooks::SetNextModal(look);
  Hooks::SetNextModal(look);
  p.Button("RxSpeedButton1")->click();
  p.Button("RxSpeedButton1")->click();
  QCOMPARE(titles, (QStringList{"About Pictolumina...", "About Pictolumina..."}));
  for (const auto& box : shown) QVERIFY(box.isNull());  // destroyed after each showing
}

void TestGlyphMain::closingRemovesTheTmpFolder() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  QCOMPARE(p.main.TmpFolder(), pl::TmpDirPath());
  // The default folder is checked and then replaced before the first close, because closing may
  // delete the folder together with its contents. The same window is then closed three times:
  // without a folder, with a folder that lacks the mark, and with a marked one.
  p.main.SetTmpFolder(d.filePath(QStringLiteral("Tmp")));
  // No folder: nothing to delete, and the window still closes.
  p.main.show();
  p.main.close();
  QVERIFY(p.main.isHidden());
  // A folder the program did not make stays as it is.
  QVERIFY(d.mkpath(QStringLiteral("Tmp/sub")));
  pl::test::WriteGlyphs(QDir(d.filePath(QStringLiteral("Tmp"))), 3);
  pl::test::WriteGlyph(QDir(d.filePath(QStringLiteral("Tmp/sub"))), QStringLiteral("x.bmp"));
  p.main.show();
  p.main.close();
  QVERIFY(QFileInfo::exists(d.filePath(QStringLiteral("Tmp/sub/x.bmp"))));
  // The program's own goes with everything in it.
  pl::test::WriteBytes(d.filePath(QStringLiteral("Tmp/")) + pl::TTmpFolder::kMark, "");
  p.main.show();
  p.main.close();
  QVERIFY(!QFileInfo::exists(p.main.TmpFolder()));
  QVERIFY(Hooks::Messages().isEmpty());
}

void TestGlyphMain::searchEndFillsTheGridAndStatusBar_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("visible");
  QTest::addColumn<bool>("next");
  QTest::newRow("nothing") << 0 << 0 << false;
  QTest::newRow("one") << 1 << 1 << false;
  QTest::newRow("a page") << 42 << 42 << false;
  // The grid holds 42 glyphs, so 42 is the last count that fits on one page. One more still shows
  // 42 and turns Next on, which would catch a comparison that is off by one.
  QTest::newRow("more than a page") << 43 << 42 << true;
}

void TestGlyphMain::searchEndFillsTheGridAndStatusBar() {
  QFETCH(int, count);
  QFETCH(int, visible);
  QFETCH(bool, next);
  QTemporaryDir dir;
  const QDir d(dir.path());
  d.mkdir(QStringLiteral("Glyph DIR"));
  const QString source = d.filePath(QStringLiteral("Glyph DIR"));
  pl::test::WriteGlyphs(QDir(source), count);
  pl::test::WriteBytes(QDir(source).filePath(QStringLiteral("readme.txt")), "not a glyph");
  Program p;
  // An empty folder ends the search with a message box, which opens while SearchAndWait is still
  // waiting. Its answer therefore has to be in place before the search starts.
  if (count == 0) Hooks::SetNextAnswer(pl::mrOk);
  QVERIFY(SearchAndWait(p.main, source));
  QCOMPARE(p.main.GlyphCount(), count);
  QCOMPARE(p.main.Sources().Pager().VisibleCount(), visible);
  QCOMPARE(p.Button("NextBtn")->isEnabled(), next);
  QVERIFY(!p.Button("PrevBtn")->isEnabled());
  auto* bar = p.main.findChild<pl::TStatusBar*>("SBar");
  // The directory in lower case (A-Z only), whether or not anything was found.
  const QString lower = pl::LowerAZ(source);
  // The expected text comes from the same helper that the program may use, so this line makes sure
  // that the helper really lowered "Glyph DIR". Without it, a helper that did nothing could pass
  // unnoticed.
  QVERIFY(lower.endsWith(QStringLiteral("/glyph dir")));
  QCOMPARE(bar->Panel(0).Text, lower);
  QCOMPARE(bar->Hint(), lower);
  QCOMPARE(bar->Panel(1).Text, QStringLiteral("%1 Glyphs").arg(count));
  if (count == 0) {
    QCOMPARE(Hooks::Messages(), QStringList{QStringLiteral("No Glyphs Here!")});
    QCOMPARE(Hooks::Titles(), QStringList{QStringLiteral("Pictolumina 2.0")});
    // A search that finds nothing still names its folder in the status bar but does not become the
    // current source.
    QCOMPARE(p.main.CurrentSource(), QString());
  } else {
    QVERIFY(Hooks::Messages().isEmpty());
    QCOMPARE(p.main.CurrentSource(), source);
    QVERIFY(pl::test::GridButton(p.main, 1)->Hint().endsWith(QStringLiteral("Glyph No.:1")));
  }
}

void TestGlyphMain::searchEndSortsWithoutRegardToCase() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  pl::test::WriteGlyph(d, QStringLiteral("B.bmp"));
  pl::test::WriteGlyph(d, QStringLiteral("a.bmp"));
  pl::test::WriteGlyph(d, QStringLiteral("C.BMP"));
  // Two files that differ only in letter case are two glyphs.
  pl::test::WriteGlyph(d, QStringLiteral("A.bmp"), 32, 16);
  Program p;
  QVERIFY(SearchAndWait(p.main, dir.path()));
  QCOMPARE(p.main.Sources().Pager().VisibleCount(), 4);
  // By plain character codes the capitals would come first: A, B, C, a. Ignoring case puts the two
  // A files together, and the capital wins between them. Their image counts, 2 and 1, confirm that
  // each name belongs to the right file.
  QVERIFY(pl::test::GridButton(p.main, 1)->Hint().startsWith(QStringLiteral("A.bmp\n\r")));
  QVERIFY(pl::test::GridButton(p.main, 2)->Hint().startsWith(QStringLiteral("a.bmp\n\r")));
  QVERIFY(pl::test::GridButton(p.main, 3)->Hint().startsWith(QStringLiteral("B.bmp\n\r")));
  QVERIFY(pl::test::GridButton(p.main, 4)->Hint().startsWith(QStringLiteral("C.BMP\n\r")));
  QCOMPARE(pl::test::GridButton(p.main, 1)->NumGlyphs(), 2);
  QCOMPARE(pl::test::GridButton(p.main, 2)->NumGlyphs(), 1);
  QCOMPARE(p.main.findChild<pl::TStatusBar*>("SBar")->Panel(1).Text, QStringLiteral("4 Glyphs"));
}

void TestGlyphMain::pagingUsesTheListOfTheShownSource() {
  // Paging and adding all glyphs read the list as it was when the search
  // ended, whatever happens to the search's own list afterwards.
  QTemporaryDir dir;
  Program p;
  pl::test::WriteGlyphs(QDir(dir.path()), 100);
  QVERIFY(SearchAndWait(p.main, dir.path()));
  p.Button("NextBtn")->click();
  // The search's own list is emptied between two page turns. The second turn still finds the
  // remaining glyphs, since 100 files make pages of 42, 42 and 16. GlyphIndex is then 100, the
  // position after the last glyph shown.
  p.main.Sources().Find().FoundFiles().Clear();
  p.Button("NextBtn")->click();
  QCOMPARE(p.main.GlyphIndex(), 100);
  QCOMPARE(p.main.Sources().Pager().VisibleCount(), 16);
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 100);

  // A new source comes up on its first page with Prev disabled.
  QTemporaryDir other;
  pl::test::WriteGlyphs(QDir(other.path()), 60);
  QVERIFY(p.Button("PrevBtn")->isEnabled());
  QVERIFY(SearchAndWait(p.main, other.path()));
  QVERIFY(!p.Button("PrevBtn")->isEnabled());
  QVERIFY(p.Button("NextBtn")->isEnabled());
  // The index counts past the first page of the new source, 42 of 60, and does not go on from the
  // 100 reached before. Prev was enabled until then, so its being disabled is the work of the new
  // source.
  QCOMPARE(p.main.GlyphIndex(), 42);
}

void TestGlyphMain::countPanelShowsItsWholeText_data() {
  QTest::addColumn<QString>("count");
  QTest::addColumn<bool>("sourceNarrower");
  QTest::newRow("short") << "42 Glyphs" << false;
  QTest::newRow("20000") << "20000 Glyphs" << true;
  QTest::newRow("a million") << "1000000 Glyphs" << true;
  QTest::newRow("pictures") << "100000 Pictures" << true;
}

void TestGlyphMain::countPanelShowsItsWholeText() {
  QFETCH(QString, count);
  QFETCH(bool, sourceNarrower);
  Program p;
  p.main.show();
  auto* bar = p.main.findChild<pl::TStatusBar*>("SBar");
  bar->SetPanelText(1, count);
  const QRect countRect = bar->PanelRect(1);
  // The text's room: the panel less its frame and margins.
  QVERIFY2(countRect.width() - 7 >= bar->fontMetrics().horizontalAdvance(count),
           qPrintable(QStringLiteral("%1 px for %2").arg(countRect.width()).arg(count)));
  QCOMPARE(countRect.right(), bar->width() - 1);
  QVERIFY(bar->PanelRect(0).right() < countRect.left());
  // The window is 287 pixels wide and the first panel normally takes 210 of them. A count that
  // needs more than the rest takes it from the source's panel, so a width below 210 shows that
  // this panel gave way while the window did not grow.
  QCOMPARE(bar->PanelRect(0).width() < 210, sourceNarrower);
  QCOMPARE(p.main.width(), 287);  // the window keeps its size
}

void TestGlyphMain::quittingAsksAboutUnsavedPackGlyphs_data() {
  QTest::addColumn<int>("answer");      // -1: no question
  QTest::addColumn<QString>("saveAs");  // the save dialog's answer after Yes; "!" fails
  QTest::addColumn<bool>("ends");
  QTest::newRow("nothing unsaved") << -1 << QString() << true;
  QTest::newRow("No") << int(pl::mrNo) << QString() << true;
  QTest::newRow("Cancel") << int(pl::mrCancel) << QString() << false;
  QTest::newRow("Yes, saved") << int(pl::mrYes) << QStringLiteral("kept.plk") << true;
  QTest::newRow("Yes, save cancelled") << int(pl::mrYes) << QString() << false;
  QTest::newRow("Yes, save failed") << int(pl::mrYes) << QStringLiteral("!") << false;
}

void TestGlyphMain::quittingAsksAboutUnsavedPackGlyphs() {
  QFETCH(int, answer);
  QFETCH(QString, saveAs);
  QFETCH(bool, ends);
  QTemporaryDir dir;
  Program p;
  QSignalSpy closed(&p.main, &TGlyphMainForm::Closed);
  p.main.show();
  p.Button("PackBtn")->click();
  // The glyph is added to the pack editor directly, which marks the pack as changed. Without this
  // step there is nothing to ask about, and the row with -1 expects the window to close without a
  // word.
  if (answer >= 0)
    p.pack.AddGlyph(QStringLiteral("  mine.bmp"),
                    pl::TBitmap(QImage(16, 16, QImage::Format_RGB32)));
  if (answer >= 0) Hooks::SetNextAnswer(answer);
  if (answer == pl::mrYes) {
    // The mark "!" becomes a path in a folder that does not exist, so the save fails and opens an
    // error box. That box takes the second queued answer, after the Yes that went to the question.
    const QString target = saveAs == QLatin1String("!")
                               ? dir.filePath(QStringLiteral("missing/x.plk"))
                           : saveAs.isEmpty() ? QString()
                                              : dir.filePath(saveAs);
    Hooks::SetNextFileName(target);
    if (saveAs == QLatin1String("!")) Hooks::SetNextAnswer(pl::mrOk);  // the error box
  }
  p.Button("ExitBtn")->click();
  QCOMPARE(closed.count(), ends ? 1 : 0);
  QCOMPARE(p.main.isVisible(), !ends);
  if (answer >= 0) QCOMPARE(Hooks::Messages().first(), QStringLiteral("Save changes To Pack?"));
  if (answer < 0) QVERIFY(Hooks::Messages().isEmpty());
  // Two windows are involved in quitting, yet the question must come once and not once from each.
  // Cancelling the save dialog or failing to save counts as staying, so the glyphs are not lost
  // after a Yes.
  QCOMPARE(Hooks::Messages().count(QStringLiteral("Save changes To Pack?")), answer >= 0 ? 1 : 0);
  if (!ends) {
    // Both windows as they were, the glyphs still unsaved.
    QVERIFY(p.pack.isVisible());
    QCOMPARE(p.pack.ListBox()->Count(), 1);
    QVERIFY(p.pack.PackModified());
  }
  if (saveAs == QLatin1String("kept.plk")) QVERIFY(QFileInfo::exists(dir.filePath(saveAs)));
}

void TestGlyphMain::typingFiltersTheGridByName() {
  QTemporaryDir dir;
  Program p;
  pl::test::WriteGlyphs(QDir(dir.path()), 100);
  QVERIFY(SearchAndWait(p.main, dir.path()));
  p.main.show();
  auto* bar = p.main.findChild<pl::TStatusBar*>("SBar");
  const QString source = pl::LowerAZ(dir.path());
  // Keys reach the window through the button that has the focus.
  QAbstractButton* next = p.Button("NextBtn");
  // Turning to the second page first shows later that both filtering and clearing the filter
  // return to the first one. The spy is created after this click, so it counts only clicks caused
  // by typing.
  next->click();
  QSignalSpy clicks(next, &QAbstractButton::clicked);
  QTest::keyClicks(next, QStringLiteral("g05"));
  QCOMPARE(bar->Panel(0).Text, QStringLiteral("Filter: g05"));
  // The filter g05 leaves g050 to g059, ten names that fit on one page, so neither paging button
  // has work. Shortened to g0 it matches g000 to g099, all hundred, and Next comes back.
  QCOMPARE(bar->Panel(1).Text, QStringLiteral("10 of 100"));
  QCOMPARE(bar->Hint(), source);  // the hint still names the source
  QCOMPARE(p.main.Sources().Pager().VisibleCount(), 10);
  QVERIFY(pl::test::GridButton(p.main, 1)->Hint().startsWith(QStringLiteral("g050.bmp\n\r")));
  QVERIFY(!pl::test::GridButton(p.main, 11)->isVisible());
  QVERIFY(!next->isEnabled());
  QVERIFY(!p.Button("PrevBtn")->isEnabled());
  QTest::keyClick(next, Qt::Key_Backspace);
  QCOMPARE(bar->Panel(0).Text, QStringLiteral("Filter: g0"));
  QCOMPARE(bar->Panel(1).Text, QStringLiteral("100 of 100"));
  QVERIFY(next->isEnabled());
  // The filter becomes g0?9*, where ? stands for one character and * for any rest. It leaves g009,
  // g019 and so on up to g099, ten names in all.
  QTest::keyClicks(next, QStringLiteral("?9*"));
  QCOMPARE(bar->Panel(1).Text, QStringLiteral("10 of 100"));
  QTest::keyClick(next, Qt::Key_Escape);
  QCOMPARE(bar->Panel(0).Text, source);
  QCOMPARE(bar->Panel(1).Text, QStringLiteral("100 Glyphs"));
  QCOMPARE(p.main.GlyphIndex(), 42);  // the first page again
  QCOMPARE(clicks.count(), 0);
  // Backspace and Esc with no filter change nothing.
  QTest::keyClick(next, Qt::Key_Backspace);
  QTest::keyClick(next, Qt::Key_Escape);
  QCOMPARE(bar->Panel(0).Text, source);
  QCOMPARE(bar->Panel(1).Text, QStringLiteral("100 Glyphs"));
}

void TestGlyphMain::keysTheFilterLeavesAlone() {
  QTemporaryDir dir;
  Program p;
  // Fifty glyphs are needed so that there is a second page and Next stays enabled. A disabled
  // button would not react to Space, and the click expected below could not happen.
  pl::test::WriteGlyphs(QDir(dir.path()), 50);
  QVERIFY(SearchAndWait(p.main, dir.path()));
  p.main.show();
  QAbstractButton* next = p.Button("NextBtn");
  QSignalSpy clicks(next, &QAbstractButton::clicked);
  // Shortcuts and commands stay theirs: a letter with Ctrl, the mnemonic of
  // Next with Alt, Space on the focused button.
  QTest::keyClick(next, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(next, Qt::Key_Tab);
  QCOMPARE(p.main.Sources().NameFilter(), QString());
  // Tab may have moved the focus away, so it is given back before Space is pressed. Space is a
  // command of the focused button and must click it instead of becoming part of the filter.
  next->setFocus();
  QTest::keyClick(next, Qt::Key_Space);
  QCOMPARE(clicks.count(), 1);
  QCOMPARE(p.main.Sources().NameFilter(), QString());
  // A letter of a caption's mnemonic, typed alone, filters.
  QTest::keyClicks(next, QStringLiteral("n"));
  QCOMPARE(p.main.Sources().NameFilter(), QStringLiteral("n"));
  QCOMPARE(clicks.count(), 1);
}

void TestGlyphMain::addAllTakesWhatTheFilterLeaves() {
  QTemporaryDir dir;
  Program p;
  pl::test::WriteGlyphs(QDir(dir.path()), 60);
  QVERIFY(SearchAndWait(p.main, dir.path()));
  p.main.show();
  // Typed in capitals, the filter still matches the lower-case names g040 to g049. Ten of the
  // sixty glyphs go into the pack, and the first and last entry show that they are the right ten.
  QTest::keyClicks(p.Button("NextBtn"), QStringLiteral("G04"));
  p.Item("AddallGlypstoPack1")->trigger();
  QCOMPARE(p.pack.ListBox()->Count(), 10);
  QCOMPARE(p.pack.ListBox()->Items().Item(0).Text, QStringLiteral("  g040.bmp"));
  QCOMPARE(p.pack.ListBox()->Items().Item(9).Text, QStringLiteral("  g049.bmp"));
}

void TestGlyphMain::dragOutOfTheGrid_data() {
  QTest::addColumn<int>("distance");
  QTest::addColumn<bool>("dragged");
  // The distance is a setting of the platform and is asked for at run time. The two rows lie on
  // either side of it: one pixel less is a click, the distance itself is already a drag.
  const int far = QApplication::startDragDistance();
  QTest::newRow("short of the drag distance clicks") << far - 1 << false;
  QTest::newRow("at the drag distance drags") << far << true;
}

void TestGlyphMain::dragOutOfTheGrid() {
  QFETCH(int, distance);
  QFETCH(bool, dragged);
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  const QString file = pl::test::WriteGlyph(d, "b.bmp", 32, 16);
  p.Show({pl::test::WriteGlyph(d, "a.bmp"), file});
  p.main.show();
  QList<QUrl> urls;
  QImage image;
  int drags = 0;
  // The sink receives the data in place of a real drag, which would wait for a drop that no test
  // performs. It takes copies, as the data belongs to the drag and is of no use after the
  // callback.
  pl::DragHooks::SetDragSink([&](const QMimeData& data) {
    ++drags;
    urls = data.urls();
    image = qvariant_cast<QImage>(data.imageData());
  });
  TGlyphSpeedButton* b = pl::test::GridButton(p.main, 2);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(4, 4));
  QTest::mouseMove(b, QPoint(4 + distance, 4));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(4 + distance, 4));
  QCOMPARE(drags, dragged ? 1 : 0);
  // A drag is no click: the button stays up; a press that stays put clicks.
  QCOMPARE(b->Down(), !dragged);
  if (!dragged) return;
  QCOMPARE(urls, QList<QUrl>{QUrl::fromLocalFile(file)});
  QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
           b->Glyph().Image().convertToFormat(QImage::Format_RGB32));  // the whole strip
  // The right button opens the menu, never a drag.
  QTest::mousePress(b, Qt::RightButton, {}, QPoint(4, 4));
  // The pointer moves 16 pixels with the right button held, and the count must stay at the one
  // drag made before. CloseMenu then hides the menu and delivers the release that was still due.
  QTest::mouseMove(b, QPoint(20, 4));
  p.CloseMenu();
  QCOMPARE(drags, 1);
}

// Where the window's controls stand, the grid's buttons by their number.
static QMap<QString, QRect> Places(const TGlyphMainForm& form) {
  // Geometries are relative to the parent, so a grid button is recorded by its place on Panel1.
  // The keys "1" to "42" cannot collide with the control names, and two maps can be compared as a
  // whole to find any control that moved.
  QMap<QString, QRect> places;
  for (const char* name :
       {"Bevel2", "RxSpeedButton1", "DropdownBtn", "Panel1", "HelpBtn", "ExitBtn", "NextBtn",
        "PrevBtn", "FlatBtn", "DisableBtn", "SBar", "PackBtn", "PathBtn"}) {
    places[QLatin1String(name)] = form.findChild<QWidget*>(QLatin1String(name))->geometry();
  }
  for (int k = 1; k <= 42; ++k)
    places[QString::number(k)] = pl::test::GridButton(form, k)->geometry();
  return places;
}

// Glyphs larger than the classic button holds: every button grows alike, the
// window with them, the controls keep their places to the grid; paging back
// to small glyphs keeps the size, a new source starts again.
void TestGlyphMain::gridGrowsToHoldItsGlyphs() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  const QStringList paths = pl::test::WriteGlyphs(d, 50);
  // This overwrites the 16-pixel g045.bmp with a larger picture. Its index 45 lies past the first
  // page of 42, so the window must stay classic at first and grow only when that page is turned
  // to.
  pl::test::WriteGlyph(d, QStringLiteral("g045.bmp"), 32, 32);  // on the second page
  Program p;
  const QMap<QString, QRect> classic = Places(p.main);
  p.main.show();
  p.Show(paths);
  QCOMPARE(p.main.GridSide(), 25);
  QCOMPARE(p.main.size(), QSize(287, 289));
  QCOMPARE(Places(p.main), classic);

  p.Button("NextBtn")->click();
  QCOMPARE(p.main.GridSide(), 41);  // 32 and the classic 9 around it
  // Each button goes from 25 to 41 pixels, 16 more. Six columns add 96 to the width and seven rows
  // add 112 to the height, so the window becomes 383 x 401.
  const QSize grow(6 * 16, 7 * 16);
  QCOMPARE(p.main.size(), QSize(287, 289) + grow);
  QCOMPARE(p.main.minimumSize(), p.main.maximumSize());
  const QMap<QString, QRect> grown = Places(p.main);
  const pl::TGridGeometry grid(41);
  for (int k = 1; k <= 42; ++k) QCOMPARE(grown[QString::number(k)], grid.Button(k - 1));
  QCOMPARE(grown["Panel1"], QRect(QPoint(5, 5), grid.Panel()));
  // Controls move with the edge they belong to. Those right of the grid shift sideways only, those
  // below its left part shift down only, and Help and Exit, at the lower right, shift both ways.
  // The status bar moves down and also becomes wider.
  for (const char* name :
       {"Bevel2", "RxSpeedButton1", "NextBtn", "PrevBtn", "FlatBtn", "DisableBtn", "PackBtn"}) {
    QCOMPARE(grown[name], classic[name].translated(grow.width(), 0));
  }
  for (const char* name : {"PathBtn", "DropdownBtn"})
    QCOMPARE(grown[name], classic[name].translated(0, grow.height()));
  for (const char* name : {"HelpBtn", "ExitBtn"})
    QCOMPARE(grown[name], classic[name].translated(grow.width(), grow.height()));
  QCOMPARE(grown["SBar"], QRect(0, 270 + grow.height(), 287 + grow.width(), 19));
  for (int k = 1; k <= 42; ++k) {
    const QSize image = pl::test::GridButton(p.main, k)->ImageSize();
    QVERIFY(image.width() + 9 <= 41 && image.height() + 9 <= 41);
  }

  // Back to a page of 16-pixel glyphs: the grid keeps its size.
  p.Button("PrevBtn")->click();
  QCOMPARE(pl::test::GridButton(p.main, 1)->Hint().section(QLatin1Char('\n'), 0, 0),
           QStringLiteral("g000.bmp"));
  QCOMPARE(p.main.GridSide(), 41);
  // Paging back must not shrink the window, or the buttons would move away under the pointer while
  // the user turns pages. The classic size returns only when another list is shown.
  QCOMPARE(Places(p.main), grown);
  // Another source: the classic window again.
  p.Show(paths.mid(0, 10));
  QCOMPARE(p.main.GridSide(), 25);
  QCOMPARE(p.main.size(), QSize(287, 289));
  QCOMPARE(Places(p.main), classic);
}

void TestGlyphMain::sideWindowFollowsTheGrowingWindow() {
  QTemporaryDir dir;
  const QDir d(dir.path());
  Program p;
  p.main.move(40, 60);
  p.main.show();
  p.Show({pl::test::WriteGlyph(d, QStringLiteral("a.bmp"))});
  p.OpenMenu(1);
  p.CloseMenu();
  p.Item("AddtoSelection1")->trigger();
  QVERIFY(p.tmp.isVisible());
  p.Show({pl::test::WriteGlyph(d, QStringLiteral("b.bmp"), 48, 48)});
  // One image of 48 pixels and the 9 around it make 57. The main window keeps its upper-left
  // corner and grows to the right and down, so the selection window has to move and become taller
  // to stay beside it.
  QCOMPARE(p.main.GridSide(), 57);
  const QRect main = p.main.frameGeometry();
  QCOMPARE(main.topLeft(), QPoint(40, 60));
  QCOMPARE(p.tmp.frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
  QCOMPARE(p.tmp.frameGeometry().height(), main.height());
}

// At the screen's bottom-right corner, the grown window moves onto the
// screen; a glyph too large for any grid the screen can hold leaves the
// largest grid it can.
void TestGlyphMain::grownWindowStaysOnTheScreen() {
  QTemporaryDir dir;
  Program p;
  const QRect area = p.main.screen()->availableGeometry();
  // The window is placed so that its classic size of 287 x 289 just reaches the corner of the
  // usable area. Any growth from here would run off the screen unless the window moved as well.
  p.main.move(area.left() + area.width() - 287, area.top() + area.height() - 289);
  p.main.show();
  // A glyph of 400 pixels asks for a side of 409, which is 384 more than the classic 25. The
  // window would need 287 + 6 * 384 = 2591 pixels in width and 289 + 7 * 384 = 2977 in height.
  p.Show({pl::test::WriteGlyph(QDir(dir.path()), QStringLiteral("huge.bmp"), 400, 400)});
  QVERIFY(p.main.GridSide() > 25);
  QVERIFY2(area.contains(p.main.frameGeometry()),
           qPrintable(QStringLiteral("%1 %2 %3 %4")
                          .arg(p.main.frameGeometry().x())
                          .arg(p.main.frameGeometry().y())
                          .arg(p.main.frameGeometry().width())
                          .arg(p.main.frameGeometry().height())));
  // One more pixel per button costs 6 in width and 7 in height, and the window needs both. Lacking
  // either is enough to show that the grid stopped at the largest side that fits.
  const QSize spare = area.size() - p.main.frameGeometry().size();
  QVERIFY(spare.width() < 6 || spare.height() < 7);  // no room for a larger grid
}

// Creates a QApplication before the tests run, which the widgets here cannot do without. The
// command-line tests get by without one and use the variant for programs that have no windows.
QTEST_MAIN(TestGlyphMain)
#include "tst_glyphmain.moc"
