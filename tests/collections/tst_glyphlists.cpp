/*
 * Drives two list windows, the pack editor and the current selection, and the glyph list box they
 * share, through their public methods and their named buttons and menu actions. Most tests build
 * small coloured bitmaps, put them in a list, run a command and compare the list, the enabled
 * controls or the files left in a temporary folder. Dialogs are answered ahead of time: a test
 * queues file names and button answers in the dialog hooks, runs the command, then reads back the
 * recorded messages and titles. Because those hooks are shared by the whole process, tests that
 * compare messages reset them first, and answers must be queued before the command that uses them.
 * Table-driven tests get their rows from the function of the same name ending in _data.
 */
#include "collections/CheckReport.h"
#include "collections/GlyphListBox.h"
#include "collections/PackFile.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"

#include "glyphwidgets/GlyphDrag.h"
#include "glyphwidgets/SavePictureDialog.h"
#include "platform/files/Exception.h"
#include "platform/files/FileRead.h"
#include "platform/store/FormStorage.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Help.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using pl::TBitmap;
using pl::TGlyphListBox;

namespace {

// Builds a test glyph of one colour, with a single magenta pixel at the bottom left. Checks that
// want the fill colour therefore read a pixel away from that corner, such as (5, 5). The height
// must be at least 1, as the marked row is height - 1.
TBitmap Strip(int width, int height, QColor fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  image.setPixelColor(0, height - 1, Qt::magenta);  // would be transparent on a button
  return TBitmap(image);
}

// Collects the display texts in list order, so comparing the result with an expected list checks
// the sorting as well as the contents.
QStringList Texts(const TGlyphListBox& list) {
  QStringList out;
  for (int i = 0; i < list.Count(); ++i) out << list.Items().Item(i).Text;
  return out;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one
// named the same plus _data. A new test has to be declared here, since a function that is no
// private slot is not run.
class TestGlyphLists : public QObject {
  Q_OBJECT
 private slots:
  void keepsItemsSortedWithoutRegardToCase();
  void assignOrdersAsAddingOneByOne();
  void findsOnlyTheSameTextIgnoringCase_data();
  void findsOnlyTheSameTextIgnoringCase();
  void drawsEachItemAsStored();
  void packEditorStateFollowsListAndFlag();
  void packEditorCloseEmptiesListAndTellsOwner();
  void selectionStateFollowsList();
  void selectionCommandsActOnTheSelectedItem();
  void packEditorDeleteAndClearSettleTheFlag();
  void packFileNameGetsThePackExtension_data();
  void packFileNameGetsThePackExtension();
  void packEditorAsksBeforeLosingAdditions_data();
  void packEditorAsksBeforeLosingAdditions();
  void packEditorOpenCancelledKeepsListButClearsFlag();
  void packEditorSavesAndOpensPacks();
  void packEditorOpenKeepsWhatWasReadBeforeAFailure();
  void packEditorSaveFailureKeepsWindowOpen();
  void packEditorOpenOverUnsavedGlyphsAsksFirst_data();
  void packEditorOpenOverUnsavedGlyphsAsksFirst();
  void packEditorNamesSurviveOpenAndSave();
  void rowsAreAsHighAsTheirGlyphs();
  void exportCommandsFollowTheList_data();
  void exportCommandsFollowTheList();
  void exportWritesWhatTheDialogNames_data();
  void exportWritesWhatTheDialogNames();
  void exportRefusesMixedHeightsNamingThem_data();
  void exportRefusesMixedHeightsNamingThem();
  void packEditorCheckShowsAFindingALine_data();
  void packEditorCheckShowsAFindingALine();
  void glyphDraggedOutOfTheListGivesItsPicture();
  void collectedGlyphsHandOnTheirOwnPicture();
  void exportRefusesMixedHeightsBeforeTheDialog_data();
  void exportRefusesMixedHeightsBeforeTheDialog();
  void exportAsksBeforeReplacingAnyFile_data();
  void exportAsksBeforeReplacingAnyFile();
  void exportFollowsTheMockupOrder_data();
  void exportFollowsTheMockupOrder();
};

// Adds items out of order and expects them sorted at once, without a separate sort call. Case is
// ignored for the order but kept in the stored text.
void TestGlyphLists::keepsItemsSortedWithoutRegardToCase() {
  TGlyphListBox list;
  const QColor first(1, 2, 3), second(4, 5, 6);
  for (const char* text : {"  delta.bmp", "  Alpha.bmp", "  charlie.bmp", "  BRAVO.bmp"}) {
    list.Add(QLatin1String(text), Strip(16, 16, Qt::gray));
  }
  // Two texts that differ in case alone, each with its own colour. The colours show later which
  // bitmap went with which text: the first one added must stay ahead of the second.
  list.Add(QStringLiteral("  same.bmp"), Strip(16, 16, first));
  list.Add(QStringLiteral("  SAME.bmp"), Strip(16, 16, second));
  QCOMPARE(Texts(list), (QStringList{"  Alpha.bmp", "  BRAVO.bmp", "  charlie.bmp", "  delta.bmp",
                                     "  same.bmp", "  SAME.bmp"}));
  // Equal texts are both kept, each with its own bitmap.
  QCOMPARE(list.Items().Item(4).Bitmap.Image().pixelColor(5, 5), first);
  QCOMPARE(list.Items().Item(5).Bitmap.Image().pixelColor(5, 5), second);
  // Six items went in, so removing the first leaves five, and the call with index 99 must not
  // change that count.
  list.Delete(0);
  list.Delete(99);  // out of range: nothing
  QCOMPARE(list.Count(), 5);
  list.Clear();
  QCOMPARE(list.Count(), 0);
}

// Feeds the same items to one list singly and to another in one Assign call, then expects both to
// hold the same texts and bitmaps in the same order. Adding one by one serves as the reference, so
// no expected order is written down here.
void TestGlyphLists::assignOrdersAsAddingOneByOne() {
  const QStringList texts = {"  same.bmp", "  delta.bmp", "  SAME.bmp", "  Alpha.bmp",
                             "  Same.bmp", "  b.bmp",     "  alpha.bmp"};
  TGlyphListBox added, assigned;
  std::vector<pl::TGlyphListModel::TItem> items;
  for (int i = 0; i < texts.size(); ++i) {
    // The grey value is the item's place in the input, for example (4, 4, 4) for "  Same.bmp". It
    // tells the three spellings of the same name apart, and likewise the two of alpha.
    const TBitmap bitmap = Strip(16, 16, QColor(i, i, i));
    added.Add(texts[i], bitmap);
    items.push_back({texts[i], bitmap});
  }
  // An item already in the list must be gone after Assign, which replaces the contents and does
  // not add to them. The spy is attached after this line so that it counts no signal from this
  // Add.
  assigned.Add(QStringLiteral("  gone.bmp"), {});
  QSignalSpy changed(&assigned, &TGlyphListBox::ItemsChanged);
  assigned.Assign(items);
  // One signal for the whole batch of seven, not one for each item.
  QCOMPARE(changed.count(), 1);
  QCOMPARE(Texts(assigned), Texts(added));
  for (int i = 0; i < added.Count(); ++i) {  // equal texts in the order they came
    QCOMPARE(assigned.Items().Item(i).Bitmap.Image().pixelColor(5, 5),
             added.Items().Item(i).Bitmap.Image().pixelColor(5, 5));
  }
}

void TestGlyphLists::findsOnlyTheSameTextIgnoringCase_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("index");
  QTest::newRow("same") << "  arrow.bmp" << 1;
  QTest::newRow("other case") << "  ARROW.BMP" << 1;
  QTest::newRow("first") << "  a.bmp" << 0;
  QTest::newRow("last") << "  zz.bmp" << 99;
  // Near misses: a text that is a prefix of an item, or has fewer or more leading blanks, is a
  // different text. A search that stops at the nearest place in the sorted order without comparing
  // the whole text would fail here.
  QTest::newRow("prefix only") << "  arrow.bm" << -1;
  QTest::newRow("without blanks") << "arrow.bmp" << -1;
  QTest::newRow("one blank more") << "   arrow.bmp" << -1;
  // Sorts after the last item, so the search ends past the end of the list and must report -1 and
  // not touch an item there.
  QTest::newRow("beyond the last") << "  zzz.bmp" << -1;
}

void TestGlyphLists::findsOnlyTheSameTextIgnoringCase() {
  QFETCH(QString, text);
  QFETCH(int, index);
  TGlyphListBox list;
  // Enough items that a search has to look past the middle both ways.
  list.Add(QStringLiteral("  zz.bmp"), TBitmap());
  // The number is padded with zeros to three digits, m000 to m096, so the names sort in the order
  // of their numbers.
  for (int i = 0; i < 97; ++i)
    list.Add(QStringLiteral("  m%1.bmp").arg(i, 3, 10, QLatin1Char('0')), {});
  list.Add(QStringLiteral("  Arrow.bmp"), TBitmap());
  list.Add(QStringLiteral("  a.bmp"), TBitmap());
  QCOMPARE(list.IndexOf(text), index);
}

// Shows a list, grabs its picture and checks single pixels against the layout of a row: a silver
// ground, the strip at an offset of 2 from the left and top, then a gap, then the text.
void TestGlyphLists::drawsEachItemAsStored() {
  TGlyphListBox list;
  list.resize(200, 100);
  list.Add(QStringLiteral("  wide.bmp"), Strip(64, 16, QColor(0, 0, 128)));
  list.Add(QStringLiteral("  tall.bmp"), Strip(16, 30, QColor(0, 128, 0)));
  list.show();
  // Row rectangles and the grabbed picture are taken after the window is exposed, when the list
  // has been laid out at its real size.
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  const QRect first =
      list.visualRect(list.Items().index(list.IndexOf(QStringLiteral("  wide.bmp"))));
  const QRect second =
      list.visualRect(list.Items().index(list.IndexOf(QStringLiteral("  tall.bmp"))));
  QCOMPARE(first.height(), TGlyphListBox::kItemHeight);
  QCOMPARE(second.height(), 30 + 4);  // a taller glyph makes its row taller
  const QImage shot = list.viewport()->grab().toImage();
  const QColor silver(192, 192, 192);
  QCOMPARE(shot.pixelColor(first.left(), first.top()), silver);
  // The strip whole and opaque from (2, 2): its bottom-left pixel is drawn too.
  QCOMPARE(shot.pixelColor(first.left() + 2, first.top() + 2), QColor(0, 0, 128));
  // The strip is 64 wide and starts at x = 2, so its last column is 2 + 63 = 65. In the same way
  // its last row is 2 + 15 = 17, where the magenta corner pixel must show and not be treated as
  // transparent.
  QCOMPARE(shot.pixelColor(first.left() + 65, first.top() + 2), QColor(0, 0, 128));
  QCOMPARE(shot.pixelColor(first.left() + 2, first.top() + 17), QColor(Qt::magenta));
  // Nothing between the strip and the text, which starts 8 pixels after it.
  bool textSeen = false;
  // Column 66 is the first one right of the strip. Columns 66 to 71 must be plain silver in each
  // row scanned, while 72 to 139 must hold at least one pixel of another colour, which counts as
  // text whatever font is used.
  for (int y = first.top() + 2; y < first.bottom(); ++y) {
    for (int x = first.left() + 66; x < first.left() + 72; ++x) {
      QCOMPARE(shot.pixelColor(x, y), silver);
    }
    for (int x = first.left() + 72; x < first.left() + 140; ++x) {
      if (shot.pixelColor(x, y) != silver) textSeen = true;
    }
  }
  QVERIFY(textSeen);
}

// Separates the two things that enable controls in the pack editor: the number of items governs
// delete, clear and the menu commands, while the modified flag alone governs Savebtn.
void TestGlyphLists::packEditorStateFollowsListAndFlag() {
  pl::TPackForm form;
  auto* panel = form.findChild<QLabel*>("Panel1");
  // Buttons are found as widgets and menu items as actions, both by object name. Each name passed
  // in must belong to one or the other, since the second lookup is used without a check.
  auto enabled = [&](const char* name) {
    if (auto* w = form.findChild<QWidget*>(QLatin1String(name))) return w->isEnabled();
    return form.findChild<QAction*>(QLatin1String(name))->isEnabled();
  };
  QCOMPARE(panel->text(), QStringLiteral("0 Glyphs"));
  for (const char* name :
       {"Del1Btn", "ClearBtn", "Savebtn", "SaveGlyph1", "DeleteGlyph1", "ClearList1"}) {
    QVERIFY2(!enabled(name), name);
  }
  for (const char* name : {"OpenBtn", "HelpBtn", "Help1"}) QVERIFY2(enabled(name), name);

  // Items that arrive without a state refresh still update the panel.
  form.ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  QCOMPARE(panel->text(), QStringLiteral("1 Glyphs"));
  for (const char* name : {"Del1Btn", "ClearBtn", "SaveGlyph1", "DeleteGlyph1", "ClearList1"}) {
    QVERIFY2(enabled(name), name);
  }
  // Adding straight to the list box does not raise the modified flag, so one item is present and
  // the button is still disabled. AddGlyph on the form does raise it, as a later test relies on.
  QVERIFY(!enabled("Savebtn"));  // only unsaved additions enable Save
  form.SetPackModified(true);    // the button follows the flag by itself
  QVERIFY(enabled("Savebtn"));
  // Emptying the list box directly leaves the flag up, unlike the form's own delete and clear
  // commands, which lower it when no glyph remains.
  form.ListBox()->Clear();
  form.UpdatePackState();
  QCOMPARE(panel->text(), QStringLiteral("0 Glyphs"));
  QVERIFY(enabled("Savebtn"));  // the flag, not the count
}

void TestGlyphLists::packEditorCloseEmptiesListAndTellsOwner() {
  QTemporaryDir settings;
  pl::TPackForm form;
  // Points the form's storage at an ini file in a temporary folder, so that closing the form does
  // not write its settings anywhere else.
  form.Storage()->SetIniFileName(settings.filePath(QStringLiteral("pl.ini")));
  QCOMPARE(form.windowTitle(), QStringLiteral("Pack Editor"));
  int told = 0;
  // Checks the list from inside the signal handler, because the owner must find it already empty
  // when told. A failed QCOMPARE returns from the lambda before the counter goes up, so the check
  // on the count below fails as well.
  QObject::connect(&form, &pl::TPackForm::Closed, &form, [&] {
    QCOMPARE(form.ListBox()->Count(), 0);
    ++told;
  });
  form.show();
  form.ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  form.SetPackModified(true);
  // Must be queued before close(), since a modified pack with items in it asks its question during
  // that call.
  pl::DialogHooks::SetNextAnswer(pl::mrNo);  // leave unsaved
  form.close();
  QVERIFY(form.isHidden());
  QCOMPARE(told, 1);
  QVERIFY(form.PackModified());  // closing leaves the flag alone
}

// In the selection window the listed commands follow the item count by themselves: adding one
// glyph enables all of them and deleting it disables them again, with no refresh call in between.
// Help1 and ToolButton7 are enabled even with an empty list.
void TestGlyphLists::selectionStateFollowsList() {
  pl::TTmpForm form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Current Selection"));
  const char* needItems[] = {"CopyGlyph1", "SaveGlyph1", "DeleteGlyph1", "ClearList1",
                             "BtnCopy",    "BtnSave",    "BtnDel",       "BtnClear"};
  auto enabled = [&](const char* name) {
    if (auto* w = form.findChild<QWidget*>(QLatin1String(name))) return w->isEnabled();
    return form.findChild<QAction*>(QLatin1String(name))->isEnabled();
  };
  for (const char* name : needItems) QVERIFY2(!enabled(name), name);
  QVERIFY(enabled("Help1"));
  QVERIFY(enabled("ToolButton7"));
  form.ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  for (const char* name : needItems) QVERIFY2(enabled(name), name);
  form.ListBox()->Delete(0);
  for (const char* name : needItems) QVERIFY2(!enabled(name), name);
}

// Walks Copy, Save, Delete and Clear through one window in turn, first with nothing selected and
// then on the selected glyph. The order matters, as each step works on the list left by the one
// before.
void TestGlyphLists::selectionCommandsActOnTheSelectedItem() {
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  pl::TTmpForm form;
  pl::TSavePictureDialog save;
  // Saved through the owner's dialog, as the main window does.
  pl::ConnectGuarded(&form, &pl::TTmpForm::SaveGlyphRequested, &save,
                     [&save](const QString& text, const TBitmap& bitmap) {
                       save.SaveGlyph(text, bitmap);
                     });
  form.show();
  const TBitmap wide = Strip(32, 16, Qt::darkCyan);
  form.ListBox()->Add(QStringLiteral("  b.bmp"), Strip(16, 16, Qt::red));
  form.ListBox()->Add(QStringLiteral("  a.bmp"), wide);
  // The clipboard belongs to the whole desktop session, so it is emptied first. A null image after
  // the three calls then proves that Copy put nothing there.
  QGuiApplication::clipboard()->clear();

  // Nothing selected: Copy, Save and Delete leave everything as it was.
  form.CopyGlyphClick(nullptr);
  form.SaveGlyphClick(nullptr);
  form.DeleteGlyphClick(nullptr);
  QVERIFY(QGuiApplication::clipboard()->image().isNull());
  QCOMPARE(form.ListBox()->Count(), 2);

  // "  a.bmp" was added second but sorts first, so index 0 is the wide glyph and the comparisons
  // below use its bitmap.
  form.ListBox()->SetItemIndex(0);  // "  a.bmp"
  form.CopyGlyphClick(nullptr);
  // QImage comparison also looks at the pixel format, and the clipboard may hand back another one,
  // so both sides are converted to the same format.
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
           wide.Image().convertToFormat(QImage::Format_RGB32));

  Hooks::SetNextFileName(QString());  // Cancel
  form.SaveGlyphClick(nullptr);
  // Even a cancelled dialog has been given the proposed name, but the folder is remembered only
  // after a save: InitialDir is empty here and holds the target's folder, with a closing slash,
  // after the second attempt.
  QCOMPARE(save.FileName, QStringLiteral("  a.bmp"));  // the display text, blanks and all
  QVERIFY(save.InitialDir.isEmpty());
  const QString target = dir.filePath(QStringLiteral("saved.bmp"));
  Hooks::SetNextFileName(target);
  form.SaveGlyphClick(nullptr);
  TBitmap saved;
  saved.LoadFromFile(target);
  // Compares encoded bytes, so the saved file, once loaded, must equal the glyph's bitmap in
  // content and in form.
  QCOMPARE(saved.SaveToBytes(), wide.SaveToBytes());
  QCOMPARE(save.InitialDir, dir.path() + QLatin1Char('/'));

  form.DeleteGlyphClick(nullptr);
  QCOMPARE(form.ListBox()->Count(), 1);
  form.ClearListClick(nullptr);
  QCOMPARE(form.ListBox()->Count(), 0);
  QVERIFY(form.isVisible());
  QVERIFY(!form.findChild<QWidget*>("BtnCopy")->isEnabled());

  // The help file name is blanked first, so that a name found afterwards must have been set by the
  // Help command.
  pl::SetHelpFile(QString());
  form.findChild<QAction*>("Help1")->trigger();
  QVERIFY(pl::HelpFile().endsWith(QStringLiteral("/Pictolumina.hlp")));
}

// Follows the modified flag while glyphs go away. Deleting one of two leaves the flag up; deleting
// the last one, or clearing the list, lowers it, because an empty pack has nothing left to save.
void TestGlyphLists::packEditorDeleteAndClearSettleTheFlag() {
  pl::TPackForm form;
  form.ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  form.ListBox()->Add(QStringLiteral("  b.bmp"), Strip(16, 16, Qt::red));
  form.SetPackModified(true);
  form.Del1BtnClick(nullptr);  // nothing selected
  QCOMPARE(form.ListBox()->Count(), 2);
  form.ListBox()->SetItemIndex(0);
  form.Del1BtnClick(nullptr);
  QCOMPARE(form.ListBox()->Count(), 1);
  QVERIFY(form.PackModified());  // glyphs remain: still unsaved
  // Selects again, as the command acts on the selected item and the former one has just been
  // deleted. This time the menu action is used, so both ways into the command are covered.
  form.ListBox()->SetItemIndex(0);
  form.findChild<QAction*>("DeleteGlyph1")->trigger();
  QCOMPARE(form.ListBox()->Count(), 0);
  QVERIFY(!form.PackModified());
  QVERIFY(!form.findChild<QWidget*>("Savebtn")->isEnabled());

  form.ListBox()->Add(QStringLiteral("  c.bmp"), Strip(16, 16, Qt::red));
  form.SetPackModified(true);
  form.findChild<QAbstractButton*>("ClearBtn")->click();
  QCOMPARE(form.ListBox()->Count(), 0);
  QVERIFY(!form.PackModified());
  QCOMPARE(form.findChild<QLabel*>("Panel1")->text(), QStringLiteral("0 Glyphs"));
}

// The part after the last dot of the file name is replaced, or the extension is added if there is
// none: "/p/my.list.txt" becomes "/p/my.list.plk".
void TestGlyphLists::packFileNameGetsThePackExtension_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("saved");
  QTest::newRow("other extension") << "/p/list.txt"
                                   << "/p/list.plk";
  QTest::newRow("none") << "/p/list"
                        << "/p/list.plk";
  QTest::newRow("already") << "/p/list.plk"
                           << "/p/list.plk";
  QTest::newRow("last dot only") << "/p/my.list.txt"
                                 << "/p/my.list.plk";
  // A dot in a folder name is no extension. Cutting at the last dot of the whole path would give
  // "/p.plk" here.
  QTest::newRow("dot in a folder") << "/p.d/list"
                                   << "/p.d/list.plk";
  // An upper-case extension is replaced too and not kept as a match, while the case of the base
  // name stays.
  QTest::newRow("upper case") << "/p/LIST.PLK"
                              << "/p/LIST.plk";
}

void TestGlyphLists::packFileNameGetsThePackExtension() {
  QFETCH(QString, name);
  QFETCH(QString, saved);
  QCOMPARE(pl::TPackForm::PackFileName(name), saved);
}

// The question comes only when the flag is up and the list holds something, so the first two rows
// expect none. Yes followed by a cancelled save counts as not saved, and the window must then stay
// open.
void TestGlyphLists::packEditorAsksBeforeLosingAdditions_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<int>("items");
  QTest::addColumn<int>("answer");  // -1: no question expected
  QTest::addColumn<bool>("closes");
  QTest::newRow("nothing unsaved") << false << 2 << -1 << true;
  QTest::newRow("modified but empty") << true << 0 << -1 << true;
  QTest::newRow("No") << true << 2 << int(pl::mrNo) << true;
  QTest::newRow("Cancel") << true << 2 << int(pl::mrCancel) << false;
  QTest::newRow("Yes, save dialog cancelled") << true << 2 << int(pl::mrYes) << false;
}

void TestGlyphLists::packEditorAsksBeforeLosingAdditions() {
  QFETCH(bool, modified);
  QFETCH(int, items);
  QFETCH(int, answer);
  QFETCH(bool, closes);
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir settings;
  pl::TPackForm form;
  form.Storage()->SetIniFileName(settings.filePath(QStringLiteral("pl.ini")));
  form.show();
  for (int i = 0; i < items; ++i) form.ListBox()->Add(QStringLiteral("  g%1.bmp").arg(i), {});
  form.SetPackModified(modified);
  if (answer >= 0) Hooks::SetNextAnswer(answer);
  // The answer to the message box and the name for the file dialog are queued separately. An empty
  // name stands for a cancelled dialog.
  if (answer == pl::mrYes) Hooks::SetNextFileName(QString());  // the save dialog, cancelled
  form.close();
  QCOMPARE(form.isHidden(), closes);
  if (answer < 0) {
    QVERIFY(Hooks::Messages().isEmpty());
  } else {
    QCOMPARE(Hooks::Messages(), QStringList{QStringLiteral("Save changes To Pack?")});
    QCOMPARE(Hooks::Titles(), QStringList{QStringLiteral("Bestätigung")});
  }
  // Closing empties the list, whereas a refused close has to leave each glyph in place, with the
  // flag up and Save enabled as before.
  QCOMPARE(form.ListBox()->Count(), closes ? 0 : items);
  if (!closes) QVERIFY(form.PackModified());
  if (!closes) QVERIFY(form.findChild<QWidget*>("Savebtn")->isEnabled());
}

// Answering No gives up the additions before the open dialog appears. When that dialog is then
// cancelled the glyph is still listed, but it no longer counts as unsaved.
void TestGlyphLists::packEditorOpenCancelledKeepsListButClearsFlag() {
  pl::DialogHooks::Reset();
  pl::TPackForm form;
  form.ListBox()->Add(QStringLiteral("  a.bmp"), {});
  form.SetPackModified(true);
  pl::DialogHooks::SetNextAnswer(pl::mrNo);  // give up the unsaved glyph
  pl::DialogHooks::SetNextFileName(QString());
  form.OpenBtnClick(nullptr);
  QCOMPARE(form.LoadDlg()->Title, QStringLiteral("Load Pictolumina Pack"));
  QCOMPARE(form.LoadDlg()->Filter, QStringLiteral("Pictolumina Pack (*.plk)|*.plk"));
  QCOMPARE(form.ListBox()->Count(), 1);
  QVERIFY(!form.PackModified());
  QVERIFY(!form.findChild<QWidget*>("Savebtn")->isEnabled());
}

// Saves a pack under a name with the wrong extension, checks what the form remembers of it, then
// opens the pack over a list that has a further unsaved glyph.
void TestGlyphLists::packEditorSavesAndOpensPacks() {
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  pl::TPackForm form;
  form.ListBox()->Add(QStringLiteral("  arrow.bmp"), Strip(32, 16, Qt::blue));
  form.ListBox()->Add(QStringLiteral("  Box.bmp"), Strip(16, 16, Qt::green));
  form.SetPackModified(true);
  // The typed list.txt must end up as list.plk, both on disk and as the name in the save dialog.
  // No file with the typed name may be left behind.
  Hooks::SetNextFileName(dir.filePath(QStringLiteral("list.txt")));
  form.findChild<QAction*>("SaveGlyph1")->trigger();
  QVERIFY(Hooks::Messages().isEmpty());
  const QString pack = dir.filePath(QStringLiteral("list.plk"));
  QVERIFY(QFileInfo::exists(pack));
  QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("list.txt"))));
  QCOMPARE(form.SaveDlg()->FileName, pack);  // the next Save proposes it
  QVERIFY(!form.PackModified());
  QVERIFY(!form.findChild<QWidget*>("Savebtn")->isEnabled());
  // After the save the two ways to save differ: the button is off because nothing is unsaved,
  // while the menu action stays on because the list still has glyphs.
  QVERIFY(form.findChild<QAction*>("SaveGlyph1")->isEnabled());

  // Opening it again replaces the list, after the question about the glyph
  // not yet saved; the names come back as they were saved.
  form.ListBox()->Add(QStringLiteral("  unsaved.bmp"), {});
  form.SetPackModified(true);
  Hooks::SetNextAnswer(pl::mrNo);
  Hooks::SetNextFileName(pack);
  form.OpenBtnClick(nullptr);
  QCOMPARE(Hooks::Messages(), QStringList{QStringLiteral("Save changes To Pack?")});
  QCOMPARE(form.ListBox()->Count(), 2);
  QCOMPARE(form.ListBox()->Items().Item(0).Text, QStringLiteral("  arrow.bmp"));
  // The name went in as "  Box.bmp" and is in lower case after the trip through the pack file. The
  // width of 32 checked next shows that the first glyph got its own bitmap back.
  QCOMPARE(form.ListBox()->Items().Item(1).Text, QStringLiteral("  box.bmp"));
  QCOMPARE(form.ListBox()->Items().Item(0).Bitmap.Width(), 32);
  QVERIFY(!form.PackModified());
}

// Writes five glyphs, cuts the file short and expects the four complete ones to be listed, sorted,
// together with one error message. The item listed before is gone, since opening replaces the
// list.
void TestGlyphLists::packEditorOpenKeepsWhatWasReadBeforeAFailure() {
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  const QString pack = dir.filePath(QStringLiteral("short.plk"));
  pl::WritePack(pack, {{QStringLiteral("Zed.bmp"), Strip(16, 16, Qt::red)},
                       {QStringLiteral("b.bmp"), Strip(16, 16, Qt::red)},
                       {QStringLiteral("A.bmp"), Strip(16, 16, Qt::red)},
                       {QStringLiteral("B.bmp"), Strip(32, 16, Qt::red)},
                       {QStringLiteral("cut.bmp"), Strip(16, 16, Qt::red)}});
  QFile file(pack);
  // Ten bytes off the end damage just the fifth image, so reading fails after Zed, b, A and B have
  // been taken in.
  QVERIFY(file.resize(file.size() - 10));  // the last image ends early
  pl::TPackForm form;
  form.ListBox()->Add(QStringLiteral("  old.bmp"), {});
  Hooks::SetNextFileName(pack);
  Hooks::SetNextAnswer(pl::mrOk);  // the error box
  form.findChild<QAbstractButton*>("OpenBtn")->click();
  // The framework's text, then the pack it came from.
  QCOMPARE(Hooks::Messages(), QStringList{pl::EReadError().Message() + QLatin1Char('\n') + pack});
  // "b.bmp" and "B.bmp" become equal texts, so their order must be the order in the file. The
  // widths, 16 and then 32, tell them apart.
  QCOMPARE(Texts(*form.ListBox()), (QStringList{"  a.bmp", "  b.bmp", "  b.bmp", "  zed.bmp"}));
  QCOMPARE(form.ListBox()->Items().Item(1).Bitmap.Width(), 16);  // read first, listed first
  QCOMPARE(form.ListBox()->Items().Item(2).Bitmap.Width(), 32);
  QCOMPARE(form.findChild<QLabel*>("Panel1")->text(), QStringLiteral("4 Glyphs"));
}

// A save that fails during close must not lose the glyphs: the window stays, the list is kept and
// the pack is still marked as unsaved.
void TestGlyphLists::packEditorSaveFailureKeepsWindowOpen() {
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  QTemporaryDir settings;
  pl::TPackForm form;
  form.Storage()->SetIniFileName(settings.filePath(QStringLiteral("pl.ini")));
  form.show();
  form.ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  form.SetPackModified(true);
  // Two answers are used in the order queued: Yes for the question about saving, then OK for the
  // error box. Writing fails in between because the folder "missing" does not exist.
  Hooks::SetNextAnswer(pl::mrYes);
  Hooks::SetNextFileName(dir.filePath(QStringLiteral("missing/x.plk")));
  Hooks::SetNextAnswer(pl::mrOk);  // the error box
  form.close();
  QVERIFY(form.isVisible());
  QCOMPARE(form.ListBox()->Count(), 1);
  QCOMPARE(Hooks::Messages().size(), 2);
  // Still unsaved: Save stays enabled and the next close asks again.
  QVERIFY(form.PackModified());
  QVERIFY(form.findChild<QWidget*>("Savebtn")->isEnabled());
  Hooks::SetNextAnswer(pl::mrNo);
  form.close();
  QVERIFY(form.isHidden());
  // Three messages in all: the question and the error from the first close, and the question once
  // more from the second.
  QCOMPARE(Hooks::Messages().size(), 3);
}

// Opening goes ahead after No, or after Yes with a completed save. Cancel, or Yes with the save
// dialog cancelled, leaves the old list and its flag as they were.
void TestGlyphLists::packEditorOpenOverUnsavedGlyphsAsksFirst_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("saveAs");  // the save dialog's answer after Yes
  QTest::addColumn<bool>("opens");
  QTest::newRow("Cancel") << int(pl::mrCancel) << QString() << false;
  QTest::newRow("Yes, save cancelled") << int(pl::mrYes) << QString() << false;
  QTest::newRow("Yes, saved") << int(pl::mrYes) << QStringLiteral("kept.plk") << true;
  QTest::newRow("No") << int(pl::mrNo) << QString() << true;
}

void TestGlyphLists::packEditorOpenOverUnsavedGlyphsAsksFirst() {
  QFETCH(int, answer);
  QFETCH(QString, saveAs);
  QFETCH(bool, opens);
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  const QString other = dir.filePath(QStringLiteral("other.plk"));
  pl::WritePack(other, {{QStringLiteral("x.bmp"), Strip(16, 16, Qt::red)}});
  pl::TPackForm form;
  // Uses the form's own AddGlyph, which raises the modified flag without a call to
  // SetPackModified.
  form.AddGlyph(QStringLiteral("  mine.bmp"), Strip(16, 16, Qt::blue));
  QVERIFY(form.PackModified());
  Hooks::SetNextAnswer(answer);
  // With Yes two file dialogs can follow each other, so the name for saving has to be queued ahead
  // of the name for opening. In the other rows no save dialog comes, and an extra name would be
  // taken by the open dialog instead.
  if (answer == pl::mrYes) Hooks::SetNextFileName(saveAs.isEmpty() ? saveAs : dir.filePath(saveAs));
  Hooks::SetNextFileName(other);  // the open dialog, when it comes
  form.OpenBtnClick(nullptr);
  QCOMPARE(Hooks::Messages(), QStringList{QStringLiteral("Save changes To Pack?")});
  QCOMPARE(Texts(*form.ListBox()), opens ? QStringList{"  x.bmp"} : QStringList{"  mine.bmp"});
  QCOMPARE(form.PackModified(), !opens);
  if (!saveAs.isEmpty()) QVERIFY(QFileInfo::exists(dir.filePath(saveAs)));
}

void TestGlyphLists::packEditorNamesSurviveOpenAndSave() {
  // Names saved with their two blanks come back with two, not four; names
  // from packs made elsewhere get the two blanks.
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  const QString pack = dir.filePath(QStringLiteral("p.plk"));
  pl::WritePack(pack, {{QStringLiteral("Plain.bmp"), Strip(16, 16, Qt::red)},
                       {QStringLiteral("  saved.bmp"), Strip(16, 16, Qt::red)}});
  pl::TPackForm form;
  // The first round reads the pack written above, and the later ones read what the round before
  // saved. Blanks added at each opening would pile up and show in the second round. Since saving
  // lowers the flag, the next opening asks no question.
  for (int round = 0; round < 3; ++round) {
    Hooks::SetNextFileName(pack);
    form.OpenBtnClick(nullptr);
    QCOMPARE(Texts(*form.ListBox()), (QStringList{"  plain.bmp", "  saved.bmp"}));
    form.SetPackModified(true);
    Hooks::SetNextFileName(pack);
    QVERIFY(form.SavePack());
  }
}

// A row is as high as its glyph plus 4, but at least 22: a glyph of 16 gives 20 and so 22, one of
// 24 gives 28, one of 32 gives 36, and an item with an empty bitmap gets 22.
void TestGlyphLists::rowsAreAsHighAsTheirGlyphs() {
  TGlyphListBox list;
  list.resize(160, 300);
  list.Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  list.Add(QStringLiteral("  b.bmp"), Strip(48, 24, Qt::red));
  list.Add(QStringLiteral("  c.bmp"), Strip(32, 32, Qt::red));
  list.Add(QStringLiteral("  d.bmp"), {});
  list.show();
  QVERIFY(QTest::qWaitForWindowExposed(&list));
  const QList<int> heights = {22, 28, 36, 22};
  for (int i = 0; i < list.Count(); ++i) {
    const QRect row = list.visualRect(list.Items().index(i));
    QCOMPARE(row.height(), heights[i]);
    // The next row begins below this one's glyph.
    if (i > 0) QVERIFY(list.visualRect(list.Items().index(i - 1)).bottom() < row.top());
  }
}

namespace {

// The pack editor or the current selection, by name.
std::unique_ptr<pl::TGlyphListWindow> ListWindow(const QString& which) {
  // Any string other than "pack" gives the selection window. Both are returned through their
  // common base, so tests of the shared export commands can run on either.
  if (which == QLatin1String("pack")) return std::make_unique<pl::TPackForm>();
  return std::make_unique<pl::TTmpForm>();
}

// Fires a menu action by its object name. A failed check here returns from this helper alone; the
// test is marked as failed, but the caller goes on with its next line.
void Trigger(QWidget& form, const char* item) {
  QAction* a = form.findChild<QAction*>(QLatin1String(item));
  QVERIFY2(a, item);
  a->trigger();
}

}  // namespace

// The items are listed in the order they must have in the menu, since the test checks their places
// as well as their state. The pack editor has one more than the selection.
void TestGlyphLists::exportCommandsFollowTheList_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("selection") << "selection" << QStringList{"ExportImageList1", "ExportFiles1"};
  QTest::newRow("pack editor") << "pack"
                               << QStringList{"ExportImageList1", "ExportFiles1", "CheckGlyphs1"};
}

void TestGlyphLists::exportCommandsFollowTheList() {
  QFETCH(QString, window);
  QFETCH(QStringList, items);
  const auto form = ListWindow(window);
  // An unknown name counts as disabled, so the first loop alone would not show that the actions
  // exist. The second loop does, by requiring them to be enabled.
  auto enabled = [&](const QString& name) {
    QAction* a = form->findChild<QAction*>(name);
    return a && a->isEnabled();
  };
  for (const QString& name : items) QVERIFY2(!enabled(name), qPrintable(name));
  form->ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  for (const QString& name : items) QVERIFY2(enabled(name), qPrintable(name));
  form->ListBox()->Clear();
  for (const QString& name : items) QVERIFY2(!enabled(name), qPrintable(name));
  // The commands the windows had keep their places in the menu; the new ones follow.
  // (Help ends them; the export items come next, after a separator.)
  const QList<QAction*> menu = form->findChild<QMenu*>(QStringLiteral("Menu"))->actions();
  const auto help = std::find_if(menu.begin(), menu.end(), [](const QAction* a) {
    return a->objectName() == QStringLiteral("Help1");
  });
  QVERIFY(help != menu.end());
  const qsizetype at = help - menu.begin();
  // The last entry read below is at + 2 + (n - 1) = at + 1 + n, so this bound must hold before the
  // menu is indexed. With three items the entries run from at + 2 to at + 4, after the separator
  // at at + 1.
  QVERIFY(at + 1 + items.size() < menu.size());
  QVERIFY(menu[at + 1]->isSeparator());
  for (qsizetype i = 0; i < items.size(); ++i) QCOMPARE(menu[at + 2 + i]->objectName(), items[i]);
}

// The typed name may come with or without its extension and gives the same set of files. An image
// list makes one picture in two formats plus an index; files make one PNG for each glyph plus an
// index and a .qrc. The names are listed in sorted order, as the folder is read that way.
void TestGlyphLists::exportWritesWhatTheDialogNames_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("typed");  // the name the user types in the dialog
  QTest::addColumn<QStringList>("files");
  QTest::newRow("selection, image list") << "selection"
                                         << "ExportImageList1"
                                         << "bar" << QStringList{"bar.bmp", "bar.json", "bar.png"};
  QTest::newRow("pack editor, image list")
      << "pack"
      << "ExportImageList1"
      << "bar.png" << QStringList{"bar.bmp", "bar.json", "bar.png"};
  QTest::newRow("selection, files")
      << "selection"
      << "ExportFiles1"
      << "bar" << QStringList{"arrow.png", "bar.json", "bar.qrc", "box.png"};
  QTest::newRow("pack editor, files")
      << "pack"
      << "ExportFiles1"
      << "bar.qrc" << QStringList{"arrow.png", "bar.json", "bar.qrc", "box.png"};
}

void TestGlyphLists::exportWritesWhatTheDialogNames() {
  QFETCH(QString, window);
  QFETCH(QString, item);
  QFETCH(QString, typed);
  QFETCH(QStringList, files);
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  const auto form = ListWindow(window);
  // Added in reverse of the sorted order, so the index shows whether the export follows the list
  // or the order of adding.
  form->ListBox()->Add(QStringLiteral("  box.bmp"), Strip(32, 16, Qt::green));
  form->ListBox()->Add(QStringLiteral("  arrow.bmp"), Strip(16, 16, Qt::blue));
  Hooks::SetNextFileName(dir.filePath(typed));
  Trigger(*form, qPrintable(item));
  QVERIFY(Hooks::Messages().isEmpty());
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
  // The glyphs in list order, under the names made of their texts.
  QFile index(dir.filePath(QStringLiteral("bar.json")));
  QVERIFY(index.open(QIODevice::ReadOnly));
  const QJsonArray glyphs = QJsonDocument::fromJson(index.readAll()).object()["glyphs"].toArray();
  QCOMPARE(glyphs.size(), 2);
  // The index keeps the display text with its blanks and extension, and beside it a name without
  // either, which is also the base name of the PNG written for each glyph.
  QCOMPARE(glyphs[0].toObject()["text"].toString(), QStringLiteral("  arrow.bmp"));
  QCOMPARE(glyphs[1].toObject()["name"].toString(), QStringLiteral("box"));
  if (item == QLatin1String("ExportImageList1")) {
    const QImage strip(dir.filePath(QStringLiteral("bar.png")));
    // The glyphs are 16 and 32 wide, yet the picture is 32 wide in all, so each one takes up 16
    // columns: the wide glyph does not go in at its full width.
    QCOMPARE(strip.size(), QSize(32, 16));  // two images at the common height
    QVERIFY(strip.hasAlphaChannel());
  }
  // Cancel writes nothing, not even under the name the dialog proposes now.
  for (const QString& file : files) QVERIFY(QFile::remove(dir.filePath(file)));
  Hooks::SetNextFileName(QString());
  Trigger(*form, qPrintable(item));
  QVERIFY(QDir(dir.path()).isEmpty());
  // Each kind proposes the last name in its own form.
  const bool list = item == QLatin1String("ExportImageList1");
  QCOMPARE(form->ExportDlg()->FileName, dir.filePath(list ? "bar.png" : "bar.qrc"));
  Hooks::SetNextFileName(QString());
  // Running the other kind of export, again cancelled, must turn the remembered name into that
  // kind's form: bar.png becomes bar.qrc, or the reverse.
  Trigger(*form, list ? "ExportFiles1" : "ExportImageList1");
  QCOMPARE(form->ExportDlg()->FileName, dir.filePath(list ? "bar.qrc" : "bar.png"));
}

void TestGlyphLists::exportRefusesMixedHeightsNamingThem_data() {
  QTest::addColumn<QString>("window");
  QTest::newRow("selection") << "selection";
  QTest::newRow("pack editor") << "pack";
}

// Two glyphs are 16 high and one is 24, so 16 is taken as the common height and the message names
// the odd one by its display text and its height.
void TestGlyphLists::exportRefusesMixedHeightsNamingThem() {
  QFETCH(QString, window);
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  const auto form = ListWindow(window);
  form->ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  form->ListBox()->Add(QStringLiteral("  big.bmp"), Strip(24, 24, Qt::red));
  form->ListBox()->Add(QStringLiteral("  c.bmp"), Strip(16, 16, Qt::blue));
  Hooks::SetNextFileName(dir.filePath(QStringLiteral("bar.png")));
  Hooks::SetNextAnswer(pl::mrOk);
  Trigger(*form, "ExportImageList1");
  QCOMPARE(Hooks::Messages(),
           QStringList{QStringLiteral("The glyphs of an image list must have one height. "
                                      "Not 16 pixels high: \"  big.bmp\" (24).")});
  QCOMPARE(Hooks::Titles(), QStringList{QStringLiteral("Pictolumina 2.0")});
  QVERIFY(QDir(dir.path()).isEmpty());
  // As files each keeps its own height.
  Hooks::SetNextFileName(dir.filePath(QStringLiteral("bar.qrc")));
  Trigger(*form, "ExportFiles1");
  QCOMPARE(QImage(dir.filePath(QStringLiteral("big.png"))).height(), 24);
}

// Each row gives the heights of the glyphs and the report lines expected for them, in order. The
// height finding comes before the identical pair.
void TestGlyphLists::packEditorCheckShowsAFindingALine_data() {
  QTest::addColumn<QList<int>>("heights");
  QTest::addColumn<QStringList>("report");
  QTest::newRow("clean") << QList<int>{16, 16} << QStringList{"No findings."};
  QTest::newRow("odd height and a twin")
      << QList<int>{16, 16, 24}
      << QStringList{"\"  c.bmp\": 24 pixels high, where most of the set is 16",
                     "\"  a.bmp\", \"  b.bmp\": identical images"};
}

void TestGlyphLists::packEditorCheckShowsAFindingALine() {
  QFETCH(QList<int>, heights);
  QFETCH(QStringList, report);
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  pl::TPackForm form;
  const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
  // With more than two glyphs the first two are both red and of equal size, which makes them
  // twins. With two glyphs the colours are red and green, so there is nothing to report.
  const bool twins = heights.size() > 2;
  for (int i = 0; i < heights.size(); ++i) {
    const QColor fill = twins && i < 2 ? Qt::red : colours[i];
    // A bottom row in the key colour: transparent pixels, so no finding of their own.
    QImage image = Strip(heights[i], heights[i], fill).Image();
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, image.height() - 1, Qt::magenta);
    form.ListBox()->Add(QStringLiteral("  %1.bmp").arg(QChar('a' + i)), TBitmap(image));
  }
  QString shown;
  QString title;
  // The handler gets the dialog while it is open and must close it with accept(), or the command
  // would not return. It has to be set before the trigger. If the dialog is of another type, the
  // text stays empty and the comparison below fails.
  Hooks::SetNextModal([&](QDialog* d) {
    title = d->windowTitle();
    if (auto* r = qobject_cast<pl::TReportDialog*>(d)) shown = r->Text();
    d->accept();
  });
  Trigger(form, "CheckGlyphs1");
  QCOMPARE(title, QStringLiteral("Check Glyphs"));
  QCOMPARE(shown.split(QLatin1Char('\n')), report);
}

// Performs a real mouse drag on the first row and catches the data handed over, which must be the
// glyph's bitmap as an image and carry no file link.
void TestGlyphLists::glyphDraggedOutOfTheListGivesItsPicture() {
  pl::TTmpForm form;
  form.show();
  const TBitmap wide = Strip(32, 16, Qt::darkCyan);
  form.ListBox()->Add(QStringLiteral("  a.bmp"), wide);
  form.ListBox()->Add(QStringLiteral("  b.bmp"), Strip(16, 16, Qt::red));
  int drags = 0;
  QImage image;
  bool urls = true;
  pl::DragHooks::SetDragSink([&](const QMimeData& data) {
    ++drags;
    image = qvariant_cast<QImage>(data.imageData());
    urls = data.hasUrls();
  });
  // The sink refers to local variables, so it must be taken out however the test ends, including
  // an early return from a failed check.
  const auto restore = qScopeGuard([] { pl::DragHooks::SetDragSink({}); });
  QWidget* viewport = form.ListBox()->viewport();
  const QPoint at = form.ListBox()->visualRect(form.ListBox()->model()->index(0, 0)).center();
  QTest::mousePress(viewport, Qt::LeftButton, {}, at);
  // A drag starts once the pointer has moved further than the start distance. One pixel is a first
  // small move, and the second move goes 2 pixels beyond the limit, whatever the desktop setting
  // is.
  QTest::mouseMove(viewport, at + QPoint(1, 0));
  QTest::mouseMove(viewport, at + QPoint(QApplication::startDragDistance() + 2, 0));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(20, 0));
  QCOMPARE(drags, 1);
  QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
           wide.Image().convertToFormat(QImage::Format_RGB32));
  QVERIFY(!urls);                        // a copy in the list is no file
  QCOMPARE(form.ListBox()->Count(), 2);  // dragging out takes nothing away
}

// A glyph drawn by its alpha channel is kept with its own picture: the
// clipboard and a drag get that, alpha and all; saving writes the BMP strip.
void TestGlyphLists::collectedGlyphsHandOnTheirOwnPicture() {
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  pl::TTmpForm form;
  pl::TSavePictureDialog save;
  // Saved through the owner's dialog, as the main window does.
  pl::ConnectGuarded(&form, &pl::TTmpForm::SaveGlyphRequested, &save,
                     [&save](const QString& text, const TBitmap& bitmap) {
                       save.SaveGlyph(text, bitmap);
                     });
  form.show();
  // Fully transparent except for one half-transparent and one opaque pixel. If the alpha were
  // dropped or flattened on the way, the comparisons would fail.
  QImage own(16, 16, QImage::Format_ARGB32);
  own.fill(qRgba(0, 0, 0, 0));
  own.setPixel(5, 5, qRgba(0, 0, 128, 128));
  own.setPixel(8, 8, qRgba(0, 0, 128, 255));
  const TBitmap strip = Strip(16, 16, Qt::darkCyan);
  // The strip and the own picture look quite different, so each check below shows which of the two
  // was handed on.
  form.AddGlyph(QStringLiteral("  home.bmp"), strip, pl::TOwnPicture{own});
  form.ListBox()->SetItemIndex(0);
  QGuiApplication::clipboard()->clear();
  form.CopyGlyphClick(nullptr);
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32), own);
  QImage dragged;
  pl::DragHooks::SetDragSink(
      [&](const QMimeData& data) { dragged = qvariant_cast<QImage>(data.imageData()); });
  const auto restore = qScopeGuard([] { pl::DragHooks::SetDragSink({}); });
  // Asks the model directly for its drag data, with no mouse involved. The caller owns the
  // returned object, and the scoped pointer frees it.
  const QScopedPointer<QMimeData> data(
      form.ListBox()->model()->mimeData({form.ListBox()->model()->index(0, 0)}));
  QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32), own);
  const QString target = dir.filePath(QStringLiteral("saved.bmp"));
  Hooks::SetNextFileName(target);
  form.SaveGlyphClick(nullptr);
  // The file must match the strip byte for byte, so the own picture has no part in saving.
  QCOMPARE(pl::ReadFileBytes(target), strip.SaveToBytes());
}

// Glyphs that make no image list are refused before a name is asked for:
// the user who would cancel the dialog is told all the same.
void TestGlyphLists::exportRefusesMixedHeightsBeforeTheDialog_data() {
  QTest::addColumn<QString>("window");
  QTest::newRow("selection") << "selection";
  QTest::newRow("pack editor") << "pack";
}

// Queues a cancelled file dialog, yet still expects the message about heights. If the check came
// after the dialog, the cancel would end the command with no message at all.
void TestGlyphLists::exportRefusesMixedHeightsBeforeTheDialog() {
  QFETCH(QString, window);
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  const auto form = ListWindow(window);
  form->ListBox()->Add(QStringLiteral("  a.bmp"), Strip(16, 16, Qt::red));
  form->ListBox()->Add(QStringLiteral("  big.bmp"), Strip(24, 24, Qt::red));
  Hooks::SetNextFileName(QString());  // the dialog, were it shown, is cancelled
  Hooks::SetNextAnswer(pl::mrOk);
  Trigger(*form, "ExportImageList1");
  QCOMPARE(Hooks::Messages(),
           QStringList{QStringLiteral("The glyphs of an image list must have one height. "
                                      "Not 16 pixels high: \"  big.bmp\" (24).")});
}

// An export writes several files: when any of them exists, one question
// names each that does (the dialog's own question about the one named is
// off); No writes nothing, Yes all.
void TestGlyphLists::exportAsksBeforeReplacingAnyFile_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QStringList>("existing");
  QTest::addColumn<QStringList>("written");  // all the export writes
  QTest::newRow("image list: the BMP only") << "ExportImageList1" << QStringList{"bar.bmp"}
                                            << QStringList{"bar.bmp", "bar.json", "bar.png"};
  QTest::newRow("image list: two") << "ExportImageList1" << QStringList{"bar.json", "bar.png"}
                                   << QStringList{"bar.bmp", "bar.json", "bar.png"};
  QTest::newRow("files: a glyph and the index")
      << "ExportFiles1" << QStringList{"box.png", "bar.json"}
      << QStringList{"arrow.png", "bar.json", "bar.qrc", "box.png"};
}

void TestGlyphLists::exportAsksBeforeReplacingAnyFile() {
  QFETCH(QString, item);
  QFETCH(QStringList, existing);
  QFETCH(QStringList, written);
  namespace Hooks = pl::DialogHooks;
  QTemporaryDir dir;
  pl::TTmpForm form;
  // The dialog's prompt would cover just the one name typed and would come on top of the form's
  // own question, so it must be off.
  QVERIFY(!form.ExportDlg()->DialogOptions.testFlag(pl::TOpenDialog::ofOverwritePrompt));
  form.ListBox()->Add(QStringLiteral("  box.bmp"), Strip(16, 16, Qt::green));
  form.ListBox()->Add(QStringLiteral("  arrow.bmp"), Strip(16, 16, Qt::blue));
  for (const QString& name : existing) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  // Built by walking the expected files, which are in sorted order, so it can be compared with the
  // sorted names taken from the message.
  QStringList named;
  for (const QString& name : written) {
    if (existing.contains(name)) named << name;
  }
  // No has to come first: it must leave the old contents in place, and the Yes round then starts
  // from the same files.
  for (const int answer : {pl::mrNo, pl::mrYes}) {
    // Drops the messages of the round before, so that the first message read below belongs to this
    // round.
    Hooks::Reset();
    Hooks::SetNextFileName(dir.filePath(QStringLiteral("bar")));
    Hooks::SetNextAnswer(answer);
    Trigger(form, qPrintable(item));
    QCOMPARE(Hooks::Titles(), QStringList{QStringLiteral("Bestätigung")});
    const QStringList lines = Hooks::Messages().value(0).split(QLatin1Char('\n'));
    // The first line of the message names the folder and the last one asks the question. With two
    // existing files there are four lines, and mid(1, 2) takes the two names.
    QStringList asked = lines.mid(1, lines.size() - 2);  // between the folder and the question
    asked.sort();
    QCOMPARE(asked, named);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    if (answer == pl::mrNo) {
      QStringList sorted = existing;
      sorted.sort();
      QCOMPARE(files, sorted);
      for (const QString& name : existing)
        QCOMPARE(pl::ReadFileBytes(dir.filePath(name)), QByteArray("old"));
    } else {
      QCOMPARE(files, written);
      // Each file that was there before must have lost its old contents, so Yes replaces all of
      // them and not just the one named in the dialog.
      for (const QString& name : existing) QVERIFY(pl::ReadFileBytes(dir.filePath(name)) != "old");
    }
  }
}

// The selection's export follows the order the designer gave its glyphs in
// the mock-up, not the list's sorted one.
void TestGlyphLists::exportFollowsTheMockupOrder_data() {
  QTest::addColumn<QString>("item");
  QTest::newRow("image list") << "ExportImageList1";
  QTest::newRow("files") << "ExportFiles1";
}

// Exports three times, before the mock-up is opened, after a glyph is moved in it and after a
// further glyph is added, and reads the order from the index file each time.
void TestGlyphLists::exportFollowsTheMockupOrder() {
  QFETCH(QString, item);
  namespace Hooks = pl::DialogHooks;
  Hooks::Reset();
  QTemporaryDir dir;
  pl::TTmpForm form;
  form.show();
  for (const char* name : {"  a.bmp", "  b.bmp", "  c.bmp"})
    form.ListBox()->Add(QLatin1String(name), Strip(16, 16, Qt::green));
  // Runs one export and returns the glyph texts in the order of the index. From the second call on
  // the files already exist, so a Yes is queued for the question about replacing them. If there is
  // no index the list comes back empty and the comparison fails.
  auto exported = [&] {
    Hooks::SetNextFileName(dir.filePath(QStringLiteral("bar")));
    Hooks::SetNextAnswer(pl::mrYes);
    Trigger(form, qPrintable(item));
    QFile index(dir.filePath(QStringLiteral("bar.json")));
    QStringList texts;
    if (!index.open(QIODevice::ReadOnly)) return texts;
    const QJsonArray glyphs = QJsonDocument::fromJson(index.readAll()).object()["glyphs"].toArray();
    for (const auto& g : glyphs) texts << g.toObject()["text"].toString();
    return texts;
  };
  QCOMPARE(exported(), (QStringList{"  a.bmp", "  b.bmp", "  c.bmp"}));
  form.MockupClick(nullptr);
  // Moves the glyph at place 2 to place 0, so a, b, c becomes c, a, b. The list box itself keeps
  // its sorted order.
  QVERIFY(form.Mockup()->MoveGlyph(2, 0));
  QCOMPARE(exported(), (QStringList{"  c.bmp", "  a.bmp", "  b.bmp"}));
  // A glyph added later joins the mock-up, and the export, at the end.
  form.ListBox()->Add(QStringLiteral("  aa.bmp"), Strip(16, 16, Qt::green));
  // In the sorted list "  aa.bmp" stands between a and b. Finding it last shows that the export
  // takes the mock-up's order and that the newcomer did not disturb the places already given.
  QCOMPARE(exported(), (QStringList{"  c.bmp", "  a.bmp", "  b.bmp", "  aa.bmp"}));
  form.Mockup()->close();
}

// Supplies main() with an application object, which the widgets need before they can be created.
// The .moc include after it brings in the meta-object code of the test class, as the class is
// declared in a source file and not in a header.
QTEST_MAIN(TestGlyphLists)
#include "tst_glyphlists.moc"
