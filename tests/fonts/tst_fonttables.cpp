/*
 * Builds small fonts in memory, damages some of them, and checks what the table reader makes of
 * them. Good fonts go through TFontTables::Parse and ListFontGlyphs, and the resulting lines of
 * text are compared as a whole, so a change in order, name or selection shows. Damaged copies must
 * end in EInvalidFont with a stated reason. Two further tests work on real files in temporary
 * folders, one through TFontTables::Read and one through the search for installed fonts.
 */
#include "fonts/FontGlyphs.h"
#include "fonts/FontTables.h"
#include "fonts/InstalledFonts.h"

#include "common/FontMaker.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace pl;
using namespace pl::test;

// A font's tables read without drawing: which glyphs are listed, in which
// order, by which names; hostile files refused with the file named.
class TestFontTables : public QObject {
  Q_OBJECT
 private slots:
  // QtTest pairs a slot with the one of the same name ending in _data and runs it once for each
  // row made there. The names must stay in step, and each QFETCH must match a column in name and
  // type.
  void glyphsAreListedAndNamed_data();
  void glyphsAreListedAndNamed();
  void privateUseComesFirstInEveryPlane();
  void hostileFontsAreRefused_data();
  void hostileFontsAreRefused();
  void aFileIsReadByItsTables();
  void installedFontsPutIconFontsFirst();
};

namespace {

// Only a label here: Parse gets the font as bytes, and the refusal messages must repeat this path.
const QString kPath = QStringLiteral("/fonts/mini.ttf");

// Gives one string for each glyph, such as "U+E001 wide", in the order of ListFontGlyphs. Nothing
// is sorted here, so a comparison tests the order too.
QStringList Listed(const TFontTables& tables) {
  QStringList out;
  for (const TFontGlyph& g : ListFontGlyphs(tables))
    out << CodePointText(g.CodePoint) + ' ' + g.Name;
  return out;
}

}  // namespace

void TestFontTables::glyphsAreListedAndNamed_data() {
  QTest::addColumn<int>("cmap");
  QTest::addColumn<int>("post");
  QTest::addColumn<QStringList>("listed");
  // Private use first, a glyph of two code points at the first, the blank
  // space and the glyph no character reaches left out.
  const QStringList named = {"U+E001 wide", "U+F0C5 fa-copy", "U+F101 U+F101", "U+0041 A"};
  QTest::newRow("format 4, post 2") << 4 << 2 << named;
  QTest::newRow("format 12, post 2") << 12 << 2 << named;
  // Version 1: the standard names, by glyph number.
  QTest::newRow("post 1") << 4 << 1
                          << QStringList{"U+E001 exclam", "U+F0C5 .null", "U+F101 quotedbl",
                                         "U+0041 space"};
  // Without names the code point text stands in for the name.
  QTest::newRow("post 3, no names")
      << 4 << 3 << QStringList{"U+E001 U+E001", "U+F0C5 U+F0C5", "U+F101 U+F101", "U+0041 U+0041"};
}

void TestFontTables::glyphsAreListedAndNamed() {
  QFETCH(int, cmap);
  QFETCH(int, post);
  QFETCH(QStringList, listed);
  TFontRecipe recipe = MiniIcons();
  recipe.CmapFormat = cmap;
  recipe.PostVersion = post;
  const TFontTables tables = TFontTables::Parse(MakeFont(recipe), kPath);
  QCOMPARE(tables.Outlines, TFontTables::TOutlines::TrueType);
  // Counts the glyphs in the font, not the listed ones, which are four.
  QCOMPARE(tables.GlyphCount, 7);
  QCOMPARE(tables.Family, QStringLiteral("Mini Icons"));
  QCOMPARE(Listed(tables), listed);
  // The list of installed fonts leaves the names out.
  QVERIFY(TFontTables::Parse(MakeFont(recipe), kPath, TFontTables::TPart::NoNames).Names.empty());
}

void TestFontTables::privateUseComesFirstInEveryPlane() {
  TFontRecipe recipe;
  // Format 4 holds 16-bit code points only, so those above U+FFFF need format 12.
  recipe.CmapFormat = 12;
  const QRect box(0, 0, 500, 500);
  // Given out of order on purpose: the listing must sort both the private use part and the rest by
  // code point.
  recipe.Glyphs = {{"smile", {0x1F600}, box},
                   {"plane16", {0x100000}, box},
                   {"plane15", {0xF0001}, box},
                   {"basic", {0xE000}, box},
                   {"one", {0x31}, box},
                   // Past Unicode and a surrogate reach nothing.
                   {"beyond", {0x110000, 0xD800}, box}};
  QCOMPARE(Listed(TFontTables::Parse(MakeFont(recipe), kPath)),
           (QStringList{"U+E000 basic", "U+F0001 plane15", "U+100000 plane16", "U+0031 one",
                        "U+1F600 smile"}));
}

void TestFontTables::hostileFontsAreRefused_data() {
  QTest::addColumn<QByteArray>("font");
  QTest::addColumn<QString>("what");
  using namespace font;
  const QByteArray good = MakeFont(MiniIcons());
  // Each change is made to a fresh copy, so one row's damage does not reach the next.
  const auto changed = [&](const std::function<void(QByteArray&)>& change) {
    QByteArray font = good;
    change(font);
    return font;
  };
  QTest::newRow("empty") << QByteArray() << "too short";
  QTest::newRow("no font") << QByteArray("GIF89a and some more bytes")
                           << "no TrueType or OpenType font";
  QTest::newRow("collection") << changed([](QByteArray& f) { f.replace(0, 4, "ttcf"); })
                              << "a font collection";
  // The header takes 12 bytes and each table record 16, so 40 bytes end inside the second record.
  QTest::newRow("cut in the directory") << good.left(40) << "table directory cut short";
  QTest::newRow("cut in the tables") << good.left(good.size() / 2) << "past the end";
  QTest::newRow("huge table count")
      << changed([](QByteArray& f) { Put16(f, 4, 0xFFFF); }) << "table directory cut short";
  // A record holds tag, checksum, offset and length, four bytes each, so + 8 is the offset. Adding
  // the table's length to 0xFFFFFFF0 wraps round in 32 bits, which a sum of that width would miss.
  QTest::newRow("table past the end")
      << changed([](QByteArray& f) { Put32(f, TableRecord(f, "post") + 8, 0xFFFFFFF0); })
      << "table post past the end";
  QTest::newRow("table longer than the file")
      << changed([](QByteArray& f) { Put32(f, TableRecord(f, "cmap") + 12, quint32(f.size())); })
      << "table cmap past the end";
  QTest::newRow("no cmap") << changed([](QByteArray& f) {
    f.replace(TableRecord(f, "cmap"), 4, "xmap");
  }) << "no cmap table";
  QTest::newRow("no glyphs") << changed([](QByteArray& f) { Put16(f, TableAt(f, "maxp") + 4, 0); })
                             << "no glyphs";
  QTest::newRow("cmap subtable past its end")
      << changed([](QByteArray& f) { Put32(f, TableAt(f, "cmap") + 8, 0x7FFFFFFF); })
      << "cmap subtable past its end";
  // The subtable starts at 12, after a 4-byte header and one 8-byte record; 6 bytes into format 4
  // stands twice the segment count, here claiming 32767 segments.
  QTest::newRow("cmap segments past its end")
      << changed([](QByteArray& f) { Put16(f, TableAt(f, "cmap") + 12 + 6, 0xFFFE); })
      << "cmap table cut short";
  QTest::newRow("cmap glyph array past its end") << changed([](QByteArray& f) {
    // The first segment's range offset, after three arrays of 7 segments.
    Put16(f, TableAt(f, "cmap") + 12 + 16 + qsizetype(2 * 7 * 3), 0x7FFE);
  }) << "cmap glyph array past its end";
  TFontRecipe groups = MiniIcons();
  groups.CmapFormat = 12;
  QByteArray huge = MakeFont(groups);
  // In format 12 the group count stands 12 bytes into the subtable. Groups take 12 bytes each, so
  // the claimed size does not fit in 32 bits.
  Put32(huge, TableAt(huge, "cmap") + 12 + 12, 0x7FFFFFFF);
  QTest::newRow("cmap group count huge") << huge << "cmap groups past its end";
  QTest::newRow("post name count huge")
      << changed([](QByteArray& f) { Put16(f, TableAt(f, "post") + 32, 0xFFFF); })
      << "post table cut short";
  // The name indexes start at 34, and + 2 is that of glyph 1. Indexes from 258 up mean the font's
  // own names, so 300 asks for 300 - 258 = 42 where there are four.
  QTest::newRow("post name of none")
      << changed([](QByteArray& f) { Put16(f, TableAt(f, "post") + 34 + 2, 300); })
      << "post name 42 of 4";
  // With 7 glyphs loca has 8 entries of four bytes; entry 7 is the end of the last glyph.
  QTest::newRow("loca past glyf") << changed([](QByteArray& f) {
    Put32(f, TableAt(f, "loca") + qsizetype(4 * 7), 0x00FFFFFF);
  }) << "loca points past glyf";
  QTest::newRow("no loca format") << changed([](QByteArray& f) {
    Put16(f, TableAt(f, "head") + 50, 7);
  }) << "head gives no loca format";
}

void TestFontTables::hostileFontsAreRefused() {
  QFETCH(QByteArray, font);
  QFETCH(QString, what);
  try {
    TFontTables::Parse(font, kPath);
    QFAIL("taken");
  } catch (const EInvalidFont& e) {
    QVERIFY2(e.Message().startsWith("Not a usable font: " + kPath + " ("), qPrintable(e.Message()));
    QVERIFY2(e.Message().contains(what), qPrintable(e.Message()));
  }
}

void TestFontTables::aFileIsReadByItsTables() {
  QTemporaryDir dir;
  const QString path = dir.filePath("mini.ttf");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Long enough for the whole table directory, so the refusal names a table instead.
  file.write(MakeFont(MiniIcons()).left(300));
  file.close();
  try {
    TFontTables::Read(path);
    QFAIL("taken");
  } catch (const EInvalidFont& e) {
    QCOMPARE(e.Message(), "Not a usable font: " + path + " (table maxp past the end)");
  }
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(MakeFont(MiniIcons()));
  file.close();
  QCOMPARE(Listed(TFontTables::Read(path)).size(), 4);
  // A file that cannot be opened is a different error from one that is no usable font.
  QVERIFY_THROWS_EXCEPTION(EFOpenError, TFontTables::Read(dir.filePath("gone.ttf")));
  // A table that listing does not read may lie beyond the end, as font
  // readers let it.
  QByteArray loose = MakeFont(MiniIcons());
  font::Put32(loose, TableRecord(loose, "hmtx") + 8, 0xFFFFFFF0);
  QCOMPARE(Listed(TFontTables::Parse(loose, kPath)).size(), 4);
}

void TestFontTables::installedFontsPutIconFontsFirst() {
  QTemporaryDir data;
  // Both variables must be set before the search, so that it looks in the test's folders and not
  // at the machine's own fonts.
  qputenv("XDG_DATA_HOME", data.filePath("home").toLocal8Bit());
  qputenv("XDG_DATA_DIRS", data.filePath("system").toLocal8Bit());
  const auto write = [&](const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  TFontRecipe text;
  text.Family = "Plain Text";
  text.Glyphs = {{"A", {0x41}, QRect(0, 0, 500, 500)}, {"B", {0x42}, QRect(0, 0, 500, 500)}};
  write(data.filePath("home/fonts/text.TTF"), MakeFont(text));
  write(data.filePath("system/fonts/truetype/icons/mini.ttf"), MakeFont(MiniIcons()));
  write(data.filePath("system/fonts/broken.otf"), "OTTO and nothing else");
  write(data.filePath("system/fonts/notes.txt"), MakeFont(text));
  QVERIFY(QFile::link(data.filePath("system/fonts/truetype/icons/mini.ttf"),
                      data.filePath("home/fonts/again.ttf")));
  const std::vector<TInstalledFont> fonts = InstalledFonts();
  // Unset before the comparisons, since a failing one leaves the function at once.
  qunsetenv("XDG_DATA_HOME");
  qunsetenv("XDG_DATA_DIRS");
  // Five files give two fonts: the capital suffix counts, the broken font and the .txt file are
  // passed over, and the link adds no second entry.
  QCOMPARE(int(fonts.size()), 2);
  QCOMPARE(fonts[0].Family, QStringLiteral("Mini Icons"));
  // Here the count is of listed glyphs, 4, not the 7 in the font.
  QCOMPARE(fonts[0].GlyphCount, 4);
  QCOMPARE(fonts[0].PrivateUseCount, 3);
  QCOMPARE(fonts[1].Path, data.filePath("home/fonts/text.TTF"));
  QCOMPARE(fonts[1].GlyphCount, 2);
}

QTEST_GUILESS_MAIN(TestFontTables)
#include "tst_fonttables.moc"
