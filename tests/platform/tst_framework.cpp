// The framework pieces every window relies on: the application object that
// catches what a handler throws and ends the program, and the save dialog
// with its preview.
#include "common/BmpMaker.h"
#include "common/DiskFaults.h"
#include "common/Files.h"
#include "glyphwidgets/SavePictureDialog.h"
#include "platform/files/Bitmap.h"
#include "platform/files/Exception.h"
#include "platform/files/Thread.h"
#include "platform/store/FormStorage.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Dialogs.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace Hooks = pl::DialogHooks;

namespace {
// An object whose handler fails as a command does.
class Throwing : public QObject {
 public:
  // Only QEvent::User sets off the failure. Other event types go to QObject, so the object
  // otherwise behaves normally.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw pl::EFOpenError(QStringLiteral("x.plk"));
    return QObject::event(e);
  }
};

// Execute does nothing, so the thread ends soon after Start() and the only code with an effect is
// the OnTerminate handler a test gives it.
class Idle : public pl::TThread {
 protected:
  void Execute() override {}
};

// A main window: closing it ends the program, as the program's main routine
// has it.
class MainWindow : public QWidget {
 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    pl::QuitAfterThisEvent();
  }
};
}  // namespace

class TestFramework : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test function and each data row. The hooks are static state
  // shared by the whole program, and the tests compare complete message lists, so a message left
  // over from an earlier test would make a later one fail.
  void init() { Hooks::Reset(); }
  void applicationShowsWhatAHandlerThrows();
  void applicationShowsWhatAWorkersEndHandlerThrows();
  void messageBoxShowsGermanButtonsAndOneBreakPerLineEnd();
  void programEndsOnlyAfterTheSettingsErrorBoxIsAnswered();
  void saveGlyphOnAFullDiskLeavesNoFile();
  void previewEnlargesSmallPictures_data();
  void previewEnlargesSmallPictures();
  void previewShowsTheHighlightedFile();
  void menusAnimate();
};

void TestFramework::applicationShowsWhatAHandlerThrows() {
  // The cast holds because main() creates a pl::TApplication and not a plain QApplication.
  QCOMPARE(static_cast<pl::TApplication*>(qApp)->Title(), QStringLiteral("Pictolumina 2.0"));
  Throwing target;
  // The answer has to be queued before the event is delivered, because the box comes up while
  // sendPostedEvents() is still running.
  Hooks::SetNextAnswer(pl::mrOk);
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  // Delivers the posted event at once, without a running loop. An exception the application did
  // not catch would leave this call and end the test here.
  QCoreApplication::sendPostedEvents(&target);
  QCOMPARE(Hooks::Messages(),
           QStringList{QStringLiteral("Datei x.plk kann nicht geöffnet werden.")});
  QCOMPARE(Hooks::Titles(), QStringList{QStringLiteral("Pictolumina 2.0")});
  // The loop goes on: the next event is delivered as usual.
  QTimer timer;
  // The spy is connected before the timer starts so that it cannot miss the timeout. Its wait()
  // runs an event loop for at most a second.
  QSignalSpy fired(&timer, &QTimer::timeout);
  timer.start(0);
  QVERIFY(fired.wait(1000));
}

void TestFramework::applicationShowsWhatAWorkersEndHandlerThrows() {
  Idle thread;
  // Set before Start(), since a thread with nothing to do may be over before the next line runs.
  thread.OnTerminate = [](pl::TThread*) { throw pl::EFOpenError(QStringLiteral("x.plk")); };
  Hooks::SetNextAnswer(pl::mrOk);
  thread.Start();
  // Keeps processing events while it polls. The messages are compared straight afterwards, so the
  // end handler must have run by the time Finished() turns true.
  QTRY_VERIFY(thread.Finished());
  QCOMPARE(Hooks::Messages(),
           QStringList{QStringLiteral("Datei x.plk kann nicht geöffnet werden.")});
  QCOMPARE(Hooks::Titles(), QStringList{QStringLiteral("Pictolumina 2.0")});
}

void TestFramework::messageBoxShowsGermanButtonsAndOneBreakPerLineEnd() {
  // The real box, answered by pressing its first button.
  QString shownText;
  QStringList captions;
  // Queued first because MessageDlg() does not return until the box is answered. The timer fires
  // inside the box's own event loop, where the box is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    shownText = box->text();
    for (QAbstractButton* b : box->buttons()) captions << b->text();
    box->buttons().first()->click();
  });
  const QString text = QStringLiteral(" No Directorys stored!\n\rSelect your Glyph Dir(s) now!");
  const int answer = pl::MessageDlg(text, pl::TMsgDlgType::mtConfirmation, pl::mbYes | pl::mbNo);
  // The pair "\n\r" in the text counts as one line end, so the box shows a single "\n" and no
  // empty line. The hooks record the text as it was passed in.
  QCOMPARE(shownText, QStringLiteral(" No Directorys stored!\nSelect your Glyph Dir(s) now!"));
  QCOMPARE(Hooks::Messages(), QStringList{text});
  QCOMPARE(Hooks::Titles(), QStringList{QStringLiteral("Bestätigung")});
  // The order of the buttons in a message box depends on the platform's style, so the captions are
  // sorted before they are compared. For the same reason the first button may be either Yes or No,
  // and both answers are accepted below.
  std::sort(captions.begin(), captions.end());
  QCOMPARE(captions, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
  QVERIFY(answer == pl::mrYes || answer == pl::mrNo);
}

void TestFramework::programEndsOnlyAfterTheSettingsErrorBoxIsAnswered() {
  // The settings cannot be saved as the main window closes (a file stands
  // where their folder should be, which stops root as well). The real error
  // box comes up once and stays until it is answered; then the program ends.
  QTemporaryDir dir;
  const QString blocker = dir.filePath(QStringLiteral("blocker"));
  pl::test::WriteAll(blocker, "x");
  const QString ini = blocker + QStringLiteral("/pl.ini");
  MainWindow window;
  auto* storage = new pl::TFormStorage(&window);
  storage->SetIniFileName(ini);
  window.show();

  QStringList shown;
  QTimer answer;
  // Polls every 20 ms, because the moment the box appears is not known. A tick without a visible
  // box does nothing. Each answered box adds its text to the list, so a second box would make the
  // list too long and fail the comparison.
  connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    shown << box->text();
    box->buttons().first()->click();
  });
  answer.start(20);
  // The zero timer puts the close off until exec() is running, so the request to quit comes from
  // inside the loop it has to end.
  QTimer::singleShot(0, &window, [&] { window.close(); });
  QCOMPARE(QApplication::exec(), 0);
  // A path that leads through a plain file fails with ENOTDIR, whatever rights the user has.
  QCOMPARE(shown, QStringList{pl::EFCreateError(ini, ENOTDIR).Message()});
  QVERIFY(!window.isVisible());
}

void TestFramework::saveGlyphOnAFullDiskLeavesNoFile() {
  pl::test::TFullDisk disk(pl::test::TFullDisk::SizeLimit);
  const QString path = disk.Path(QStringLiteral("arrow.bmp"));
  pl::TBitmap glyph;
  glyph.LoadFromBytes(pl::test::Bmp24(24, 24));
  pl::TSavePictureDialog save;
  save.InitialDir = QStringLiteral("/start/");
  // Stands in for the user's choice in the file dialog.
  Hooks::SetNextFileName(path);
  disk.Fill();
  // Stays empty if SaveGlyph() throws nothing, which makes the comparison below fail.
  QString message;
  try {
    save.SaveGlyph(QStringLiteral("arrow.bmp"), glyph);
  } catch (const pl::Exception& e) {
    message = e.Message();
  }
  // Comes before the comparisons, because a failing one returns from the test at once and would
  // skip it.
  disk.Unfill();
  PL_COMPARE_CREATE_ERROR(message, path, EFBIG);
  QVERIFY(disk.Entries().isEmpty());
  // The chosen path lies elsewhere, yet a failed save must leave the start folder as it was.
  QCOMPARE(save.InitialDir, QStringLiteral("/start/"));
}

// Small pictures grow by the largest whole factor that keeps the width within 96: 96 / 32 gives 3,
// so 32x16 becomes 96x48, while 96 / 64 gives 1 and 64x16 stays. Wider ones shrink in proportion,
// 192x48 to 96x24. QSize() is invalid and stands for no picture.
void TestFramework::previewEnlargesSmallPictures_data() {
  QTest::addColumn<QSize>("picture");
  QTest::addColumn<QSize>("preview");
  QTest::newRow("16x16 six times") << QSize(16, 16) << QSize(96, 96);
  QTest::newRow("24x24 four times") << QSize(24, 24) << QSize(96, 96);
  QTest::newRow("64x16 as it is") << QSize(64, 16) << QSize(64, 16);
  QTest::newRow("32x16 three times") << QSize(32, 16) << QSize(96, 48);
  QTest::newRow("larger, scaled down") << QSize(192, 48) << QSize(96, 24);
  QTest::newRow("none") << QSize() << QSize(0, 0);
}

void TestFramework::previewEnlargesSmallPictures() {
  QFETCH(QSize, picture);
  QFETCH(QSize, preview);
  QImage image;
  if (picture.isValid()) {
    image = QImage(picture, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setPixelColor(0, 0, Qt::yellow);
  }
  const QImage out = pl::TSavePictureDialog::PreviewOf(image);
  QCOMPARE(out.size(), preview);
  // Leaves out the row that is scaled down. For 16x16 the factor is 96 / 16 = 6, so pixel (5, 5)
  // is the last yellow one on the diagonal and (6, 6) the first blue one. Smooth scaling would
  // blend the two.
  if (picture.isValid() && preview.width() >= picture.width()) {
    const int factor = preview.width() / picture.width();
    // Sharp pixels: the enlarged corner pixel is a solid block.
    QCOMPARE(out.pixelColor(factor - 1, factor - 1), QColor(Qt::yellow));
    QCOMPARE(out.pixelColor(factor, factor), QColor(Qt::blue));
  }
}

void TestFramework::previewShowsTheHighlightedFile() {
  QTemporaryDir dir;
  QImage existing(24, 24, QImage::Format_RGB32);
  existing.fill(Qt::green);
  const QString path = dir.filePath(QStringLiteral("there.bmp"));
  QVERIFY(existing.save(path, "BMP"));
  QImage own(16, 16, QImage::Format_RGB32);
  own.fill(Qt::red);

  pl::TSavePictureDialog save;
  save.Title = QStringLiteral("Save Glyph to File");
  save.Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
  save.InitialDir = dir.path();
  save.SetPicture(own);
  QColor before, during, after;
  QString sizeText;
  // Runs in place of the user while Execute() has the dialog open. The colours are only collected
  // here and compared once the dialog is over.
  Hooks::SetNextModal([&](QDialog* dialog) {
    auto* fd = qobject_cast<QFileDialog*>(dialog);
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("PreviewImage"));
    before = label->pixmap().toImage().pixelColor(5, 5);
    // Emitted by hand, as if the user had highlighted the file in the list.
    emit fd->currentChanged(path);
    during = label->pixmap().toImage().pixelColor(5, 5);
    sizeText = dialog->findChild<QLabel*>(QStringLiteral("PreviewSize"))->text();
    // No such file exists, so the preview has to go back to the dialog's own picture.
    emit fd->currentChanged(dir.filePath(QStringLiteral("new.bmp")));
    after = label->pixmap().toImage().pixelColor(5, 5);
    // Rejecting the dialog is what makes Execute() return false.
    dialog->reject();
  });
  QVERIFY(!save.Execute());
  QCOMPARE(before, QColor(Qt::red));
  QCOMPARE(during, QColor(Qt::green));
  QCOMPARE(sizeText, QStringLiteral("24 x 24"));
  QCOMPARE(after, QColor(Qt::red));
}

int main(int argc, char** argv) {
  // Written out in place of QTEST_MAIN, which would create a plain QApplication that does not show
  // what handlers throw. It is declared before the test object, so it also outlives it.
  pl::TApplication app(argc, argv);
  TestFramework test;
  return QTest::qExec(&test, argc, argv);
}

void TestFramework::menusAnimate() {
  pl::EnableMenuAnimation();
  QVERIFY(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
}

#include "tst_framework.moc"
