/*
 * Tests how a window's placement and chosen properties go into an INI file and come back. A
 * TTestForm with named children owns a TFormStorage: showing the form reads the file, closing it
 * writes, and destroying it writes if it is still open or the last write failed. Tests therefore
 * set starting values before show() and inspect the file after close() or after the form's scope
 * ends. Dialogs are replaced by DialogHooks, whose answers must be queued before the call that
 * brings a message up. Two pure functions, FitOnScreen and ReadStoredList, are checked on tables
 * without any window.
 */
#include "common/Files.h"
#include "platform/files/Exception.h"
#include "platform/store/FormStorage.h"
#include "platform/store/IniFile.h"
#include "platform/store/MRUManager.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ScreenFit.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace pl {

// A component with published properties, as a window's search component has.
class TFinder : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString StartDir READ StartDir WRITE SetStartDir)
  Q_PROPERTY(int Depth MEMBER Depth)
  Q_PROPERTY(bool Deep MEMBER Deep)
  Q_PROPERTY(QString Refuses READ Refuses WRITE SetRefuses)
 public:
  using QObject::QObject;
  QString StartDir() const { return startDir_; }
  void SetStartDir(const QString& dir) { startDir_ = dir; }
  QString Refuses() const { return {}; }
  // Throws for whatever value is stored, which lets a test check that one refused property does
  // not stop the restoring of the others.
  void SetRefuses(const QString&) { throw EInvalidProperty(); }
  int Depth = 0;
  bool Deep = false;

 private:
  QString startDir_;
};

// The storage finds the children by object name, so "Find.StartDir" works just because the names
// are set here. The size is fixed: a restored placement may move this window but not resize it.
// The class name without its namespace becomes the INI section when no other is set.
class TTestForm : public QWidget {
  Q_OBJECT
 public:
  TTestForm() {
    setFixedSize(287, 289);
    Find = new TFinder(this);
    Find->setObjectName(QStringLiteral("Find"));
    Tree = new TCheckListBox(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->move(0, 200);
    Storage = new TFormStorage(this);
    Storage->setObjectName(QStringLiteral("FormStorage1"));
  }
  // The call has to come from this destructor. The children are deleted later, by the base class,
  // and by then their properties could no longer be read for a last save.
  ~TTestForm() override { Storage->FormDestroy(); }
  std::function<void(QCloseEvent*)> CloseCheck;
  TFinder* Find;
  TCheckListBox* Tree;
  QLineEdit* Edit;
  TFormStorage* Storage;

 protected:
  // A close event arrives already accepted, so without a CloseCheck the window closes. The check
  // can refuse by ignoring the event or by throwing.
  void closeEvent(QCloseEvent* event) override {
    if (CloseCheck) CloseCheck(event);
  }
};

}  // namespace pl

using namespace pl;

class TestFormStorage : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void savesPlacementAndPropertiesWhenTheWindowCloses();
  void restoresAtEveryShowing();
  void restoreRules_data();
  void restoreRules();
  void placePartlyOffTheScreenIsMovedOntoIt();
  void fitOnScreen_data();
  void fitOnScreen();
  void nothingIsWrittenForAWindowNeverShown();
  void savesAtDestructionOnlyWhenStillOpen();
  void aCloseTheWindowRefusesSavesNothing();
  void failedWriteIsShownOnceAndRetriedAtDestruction();
  void failingRestoreHandlerIsShownAndTheWindowStillSaves();
  void activeControl();
  void dialogThatFinishesSaves();
  void recentListThroughTheStore();
  void storedListBelievesTheCountOnlyAsFarAsTheItems_data();
  void storedListBelievesTheCountOnlyAsFarAsTheItems();

 private:
  std::unique_ptr<TTestForm> MakeForm(const QString& section = {});
  QString Read(const QString& section, const QString& key) const {
    return TIniFile(path_).ReadString(section, key, QStringLiteral("<none>"));
  }
  void WriteFile(const QByteArray& bytes) { pl::test::WriteAll(path_, bytes); }
  // One directory serves the whole run, so files made outside path_ must be removed by the test
  // that made them.
  QTemporaryDir dir_;
  QString path_;
};

// Qt Test calls this before each test and each data row. Removing the file and resetting the hooks
// keeps saved values, messages and unused answers from reaching the next one.
void TestFormStorage::init() {
  path_ = dir_.filePath(QStringLiteral("pl.ini"));
  QFile::remove(path_);
  DialogHooks::Reset();
}

// Returns the form not yet shown, so nothing has been restored and a test can still set its own
// starting values. An empty section leaves the storage to use the class name.
std::unique_ptr<TTestForm> TestFormStorage::MakeForm(const QString& section) {
  auto form = std::make_unique<TTestForm>();
  form->Storage->SetIniFileName(path_);
  form->Storage->SetIniSection(section);
  // "Gone" names no child, so that entry must be passed over both on saving and on restoring.
  // Items stands before CheckedIndex, since setting the items drops the check.
  form->Storage->SetStoredProps({QStringLiteral("Find.StartDir"), QStringLiteral("Find.Depth"),
                                 QStringLiteral("Find.Deep"), QStringLiteral("Tree.Items"),
                                 QStringLiteral("Tree.CheckedIndex"), QStringLiteral("Gone.Text")});
  return form;
}

static QString ScreenSuffix() {
  // The whole screen counts here, panels included: a screen of 1280 by 900 gives "(1280x900)".
  const QSize s = QGuiApplication::primaryScreen()->size();
  return QStringLiteral("(%1x%2)").arg(s.width()).arg(s.height());
}

void TestFormStorage::savesPlacementAndPropertiesWhenTheWindowCloses() {
  auto form = MakeForm();
  form->move(100, 120);
  form->show();
  // The blanks around the value are lost in the file, but its own quotes survive: the writer adds
  // a second pair, because reading takes one pair off.
  form->Find->SetStartDir(QStringLiteral("  \"C:\\Glyphs\"  "));
  form->Find->Depth = -3;
  form->Find->Deep = true;
  form->Tree->SetItems({QStringLiteral("/b"), QStringLiteral("/a"), QStringLiteral("'q'")});
  // Sorting gives "'q'", "/a", "/b", as the apostrophe comes before the slash, so index 1 is "/a".
  form->Tree->SetCheckedIndex(1);
  form->close();
  QVERIFY(!form->isVisible());

  const QString ppi = QString::number(qRound(form->screen()->logicalDotsPerInch()));
  const QRect frame = form->frameGeometry();  // the placement record counts the frame
  // Right and bottom are one past the last pixel. A frame of 287 by 289 at (100, 120) gives
  // 100,120,387,409, where QRect::right() would give 386.
  const QByteArray norm = QStringLiteral("%1,%2,%3,%4")
                              .arg(frame.left())
                              .arg(frame.top())
                              .arg(frame.left() + frame.width())
                              .arg(frame.top() + frame.height())
                              .toLatin1();
  QCOMPARE(frame.topLeft(), QPoint(100, 120));
  const QString suffix = ScreenSuffix();
  TIniFile ini(path_);
  // A list property gets a section of its own, so Tree_Items is missing from the keys of the main
  // section.
  QCOMPARE(ini.ReadSections(),
           (QStringList{QStringLiteral("TTestForm"), QStringLiteral("TTestForm.Tree_Items")}));
  // Each position is written twice, under a key for this screen size and under a plain one, which
  // serves when the file is read on a screen of another size.
  QCOMPARE(ini.ReadSection(QStringLiteral("TTestForm")),
           (QStringList{QStringLiteral("FormVersion"), QStringLiteral("Flags"),
                        QStringLiteral("ShowCmd"), QStringLiteral("PixelsPerInch"),
                        QStringLiteral("MinMaxPos") + suffix, QStringLiteral("MinMaxPos"),
                        QStringLiteral("NormPos") + suffix, QStringLiteral("NormPos"),
                        QStringLiteral("Visible"), QStringLiteral("Find_StartDir"),
                        QStringLiteral("Find_Depth"), QStringLiteral("Find_Deep"),
                        QStringLiteral("Tree_CheckedIndex")}));
  QFile file(path_);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The file is compared byte for byte, so the order of keys, the line ends and the absence of
  // spaces are part of what is tested. Visible is 0 because this save belongs to the closing.
  const QByteArray expected =
      "[TTestForm]\nFormVersion=0\nFlags=0\nShowCmd=1\nPixelsPerInch=" + ppi.toLatin1() +
      "\nMinMaxPos" + suffix.toLatin1() + "=-1,-1,-1,-1\nMinMaxPos=-1,-1,-1,-1\nNormPos" +
      suffix.toLatin1() + "=" + norm + "\nNormPos=" + norm +
      "\nVisible=0\n"
      "Find_StartDir=\"\"C:\\Glyphs\"\"\nFind_Depth=-3\nFind_Deep=1\nTree_CheckedIndex=1\n"
      "[TTestForm.Tree_Items]\nCount=3\nItem0=\"'q'\"\nItem1=/a\nItem2=/b\n";
  QCOMPARE(text, expected);
}

void TestFormStorage::restoresAtEveryShowing() {
  auto form = MakeForm(QStringLiteral("Favorites"));
  form->show();
  form->Find->SetStartDir(QStringLiteral("\"/quoted\""));
  form->Find->Depth = 7;
  form->Tree->SetItems({QStringLiteral("/x"), QStringLiteral("/y")});
  form->Tree->SetCheckedIndex(1);
  form->close();

  // Changed in memory while hidden: the next showing brings back the file's values.
  form->Find->SetStartDir(QStringLiteral("/elsewhere"));
  form->Find->Depth = 1;
  form->Tree->SetItems({QStringLiteral("/z")});
  QList<int> checkedSeenByHandler;  // everything is in place before the handler runs
  QObject* sender = nullptr;
  // The handler notes the checked index at the moment it runs. The list was just replaced by one
  // without a check, so the 1 expected below can come only from the file, and after the items were
  // in place.
  form->Storage->OnRestorePlacement = [&](QObject* s) {
    sender = s;
    checkedSeenByHandler << form->Tree->CheckedIndex();
  };
  form->show();
  QCOMPARE(checkedSeenByHandler, QList<int>{1});
  QCOMPARE(sender, form->Storage);
  QCOMPARE(form->Find->StartDir(), QStringLiteral("\"/quoted\""));
  QCOMPARE(form->Find->Depth, 7);
  QCOMPARE(form->Tree->Items(), (QStringList{QStringLiteral("/x"), QStringLiteral("/y")}));

  // An emptied list leaves no section; the next showing keeps the list in memory.
  form->Tree->Clear();
  form->close();
  QVERIFY(!TIniFile(path_).SectionExists(QStringLiteral("Favorites.Tree_Items")));
  form->Tree->SetItems({QStringLiteral("/kept")});
  form->show();
  QCOMPARE(form->Tree->Items(), QStringList{QStringLiteral("/kept")});
  // The handler ran once for each of the two showings since it was set.
  QCOMPARE(checkedSeenByHandler.size(), 2);
}

void TestFormStorage::restoreRules_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<bool>("handlerRuns");
  QTest::addColumn<QPoint>("position");  // (-1,-1): left where it was
  QTest::addColumn<bool>("minimized");
  QTest::addColumn<QString>("startDir");
  QTest::addColumn<int>("depth");
  QTest::addColumn<QStringList>("items");

  const QByteArray suffix = ScreenSuffix().toLatin1();
  const QByteArray ppi =
      QByteArray::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
  // The two positions differ on purpose, so the result shows which key was used. The rectangles
  // measure 287 by 289, the form's own size: 317 - 30 and 329 - 40.
  const QByteArray placed =
      "PixelsPerInch=" + ppi + "\nNormPos" + suffix + "=30,40,317,329\nNormPos=1,2,289,291\n";
  const QStringList start{QStringLiteral("/start")};

  // An empty byte array means that no file is written at all. The form then keeps the values the
  // test gave it, and the handler still runs.
  QTest::newRow("no file: defaults")
      << QByteArray() << true << QPoint(-1, -1) << false << "/start" << 5 << start;
  QTest::newRow("placement of this screen size")
      << ("[TTestForm]\n" + placed) << true << QPoint(30, 40) << false << "/start" << 5 << start;
  // The key for a 1 by 1 screen fits no real one, so the plain NormPos has to be taken.
  QTest::newRow("another screen size: the plain keys")
      << ("[TTestForm]\nPixelsPerInch=" + ppi + "\nNormPos(1x1)=9,9,99,99\nNormPos=50,60,337,349\n")
      << true << QPoint(50, 60) << false << "/start" << 5 << start;
  QTest::newRow("other pixels per inch: no position, the show state still")
      << QByteArray("[TTestForm]\nPixelsPerInch=1\nNormPos=30,40,317,329\nShowCmd=2\n") << true
      << QPoint(-1, -1) << true << "/start" << 5 << start;
  QTest::newRow("a place on no screen is not taken")
      << ("[TTestForm]\nPixelsPerInch=" + ppi + "\nNormPos=-9000,-9000,-8700,-8700\n") << true
      << QPoint(-1, -1) << false << "/start" << 5 << start;
  // The version -1 is below the form's own 0, and that makes the whole file void, the otherwise
  // good position included.
  QTest::newRow("older version: nothing restored, no handler")
      << ("[TTestForm]\nFormVersion=-1\n" + placed + "ShowCmd=2\nFind_StartDir=/x\nFind_Depth=3\n")
      << false << QPoint(-1, -1) << false << "/start" << 5 << start;
  // Blanks outside the quotes, the quotes and the blanks inside them all go, which leaves
  // "spaced". Numbers may be hexadecimal: 0x10 is 16.
  QTest::newRow("values and numbers")
      << QByteArray("[TTestForm]\nFind_StartDir=  ' spaced '  \nFind_Depth=0x10\n") << true
      << QPoint(-1, -1) << false << "spaced" << 16 << start;
  // A key that is present but holds no number replaces the 5 by 0; just a missing key keeps the
  // value in memory.
  QTest::newRow("no number gives 0") << QByteArray("[TTestForm]\nFind_Depth=many\n") << true
                                     << QPoint(-1, -1) << false << "/start" << 0 << start;
  // Item1 is missing and reads as an empty string. The list then sorts its three entries, so the
  // empty one comes first and "/a" comes before "/b".
  QTest::newRow("list: missing items read empty")
      << QByteArray("[TTestForm.Tree_Items]\nCount=3\nItem0=/b\nItem2=/a\n") << true
      << QPoint(-1, -1) << false << "/start" << 5
      << QStringList{QString(), QStringLiteral("/a"), QStringLiteral("/b")};
  QTest::newRow("list: a count past what the file holds")
      << QByteArray("[TTestForm.Tree_Items]\nCount=2000000000\nItem0=/only\n") << true
      << QPoint(-1, -1) << false << "/start" << 5 << QStringList{QStringLiteral("/only")};
  // Of the 2999999 missing items no more than kMaxMissingItems are filled in as empty strings, and
  // the one real item follows. A damaged count can thus not use up the memory.
  QTest::newRow("list: a huge count and one far item")
      << QByteArray("[TTestForm.Tree_Items]\nCount=3000000\nItem2999999=/far\n") << true
      << QPoint(-1, -1) << false << "/start" << 5
      << (QStringList(pl::kMaxMissingItems, QString()) << QStringLiteral("/far"));
  QTest::newRow("list: count no number leaves the list")
      << QByteArray("[TTestForm.Tree_Items]\nCount=x\nItem0=/a\n") << true << QPoint(-1, -1)
      << false << "/start" << 5 << start;
}

void TestFormStorage::restoreRules() {
  QFETCH(QByteArray, file);
  QFETCH(bool, handlerRuns);
  QFETCH(QPoint, position);
  QFETCH(bool, minimized);
  QFETCH(QString, startDir);
  QFETCH(int, depth);
  QFETCH(QStringList, items);
  // No restoring has happened before show(), so the values set below are the ones a row expects
  // wherever the file has nothing to say.
  if (!file.isEmpty()) WriteFile(file);
  auto form = MakeForm();
  form->Find->SetStartDir(QStringLiteral("/start"));
  form->Find->Depth = 5;
  form->Tree->SetItems({QStringLiteral("/start")});
  form->move(200, 210);
  bool ran = false;
  form->Storage->OnRestorePlacement = [&](QObject*) { ran = true; };
  form->show();
  QCOMPARE(ran, handlerRuns);
  // (-1, -1) in the table stands for "not moved", which here means still at (200, 210).
  QCOMPARE(form->pos(), position == QPoint(-1, -1) ? QPoint(200, 210) : position);
  QCOMPARE(form->size(), QSize(287, 289));  // a window that cannot be resized keeps its size
  QCOMPARE(form->isMinimized(), minimized);
  QCOMPARE(form->Find->StartDir(), startDir);
  QCOMPARE(form->Find->Depth, depth);
  QCOMPARE(form->Tree->Items(), items);
}

// A placement stored at another scale or on a larger screen: the window
// opens wholly on the screen, as near the stored place as it can.
void TestFormStorage::placePartlyOffTheScreenIsMovedOntoIt() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QByteArray ppi =
      QByteArray::number(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
  // The stored corner leaves 100 by 50 pixels for a window of at least 287 by 289, so it has to
  // move left and up. The 9999 for right and bottom has no effect, as the size is fixed.
  const QPoint stored(area.left() + area.width() - 100, area.top() + area.height() - 50);
  WriteFile("[TTestForm]\nPixelsPerInch=" + ppi + "\nNormPos=" + QByteArray::number(stored.x()) +
            "," + QByteArray::number(stored.y()) + ",9999,9999\n");
  auto form = MakeForm();
  form->show();
  // The frame's borders are known for certain only once the window system has put the window up.
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  const QRect frame = form->frameGeometry();
  QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                .arg(frame.x())
                                                .arg(frame.y())
                                                .arg(frame.width())
                                                .arg(frame.height())));
  // Touching both edges shows that the window moved no further than it had to.
  QCOMPARE(frame.bottomRight(), area.bottomRight());
  QCOMPARE(form->size(), QSize(287, 289));
}

// The areas are made up, so arrangements of screens can be tried that the machine running the test
// does not have.
void TestFormStorage::fitOnScreen_data() {
  QTest::addColumn<QRect>("frame");
  QTest::addColumn<QList<QRect>>("areas");
  QTest::addColumn<QRect>("fitted");
  const QList<QRect> one{QRect(0, 0, 1280, 900)};
  // Two screens side by side, the right one smaller.
  const QList<QRect> two{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};
  QTest::newRow("on the screen: stays")
      << QRect(10, 20, 300, 200) << one << QRect(10, 20, 300, 200);
  // The left edge becomes 1280 - 574 = 706 and the top 900 - 578 = 322; the size stays.
  QTest::newRow("past the right and bottom edges")
      << QRect(712, 650, 574, 578) << one << QRect(706, 322, 574, 578);
  QTest::newRow("past the left and top edges")
      << QRect(-50, -20, 300, 200) << one << QRect(0, 0, 300, 200);
  // The frame covers x from 1200 to 1499: 80 columns lie on the left screen and 220 on the right,
  // so it goes to the right one, whose left edge is 1280.
  QTest::newRow("onto the screen that holds most of it")
      << QRect(1200, 100, 300, 200) << two << QRect(1280, 100, 300, 200);
  // The right screen is just 768 high, so the top becomes 768 - 200 = 568, although the left
  // screen would have had room at 700.
  QTest::newRow("past the bottom of the smaller screen")
      << QRect(1500, 700, 300, 200) << two << QRect(1500, 568, 300, 200);
  // The right screen ends at 1280 + 1024 = 2304, and less the width of 300 that makes 2004.
  QTest::newRow("on no screen: onto the nearest")
      << QRect(3000, 100, 300, 200) << two << QRect(2004, 100, 300, 200);
  // Only the width is too large: it is cut to 1280 and the left edge goes to 0, while top and
  // height stay.
  QTest::newRow("larger than the screen: made smaller, its corner on the screen's")
      << QRect(100, 100, 1400, 300) << one << QRect(0, 100, 1280, 300);
  QTest::newRow("the part a panel leaves")
      << QRect(10, 0, 300, 200) << QList<QRect>{QRect(0, 30, 1280, 870)} << QRect(10, 30, 300, 200);
  QTest::newRow("no screen: as it is")
      << QRect(-50, -20, 300, 200) << QList<QRect>{} << QRect(-50, -20, 300, 200);
}

void TestFormStorage::fitOnScreen() {
  QFETCH(QRect, frame);
  QFETCH(QList<QRect>, areas);
  QFETCH(QRect, fitted);
  QCOMPARE(FitOnScreen(frame, areas), fitted);
}

void TestFormStorage::nothingIsWrittenForAWindowNeverShown() {
  WriteFile("[Favorites]\nTree_CheckedIndex=4\n");
  {
    // The form is destroyed at the end of this block without having been shown. It never read the
    // file, so saving here would replace stored values with start-up ones.
    auto form = MakeForm(QStringLiteral("Favorites"));
    form->Tree->Add(QStringLiteral("/added at start-up"));
  }
  QCOMPARE(Read(QStringLiteral("Favorites"), QStringLiteral("Tree_CheckedIndex")),
           QStringLiteral("4"));
  QVERIFY(!TIniFile(path_).SectionExists(QStringLiteral("Favorites.Tree_Items")));
}

void TestFormStorage::savesAtDestructionOnlyWhenStillOpen() {
  {
    auto form = MakeForm();
    form->show();
    form->Find->SetStartDir(QStringLiteral("/open at the end"));
  }
  QCOMPARE(Read(QStringLiteral("TTestForm"), QStringLiteral("Visible")), QStringLiteral("1"));
  QCOMPARE(Read(QStringLiteral("TTestForm"), QStringLiteral("Find_StartDir")),
           QStringLiteral("/open at the end"));
  {
    // This form reads "/open at the end" when shown and writes it back when closed. The change
    // after that stays in memory, because destroying a form that is closed and saved writes
    // nothing more.
    auto form = MakeForm();
    form->show();
    form->close();
    form->Find->SetStartDir(QStringLiteral("/changed after closing"));
  }
  QCOMPARE(Read(QStringLiteral("TTestForm"), QStringLiteral("Visible")), QStringLiteral("0"));
  QCOMPARE(Read(QStringLiteral("TTestForm"), QStringLiteral("Find_StartDir")),
           QStringLiteral("/open at the end"));
}

void TestFormStorage::aCloseTheWindowRefusesSavesNothing() {
  auto form = MakeForm();
  form->show();
  form->CloseCheck = [](QCloseEvent* e) { e->ignore(); };  // "Save changes?" answered Cancel
  QVERIFY(!form->close());
  form->CloseCheck = [](QCloseEvent*) { throw EWriteError(); };  // a close handler that fails
  // The exception ends up in a message box, and the answer for it must be waiting before close()
  // is called.
  DialogHooks::SetNextAnswer(mrOk);
  QVERIFY(!form->close());
  QVERIFY(form->isVisible());
  // One message for two failed attempts: refusing by ignoring the event is silent, and only the
  // exception is shown.
  QCOMPARE(DialogHooks::Messages(), QStringList{QStringLiteral("Stream-Write-Fehler")});
  QVERIFY(!QFile::exists(path_));
  form->CloseCheck = nullptr;
  QVERIFY(form->close());
  // The two refusals leave no trace, and the close that succeeds saves as usual.
  QCOMPARE(Read(QStringLiteral("TTestForm"), QStringLiteral("Visible")), QStringLiteral("0"));
}

void TestFormStorage::failedWriteIsShownOnceAndRetriedAtDestruction() {
  // This directory does not exist yet, so creating the file in it fails with ENOENT until a pass
  // makes the directory.
  const QString blocked = dir_.filePath(QStringLiteral("later"));
  const QString file = blocked + QStringLiteral("/pl.ini");
  for (const bool mendedInBetween : {true, false}) {
    DialogHooks::Reset();
    // One message is expected, but three answers are queued, so that a repeated message would find
    // an answer and show up in the count.
    for (int i = 0; i < 3; ++i) DialogHooks::SetNextAnswer(mrOk);
    {
      auto form = MakeForm();
      form->Storage->SetIniFileName(file);
      form->show();
      form->Find->SetStartDir(QStringLiteral("/kept"));
      form->close();
      QVERIFY(!form->isVisible());
      // The window closes although the save failed; the user sees the error but is not held back
      // by it.
      QCOMPARE(DialogHooks::Messages(), QStringList{pl::EFCreateError(file, ENOENT).Message()});
      if (mendedInBetween) QVERIFY(QDir().mkpath(blocked));
    }
    // The form has been destroyed by now and the save was tried again. Still one message in both
    // passes, so a second failure is silent.
    QCOMPARE(DialogHooks::Messages().size(), 1);
    if (mendedInBetween) {
      QCOMPARE(TIniFile(file).ReadString(QStringLiteral("TTestForm"),
                                         QStringLiteral("Find_StartDir"), {}),
               QStringLiteral("/kept"));
      // Takes the directory away again, or the second pass would find it and its first write would
      // succeed.
      QVERIFY(QDir(blocked).removeRecursively());
    } else {
      QVERIFY(!QFile::exists(file));
    }
  }
}

void TestFormStorage::failingRestoreHandlerIsShownAndTheWindowStillSaves() {
  WriteFile("[TTestForm]\nFind_StartDir=/broken.plk\n");
  DialogHooks::SetNextAnswer(mrOk);
  {
    auto form = MakeForm();
    form->Storage->OnRestorePlacement = [](QObject*) { throw EReadError(); };
    form->show();
    QVERIFY(form->isVisible());
    QCOMPARE(DialogHooks::Messages(), QStringList{QStringLiteral("Stream-Read-Fehler")});
    form->Find->SetStartDir(QStringLiteral("/broken.plk"));
  }
  QCOMPARE(Read(QStringLiteral("TTestForm"), QStringLiteral("Find_StartDir")),
           QStringLiteral("/broken.plk"));
  // The failed handler does not count as a failed showing: the form was open when destroyed, so it
  // was saved with Visible=1.
  QCOMPARE(Read(QStringLiteral("TTestForm"), QStringLiteral("Visible")), QStringLiteral("1"));

  // A property whose component refuses the stored value is skipped silently.
  WriteFile("[TTestForm]\nFind_Refuses=x\nFind_Depth=2\n");
  auto form = MakeForm();
  // The refused property comes first, so a Depth of 2 shows that restoring went on after the
  // exception.
  form->Storage->SetStoredProps({QStringLiteral("Find.Refuses"), QStringLiteral("Find.Depth")});
  // Clears the message left by the first half, since the test ends by expecting none.
  DialogHooks::Reset();
  form->show();
  QCOMPARE(form->Find->Depth, 2);
  QVERIFY(DialogHooks::Messages().isEmpty());
}

void TestFormStorage::activeControl() {
  WriteFile("[PackDir]\nActiveControl=Edit\n");
  auto form = MakeForm(QStringLiteral("PackDir"));
  form->Storage->SetOptions(fpActiveControl);
  form->Storage->SetStoredProps({});
  // The focus starts elsewhere than the file says, so finding it on Edit proves that showing the
  // form moved it.
  form->Tree->setFocus();
  form->show();
  QCOMPARE(form->focusWidget(), form->Edit);
  form->Tree->setFocus();
  form->close();
  // The focus is recorded at closing, so the name from the file has been replaced by that of the
  // control used last.
  QCOMPARE(Read(QStringLiteral("PackDir"), QStringLiteral("ActiveControl")),
           QStringLiteral("Tree"));
  // Without the option the key is neither read nor written.
  auto other = MakeForm(QStringLiteral("Other"));
  other->Storage->SetOptions({});
  other->show();
  other->close();
  QCOMPARE(Read(QStringLiteral("Other"), QStringLiteral("ActiveControl")),
           QStringLiteral("<none>"));
}

// The dialog ends through accept(), not through a call to close() as the other forms do, and has
// to be saved all the same. It has no stored properties, so only its placement is written.
void TestFormStorage::dialogThatFinishesSaves() {
  QDialog dialog;
  auto* store = new TFormStorage(&dialog);
  store->SetIniFileName(path_);
  store->SetIniSection(QStringLiteral("Dialog"));
  // ShowModal would wait for a user. This hook takes the user's place and must be set before the
  // call.
  DialogHooks::SetNextModal([](QDialog* d) { d->accept(); });
  ShowModal(&dialog);
  QCOMPARE(Read(QStringLiteral("Dialog"), QStringLiteral("Visible")), QStringLiteral("0"));
  QVERIFY(store->SavedSinceShow());
}

void TestFormStorage::recentListThroughTheStore() {
  // Item_1 is missing and Item_30 lies past what the list holds. Reading skips both and closes the
  // gap, so two entries remain.
  WriteFile(
      "[TTestForm.Favmru]\nItem_0=/first\nItem_2=\"\"/quoted\"\"\nItem_30=/beyond capacity\n");
  auto form = MakeForm();
  auto* mru = new TMRUManager(form.get());
  mru->setObjectName(QStringLiteral("Favmru"));
  mru->SetIniStorage(form->Storage);
  int changes = 0;
  mru->OnChange = [&](QObject*) { ++changes; };
  form->show();
  QCOMPARE(mru->Strings(), (QStringList{QStringLiteral("/first"), QStringLiteral("\"/quoted\"")}));
  // Loading reports one change for the whole list, not one for each entry.
  QCOMPARE(changes, 1);
  mru->Add(QStringLiteral("/new"));
  form->close();
  TIniFile ini(path_);
  // The section is written afresh: numbering runs from 0 without gaps and the old Item_30 is gone.
  // "/new" went in at the front, which moves the quoted entry to Item_2.
  QCOMPARE(
      ini.ReadSection(QStringLiteral("TTestForm.Favmru")),
      (QStringList{QStringLiteral("Item_0"), QStringLiteral("Item_1"), QStringLiteral("Item_2")}));
  QCOMPARE(ini.ReadString(QStringLiteral("TTestForm.Favmru"), QStringLiteral("Item_2"), {}),
           QStringLiteral("\"/quoted\""));

  // With an IniSection, the list's section is "<section>\<class>.<name>".
  form->Storage->SetIniSection(QStringLiteral("Main"));
  QCOMPARE(form->Storage->LinkSection(mru->objectName()), QStringLiteral("Main\\TTestForm.Favmru"));
}

// The length comes from the count and from the items that exist, whichever ends first. A count
// that is 0 or no number gives no list, which differs from an empty one: the caller then keeps
// what it has.
void TestFormStorage::storedListBelievesTheCountOnlyAsFarAsTheItems_data() {
  QTest::addColumn<QString>("count");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<int>("size");       // -1: no list
  QTest::addColumn<QString>("items");  // the indices read, in order
  QTest::newRow("all there") << "3" << QStringList{"Count", "Item0", "Item1", "Item2"} << 3
                             << "0,1,2";
  QTest::newRow("a gap reads empty") << "3" << QStringList{"Item0", "Item2"} << 3 << "0,2";
  QTest::newRow("items past the count are not read")
      << "1" << QStringList{"Item0", "Item5"} << 1 << "0";
  // The count says 9, but the last item is number 1, so the list ends there with two entries, the
  // first of them empty.
  QTest::newRow("the list ends at the last item") << "9" << QStringList{"Item1"} << 2 << "1";
  QTest::newRow("no item at all") << "9" << QStringList{"Count"} << 0 << "";
  // Keys are compared without regard to case, so "ITEM1" and "item1" are one item and it is read
  // once.
  QTest::newRow("letter case of keys, doubles once")
      << "3" << QStringList{"ITEM1", "item1", "Item0"} << 2 << "0,1";
  // Only the plain decimal form names an item. Item4 is thus the one item found, and indices 0 to
  // 4 make five entries.
  QTest::newRow("leading zeros and signs name no item")
      << "9" << QStringList{"Item01", "Item-1", "Item+2", "Item 3", "Item4"} << 5 << "4";
  // Nearly two million items are missing between these three. Empty entries are added up to the
  // allowance, and the real items beyond it move together, so none of them is lost.
  QTest::newRow("gaps beyond the allowance close up")
      << "2000000" << QStringList{"Item0", "Item5000", "Item1999999"} << 3 + pl::kMaxMissingItems
      << "0,5000,1999999";
  QTest::newRow("count 0") << "0" << QStringList{"Item0"} << -1 << "";
  QTest::newRow("count no number") << "many" << QStringList{"Item0"} << -1 << "";
}

void TestFormStorage::storedListBelievesTheCountOnlyAsFarAsTheItems() {
  QFETCH(QString, count);
  QFETCH(QStringList, keys);
  QFETCH(int, size);
  QFETCH(QString, items);
  QStringList read;
  // The callback stands in for reading the file. It notes each index asked for, which shows that
  // missing items are not looked up.
  const auto list = pl::ReadStoredList(count, keys, [&](int i) {
    read << QString::number(i);
    return QStringLiteral("#%1").arg(i);
  });
  QCOMPARE(list ? int(list->size()) : -1, size);
  QCOMPARE(read.join(QLatin1Char(',')), items);
  // The last entry must be the last item read, so no empty entries may trail behind it.
  if (list && !read.isEmpty()) QCOMPARE(list->last(), QStringLiteral("#") + read.last());
}

QTEST_MAIN(TestFormStorage)
#include "tst_formstorage.moc"
