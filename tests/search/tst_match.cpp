/*
 * Checks a wildcard matcher, TMatch, which searches either a text held in memory or the lines of
 * files named in a list separated by semicolons. The data functions fill tables of subjects and
 * expected results, and the function paired with a table runs once per row with a newly built
 * matcher. The other tests cover the defaults, lists of several files and the stored properties.
 * Files are written below one temporary directory that lasts for the whole run.
 */
#include "common/Files.h"
#include "platform/files/Exception.h"
#include "search/Match.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using pl::TMatch;

using pl::test::WriteAll;

namespace {

constexpr qsizetype kReadSize = qsizetype{256} * 1024;  // the matcher's read size

}  // namespace

class TestMatch : public QObject {
  Q_OBJECT
 private slots:
  void textMode_data();
  void textMode();
  void fileMode_data();
  void fileMode();
  void patternNeverSet();
  void everyFileIsRead();
  void unreadableSources_data();
  void unreadableSources();
  void propertiesReadBackAndKeepTheirStores();

 private:
  QTemporaryDir tmp_;
};

void TestMatch::textMode_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("matches");
  // The pattern needs no stars around it: it is looked for anywhere in the text, here at index 2.
  QTest::newRow("contains") << "abc" << false << "xxabcxx" << true;
  QTest::newRow("? one character") << "a?c" << false << "abc" << true;
  QTest::newRow("? not none") << "a?c" << false << "ac" << false;
  QTest::newRow("* empty run") << "a*c" << false << "ac" << true;
  QTest::newRow("* long run") << "a*c" << false << "abbbc" << true;
  QTest::newRow("*.bmp anywhere") << "*.bmp" << false << "x.bmp.txt" << true;
  QTest::newRow("empty pattern, empty text") << "" << false << "" << true;
  QTest::newRow("case folded") << "ABC" << false << "abc" << true;
  QTest::newRow("case kept") << "ABC" << true << "abc" << false;
  QTest::newRow("accents only themselves") << "É" << false << "é" << false;
  QTest::newRow("text ends at NUL") << "cd" << false << QString::fromUtf16(u"ab\0cd", 5) << false;
  // A pattern is open at both ends, but a NUL cuts off what follows it, the open end included. The
  // remaining "a" must then end the text: "xxa" does end in it, while "xab" in the next row goes
  // on with b and fails.
  QTest::newRow("pattern ends at NUL: no closing star")
      << QString::fromUtf16(u"a\0x", 3) << false << "xxa" << true;
  QTest::newRow("pattern ends at NUL, text goes on")
      << QString::fromUtf16(u"a\0x", 3) << false << "xab" << false;
  QTest::newRow("text mode spans line breaks") << "a*b" << false << "a\nb" << true;
  // The text holds no b, so the answer is false. A matcher that tried all the ways of sharing 5000
  // letters among the stars would practically never get there.
  QTest::newRow("many stars, no backtracking blow-up")
      << "*a*a*a*a*a*a*a*a*a*a*b" << false << QString(5000, QLatin1Char('a')) << false;
}

void TestMatch::textMode() {
  QFETCH(QString, pattern);
  QFETCH(bool, caseSensitive);
  QFETCH(QString, text);
  QFETCH(bool, matches);
  TMatch m;
  m.SetCaseSensitive(caseSensitive);
  m.SetPattern(pattern);
  m.SetSource(text);
  QCOMPARE(m.Matches(), matches);
}

void TestMatch::fileMode_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<bool>("matches");
  const QByteArray lines("one\r\ntwo\nthree\rfour");
  QTest::newRow("CR LF, LF, CR lines") << lines << "two" << true;
  QTest::newRow("last line without end") << lines << "fo?r" << true;
  QTest::newRow("never across lines") << lines << "one*two" << false;
  QTest::newRow("binary seen up to NUL") << QByteArray("abc\0needle", 10) << "needle" << false;
  // An empty file has no line at all, so even an empty pattern finds nothing, whereas the single
  // line feed in the next row makes one empty line that does match.
  QTest::newRow("empty file, empty pattern") << QByteArray() << "" << false;
  QTest::newRow("one empty line") << QByteArray("\n") << "" << true;
  QTest::newRow("NUL first: no line") << QByteArray("\0x", 2) << "" << false;
  QTest::newRow("case folded") << QByteArray("Hello World") << "hello w" << true;
  QTest::newRow("utf-8: ? is one character") << QByteArray("caf\xc3\xa9!") << "caf?!" << true;
  // E9 followed by a space is not valid UTF-8, so the bytes must be read as Windows-1252, where E9
  // is é and E8 is è.
  QTest::newRow("windows-1252 text") << QByteArray("caf\xe9 cr\xe8me") << "café crème" << true;
  QTest::newRow("windows-1252 with ?") << QByteArray("caf\xe9!") << "caf?!" << true;
  // Longer than the 8191 characters of the framework's line buffer: the
  // whole line is matched, so a match far into it is found.
  const QByteArray longLine = QByteArray(20000, 'a') + "needle" + QByteArray(100, 'b') + "\n";
  QTest::newRow("long line, literal") << longLine << "needle" << true;
  QTest::newRow("long line, wildcard") << longLine << "a?need*b" << true;
  QTest::newRow("long line, no match") << longLine << "needles" << false;
  // Across the reads the file is taken in.
  const QByteArray head(kReadSize - 3, 'x');
  // head is 262144 - 3 = 262141 bytes long, so the first read ends after "nee" and the second
  // starts with "dle". A search that forgot the end of the previous read would miss the word.
  QTest::newRow("literal across reads") << head + "needle"
                                        << "needle" << true;
  QTest::newRow("wildcard across reads") << head + "ne3dle"
                                         << "ne?dle" << true;
  QTest::newRow("character cut by a read") << head + "a\xc3\xa9z"
                                           << "a?z" << true;
  // Lines are matched without their line break, so a pattern that contains one cannot match in
  // file mode.
  QTest::newRow("line break in the literal") << QByteArray("a\nb") << "a\nb" << false;
}

void TestMatch::fileMode() {
  QFETCH(QByteArray, content);
  QFETCH(QString, pattern);
  QFETCH(bool, matches);
  const QString path = tmp_.filePath(QStringLiteral("subject.txt"));
  WriteAll(path, content);
  TMatch m;
  // The matcher keeps one source per mode, so the mode has to be switched first; otherwise the
  // path would be stored as the text to search.
  m.SetSourceIsFile(true);
  m.SetPattern(pattern);
  m.SetSource(path);
  QCOMPARE(m.Matches(), matches);
}

void TestMatch::patternNeverSet() {
  TMatch m;
  QCOMPARE(m.Pattern(), QString());
  m.SetSource(QStringLiteral("anything"));
  QVERIFY(m.Matches());
  m.SetSource(QString());
  QVERIFY(m.Matches());
  const QString empty = tmp_.filePath(QStringLiteral("empty.txt"));
  const QString one = tmp_.filePath(QStringLiteral("one.txt"));
  WriteAll(empty, QByteArray());
  WriteAll(one, QByteArray("x"));
  m.SetSourceIsFile(true);
  m.SetSource(empty);
  QVERIFY(!m.Matches());
  // One file without lines does not spoil the result: the single line of the second file is enough
  // for the empty pattern.
  m.SetSource(empty + QLatin1Char(';') + one);
  QVERIFY(m.Matches());
  m.SetSource(QString());
  QVERIFY(!m.Matches());  // no file names at all
}

// Every listed file is read to its end, even once a line has matched: a file
// that fails later still fails the call.
void TestMatch::everyFileIsRead() {
  const QString a = tmp_.filePath(QStringLiteral("a.txt"));
  const QString b = tmp_.filePath(QStringLiteral("b.txt"));
  WriteAll(a, QByteArray("no\n"));
  WriteAll(b, QByteArray("the needle\n"));
  TMatch m;
  m.SetSourceIsFile(true);
  m.SetPattern(QStringLiteral("needle"));
  m.SetSource(a + QLatin1Char(';') + b);
  QVERIFY(m.Matches());
  m.SetSource(b + QLatin1Char(';') + tmp_.filePath(QStringLiteral("missing.txt")));
  QVERIFY_THROWS_EXCEPTION(pl::EFOpenError, m.Matches());
}

void TestMatch::unreadableSources_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("missing") << "missing.txt";
  QTest::newRow("directory") << "dir";
  // Opening a FIFO for reading normally blocks until a writer appears, and there is none here, so
  // the matcher must not simply open and wait.
  QTest::newRow("fifo (must not hang)") << "fifo";
}

void TestMatch::unreadableSources() {
  QFETCH(QString, name);
  // This runs again for each row. From the second row on the directory and the FIFO already exist,
  // so the results of both calls are ignored.
  QDir(tmp_.path()).mkdir(QStringLiteral("dir"));
  ::mkfifo(QFile::encodeName(tmp_.filePath(QStringLiteral("fifo"))).constData(), 0600);
  const QString path = tmp_.filePath(name);
  TMatch m;
  m.SetSourceIsFile(true);
  m.SetPattern(QStringLiteral("x"));
  m.SetSource(path);
  try {
    m.Matches();
    QFAIL("no failure");
  } catch (const pl::EFOpenError& e) {
    QCOMPARE(e.Message(), QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(path));
  }
  // A failed call must leave the matcher's settings as they were.
  QCOMPARE(m.Source(), path);
  QCOMPARE(m.Pattern(), QStringLiteral("x"));
}

void TestMatch::propertiesReadBackAndKeepTheirStores() {
  QObject owner;
  auto* m = new TMatch(&owner);
  // setProperty() returns true only for a property declared in the class, so this also proves that
  // the name is known to the meta-object.
  QVERIFY(m->setProperty("Pattern", QStringLiteral("*a?*")));
  QCOMPARE(m->property("Pattern").toString(), QStringLiteral("*a?*"));
  m->SetPattern(QString());
  QCOMPARE(m->Pattern(), QString());
  m->SetSource(QStringLiteral("the text;not split"));
  m->SetSourceIsFile(true);
  // Empty names are dropped when a file list is stored. The text set before the switch is kept
  // apart and comes back unsplit once file mode is off.
  m->SetSource(QStringLiteral(";a.txt;;b.txt;"));
  QCOMPARE(m->Source(), QStringLiteral("a.txt;b.txt"));
  m->SetSourceIsFile(false);
  QCOMPARE(m->Source(), QStringLiteral("the text;not split"));
  QCOMPARE(m->property("CaseSensitive").toBool(), false);
  QCOMPARE(m->property("SourceIsFile").toBool(), false);
}

// No widgets are involved, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestMatch)
#include "tst_match.moc"
