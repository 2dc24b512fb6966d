// The program's command line: what it asks for, and which sources it takes.
#include "browser/CommandLine.h"
#include "platform/files/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using pl::TCommandLine;

// QtTest carries the value of a column in a QVariant. This makes the enum known to Qt's type
// system, so that parse_data can declare an action column and QFETCH can read it back in parse.
Q_DECLARE_METATYPE(TCommandLine::TAction)

class TestCommandLine : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void parse_data();
  void parse();
  void sources_data();
  void sources();
  void iconThemesAreTakenAsTheirIndex();
  void versionNamesTheBuild();

 private:
  QTemporaryDir root_;
};

// QtTest runs this once, before the other tests. The current directory then stays set for the
// whole run, and parse relies on it: a relative source must come back as an absolute path under
// root_.
void TestCommandLine::initTestCase() {
  QVERIFY(root_.isValid());
  // Relative sources are taken from the current directory.
  QVERIFY(QDir::setCurrent(root_.path()));
}

void TestCommandLine::parse_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<TCommandLine::TAction>("action");
  QTest::addColumn<QString>("source");  // relative to the test's folder; "/..." as it is
  QTest::addColumn<QString>("error");   // a part of the error
  const auto run = TCommandLine::Run;
  const auto misuse = TCommandLine::Misuse;
  QTest::newRow("nothing") << QStringList{} << run << ""
                           << "";
  QTest::newRow("a folder") << QStringList{"Glyphs/"} << run << "Glyphs"
                            << "";
  // The path is cleaned as text: "a" and ".." cancel out and "./" drops away, which leaves b.plk.
  // The folder "a" need not exist, and this test makes none.
  QTest::newRow("dots cleaned") << QStringList{"./a/../b.plk"} << run << "b.plk"
                                << "";
  QTest::newRow("absolute") << QStringList{"/x/y.plk"} << run << "/x/y.plk"
                            << "";
  // "Glyphs/" loses its trailing slash, but "/" consists of nothing else. Trimming it the same way
  // would leave an empty string, which in this table stands for no source.
  QTest::newRow("root keeps its separator") << QStringList{"/"} << run << "/"
                                            << "";
  QTest::newRow("file URL") << QStringList{"file:///x/a%20b.plk"} << run << "/x/a b.plk"
                            << "";
  QTest::newRow("--help") << QStringList{"--help"} << TCommandLine::ShowHelp << ""
                          << "";
  QTest::newRow("-h after a source") << QStringList{"x", "-h"} << TCommandLine::ShowHelp << ""
                                     << "";
  QTest::newRow("--version") << QStringList{"--version"} << TCommandLine::ShowVersion << ""
                             << "";
  QTest::newRow("after --, a dash is a name") << QStringList{"--", "--help"} << run << "--help"
                                              << "";
  QTest::newRow("a lone dash is a name") << QStringList{"-"} << run << "-"
                                         << "";
  // The word offscreen must be consumed together with -platform. Left over, it would count as a
  // source beside x.plk, and the line would be refused like the row with two sources.
  QTest::newRow("Qt's option with its value")
      << QStringList{"-platform", "offscreen", "x.plk"} << run << "x.plk"
      << "";
  QTest::newRow("Qt's option, two dashes and =")
      << QStringList{"--style=fusion", "-reverse", "x"} << run << "x"
      << "";
  QTest::newRow("session restart") << QStringList{"-session", "1a2b"} << run << ""
                                   << "";
  QTest::newRow("unknown option") << QStringList{"--frob"} << misuse << ""
                                  << "'--frob'";
  QTest::newRow("unknown short option") << QStringList{"-x", "a"} << misuse << ""
                                        << "'-x'";
  // The flag -reverse is accepted without a value in a row above, so it is the attached value that
  // makes this a misuse. The message must quote the whole argument, "=1" included.
  QTest::newRow("a value for a flag") << QStringList{"-reverse=1"} << misuse << ""
                                      << "'-reverse=1'";
  QTest::newRow("Qt's option without its value") << QStringList{"x", "-style"} << misuse << ""
                                                 << "needs a value";
  QTest::newRow("two sources") << QStringList{"a", "b"} << misuse << ""
                               << "only one";
  QTest::newRow("an empty name") << QStringList{""} << misuse << ""
                                 << "empty";
}

void TestCommandLine::parse() {
  QFETCH(QStringList, args);
  QFETCH(TCommandLine::TAction, action);
  QFETCH(QString, source);
  QFETCH(QString, error);
  const TCommandLine line = pl::ParseCommandLine(args);
  QCOMPARE(line.Action, action);
  // A relative expectation is completed with the folder of root_, so b.plk is compared as an
  // absolute path. An empty one must stay empty, because it means that no source was given.
  if (!source.isEmpty() && !source.startsWith(QLatin1Char('/'))) {
    source = QDir(root_.path()).filePath(source);
  }
  QCOMPARE(line.Source, source);
  QVERIFY2(error.isEmpty() ? line.Error.isEmpty() : line.Error.contains(error),
           qPrintable(line.Error));
}

void TestCommandLine::sources_data() {
  QTest::addColumn<QString>("name");   // under the test's folder
  QTest::addColumn<QString>("error");  // empty: taken
  QTest::addColumn<bool>("asUser");    // the case needs a user whom permissions stop
  QTest::newRow("folder") << "Glyphs"
                          << "" << false;
  QTest::newRow("pack") << "std.plk"
                        << "" << false;
  QTest::newRow("missing") << "gone.plk"
                           << "There is no folder or pack \"%1\"." << false;
  // The placeholder %1 stays in the table, and sources() fills it with the full path of the row's
  // file before it compares the message.
  const QString neither = "\"%1\" is neither a folder, a pack (.plk) nor a font (.ttf, .otf).";
  QTest::newRow("a glyph file") << "a.bmp" << neither << false;
  QTest::newRow("upper-case extension") << "std.PLK" << neither << false;
  // A font by its extension, in any letter case; what it holds shows when it opens.
  QTest::newRow("font") << "Icons.TTF"
                        << "" << false;
  QTest::newRow("closed font") << "closed.otf"
                               << "The font \"%1\" cannot be read." << true;
  QTest::newRow("closed folder") << "Closed"
                                 << "The folder \"%1\" cannot be read." << true;
  QTest::newRow("closed pack") << "closed.plk"
                               << "The pack \"%1\" cannot be read." << true;
}

void TestCommandLine::iconThemesAreTakenAsTheirIndex() {
  const QDir dir(root_.path());
  QVERIFY(dir.mkpath("icons/mini"));
  const QString index = dir.filePath("icons/mini/index.theme");
  // The index is left empty and must still be taken, so this check does not ask for an [Icon
  // Theme] section as TThemeIndex::Read does.
  QFile f(index);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.close();
  QCOMPARE(pl::CheckCommandLineSource(dir.filePath("icons/mini")), index);
  QCOMPARE(pl::CheckCommandLineSource(index), index);
  if (::geteuid() == 0) return;  // permissions do not stop root
  QVERIFY(QFile::setPermissions(index, QFile::WriteOwner));
  try {
    pl::CheckCommandLineSource(dir.filePath("icons/mini"));
    QFAIL("taken");
  } catch (const pl::Exception& e) {
    QCOMPARE(e.Message(), QStringLiteral("The icon theme \"%1\" cannot be read.").arg(index));
  }
}

void TestCommandLine::sources() {
  QFETCH(QString, name);
  QFETCH(QString, error);
  QFETCH(bool, asUser);
  if (asUser && ::geteuid() == 0) QSKIP("permissions do not stop root");
  const QDir dir(root_.path());
  QVERIFY(dir.mkpath("Glyphs") && dir.mkpath("Closed"));
  for (const char* file :
       {"std.plk", "std.PLK", "a.bmp", "closed.plk", "Icons.TTF", "closed.otf"}) {
    QFile f(dir.filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  // This set-up runs again for each row, over what the row before left behind. WriteOwner denies
  // reading but still lets the next row open closed.plk and closed.otf for writing; with no
  // permission at all, that open would fail.
  QVERIFY(QFile::setPermissions(dir.filePath("Closed"), QFile::WriteOwner));
  QVERIFY(QFile::setPermissions(dir.filePath("closed.plk"), QFile::WriteOwner));
  QVERIFY(QFile::setPermissions(dir.filePath("closed.otf"), QFile::WriteOwner));
  const QString path = dir.filePath(name);
  if (error.isEmpty()) {
    QCOMPARE(pl::CheckCommandLineSource(path), path);
  } else {
    try {
      pl::CheckCommandLineSource(path);
      QFAIL("taken");
    } catch (const pl::Exception& e) {
      QCOMPARE(e.Message(), error.arg(path));
    }
  }
}

void TestCommandLine::versionNamesTheBuild() {
  const QString version = pl::VersionText();
  QVERIFY2(version.startsWith(QLatin1String("Pictolumina 2.0 (build ")), qPrintable(version));
  // The expected beginning has 23 characters and the closing parenthesis is one more, so a size
  // above 30 means that at least 7 characters name the build. An empty build text would fail here.
  QVERIFY(version.endsWith(QLatin1Char(')')) && version.size() > 30);
  QVERIFY(pl::CommandLineHelp().startsWith(pl::UsageLine() + QLatin1Char('\n')));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
