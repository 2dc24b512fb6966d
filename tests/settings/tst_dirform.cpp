/*
 * Checks the folder picker TDirForm together with two helpers, MatchesMask() and MinimizeName().
 * The picker shares two pieces of global state with the program: it starts at the process's
 * working directory and moves it when a folder is opened, and Ok writes the opened folder to
 * SelectedPath. init() therefore builds a new folder tree, makes it the working directory and
 * presets SelectedPath before each test, and cleanup() restores the old directory. Dialog hooks
 * answer message boxes and drive the modal run.
 */
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/FileCtrls.h"
#include "settings/Dirs.h"
#include "settings/Global.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace pl;

class TestDirForm : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void opensAtTheWorkingDirectoryAndOkTakesIt();
  void openingAFolderFollowsTheWorkingDirectoryAndTheLists();
  void highlightedIsNotOpened();
  void cancelLeavesSelectedPath();
  void theRootKeepsItsSeparator();
  void aFolderThatCannotBeEnteredIsReported();
  void okInTheRealDialog();
  void masks_data();
  void masks();
  void shortenedLabel_data();
  void shortenedLabel();

 private:
  // Returns the texts of the folder list from top to bottom, so that an index in the result is
  // also a row of the list.
  QStringList Lines(const TDirForm& form) const {
    QStringList out;
    for (int i = 0; i < form.DirListBox()->count(); ++i) out << form.DirListBox()->item(i)->text();
    return out;
  }
  QStringList Files(const TDirForm& form) const {
    QStringList out;
    for (int i = 0; i < form.findChild<pl::TFileListBox*>(QStringLiteral("FileListBox1"))->count();
         ++i)
      out << form.findChild<pl::TFileListBox*>(QStringLiteral("FileListBox1"))->item(i)->text();
    return out;
  }
  // Gives the first row with exactly this text, or -1 if there is none. Levels of the path stand
  // above the sub-folders, so a level wins over a sub-folder of the same name.
  int Row(const TDirForm& form, const QString& text) const {
    return int(Lines(form).indexOf(text));
  }

  QTemporaryDir tmp_;
  QString root_;
  // The working directory before the test; it belongs to the whole process, so cleanup() has to
  // put it back.
  QString saved_;
};

void TestDirForm::init() {
  saved_ = QDir::currentPath();
  root_ = QDir::cleanPath(tmp_.path() + QStringLiteral("/walk"));
  // Tests may delete folders from the tree, so it is built again each time. The names with a
  // leading dot are there to prove that hidden entries are left out.
  QDir(root_).removeRecursively();
  QDir dir;
  for (const char* d : {"glyphs", "Empty", "zeta", ".hidden", "glyphs/inner"}) {
    QVERIFY(dir.mkpath(root_ + QLatin1Char('/') + QLatin1String(d)));
  }
  for (const char* f : {"glyphs/b.bmp", "glyphs/A.BMP", "glyphs/notes.txt", "glyphs/.dot.bmp"}) {
    QFile file(root_ + QLatin1Char('/') + QLatin1String(f));
    QVERIFY(file.open(QIODevice::WriteOnly));
  }
  // This must come before a test creates its form, which reads the working directory when it is
  // constructed.
  QVERIFY(QDir::setCurrent(root_));
  // A marker that is no real path, so a test can tell whether Ok wrote the variable.
  SelectedPath = QStringLiteral("unchanged");
  DialogHooks::Reset();
}

void TestDirForm::cleanup() { QDir::setCurrent(saved_); }

void TestDirForm::opensAtTheWorkingDirectoryAndOkTakesIt() {
  TDirForm form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Select Directory"));
  QCOMPARE(form.DirListBox()->Directory(), root_);
  // The path level by level, then the sub-folders; hidden ones left out.
  const QStringList lines = Lines(form);
  QCOMPARE(lines.first(), QStringLiteral("/"));
  // Taking the lines from "walk" on skips the levels above it, which depend on where the temporary
  // directory lies.
  QCOMPARE(lines.mid(lines.indexOf(QStringLiteral("walk"))),
           (QStringList{QStringLiteral("walk"), QStringLiteral("Empty"), QStringLiteral("glyphs"),
                        QStringLiteral("zeta")}));
  QCOMPARE(form.findChild<pl::TFileListBox*>(QStringLiteral("FileListBox1"))->Mask(),
           QStringLiteral("*.*"));
  // With a default or auto-default button, Enter in the folder list would press that button
  // instead of opening the highlighted folder.
  QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("Button1"))->isDefault() &&
          !form.findChild<QPushButton*>(QStringLiteral("Button1"))->autoDefault() &&
          !form.findChild<QPushButton*>(QStringLiteral("Button2"))->autoDefault());
  form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  QCOMPARE(SelectedPath, root_);
  QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestDirForm::openingAFolderFollowsTheWorkingDirectoryAndTheLists() {
  TDirForm form;
  // The mask is set before a folder is opened, to show that it stays in force when the list moves
  // on.
  form.findChild<pl::TFileListBox*>(QStringLiteral("FileListBox1"))
      ->SetMask(QStringLiteral("*.bmp"));
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // A double click opens (QTest's double click comes without its first click).
  const int glyphs = Row(form, QStringLiteral("glyphs"));
  // visualItemRect() gives viewport coordinates, so the mouse events go to the viewport and not to
  // the list itself.
  const QRect line = form.DirListBox()->visualItemRect(form.DirListBox()->item(glyphs));
  QTest::mouseClick(form.DirListBox()->viewport(), Qt::LeftButton, {}, line.center());
  QTest::mouseDClick(form.DirListBox()->viewport(), Qt::LeftButton, {}, line.center());
  const QString opened = root_ + QStringLiteral("/glyphs");
  QCOMPARE(form.DirListBox()->Directory(), opened);
  QCOMPARE(QDir::currentPath(), opened);
  // A.BMP passes the lower-case mask, notes.txt fails it, and .dot.bmp fits it but is hidden.
  QCOMPARE(Files(form), (QStringList{QStringLiteral("A.BMP"), QStringLiteral("b.bmp")}));
  // The tooltip is HTML, so it is turned back into plain text before the comparison; escaped
  // characters in a path would otherwise differ.
  QCOMPARE(
      QTextDocumentFragment::fromHtml(form.findChild<QLabel*>(QStringLiteral("Label1"))->toolTip())
          .toPlainText(),
      opened);
  QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label1"))->textFormat(), Qt::PlainText);
  // Only the end is compared, as the path in front of it varies with the temporary directory.
  QVERIFY(form.findChild<QLabel*>(QStringLiteral("Label1"))
              ->text()
              .endsWith(QStringLiteral("/glyphs")));

  // Enter on a line opens it too: here a level of the path, back up.
  form.DirListBox()->setCurrentRow(Row(form, QStringLiteral("walk")));
  QTest::keyClick(form.DirListBox(), Qt::Key_Return);
  QCOMPARE(form.DirListBox()->Directory(), root_);
  QCOMPARE(QDir::currentPath(), root_);
  QVERIFY(Files(form).isEmpty());  // no matching files here; Ok still takes the folder
  QVERIFY(!form.isHidden());       // Enter pressed no button

  // A new picker starts where the last one left the working directory.
  form.DirListBox()->OpenItem(Row(form, QStringLiteral("zeta")));
  TDirForm next;
  QCOMPARE(next.DirListBox()->Directory(), root_ + QStringLiteral("/zeta"));
}

// Moving the highlight is not the same as opening: Ok takes the folder the list is in, not the
// line that is selected.
void TestDirForm::highlightedIsNotOpened() {
  TDirForm form;
  form.DirListBox()->setCurrentRow(Row(form, QStringLiteral("glyphs")));
  form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  QCOMPARE(SelectedPath, root_);
}

void TestDirForm::cancelLeavesSelectedPath() {
  // The first round cancels with Button2, the second by closing the window. Both must reject and
  // leave SelectedPath alone, although a folder was opened before.
  for (const bool titleBar : {false, true}) {
    SelectedPath.clear();
    TDirForm form;
    form.show();
    form.DirListBox()->OpenItem(Row(form, QStringLiteral("glyphs")));
    if (titleBar) {
      form.close();
    } else {
      form.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    }
    QVERIFY(SelectedPath.isEmpty());
    QCOMPARE(form.result(), int(QDialog::Rejected));
  }
}

void TestDirForm::theRootKeepsItsSeparator() {
  TDirForm form;
  // The drive box knows the volume of the current folder and moves the list to a root.
  QVERIFY(
      !form.findChild<pl::TDriveComboBox*>(QStringLiteral("DriveComboBox1"))->Drive().isEmpty());
  QVERIFY(root_.startsWith(
      form.findChild<pl::TDriveComboBox*>(QStringLiteral("DriveComboBox1"))->Drive()));
  // The entry is looked up by its data rather than its visible text; findData() returns -1 if
  // there is no such entry.
  const int slash = form.findChild<pl::TDriveComboBox*>(QStringLiteral("DriveComboBox1"))
                        ->findData(QStringLiteral("/"));
  QVERIFY(slash >= 0);
  // Changing the index from code does not emit activated(), which is kept for a choice by the
  // user, so the signal is sent by hand.
  emit form.findChild<pl::TDriveComboBox*>(QStringLiteral("DriveComboBox1"))->activated(slash);
  QCOMPARE(form.DirListBox()->Directory(), QStringLiteral("/"));
  QCOMPARE(Lines(form).first(), QStringLiteral("/"));
  form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  // Cutting the trailing separator here would leave an empty path, so the root must keep it.
  QCOMPARE(SelectedPath, QStringLiteral("/"));
}

void TestDirForm::aFolderThatCannotBeEnteredIsReported() {
  TDirForm form;
  form.show();
  // The row is taken while the folder exists. The list still shows it after the removal, so the
  // double click runs into a folder that is gone.
  const int gone = Row(form, QStringLiteral("zeta"));
  QVERIFY(QDir(root_ + QStringLiteral("/zeta")).removeRecursively());
  // The answer is set in advance because the message appears in the middle of the double click,
  // where the test could not respond.
  DialogHooks::SetNextAnswer(mrOk);
  const QRect line = form.DirListBox()->visualItemRect(form.DirListBox()->item(gone));
  QTest::mouseClick(form.DirListBox()->viewport(), Qt::LeftButton, {}, line.center());
  QTest::mouseDClick(form.DirListBox()->viewport(), Qt::LeftButton, {}, line.center());
  QCOMPARE(DialogHooks::Messages().size(), 1);
  QVERIFY(DialogHooks::Messages().first().startsWith(QStringLiteral("Systemfehler. Code: 2.")));
  QVERIFY(DialogHooks::Messages().first().contains(root_ + QStringLiteral("/zeta")));
  QVERIFY(form.isVisible());
  // The failed change must leave the list and the working directory together in the old folder.
  QCOMPARE(form.DirListBox()->Directory(), root_);
  QCOMPARE(QDir::currentPath(), root_);
}

void TestDirForm::okInTheRealDialog() {
  TDirForm form;
  DialogHooks::SetNextModal([](QDialog* d) {
    // A failing QVERIFY in here returns from the lambda only, not from the test function around
    // it.
    auto* picker = qobject_cast<TDirForm*>(d);
    QVERIFY(picker && picker->isVisible());
    // Neither button is the window's cancel button: Esc presses nothing.
    QTest::keyClick(picker->DirListBox(), Qt::Key_Escape);
    QVERIFY(picker->isVisible());
    picker->DirListBox()->OpenItem(
        int(picker->DirListBox()->count() - 1));  // "zeta", the last sub-folder
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  });
  QCOMPARE(ShowModal(&form), int(QDialog::Accepted));
  QCOMPARE(SelectedPath, root_ + QStringLiteral("/zeta"));
}

void TestDirForm::masks_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("mask");
  QTest::addColumn<bool>("matches");
  QTest::newRow("extension, A-Z without case") << "ARROW.BMP"
                                               << "*.bmp" << true;
  // The mask has to cover the whole name, so the extra x is enough to fail.
  QTest::newRow("other extension") << "arrow.bmpx"
                                   << "*.bmp" << false;
  QTest::newRow("*.* takes names without a dot") << "README"
                                                 << "*.*" << true;
  QTest::newRow("? is one character") << "a1.bmp"
                                      << "a?.bmp" << true;
  QTest::newRow("? is not none") << "a.bmp"
                                 << "a?.bmp" << false;
  QTest::newRow("several patterns") << "x.plk"
                                    << "*.bmp;*.plk" << true;
  // The first star takes "_open_" and the second takes ".bmp".
  QTest::newRow("star in the middle") << "tool_open_24.bmp"
                                      << "tool*24*" << true;
  QTest::newRow("accented letters keep their case") << "Ä.bmp"
                                                    << "ä.bmp" << false;
  // QString stores this character as two UTF-16 units, so the question mark has to take both for
  // ".bmp" to line up.
  QTest::newRow("? takes a character outside the BMP whole") << "\U0001F600.bmp"
                                                             << "?.bmp" << true;
}

void TestDirForm::masks() {
  QFETCH(QString, name);
  QFETCH(QString, mask);
  QFETCH(bool, matches);
  QCOMPARE(MatchesMask(name, mask), matches);
}

void TestDirForm::shortenedLabel_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("chars");  // width in characters of the font's "x"
  QTest::addColumn<QString>("shown");
  QTest::newRow("fits") << "/home/ann/glyphs" << 40 << "/home/ann/glyphs";
  // The full path has 25 characters. Dropping only "home" would still give 24, so "ann" goes too,
  // and the 20 characters that remain fit into 21.
  QTest::newRow("leading folders give way")
      << "/home/ann/projects/glyphs" << 21 << "/.../projects/glyphs";
  // "/.../glyphs" needs 11 characters and is returned although only 5 fit: the shortening stops
  // there.
  QTest::newRow("root and last folder stay") << "/home/ann/projects/glyphs" << 5 << "/.../glyphs";
}

void TestDirForm::shortenedLabel() {
  QFETCH(QString, path);
  QFETCH(int, chars);
  QFETCH(QString, shown);
  // In a fixed-width font the other characters are as wide as "x", which lets the table give
  // widths as character counts.
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QCOMPARE(MinimizeName(path, metrics, metrics.horizontalAdvance(QString(chars, QLatin1Char('x')))),
           shown);
}

QTEST_MAIN(TestDirForm)
#include "tst_dirform.moc"
