/*
 * Checks how directory entries are matched, named and listed, from single characters up to real
 * files in a temporary directory. The wildcard and mask tests run the same pattern over UTF-16
 * text and over raw bytes and expect one answer from both. The name tests follow a name from its
 * bytes on disk through decoding, listing and opening, and back to the same bytes. The attribute
 * tests create one entry of each kind and compare what ListDirectory lets through for a given
 * mask.
 */
#include "platform/files/DirList.h"
#include "platform/files/FileName.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileStamp.h"
#include "platform/files/Wildcard.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Qt Test runs a test once for each row that the slot of the same name ending in _data has filled
// in, and QFETCH picks up that row's values by column name.
class TestDirList : public QObject {
  Q_OBJECT
 private slots:
  void wildcard_data();
  void wildcard();
  void longPatternsSpanSeveralWords();
  void bytesReadAsUtf8OrWindows1252_data();
  void bytesReadAsUtf8OrWindows1252();
  void fileMask_data();
  void fileMask();
  void namesKeepEveryByte_data();
  void namesKeepEveryByte();
  void attributesAndMask_data();
  void attributesAndMask();
  void dotsComeFirst();
};

void TestDirList::wildcard_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("subject");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("matches");
  QTest::newRow("star any run") << "a*c"
                                << "abbbc" << true << true;
  QTest::newRow("star empty run") << "a*c"
                                  << "ac" << true << true;
  QTest::newRow("question one") << "a?c"
                                << "abc" << true << true;
  QTest::newRow("question not zero") << "a?c"
                                     << "ac" << true << false;
  QTest::newRow("whole subject") << "abc"
                                 << "xabcx" << true << false;
  QTest::newRow("stars around") << "*abc*"
                                << "xxabcxx" << true << true;
  // The first "c", at index 8, is not the end of the subject. A matcher that settled for it would
  // fail, so the last star has to stretch on to the "c" at index 11.
  QTest::newRow("backtracking") << "*a*b*c"
                                << "aXbXaXbXcXbc" << true << true;
  QTest::newRow("no match after stars") << "*a*b*c"
                                        << "aXbXaXbXcXb" << true << false;
  QTest::newRow("case folds A-Z") << "ABC"
                                  << "abc" << false << true;
  QTest::newRow("case kept") << "ABC"
                             << "abc" << true << false;
  // Ignoring case folds the ASCII letters alone, so the two forms of an accented letter stay
  // different.
  QTest::newRow("accented letters only themselves") << "É"
                                                    << "é" << false << false;
  // The character is two UTF-16 units and four UTF-8 bytes, yet one "?" has to take it whole in
  // both forms.
  QTest::newRow("question takes one code point") << "a?b"
                                                 << "a\U0001F600b" << true << true;
  QTest::newRow("empty pattern, empty subject") << ""
                                                << "" << true << true;
  QTest::newRow("empty pattern, text") << ""
                                       << "x" << true << false;
  QTest::newRow("star matches empty") << "*"
                                      << "" << true << true;
  // The backslash is an ordinary character and the star behind it stays a wildcard. Were it an
  // escape, the pattern would match just "a*".
  QTest::newRow("no escape") << "a\\*"
                             << "a\\xyz" << true << true;
}

void TestDirList::wildcard() {
  QFETCH(QString, pattern);
  QFETCH(QString, subject);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, matches);
  const pl::TWildcard w(pattern, caseSensitive);
  QCOMPARE(w.Matches(QStringView(subject)), matches);
  const QByteArray utf8 = subject.toUtf8();
  // The byte overload must agree with the UTF-16 one on the same text, or a name could match in
  // one form and not in the other.
  QCOMPARE(w.Matches(std::string_view(utf8.constData(), size_t(utf8.size()))), matches);
}

void TestDirList::longPatternsSpanSeveralWords() {
  // 150 positions: the automaton's state takes three words, and a carry
  // between words must not be lost.
  QString pattern, subject;
  for (int i = 0; i < 50; ++i) {
    pattern += QStringLiteral("a?*");
    subject += QStringLiteral("axyz");
  }
  const pl::TWildcard w(pattern, true);
  QVERIFY(w.Words() > 2);
  QVERIFY(w.Matches(QStringView(subject)));
  // The subject holds exactly fifty "a" and the pattern needs fifty, so no earlier one can stand
  // in for the last, which now has nothing behind it.
  QVERIFY(!w.Matches(QStringView(subject.chopped(3))));  // last "a?" lacks its character
  // The pattern ends in a star, which takes up the added text.
  QVERIFY(w.Matches(QStringView(subject + QStringLiteral("tail"))));
}

void TestDirList::bytesReadAsUtf8OrWindows1252_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("chars");
  QTest::newRow("ascii") << QByteArray("ab") << QStringLiteral("ab");
  QTest::newRow("utf-8") << QByteArray("\xc3\xa9\xe2\x82\xac") << QStringLiteral("é€");
  QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600");
  QTest::newRow("latin-1 byte") << QByteArray("caf\xe9") << QStringLiteral("café");
  QTest::newRow("1252 euro") << QByteArray("\x80") << QStringLiteral("€");
  QTest::newRow("1252 unassigned") << QByteArray("\x81") << QStringLiteral("\u0081");
  // Bytes that form no complete UTF-8 sequence are read one at a time as Windows-1252: E2 becomes
  // U+00E2 and 82 becomes U+201A. The overlong and surrogate rows below fall back in the same way,
  // since their bytes are shaped like UTF-8 but not valid in it.
  QTest::newRow("cut sequence") << QByteArray("\xe2\x82") << QStringLiteral("\u00e2\u201a");
  QTest::newRow("overlong") << QByteArray("\xc0\xaf") << QStringLiteral("\u00c0\u00af");
  QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\u00ed\u00a0\u20ac");
}

void TestDirList::bytesReadAsUtf8OrWindows1252() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, chars);
  QString decoded;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  std::size_t left = std::size_t(bytes.size());
  while (left > 0) {
    char32_t c = 0;
    const int n = pl::DecodeChar(p, left, c);
    // DecodeChar returns the number of bytes it used. A 0 would leave p and left unchanged and
    // this loop would never end, so the test stops here first.
    QVERIFY(n >= 1);
    decoded += QString::fromUcs4(&c, 1);
    p += n;
    left -= std::size_t(n);
  }
  QCOMPARE(decoded, chars);
  // A pattern of as many "?" as characters matches: each is one character.
  const pl::TWildcard w(QString(chars.toUcs4().size(), QLatin1Char('?')), true);
  QVERIFY(w.Matches(std::string_view(bytes.constData(), size_t(bytes.size()))));
  // Told that more bytes follow, a cut-off sequence waits for them.
  char32_t c = 0;
  // The 0 means that nothing was consumed and more input is needed. Without the last argument the
  // same two bytes are read singly, as in the "cut sequence" row.
  QCOMPARE(pl::DecodeChar(reinterpret_cast<const unsigned char*>("\xe2\x82"), 2, c, true), 0);
}

void TestDirList::fileMask_data() {
  QTest::addColumn<QString>("mask");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("matches");
  // "*.*" matches a name without a dot, although the plain wildcard rules would demand one.
  QTest::newRow("*.* without dot") << "*.*"
                                   << "README" << true;
  QTest::newRow("*.* dot") << "*.*"
                           << "." << true;
  QTest::newRow("*.bmp") << "*.bmp"
                         << "a.bmp" << true;
  QTest::newRow("*.bmp upper") << "*.bmp"
                               << "B.BMP" << true;
  QTest::newRow("*.bmp other") << "*.bmp"
                               << "c.txt" << false;
  QTest::newRow("*.bmp longer ext") << "*.bmp"
                                    << "c.bmpx" << false;
  QTest::newRow("* dots") << "*"
                          << ".." << true;
  QTest::newRow("? one") << "?.bmp"
                         << "ä.bmp" << true;
  QTest::newRow("umlaut not folded") << "Ä.bmp"
                                     << "ä.bmp" << false;
  QTest::newRow("hidden") << ".*"
                          << ".hidden" << true;
}

void TestDirList::fileMask() {
  QFETCH(QString, mask);
  QFETCH(QString, name);
  QFETCH(bool, matches);
  const pl::TFileMask m(mask);
  QCOMPARE(m.Matches(name), matches);
  const QByteArray bytes = name.toUtf8();
  QCOMPARE(m.Matches(std::string_view(bytes.constData(), size_t(bytes.size()))), matches);
}

void TestDirList::namesKeepEveryByte_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("shown");
  QTest::newRow("ascii") << QByteArray("a.bmp") << QStringLiteral("a.bmp");
  QTest::newRow("utf-8") << QByteArray("\xc3\xa4.bmp") << QStringLiteral("ä.bmp");
  // Qt's own decoding drops it, and the name would be a.bmp.
  QTest::newRow("byte order mark") << QByteArray(
                                          "\xef\xbb\xbf"
                                          "a.bmp")
                                   << QStringLiteral("\uFEFFa.bmp");
  // The name really contains U+FFFD, so what is shown equals what was decoded and the name must
  // not count as having escaped bytes.
  QTest::newRow("replacement char itself")
      << QByteArray("\xef\xbf\xbd.bmp") << QStringLiteral("\uFFFD.bmp");
  QTest::newRow("latin-1") << QByteArray("caf\xe9 latin1.bmp")
                           << QStringLiteral("caf\uFFFD latin1.bmp");
  QTest::newRow("lone continuation") << QByteArray("\x80") << QStringLiteral("\uFFFD");
  // One replacement character stands for each bad byte. A lenient decoder would turn these two
  // bytes into a slash, which no file name can contain.
  QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("\uFFFD\uFFFD");
  QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
  QTest::newRow("cut at the end") << QByteArray("a\xe2\x82") << QStringLiteral("a\uFFFD\uFFFD");
  // U+10080 is the pair D800 DC80: its second half is no escaped byte.
  QTest::newRow("beyond U+FFFF") << QByteArray("\xf0\x90\x82\x80.bmp")
                                 << QStringLiteral("\U00010080.bmp");
}

// A byte that is not valid UTF-8 is kept in the decoded string in escaped form and is replaced
// just for display, so encoding gives back the exact bytes. The second half proves this on a real
// file. Its scope guard is declared after the temporary directory and so runs before it, which
// leaves the directory empty when it is removed.
void TestDirList::namesKeepEveryByte() {
  QFETCH(QByteArray, name);
  QFETCH(QString, shown);
  const QString decoded = pl::DecodeFileName(name);
  QCOMPARE(pl::EncodeFileName(decoded), name);
  QCOMPARE(pl::DisplayFileName(decoded), shown);
  QCOMPARE(pl::HasEscapedBytes(decoded), decoded != shown);

  // Listed as it is, and read, stamped and opened by the name listed.
  QTemporaryDir tmp;
  const QByteArray content = "glyph bytes of " + name;
  // The path is put together from bytes, because a detour through Qt's own name decoding would
  // lose the invalid ones before open() saw them.
  const QByteArray path = QFile::encodeName(tmp.path()) + '/' + name;
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  QVERIFY(fd >= 0);
  // QTemporaryDir cannot remove what Qt cannot name.
  const auto remove = qScopeGuard([&] { ::unlink(path.constData()); });
  QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
  ::close(fd);
  QStringList listed;
  // Mask 0 leaves out directories, so "." and ".." do not show up beside the one file.
  for (const pl::TSearchRec& rec : pl::ListDirectory(tmp.path(), "*", 0)) listed << rec.Name;
  QCOMPARE(listed, QStringList{decoded});
  const QString file = tmp.path() + QLatin1Char('/') + listed.value(0);
  QCOMPARE(pl::ReadFileBytes(file), content);
  QCOMPARE(pl::FileStampOf(file).Size, content.size());
  pl::TFileReader reader(file);
  QVERIFY(reader.IsOpen());
  // The buffer has eight bytes to spare, so Read has to stop at the end of the file and return the
  // true count, not the size asked for.
  QByteArray piece(int(content.size()) + 8, '\0');
  QCOMPARE(reader.Read(piece.data(), piece.size()), qint64(content.size()));
}

// A mask bit admits entries that carry that attribute; it does not restrict the result to them.
// Hence "file" and "linkfile", which need no bit, are in each row. Links count as what they point
// to: "linkdir" is a directory, and "dangling", which points to nothing, is a system file. "." and
// ".." need the directory bit but not the hidden one.
void TestDirList::attributesAndMask_data() {
  QTest::addColumn<int>("mask");
  QTest::addColumn<QStringList>("listed");
  const QStringList all{".",       "..",       "file", ".hidden", "sub",
                        "linkdir", "dangling", "fifo", "sock",    "linkfile"};
  QTest::newRow("63: nothing dropped") << 63 << all;
  QTest::newRow("0: plain files only") << 0 << QStringList{"file", "linkfile"};
  QTest::newRow("directories") << int(pl::faDirectory)
                               << QStringList{".", "..", "file", "sub", "linkdir", "linkfile"};
  QTest::newRow("hidden") << int(pl::faHidden) << QStringList{"file", ".hidden", "linkfile"};
  QTest::newRow("system") << int(pl::faSysFile)
                          << QStringList{"file", "dangling", "fifo", "sock", "linkfile"};
  QTest::newRow("read-only and archive change nothing")
      << int(pl::faReadOnly | pl::faArchive) << QStringList{"file", "linkfile"};
}

void TestDirList::attributesAndMask() {
  QFETCH(int, mask);
  QFETCH(QStringList, listed);
  QTemporaryDir tmp;
  const QDir dir(tmp.path());
  // Opening for writing creates an empty file, and the temporary QFile closes it at the end of the
  // statement.
  QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
  QFile(dir.filePath(".hidden")).open(QIODevice::WriteOnly);
  QVERIFY(dir.mkdir("sub"));
  QVERIFY(QFile::link(dir.filePath("sub"), dir.filePath("linkdir")));
  QVERIFY(QFile::link(dir.filePath("file"), dir.filePath("linkfile")));
  QVERIFY(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
  QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // The structure starts zeroed, and that supplies the terminator for the path, since the memcpy
  // below copies none. The strict "less than" in the length check keeps room for it.
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray sockPath = QFile::encodeName(dir.filePath("sock"));
  QVERIFY(size_t(sockPath.size()) < sizeof(addr.sun_path));
  std::memcpy(addr.sun_path, sockPath.constData(), size_t(sockPath.size()));
  // bind() creates the entry in the directory, and it stays there after the descriptor is closed.
  QCOMPARE(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(s);

  QStringList names;
  for (const pl::TSearchRec& rec : pl::ListDirectory(tmp.path(), "*", quint16(mask))) {
    names << rec.Name;
    // The attributes reported are the whole of them, whatever the mask.
    if (rec.Name == "sub" || rec.Name == "linkdir" || rec.Name == ".") {
      QCOMPARE(rec.Attr & pl::faDirectory, int(pl::faDirectory));
    }
    if (rec.Name == "file" || rec.Name == "linkfile") QCOMPARE(rec.Attr, quint16(pl::faArchive));
    if (rec.Name == "fifo" || rec.Name == "dangling") {
      // The read-only bit is masked out, so either state of it passes; nothing but the system bit
      // may remain.
      QCOMPARE(rec.Attr & ~pl::faReadOnly, int(pl::faSysFile));
    }
    if (rec.Name == ".hidden") QCOMPARE(rec.Attr, quint16(pl::faHidden | pl::faArchive));
  }
  // The system returns directory entries in no fixed order, so both lists are sorted before they
  // are compared.
  names.sort();
  listed.sort();
  QCOMPARE(names, listed);
}

void TestDirList::dotsComeFirst() {
  QTemporaryDir tmp;
  for (const char* n : {"b", "a", "c"})
    QFile(QDir(tmp.path()).filePath(n)).open(QIODevice::WriteOnly);
  const QList<pl::TSearchRec> recs = pl::ListDirectory(tmp.path(), "*", 63);
  // Three files and the two dot entries make five. The count comes first because a failed
  // comparison leaves the test before the list is indexed. The order of the three files is
  // deliberately not checked.
  QCOMPARE(recs.size(), 5);
  QCOMPARE(recs[0].Name, QStringLiteral("."));
  QCOMPARE(recs[1].Name, QStringLiteral(".."));
  // A directory that does not exist gives an empty list, not an exception.
  QVERIFY(pl::ListDirectory(tmp.path() + "/missing", "*", 63).isEmpty());
}

QTEST_GUILESS_MAIN(TestDirList)
#include "tst_dirlist.moc"
