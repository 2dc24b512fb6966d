/*
 * Checks context help: a topic number, passed directly or found through the focused widget on F1,
 * must open the help window at the heading of that topic. The help file name, the one help window
 * and the recorded messages are shared by the whole program, so init() resets them before each
 * test, while the F1 handling is installed once at the start. The tests reach the window through
 * HelpWindow() and judge what it shows with Browser() and InView().
 */
#include "platform/files/AppPaths.h"
#include "platform/files/Exception.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Help.h"

#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

class TestHelp : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void nothingOpensBeforeAHelpFileIsSet();
  void topicOpensAtItsHeading_data();
  void topicOpensAtItsHeading();
  void f1OpensTheFocusedWidgetsContext();
  void missingHelpFileIsAnOpenError();

 private:
  static QTextBrowser* Browser();
  // Whether a heading stands in the browser's view: at its top, or lower
  // when the document ends before it could scroll further.
  static bool InView(const QString& heading);
};

void TestHelp::initTestCase() { pl::InstallHelpKey(); }

void TestHelp::init() {
  pl::SetHelpFile(QString());
  // The window is closed but may still exist, so the tests check whether it is visible and not
  // just whether there is one.
  if (QWidget* w = pl::HelpWindow()) w->close();
  pl::DialogHooks::Reset();
}

QTextBrowser* TestHelp::Browser() {
  QWidget* w = pl::HelpWindow();
  return w ? w->findChild<QTextBrowser*>(QStringLiteral("Browser")) : nullptr;
}

// Needs an existing help window, as the browser is used without a check. A heading that is not in
// the document counts as not in view.
bool TestHelp::InView(const QString& heading) {
  QTextBrowser* b = Browser();
  QTextBlock block = b->document()->begin();
  // The level is compared as well as the text, so the same words in a paragraph or in a heading of
  // another level are passed over.
  while (block.isValid() && (block.text() != heading || block.blockFormat().headingLevel() != 2)) {
    block = block.next();
  }
  if (!block.isValid()) return false;
  // cursorRect() counts from the top of the viewport, so a negative value means the heading has
  // scrolled out above. A heading at 25 passes at once; one at 300 passes only if the scroll bar
  // is at its end and the viewport is higher than 300.
  const int top = b->cursorRect(QTextCursor(block)).top();
  const bool atEnd = b->verticalScrollBar()->value() == b->verticalScrollBar()->maximum();
  return top >= 0 && (top < 40 || (atEnd && top < b->viewport()->height()));
}

void TestHelp::nothingOpensBeforeAHelpFileIsSet() {
  QWidget form;
  // With a context set, F1 has a topic to open, so only the lack of a help file can keep the
  // window shut.
  pl::SetHelpContext(&form, 70);
  auto* edit = new QLineEdit(&form);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  edit->setFocus();
  pl::HelpContext(2);
  QTest::keyClick(edit, Qt::Key_F1);
  QVERIFY(!pl::HelpWindow() || !pl::HelpWindow()->isVisible());
}

void TestHelp::topicOpensAtItsHeading_data() {
  QTest::addColumn<int>("topic");
  QTest::addColumn<QString>("heading");
  QTest::newRow("main window") << 2 << "The main window";
  QTest::newRow("pack editor") << 6 << "The pack editor";
  QTest::newRow("current selection") << 22 << "The current selection";
  QTest::newRow("buttons") << 70 << "The buttons of the main window";
}

void TestHelp::topicOpensAtItsHeading() {
  QFETCH(int, topic);
  QFETCH(QString, heading);
  // The build puts the document beside the executable, where the program
  // looks for it.
  pl::SetHelpFile(pl::HelpFilePath());
  pl::HelpContext(topic);
  QWidget* w = pl::HelpWindow();
  QVERIFY(w && w->isVisible());
  QCOMPARE(w->windowTitle(), QStringLiteral("Pictolumina 2.0 Help"));
  // Each topic is an anchor in the document, named by its number: topic 70 is reached as
  // "topic70".
  QCOMPARE(Browser()->source().fragment(), QStringLiteral("topic%1").arg(topic));
  QVERIFY(InView(heading));
  // The topic has its own text, not only a heading.
  QVERIFY(Browser()->toPlainText().size() > 4000);

  // Another topic reuses the one window.
  pl::HelpContext(topic == 2 ? 6 : 2);
  QCOMPARE(pl::HelpWindow(), w);
}

void TestHelp::f1OpensTheFocusedWidgetsContext() {
  pl::SetHelpFile(pl::HelpFilePath());
  QWidget form;
  pl::SetHelpContext(&form, 70);
  auto* edit = new QLineEdit(&form);  // no context of its own: its window's
  auto* other = new QLineEdit(&form);
  pl::SetHelpContext(other, 22);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F1);
  QVERIFY(pl::HelpWindow() && pl::HelpWindow()->isVisible());
  QVERIFY(InView(QStringLiteral("The buttons of the main window")));

  // The help window opened by the first F1 may have become the active one, so the form is
  // activated again before its second field takes the focus.
  form.activateWindow();
  other->setFocus();
  QTest::keyClick(other, Qt::Key_F1);
  QVERIFY(InView(QStringLiteral("The current selection")));

  // Shift+F1 and widgets without any context are left alone.
  pl::HelpWindow()->close();
  QWidget bare;
  auto* plain = new QLineEdit(&bare);
  bare.show();
  QVERIFY(QTest::qWaitForWindowExposed(&bare));
  plain->setFocus();
  QTest::keyClick(plain, Qt::Key_F1);
  // This field does have a topic, 70 from its form, so only the Shift key can keep the window from
  // opening.
  QTest::keyClick(edit, Qt::Key_F1, Qt::ShiftModifier);
  QVERIFY(!pl::HelpWindow()->isVisible());

  // A dialog opened from the window does not take the window's topic.
  QDialog about(&form);
  auto* inDialog = new QLineEdit(&about);
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  inDialog->setFocus();
  QTest::keyClick(inDialog, Qt::Key_F1);
  QVERIFY(!pl::HelpWindow()->isVisible());
}

void TestHelp::missingHelpFileIsAnOpenError() {
  const QString missing = QStringLiteral("/nonexistent/Pictolumina.hlp");
  pl::SetHelpFile(missing);
  try {
    // Called directly, the error reaches the caller as an exception. A normal return runs into
    // QFAIL.
    pl::HelpContext(2);
    QFAIL("no error");
  } catch (const pl::EFOpenError& e) {
    QCOMPARE(e.Message(), QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(missing));
  }
  // F1 runs outside any handler: the error box shows it.
  QWidget form;
  pl::SetHelpContext(&form, 70);
  auto* edit = new QLineEdit(&form);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  edit->setFocus();
  // QTEST_MAIN creates a plain Qt application, so the box cannot come from pl::TApplication and
  // the F1 handling has to show the error itself.
  pl::DialogHooks::SetNextAnswer(pl::mrOk);
  QTest::keyClick(edit, Qt::Key_F1);
  // The list holds exactly one entry, so the direct call above must not have shown a box of its
  // own.
  QCOMPARE(pl::DialogHooks::Messages(),
           QStringList{QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(missing)});
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
