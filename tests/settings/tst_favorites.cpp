/*
 * Drives the dialog that keeps a list of glyph sources (directories, packs, icon themes, fonts)
 * and hands one of them back. Each test builds a dialog with Make(), which points its storage at
 * an ini file in a temporary directory and wires its signal to a recent list owned by the test.
 * Nested dialogs are answered through DialogHooks, and a hook has to be set before the click or
 * trigger that opens the dialog. Results are read from three places: the tree in the dialog, the
 * variable SelectedPath, which outlives the dialog, and the ini file written at closing. Stored
 * entries have to be written before show(), because showing is what loads them.
 */
#include "common/Files.h"
#include "common/FontMaker.h"
#include "platform/files/AppPaths.h"
#include "platform/store/FormStorage.h"
#include "platform/store/IniFile.h"
#include "platform/store/MRUManager.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/DropDownButton.h"
#include "platform/widgets/FileCtrls.h"
#include "settings/Dirs.h"
#include "settings/Global.h"
#include "settings/GlyphFavos.h"
#include "settings/ThemeDialog.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl;

// QtTest calls init() and cleanup() around each test function and each data row, so the fields
// below start fresh there, apart from dir_.
class TestFavorites : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void layout();
  void showingChecksTheCurrentSource_data();
  void showingChecksTheCurrentSource();
  void addPathThroughThePicker();
  void addPack();
  void addTheme();
  void addFont();
  void remove();
  void okHandsBackTheCheckedEntryAndFillsTheRecentList();
  void okWithNothingChecked();
  void titleBarCloseSkipsOk();
  void wholeShowingThroughTheRealDialog();

 private:
  std::unique_ptr<TFavorites> Make();
  // Replaces the whole ini file. Call it before show(), as a dialog already showing has read its
  // list.
  void WriteFile(const QByteArray& bytes) { pl::test::WriteAll(path_, bytes); }
  // One directory serves the whole run, which is why init() deletes the ini file in it.
  QTemporaryDir dir_;
  QString path_;
  // What the dialog is told is the current source. It is read through a lambda when the dialog
  // asks, so it has to be set before show().
  QString source_;
  TMRUManager* mru_ = nullptr;
  // One line for each SourcesChosen signal, holding the size of the recent list once it has been
  // replaced. Empty means the signal did not come.
  QStringList calls_;
};

void TestFavorites::init() {
  path_ = dir_.filePath(QStringLiteral("pl.ini"));
  QFile::remove(path_);
  // The hooks and SelectedPath live outside this object, so a value left by one test would
  // otherwise reach the next.
  DialogHooks::Reset();
  SelectedPath.clear();
  source_.clear();
  calls_.clear();
  mru_ = new TMRUManager(this);
  mru_->setObjectName(QStringLiteral("Favmru"));
  // A known entry to start with: a test that finds "/recent" still there knows the list was not
  // replaced.
  mru_->Assign({QStringLiteral("/recent")});
}

// The manager is a child of the test object, which lives for the whole run. Without the delete,
// one "Favmru" per test would pile up under it.
void TestFavorites::cleanup() { delete mru_; }

std::unique_ptr<TFavorites> TestFavorites::Make() {
  auto favorites = std::make_unique<TFavorites>();
  // Checks the default before it is overridden: a new dialog has to use the real settings file.
  // QVERIFY cannot stand here, since it leaves with a plain return and this function returns a
  // value; qFatal ends the run instead.
  if (favorites->Storage()->IniFileName() != SettingsFilePath()) qFatal("not the settings file");
  // Has to come before any showing or closing, or the test would read and write the user's own
  // settings.
  favorites->Storage()->SetIniFileName(path_);
  favorites->SetOwner([this] { return source_; });
  // With mru_ as the context object the connection ends when either side is destroyed, so the
  // lambda never runs on a deleted manager.
  QObject::connect(favorites.get(), &TFavorites::SourcesChosen, mru_,
                   [this](const QStringList& sources) {
                     mru_->Assign(sources);
                     calls_ << QStringLiteral("UpdatePathsMenu %1").arg(mru_->Count());
                   });
  return favorites;
}

void TestFavorites::layout() {
  auto f = Make();
  QCOMPARE(f->windowTitle(), QStringLiteral("Favorites"));
  QCOMPARE(f->size(), QSize(346, 259));
  QCOMPARE(f->Tree()->geometry(), QRect(4, 26, 339, 185));
  QCOMPARE(f->findChild<pl::TDropDownButton*>(QStringLiteral("AddBtn"))->text(),
           QStringLiteral(" &Add  "));
  QCOMPARE(f->findChild<pl::TDropDownButton*>(QStringLiteral("AddBtn"))->DropDownMenu(),
           f->findChild<QMenu*>(QStringLiteral("PopupMenu1")));
  // Comparing the lists as a whole fixes the order of the entries as well as their presence.
  QCOMPARE(f->findChild<QMenu*>(QStringLiteral("PopupMenu1"))->actions(),
           (QList<QAction*>{f->findChild<QAction*>(QStringLiteral("AddPath1")),
                            f->findChild<QAction*>(QStringLiteral("AddPack1")),
                            f->findChild<QAction*>(QStringLiteral("AddTheme1")),
                            f->findChild<QAction*>(QStringLiteral("AddFont1"))}));
  QCOMPARE(f->findChild<QAction*>(QStringLiteral("AddPath1"))->text(), QStringLiteral("Add &Path"));
  QCOMPARE(f->findChild<QAction*>(QStringLiteral("AddPack1"))->text(), QStringLiteral("Add Pa&ck"));
  QCOMPARE(f->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->text(),
           QStringLiteral("&Remove"));
  QVERIFY(f->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->isDefault());
  QCOMPARE(f->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->toolTip(),
           QStringLiteral("Ok!(Really?)"));
  QCOMPARE(f->Tree()->toolTip(), QStringLiteral("Select your Glyph Directory."));
  QCOMPARE(f->Tree()->ItemHeight(), 13);

  // Centred on the screen, also when its owner stands in a corner.
  QWidget owner;
  // The owner's centre is at (49, 49), far from the middle of the screen, so centring on the owner
  // instead would fail the check below.
  owner.setGeometry(0, 0, 100, 100);
  owner.show();
  TFavorites owned(&owner);
  // This dialog does not come from Make(), so its storage has to be redirected here, before
  // show().
  owned.Storage()->SetIniFileName(path_);
  owned.show();
  const QPoint middle = owned.screen()->availableGeometry().center();
  // Halving odd and even sizes can put the centre one pixel off in each direction, hence 2 in
  // total.
  QVERIFY((owned.frameGeometry().center() - middle).manhattanLength() <= 2);
}

void TestFavorites::showingChecksTheCurrentSource_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<int>("checked");
  // Index 2 counts in the sorted list /a, /b.plk, /Glyphs/Std, not in the order of the file, where
  // entry 2 is /a. The other two rows expect 0 and so show that the stored check does not win.
  QTest::newRow("the current source, in another letter case") << "/glyphs/STD" << 2;
  QTest::newRow("not in the list: the first") << "/elsewhere" << 0;
  QTest::newRow("no source: the first") << "" << 0;
}

void TestFavorites::showingChecksTheCurrentSource() {
  QFETCH(QString, source);
  QFETCH(int, checked);
  // The stored check (2) is always replaced.
  WriteFile(
      "[Favorites]\nTree_CheckedIndex=2\n[Favorites.Tree_Items]\nCount=3\nItem0=/b.plk\nItem1=/"
      "Glyphs/Std\nItem2=/a\n");
  // Has to be set before show(), which compares it with the entries to place the check.
  source_ = source;
  auto f = Make();
  f->Tree()->Add(QStringLiteral("/added while hidden"));  // replaced by the stored list at showing
  f->show();
  QCOMPARE(f->Tree()->Items(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b.plk"),
                                            QStringLiteral("/Glyphs/Std")}));
  QCOMPARE(f->Tree()->CheckedIndex(), checked);

  // An empty list stays without a check.
  QFile::remove(path_);
  // A second dialog, since the first still holds the three entries in memory and would keep them
  // without a stored list.
  auto empty = Make();
  empty->show();
  QCOMPARE(empty->Tree()->CheckedIndex(), -1);
}

void TestFavorites::addPathThroughThePicker() {
  auto f = Make();
  QTemporaryDir glyphs;
  // A directory that really exists, so that the picker can change into it. The path is cleaned to
  // have the form expected back.
  const QString chosen = QDir::cleanPath(glyphs.path());
  SelectedPath = QStringLiteral("left from before");
  QString caption;
  QString mask;
  // The function runs while the picker is open, inside the trigger() below, so the captured locals
  // are filled by the time that call returns.
  DialogHooks::SetNextModal([&](QDialog* d) {
    auto* picker = qobject_cast<TDirForm*>(d);
    QVERIFY(picker);
    caption = picker->windowTitle();
    mask = picker->findChild<pl::TFileListBox*>(QStringLiteral("FileListBox1"))->Mask();
    picker->DirListBox()->SetDirectory(chosen);
    picker->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  });
  f->findChild<QAction*>(QStringLiteral("AddPath1"))->trigger();
  QCOMPARE(caption, QStringLiteral("Select Glyph Directory"));
  QCOMPARE(mask, QStringLiteral("*.bmp"));
  QCOMPARE(f->Tree()->Items(), QStringList{chosen});

  // Cancel adds nothing, although SelectedPath held a choice before.
  DialogHooks::SetNextModal([](QDialog* d) {
    qobject_cast<TDirForm*>(d)->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
  });
  f->findChild<QAction*>(QStringLiteral("AddPath1"))->trigger();
  // The list does not drop duplicates, as addPack() shows, so adding the old choice again would
  // appear here as a second entry.
  QCOMPARE(f->Tree()->Items(), QStringList{chosen});
  QVERIFY(SelectedPath.isEmpty());
  QVERIFY(findChildren<TDirForm*>().isEmpty() &&
          f->findChildren<TDirForm*>().isEmpty());  // destroyed after use
}

void TestFavorites::addPack() {
  auto f = Make();
  // Given without an ending, the name is expected back with .plk added. The next one has the
  // ending already and must not get a second.
  DialogHooks::SetNextFileName(QStringLiteral("/packs/Standard"));
  f->findChild<QAction*>(QStringLiteral("AddPack1"))->trigger();
  QCOMPARE(f->LoadDlg()->Title, QStringLiteral("Load Pictolumina Pack"));
  QCOMPARE(f->LoadDlg()->Filter, QStringLiteral("Pictolumina Pack (*.plk)|*.plk"));
  DialogHooks::SetNextFileName(QStringLiteral("/packs/Standard.plk"));  // twice: both stand
  f->findChild<QAction*>(QStringLiteral("AddPack1"))->trigger();
  DialogHooks::SetNextFileName(QString());  // cancelled
  f->findChild<QAction*>(QStringLiteral("AddPack1"))->trigger();
  QCOMPARE(f->Tree()->Items(), (QStringList{QStringLiteral("/packs/Standard.plk"),
                                            QStringLiteral("/packs/Standard.plk")}));
}

void TestFavorites::addTheme() {
  auto f = Make();
  QTemporaryDir data;
  // The home variable points to a directory that does not exist rather than being unset, because
  // unset means the default under the user's home, and themes installed there would be found.
  qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("none")).toLocal8Bit());
  qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
  // A failing check returns from the function at once. The guard still runs then, so later tests
  // do not look for data in a deleted directory. Both variables end up unset.
  const auto restore = qScopeGuard([] {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
  });
  // None installed: the user is told, nothing is added.
  DialogHooks::SetNextAnswer(mrOk);
  f->findChild<QAction*>(QStringLiteral("AddTheme1"))->trigger();
  QCOMPARE(DialogHooks::Messages(), QStringList{"No icon themes are installed."});
  QVERIFY(f->Tree()->Items().isEmpty());

  // Created as b, then a, while the dialog is expected to offer a first: the order comes from
  // sorting, not from creation.
  for (const char* name : {"b", "a"}) {
    const QString theme = data.filePath(QStringLiteral("icons/") + QLatin1String(name));
    QVERIFY(QDir().mkpath(theme + "/16"));
    // A small theme: one directory listed in the index, with a section giving its size, and one
    // image in it, which makes the "1 icon" offered below.
    pl::test::WriteAll(theme + "/index.theme", "[Icon Theme]\nName=Theme " + QByteArray(name) +
                                                   "\nDirectories=16\n[16]\nSize=16\n");
    pl::test::WriteAll(theme + "/16/x.svg", "<svg/>");
  }
  QStringList offered;
  DialogHooks::SetNextModal([&](QDialog* d) {
    auto* list = d->findChild<QListWidget*>(QStringLiteral("ThemeList"));
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    // Row 1 is Theme b. What gets added is the path of its index.theme file, not the theme's
    // directory.
    list->setCurrentRow(1);
    d->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
  });
  f->findChild<QAction*>(QStringLiteral("AddTheme1"))->trigger();
  QCOMPARE(offered, (QStringList{"Theme a (1 icon)", "Theme b (1 icon)"}));
  QCOMPARE(f->Tree()->Items(), QStringList{data.filePath(QStringLiteral("icons/b/index.theme"))});
  // Cancel adds nothing.
  DialogHooks::SetNextModal(
      [](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click(); });
  f->findChild<QAction*>(QStringLiteral("AddTheme1"))->trigger();
  QCOMPARE(f->Tree()->Items().size(), 1);
}

void TestFavorites::addFont() {
  auto f = Make();
  QTemporaryDir data;
  qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("none")).toLocal8Bit());
  qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
  const auto restore = qScopeGuard([] {
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
  });
  pl::test::TFontRecipe text;
  text.Family = "Plain";
  // Its one glyph stands for the ordinary letter A, so this font has no private use characters and
  // is listed after the icon font.
  text.Glyphs = {{"A", {0x41}, QRect(0, 0, 500, 500)}};
  QVERIFY(QDir().mkpath(data.filePath("fonts/icons")));
  pl::test::WriteAll(data.filePath("fonts/plain.ttf"), pl::test::MakeFont(text));
  const QString icons = data.filePath("fonts/icons/mini.otf");
  pl::test::WriteAll(icons, pl::test::MakeFont(pl::test::MiniIcons()));
  // Icon fonts first; the one selected is added by its file.
  QStringList offered;
  DialogHooks::SetNextModal([&](QDialog* d) {
    auto* list = d->findChild<QListWidget*>(QStringLiteral("FontList"));
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    // No row is chosen before the click, so the first font has to be selected already when the
    // dialog opens.
    d->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
  });
  f->findChild<QAction*>(QStringLiteral("AddFont1"))->trigger();
  QCOMPARE(offered, (QStringList{"Mini Icons (4 glyphs, 3 private use), mini.otf",
                                 "Plain (1 glyph), plain.ttf"}));
  QCOMPARE(f->Tree()->Items(), QStringList{icons});
  // Any font file, picked; a file of another kind is refused.
  const auto pick = [&](const QString& file) {
    // Two dialogs are prepared at once: the modal function presses FileBtn in the font list, and
    // the file dialog which that opens takes this name. An accepted file closes the list, so the
    // cancel click is then skipped.
    DialogHooks::SetNextFileName(file);
    DialogHooks::SetNextModal([](QDialog* d) {
      d->findChild<QPushButton*>(QStringLiteral("FileBtn"))->click();
      // Refused, the list is still open.
      if (d->isVisible()) d->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    f->findChild<QAction*>(QStringLiteral("AddFont1"))->trigger();
  };
  DialogHooks::Reset();
  // Answers the message about the refused file, which appears while the font list is still open.
  DialogHooks::SetNextAnswer(mrOk);
  pick(QStringLiteral("/elsewhere/notes.txt"));
  QCOMPARE(DialogHooks::Messages(),
           QStringList{"Not a font file (.ttf, .otf): /elsewhere/notes.txt"});
  // The test creates neither this file nor notes.txt: the ending decides, and upper case is
  // accepted. The count of 2 is mini.otf plus this one.
  pick(QStringLiteral("/elsewhere/Symbols.TTF"));
  QCOMPARE(f->Tree()->Items().size(), 2);
  QVERIFY(f->Tree()->Items().contains(QStringLiteral("/elsewhere/Symbols.TTF")));
}

void TestFavorites::remove() {
  auto f = Make();
  f->Tree()->SetItems({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")});
  // The checked entry (/c) and the highlighted one are separate. Removal acts on the highlighted
  // one, set to /b further down.
  f->Tree()->SetCheckedIndex(2);
  // No highlighted entry: still asked, nothing removed.
  DialogHooks::SetNextAnswer(mrYes);
  f->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  QCOMPARE(f->Tree()->Count(), 3);
  QCOMPARE(DialogHooks::Messages(), QStringList{QStringLiteral("Really delete this entry?")});
  QCOMPARE(DialogHooks::Titles(), QStringList{QStringLiteral("Bestätigung")});
  f->Tree()->SetItemIndex(1);
  DialogHooks::SetNextAnswer(mrNo);
  f->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  QCOMPARE(f->Tree()->Count(), 3);
  DialogHooks::SetNextAnswer(mrYes);
  f->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click();
  QCOMPARE(f->Tree()->Items(), (QStringList{QStringLiteral("/a"), QStringLiteral("/c")}));
  // The check stays with its entry, not its number: /c moves from index 2 to 1 when /b goes, and
  // the checked index has to follow.
  QCOMPARE(f->Tree()->Strings(f->Tree()->CheckedIndex()), QStringLiteral("/c"));
}

void TestFavorites::okHandsBackTheCheckedEntryAndFillsTheRecentList() {
  auto f = Make();
  f->show();
  QStringList items;
  for (int i = 0; i < 33; ++i) items << QStringLiteral("/d%1").arg(i, 2, 10, QLatin1Char('0'));
  items << QStringLiteral("/D00");  // the same directory twice, in two letter cases
  f->Tree()->SetItems(items);
  // Comes after show(), because showing places the check itself.
  f->Tree()->SetCheckedIndex(3);
  // Read from the tree, as sorting shifts the entries: /D00 and /d00 take the first two places, so
  // index 3 holds /d02, although items[3] is /d03.
  const QString checked = f->Tree()->Strings(3);
  f->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
  QVERIFY(!f->isVisible());
  QCOMPARE(SelectedPath, checked);
  // The first 30 favourites, equal ones merged; replaced before the menu is marked.
  QCOMPARE(mru_->Count(), 29);
  QCOMPARE(mru_->Strings().first(), QStringLiteral("/D00"));
  QCOMPARE(calls_, QStringList{QStringLiteral("UpdatePathsMenu 29")});
  // The favourites keep all, and closing stored them.
  QCOMPARE(f->Tree()->Count(), 34);
  TIniFile ini(path_);
  QCOMPARE(ini.ReadString(QStringLiteral("Favorites.Tree_Items"), QStringLiteral("Count"), {}),
           QStringLiteral("34"));
  QCOMPARE(ini.ReadString(QStringLiteral("Favorites"), QStringLiteral("Tree_CheckedIndex"), {}),
           QStringLiteral("3"));
}

void TestFavorites::okWithNothingChecked() {
  WriteFile("[Favorites.Tree_Items]\nCount=2\nItem0=/a\nItem1=/b\n");
  auto f = Make();
  f->show();
  // With no current source the first entry, /a, was checked at showing. Deleting it leaves /b in
  // the list but no check.
  f->Tree()->Delete(f->Tree()->CheckedIndex());  // the checked entry removed
  SelectedPath = QStringLiteral("/stale");
  f->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
  QVERIFY(SelectedPath.isEmpty());
  // Although /b is still a favourite, OK without a check neither replaces the recent list nor
  // sends the signal.
  QCOMPARE(mru_->Strings(), QStringList{QStringLiteral("/recent")});
  QVERIFY(calls_.isEmpty());
  // All removed: the stored list goes, and the next showing keeps the one in memory.
  f->show();
  f->Tree()->Clear();
  f->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
  QVERIFY(!TIniFile(path_).SectionExists(QStringLiteral("Favorites.Tree_Items")));
  // Added while hidden, as in showingChecksTheCurrentSource(), but here no stored list exists to
  // replace it, so it survives the showing.
  f->Tree()->Add(QStringLiteral("/kept"));
  f->show();
  QCOMPARE(f->Tree()->Items(), QStringList{QStringLiteral("/kept")});
}

void TestFavorites::titleBarCloseSkipsOk() {
  auto f = Make();
  f->show();
  f->Tree()->Add(QStringLiteral("/new"));
  f->Tree()->SetCheckedIndex(0);
  SelectedPath = QStringLiteral("/picked by Add Path");
  // Closes without pressing CloseBtn: SelectedPath and the recent list stay as they were, yet the
  // favourites are stored, since storing belongs to closing and not to OK.
  f->close();
  QCOMPARE(SelectedPath, QStringLiteral("/picked by Add Path"));
  QCOMPARE(mru_->Strings(), QStringList{QStringLiteral("/recent")});
  QVERIFY(calls_.isEmpty());
  QCOMPARE(TIniFile(path_).ReadString(QStringLiteral("Favorites.Tree_Items"),
                                      QStringLiteral("Item0"), {}),
           QStringLiteral("/new"));
}

void TestFavorites::wholeShowingThroughTheRealDialog() {
  WriteFile("[Favorites.Tree_Items]\nCount=2\nItem0=/a\nItem1=/b.plk\n");
  // Matches /b.plk apart from letter case. The path handed back is spelled as in the list, not as
  // here.
  source_ = QStringLiteral("/B.PLK");
  auto f = Make();
  DialogHooks::SetNextModal([](QDialog* d) {
    auto* fav = qobject_cast<TFavorites*>(d);
    QVERIFY(fav && fav->isVisible() && fav->isModal());
    // No cancel button: Esc leaves the window open.
    QTest::keyClick(fav->Tree(), Qt::Key_Escape);
    QVERIFY(fav->isVisible());
    QTest::mouseClick(fav->findChild<QPushButton*>(QStringLiteral("CloseBtn")), Qt::LeftButton);
  });
  // Returns once the function above has closed the dialog, so the results can be checked right
  // after it.
  ShowModal(f.get());
  QCOMPARE(SelectedPath, QStringLiteral("/b.plk"));
  QCOMPARE(mru_->Strings(), (QStringList{QStringLiteral("/a"), QStringLiteral("/b.plk")}));
  QCOMPARE(TIniFile(path_).ReadString(QStringLiteral("Favorites"), QStringLiteral("Visible"), {}),
           QStringLiteral("0"));
}

// The tests create real widgets, which need the QApplication that this macro sets up; the variant
// without a GUI would not do.
QTEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
