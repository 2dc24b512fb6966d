/*
 * Checks TIniFile against real files in a temporary folder: what it reads, which bytes its writes
 * leave, and what remains after a failure. The usual test lays down raw bytes with Write, acts
 * through the class, then compares the raw bytes from Contents, so that an error shared by reading
 * and writing cannot hide itself. The slots ending in _data fill tables whose rows QtTest feeds
 * one by one to the slot of the same name. The fixture path is shared: init clears it before each
 * run, but other files made in the folder stay until the test object goes.
 */
#include "common/DiskFaults.h"
#include "common/Files.h"
#include "platform/files/Exception.h"
#include "platform/store/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using pl::TIniFile;
using pl::test::TFullDisk;

// Needed so that a Kind can travel in a QVariant, which is how QtTest stores the column that
// fullDiskNeverEmptiesTheFile fetches.
Q_DECLARE_METATYPE(TFullDisk::Kind)

class TestIniFile : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void reading_data();
  void reading();
  void missingFileGivesDefaultsAndFirstWriteCreatesIt();
  void writesKeepEverythingUntouched();
  void newKeysAndSections_data();
  void newKeysAndSections();
  void eraseSectionRemovesAllOfIt();
  void valuesWithLineBreaksCannotForgeKeys_data();
  void valuesWithLineBreaksCannotForgeKeys();
  void namesTheFileCannotHold();
  void integers_data();
  void integers();
  void updateWritesOnceOrNotAtAll();
  void twoObjectsOnOneFileSeeEachOther();
  void failedWritesNameTheFileAndKeepIt();
  void fullDiskNeverEmptiesTheFile_data();
  void fullDiskNeverEmptiesTheFile();
  void unwritableFileStaysAsItWas();
  void startingFileStandsInUntilTheFirstWrite();

 private:
  QString Write(const QByteArray& bytes);
  QByteArray Contents() const;
  QTemporaryDir dir_;
  QString path_;
};

// QtTest calls this before each test function and again before each data row, so no row sees the
// pl.ini of the one before. A file that is not there makes remove return false, which does no
// harm.
void TestIniFile::init() {
  path_ = dir_.filePath(QStringLiteral("pl.ini"));
  QFile::remove(path_);
}

// Bytes go out without text translation, so CR, LF and invalid UTF-8 reach the disk as given. The
// QFile closes on return, so the caller's TIniFile finds the complete content. A fixture that
// cannot be opened ends the whole program, since later results would mean nothing.
QString TestIniFile::Write(const QByteArray& bytes) {
  QFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write fixture");
  f.write(bytes);
  return path_;
}

// A missing file and an empty one both give an empty array; tests that must tell them apart ask
// QFile::exists.
QByteArray TestIniFile::Contents() const {
  QFile f(path_);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestIniFile::reading_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("expected");  // "<default>" when the default comes back

  // The first value has a blank after its closing quote, the second has two before its opening
  // quote. Both blanks must go before the quotes can be seen as a pair.
  const QByteArray win =
      "[TGlyphMainForm]\r\nFind_StartDir = \"C:\\Glyphs\\Std\" \r\nSave_InitialDir=  'D:\\x\\'\r\n"
      "Visible=0\r\n\r\n[Favorites.Tree_Items]\r\nCount=1\r\nItem0=\"\"quoted\"\"\r\n";
  QTest::newRow("windows file, blanks and quotes dropped") << win << "TGlyphMainForm"
                                                           << "Find_StartDir"
                                                           << "C:\\Glyphs\\Std";
  QTest::newRow("single quotes") << win << "TGlyphMainForm"
                                 << "Save_InitialDir"
                                 << "D:\\x\\";
  // The value in the file is ""quoted""; taking off one outer pair leaves "quoted" with its inner
  // quotes.
  QTest::newRow("only one pair of quotes") << win << "Favorites.Tree_Items"
                                           << "Item0"
                                           << "\"quoted\"";
  // Section and key are both asked for in another case than the file has.
  QTest::newRow("names without regard to case") << win << "tglyphmainform"
                                                << "VISIBLE"
                                                << "0";
  QTest::newRow("missing section") << win << "PackDir"
                                   << "Visible"
                                   << "<default>";
  QTest::newRow("missing key") << win << "TGlyphMainForm"
                               << "NormPos"
                               << "<default>";
  QTest::newRow("quotes that do not match stay") << QByteArray("[s]\nk=\"a'\n") << "s"
                                                 << "k"
                                                 << "\"a'";
  QTest::newRow("quote inside stays") << QByteArray("[s]\nk=a\"b\"\n") << "s"
                                      << "k"
                                      << "a\"b\"";
  // A single quote character cannot be both ends of a pair, so it stays as the value.
  QTest::newRow("lone quote") << QByteArray("[s]\nk=\"\n") << "s"
                              << "k"
                              << "\"";
  // A key that is present with nothing after '=' has a value, the empty string, and the default
  // must not replace it.
  QTest::newRow("empty value is not the default") << QByteArray("[s]\nk=\n") << "s"
                                                  << "k"
                                                  << "";
  QTest::newRow("first of two equal keys") << QByteArray("[s]\nk=1\nK=2\n") << "s"
                                           << "k"
                                           << "1";
  // The lookup ends with the first section that matches. j stands only under the second, [S], so
  // the default comes back although the key is in the file.
  QTest::newRow("first of two equal sections") << QByteArray("[s]\nk=1\n[S]\nk=2\nj=3\n") << "s"
                                               << "j"
                                               << "<default>";
  QTest::newRow("keys before any section belong to none") << QByteArray("k=1\n[s]\n") << "s"
                                                          << "k"
                                                          << "<default>";
  // The key asked for includes the semicolon, so this would find ";k" if the line were taken for
  // an ordinary key.
  QTest::newRow("comment is no key") << QByteArray("[s]\n;k=1\n") << "s"
                                     << ";k"
                                     << "<default>";
  QTest::newRow("lone CR line ends") << QByteArray("[s]\rk=1\rj=2\r") << "s"
                                     << "j"
                                     << "2";
  QTest::newRow("no line end at the end") << QByteArray("[s]\nk=last") << "s"
                                          << "k"
                                          << "last";
  // The mark stands directly before the bracket; left in place, it would keep the first line from
  // being seen as a section.
  QTest::newRow("utf-8 byte order mark") << QByteArray("\xEF\xBB\xBF[s]\nk=1\n") << "s"
                                         << "k"
                                         << "1";
  // C3 BC is the UTF-8 form of ü.
  QTest::newRow("utf-8") << QByteArray("[s]\nk=C:\\M\xC3\xBCll\n") << "s"
                         << "k"
                         << "C:\\Müll";
  // FC followed by a letter is not valid UTF-8, so the bytes are read as Windows-1252, where FC is
  // ü and 80 is the euro sign.
  QTest::newRow("windows-1252") << QByteArray("[s]\nk=C:\\M\xFCll\x80\n") << "s"
                                << "k"
                                << "C:\\Müll€";
  QTest::newRow("blanks around names") << QByteArray("  [ s ]  \n  k  =v\n") << "s"
                                       << "k"
                                       << "v";
  // The first '=' ends the key: "k=a=b" is key k with value "a=b".
  QTest::newRow("value keeps its inner '='") << QByteArray("[s]\nk=a=b\n") << "s"
                                             << "k"
                                             << "a=b";
  // Of the 3000 characters in the file the first 2047 are returned.
  QTest::newRow("2047 characters come back") << ("[s]\nk=" + QByteArray(3000, 'x') + "\n") << "s"
                                             << "k" << QString(2047, QLatin1Char('x'));
  // After 2046 letters there is room for one more, but the next character takes four bytes in the
  // file and two QChars in memory. It is left out whole, so the result has 2046 characters and not
  // 2047.
  QTest::newRow("never half a character")
      << ("[s]\nk=" + QByteArray(2046, 'x') + "\xF0\x9F\x98\x80\n") << "s"
      << "k" << QString(2046, QLatin1Char('x'));
}

// The default is a text that no fixture contains, so a result equal to it can only mean that the
// key was not found.
void TestIniFile::reading() {
  QFETCH(QByteArray, file);
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(QString, expected);
  const TIniFile ini(Write(file));
  QCOMPARE(ini.ReadString(section, key, QStringLiteral("<default>")), expected);
}

// Neither constructing the object nor reading from it may create the file. The first write creates
// it with the section and the key, using plain LF line ends.
void TestIniFile::missingFileGivesDefaultsAndFirstWriteCreatesIt() {
  TIniFile ini(path_);
  QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")),
           QStringLiteral("d"));
  QVERIFY(!ini.SectionExists(QStringLiteral("s")));
  QVERIFY(!QFile::exists(path_));
  ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
  QCOMPARE(Contents(), QByteArray("[s]\nk=v\n"));
}

void TestIniFile::writesKeepEverythingUntouched() {
  // Written elsewhere: CRLF, a comment, Windows-1252, a foreign section.
  const QByteArray before =
      "; kept\r\n[Other]\r\nName=M\xFCller  \r\n\r\n[TGlyphMainForm]\r\nFind_StartDir=C:\\a\r\n"
      "Save_InitialDir=C:\\b\\\r\n\r\n[Tail]\r\nx=1\r\n";
  TIniFile ini(Write(before));
  // A hard link is a second name for the same file data. Overwriting in place would change what
  // both names show; writing a new file and renaming it over path_ leaves the old data under this
  // name, which the end of the test reads back.
  const QString hardLink = dir_.filePath(QStringLiteral("old.ini"));
  QVERIFY(::link(QFile::encodeName(path_).constData(), QFile::encodeName(hardLink).constData()) ==
          0);

  // Both names differ in case from those in the file. The existing line must be found and changed,
  // not a second one added, and it keeps the spelling Find_StartDir.
  ini.WriteString(QStringLiteral("tglyphmainform"), QStringLiteral("find_startdir"),
                  QStringLiteral("/home/u/glyphs"));
  // Apart from the one value the bytes are equal: the FC byte is not turned into UTF-8, the two
  // blanks after the name stay, and so do the CRLF ends and the value that ends in a backslash.
  QCOMPARE(Contents(), QByteArray("; kept\r\n[Other]\r\nName=M\xFCller  "
                                  "\r\n\r\n[TGlyphMainForm]\r\nFind_StartDir=/home/u/glyphs\r\n"
                                  "Save_InitialDir=C:\\b\\\r\n\r\n[Tail]\r\nx=1\r\n"));
  // The file was replaced, not rewritten in place: what held the old one still does.
  QFile old(hardLink);
  QVERIFY(old.open(QIODevice::ReadOnly));
  QCOMPARE(old.readAll(), before);
}

// The test writes k=v in each row, so a row gives just the content before, the section and the
// content after.
void TestIniFile::newKeysAndSections_data() {
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QString>("section");
  QTest::addColumn<QByteArray>("after");
  // The new line goes after the last line of the section that is not blank, so the gap before [b]
  // stays a gap. Asking for "A" finds [a] and makes no new section.
  QTest::newRow("key at the end of its section, before the blank lines")
      << QByteArray("[a]\nx=1\n\n[b]\ny=2\n") << "A" << QByteArray("[a]\nx=1\nk=v\n\n[b]\ny=2\n");
  QTest::newRow("key in the last section")
      << QByteArray("[a]\nx=1\n") << "a" << QByteArray("[a]\nx=1\nk=v\n");
  // A comment counts as content here: the key goes below it, still above the blank line.
  QTest::newRow("key after a comment")
      << QByteArray("[a]\n;c\n\n") << "a" << QByteArray("[a]\n;c\nk=v\n\n");
  // The added lines take the CRLF ends that the file already uses.
  QTest::newRow("section at the end of the file")
      << QByteArray("[a]\r\nx=1\r\n") << "b" << QByteArray("[a]\r\nx=1\r\n[b]\r\nk=v\r\n");
  // The last line must be closed first; otherwise the result would be "x=1k=v", one key with a
  // wrong value.
  QTest::newRow("file without a last line end")
      << QByteArray("[a]\nx=1") << "a" << QByteArray("[a]\nx=1\nk=v\n");
}

void TestIniFile::newKeysAndSections() {
  QFETCH(QByteArray, before);
  QFETCH(QString, section);
  QFETCH(QByteArray, after);
  TIniFile ini(Write(before));
  ini.WriteString(section, QStringLiteral("k"), QStringLiteral("v"));
  QCOMPARE(Contents(), after);
}

// The fixture holds the section twice, in different case. Reading uses the first match, so if
// erasing took away just that one, the second would step into its place and Item5 would appear as
// a setting.
void TestIniFile::eraseSectionRemovesAllOfIt() {
  TIniFile ini(
      Write("[a]\nx=1\n[Favorites.Tree_Items]\nCount=2\nItem0=p\nItem1=q\n[b]\ny=2\n[favorites."
            "tree_items]\nItem5=z\n"));
  ini.EraseSection(QStringLiteral("Favorites.Tree_Items"));
  QCOMPARE(Contents(), QByteArray("[a]\nx=1\n[b]\ny=2\n"));
  QVERIFY(!ini.SectionExists(QStringLiteral("favorites.tree_items")));
  // Erasing a section that is not there neither throws nor disturbs the others.
  ini.EraseSection(QStringLiteral("missing"));
  QCOMPARE(ini.ReadSections(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// A value written as it stands could end its line early and start a key or section of its own.
// These rows hold line breaks, NULs, and texts that look like an escaped value already.
void TestIniFile::valuesWithLineBreaksCannotForgeKeys_data() {
  QTest::addColumn<QString>("value");
  QTest::newRow("LF and a forged section") << QStringLiteral("/home/u/a\n[Evil]\nk=1");
  QTest::newRow("CR LF and a forged key") << QStringLiteral("/x\r\nVisible=1");
  QTest::newRow("lone CR") << QStringLiteral("a\rb");
  QTest::newRow("trailing line break") << QStringLiteral("/tmp/dir\n");
  // The explicit length is needed because the text holds a NUL, at which a plain C string would
  // end. Seven characters are written out; the eighth is the literal's closing NUL, so the value
  // has one NUL inside and one at its end.
  QTest::newRow("NUL and percent") << QString::fromUtf8("a%0A\0b%", 8);
  // This text must come back letter for letter. Were it stored unchanged and decoded on reading,
  // its %0A would turn into a line break.
  QTest::newRow("starts with the marker") << QStringLiteral("%pl%a%0Ab");
  QTest::newRow("percent-looking but plain") << QStringLiteral("%USERPROFILE%\\x");
}

void TestIniFile::valuesWithLineBreaksCannotForgeKeys() {
  QFETCH(QString, value);
  TIniFile ini(Write("[s]\nk=old\n"));
  ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), value);
  // The value must survive the trip through the file exactly, so hiding the line breaks may not
  // lose or change them.
  QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), value);
  QCOMPARE(ini.ReadSections(), QStringList{QStringLiteral("s")});
  QCOMPARE(ini.ReadSection(QStringLiteral("s")), QStringList{QStringLiteral("k")});
  // Two line ends are one for [s] and one for k. A raw LF from the value would make it three.
  QCOMPARE(Contents().count('\n'), 2);
}

// Values are encoded when they hold a line break, but names are refused: a line break in either,
// ']' in a section, '=' in a key, '[' at the start of a key, or a blank key would be read back as
// something else.
void TestIniFile::namesTheFileCannotHold() {
  TIniFile ini(path_);
  const QString s = QStringLiteral("s");
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, ini.WriteString(QStringLiteral("a\n[b"), s, s));
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, ini.WriteString(QStringLiteral("a]b"), s, s));
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, ini.WriteString(s, QStringLiteral("k=v"), s));
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, ini.WriteString(s, QStringLiteral("k\nj"), s));
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, ini.WriteString(s, QStringLiteral("[k"), s));
  QVERIFY_THROWS_EXCEPTION(pl::EInvalidProperty, ini.WriteString(s, QStringLiteral(" "), s));
  // The names are checked before anything is written, so six refused writes have not even created
  // an empty file.
  QVERIFY(!QFile::exists(path_));
}

// 77 is the result of no valid row, so seeing it means the text was rejected as a whole; "12px"
// does not give 12.
void TestIniFile::integers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("expected");  // default is 77
  QTest::newRow("decimal") << "42" << 42;
  QTest::newRow("negative") << "-1" << -1;
  QTest::newRow("plus") << "+5" << 5;
  QTest::newRow("hex") << "0x1F" << 31;
  QTest::newRow("hex upper") << "0XfF" << 255;
  // Hex digits give the 32 bits of the int directly, so with all bits set the result is -1. The
  // next row needs a 33rd bit and falls back to the default.
  QTest::newRow("hex 32 bits") << "0xFFFFFFFF" << -1;
  QTest::newRow("hex too long") << "0x100000000" << 77;
  QTest::newRow("hex without digits") << "0x" << 77;
  QTest::newRow("int min") << "-2147483648" << std::numeric_limits<int>::min();
  // Decimal text is held to the range of int: this is one above the largest value, 2147483647, and
  // must not wrap to a negative number.
  QTest::newRow("too large") << "2147483648" << 77;
  QTest::newRow("no number") << "abc" << 77;
  QTest::newRow("trailing text") << "12px" << 77;
  QTest::newRow("inner blank") << "1 2" << 77;
  QTest::newRow("empty") << "" << 77;
  // The pair of quotes is dropped before the number is parsed, as for strings.
  QTest::newRow("quoted number") << "\"7\"" << 7;
}

void TestIniFile::integers() {
  QFETCH(QString, text);
  QFETCH(int, expected);
  TIniFile ini(Write("[s]\nk=" + text.toUtf8() + "\n"));
  QCOMPARE(ini.ReadInteger(QStringLiteral("s"), QStringLiteral("k"), 77), expected);
}

// An Update gathers changes in memory and Commit writes them in one go. Leaving the scope without
// Commit throws them away.
void TestIniFile::updateWritesOnceOrNotAtAll() {
  TIniFile ini(Write("[s]\nk=1\n"));
  {
    TIniFile::Update update(ini);
    ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("t"), QStringLiteral("j"), QStringLiteral("3"));
    // Reads through the same object see the pending value, though the file still holds k=1.
    QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("2"));
    QCOMPARE(Contents(), QByteArray("[s]\nk=1\n"));  // nothing on disk yet
    update.Commit();
  }
  QCOMPARE(Contents(), QByteArray("[s]\nk=2\n[t]\nj=3\n"));
  try {
    TIniFile::Update update(ini);
    ini.EraseSection(QStringLiteral("s"));
    // The exception leaves the scope before Commit, so destroying the Update must drop the erased
    // section from memory as well as keep it off the disk.
    throw std::runtime_error("fails half-way");
  } catch (const std::runtime_error&) {
  }
  QCOMPARE(Contents(), QByteArray("[s]\nk=2\n[t]\nj=3\n"));
  // The object has gone back to the file's state: k is 2 again, not missing.
  QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), {}), QStringLiteral("2"));
}

// Both objects are made before the file exists. If b wrote from what it knew then, [A] would be
// lost; if a kept what it had after its own write, it would not find [B].
void TestIniFile::twoObjectsOnOneFileSeeEachOther() {
  TIniFile a(path_);
  TIniFile b(path_);
  a.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("1"));
  b.WriteString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("2"));
  QCOMPARE(a.ReadString(QStringLiteral("B"), QStringLiteral("k"), {}), QStringLiteral("2"));
  QCOMPARE(Contents(), QByteArray("[A]\nk=1\n[B]\nk=2\n"));
}

void TestIniFile::failedWritesNameTheFileAndKeepIt() {
  // A directory that does not exist: the file cannot be created.
  const QString nowhere = dir_.filePath(QStringLiteral("missing/pl.ini"));
  // Constructing with an impossible path does not fail; the error comes with the write, when there
  // is something to lose.
  TIniFile lost(nowhere);
  try {
    lost.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    QFAIL("no error");
  } catch (const pl::EFCreateError& e) {
    // Comparing with a message built from the same path and ENOENT checks both the file named and
    // the reason given.
    QCOMPARE(e.Message(), pl::EFCreateError(nowhere, ENOENT).Message());
  }
  // A settings file that exists but cannot be read is never replaced by one
  // that lacks what it held. (A directory in its place cannot be read, even
  // by root.)
  QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("unreadable.ini")));
  const QString unreadable = dir_.filePath(QStringLiteral("unreadable.ini"));
  TIniFile ini(unreadable);
  // Reading hides the trouble and gives the default, so a program can still start; writing may
  // not, as the lines below show.
  QCOMPARE(ini.ReadString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("d")),
           QStringLiteral("d"));
  QVERIFY_THROWS_EXCEPTION(
      pl::EFOpenError,
      ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
  // With an Update open the erase itself must throw, and not wait for Commit, because the old
  // content cannot be loaded for changing.
  TIniFile::Update update(ini);
  QVERIFY_THROWS_EXCEPTION(pl::EFOpenError, ini.EraseSection(QStringLiteral("s")));
  QVERIFY(QFileInfo(unreadable).isDir());
}

// Each kind of full disk is tried with an old file to keep and with none, where nothing may be
// left at all.
void TestIniFile::fullDiskNeverEmptiesTheFile_data() {
  QTest::addColumn<TFullDisk::Kind>("kind");
  QTest::addColumn<bool>("exists");
  QTest::newRow("size limit") << TFullDisk::SizeLimit << true;
  QTest::newRow("size limit, new file") << TFullDisk::SizeLimit << false;
  QTest::newRow("tmpfs") << TFullDisk::Tmpfs << true;
  QTest::newRow("tmpfs, new file") << TFullDisk::Tmpfs << false;
}

// Saving the settings on a full disk: the file keeps every favourite and
// recent source, no new file is left beside it, and the error names it.
void TestIniFile::fullDiskNeverEmptiesTheFile() {
  QFETCH(TFullDisk::Kind, kind);
  QFETCH(bool, exists);
  TFullDisk disk(kind);
  // Not every machine or user can set up each kind of disk; the row is then skipped with the
  // reason, not failed.
  if (!disk.SkipReason().isEmpty()) QSKIP(qPrintable(disk.SkipReason()));
  const QString path = disk.Path(QStringLiteral("pl.ini"));
  const QByteArray old =
      "[TGlyphMainForm]\nFind_StartDir=/home/u/glyphs\n"
      "[Favorites.Tree_Items]\nCount=2\nItem0=/home/u/glyphs\nItem1=/home/u/packs/big.plk\n";
  if (exists) pl::test::WriteAll(path, old);
  // The fixture and this listing come before Fill: the old file needs the space, and a leftover
  // temporary file shows as a difference later.
  const QStringList before = disk.Entries();
  disk.Fill();
  // The message is kept and checked after Unfill, so that a failed check does not return while the
  // disk is still full.
  QString message;
  try {
    TIniFile ini(path);
    TIniFile::Update update(ini);
    ini.WriteString(QStringLiteral("TGlyphMainForm"), QStringLiteral("Find_StartDir"),
                    QStringLiteral("/home/u/other"));
    update.Commit();
  } catch (const pl::Exception& e) {
    message = e.Message();
  }
  disk.Unfill();
  // The two kinds fail with different error numbers: a write beyond the size limit gives EFBIG, a
  // full tmpfs gives ENOSPC.
  PL_COMPARE_CREATE_ERROR(message, path, kind == TFullDisk::SizeLimit ? EFBIG : ENOSPC);
  QCOMPARE(disk.Entries(), before);
  if (exists) QCOMPARE(pl::test::ReadAll(path), old);
}

void TestIniFile::unwritableFileStaysAsItWas() {
  Write("[s]\nk=old\n");
  // Files of earlier tests may still be in the folder, so the listing is compared with itself and
  // not with a fixed one. Hidden entries are included, as a temporary file could be one.
  const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden);
  {
    const pl::test::TUnwritable locked(path_);
    if (!locked.SkipReason().isEmpty()) QSKIP(qPrintable(locked.SkipReason()));
    TIniFile ini(path_);
    try {
      ini.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("new"));
      QFAIL("no error");
    } catch (const pl::EFCreateError& e) {
      // Only the start is compared, because the message may go on with a reason after the part
      // that names the file.
      QVERIFY2(e.Message().startsWith(pl::EFCreateError(path_).Message()), qPrintable(e.Message()));
    }
  }
  QCOMPARE(Contents(), QByteArray("[s]\nk=old\n"));
  QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// A program whose own folder is read-only starts from the settings there;
// its changes go to the user's copy, which is read from then on.
void TestIniFile::startingFileStandsInUntilTheFirstWrite() {
  const QString start = dir_.filePath(QStringLiteral("starting.ini"));
  const QString own = dir_.filePath(QStringLiteral("config/pl.ini"));
  // The folder for the user's copy is made here, since a write into a missing folder fails with
  // ENOENT.
  QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("config")));
  const QByteArray starting = "; shipped\n[TGlyphMainForm]\nFind_StartDir=/glyphs\n";
  pl::test::WriteAll(start, starting);
  TIniFile ini(own, start);
  QCOMPARE(ini.ReadString(QStringLiteral("TGlyphMainForm"), QStringLiteral("Find_StartDir"), {}),
           QStringLiteral("/glyphs"));
  QVERIFY(!QFile::exists(own));  // reading writes nothing
  // The first write carries over the whole starting content, its comment included, and adds the
  // new section. With just the new key in the user's copy, Find_StartDir would be lost from then
  // on.
  ini.WriteString(QStringLiteral("Favorites"), QStringLiteral("Tree_CheckedIndex"),
                  QStringLiteral("0"));
  QCOMPARE(pl::test::ReadAll(own), starting + "[Favorites]\nTree_CheckedIndex=0\n");
  QCOMPARE(pl::test::ReadAll(start), starting);  // never written
  // From now on the user's copy counts, whatever the starting file says.
  pl::test::WriteAll(start, "[TGlyphMainForm]\nFind_StartDir=/changed\n");
  QCOMPARE(ini.ReadString(QStringLiteral("TGlyphMainForm"), QStringLiteral("Find_StartDir"), {}),
           QStringLiteral("/glyphs"));
  // No starting file, or one that cannot be read, is an empty start.
  QCOMPARE(TIniFile(dir_.filePath(QStringLiteral("none.ini")), dir_.filePath("missing.ini"))
               .ReadSections(),
           QStringList());
  // A folder is given as the starting file; it exists but cannot be read as one, and still leads
  // to an empty list without an exception.
  QCOMPARE(TIniFile(dir_.filePath(QStringLiteral("none.ini")), dir_.path()).ReadSections(),
           QStringList());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
