#include "sources/FontKind.h"
#include "sources/GlyphSourceController.h"

#include "common/Files.h"
#include "common/FontMaker.h"
#include "platform/files/TextCompare.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pl;

// A font file as a source: one glyph per glyph that a character reaches,
// named, described with its code point and character, drawn at the glyph
// size in the text colour; its entries are no files.
class TestFontKind : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void aFontIsASourceOfGlyphs();
  void glyphsTakeTheTextColourAndTheSize();
  void aHostileFontIsReported();
  void fontAwesome_data();
  void fontAwesome();

 private:
  QTemporaryDir dir_;
  QString mini_;
};

namespace {

QStringList Names(const TGlyphSourceController& sources) {
  QStringList names;
  for (int k = 0; k < sources.Pager().VisibleCount(); ++k)
    names << sources.Pager().Cells()[size_t(k)].Hint.section(QStringLiteral("\n\r"), 0, 0);
  return names;
}

}  // namespace

void TestFontKind::initTestCase() {
  mini_ = dir_.filePath("Mini.TTF");
  test::WriteAll(mini_, test::MakeFont(test::MiniIcons()));
}

void TestFontKind::aFontIsASourceOfGlyphs() {
  TGlyphSourceController sources;
  QStringList status;
  QObject::connect(&sources, &TGlyphSourceController::StatusChanged,
                   [&](const QString& source, const QString& count) {
                     status = {source, count};
                   });
  sources.Open(mini_);
  QCOMPARE(sources.Source().Kind, FontKind());
  QCOMPARE(sources.CurrentSource(), mini_);
  QCOMPARE(status, (QStringList{LowerAZ(mini_), QStringLiteral("4 Glyphs")}));
  QCOMPARE(Names(sources), (QStringList{"wide", "fa-copy", "U+F101", "A"}));
  const TGlyphPager& pager = sources.Pager();
  QCOMPARE(pager.Cells()[1].Hint, QString("fa-copy\n\rU+F0C5, type: \uF0C5"
                                          "\n\rNumber Of Glyphs: 1\n\rGlyph No.:2"));
  // No file to hand out or to look at for changes; the character to copy.
  QCOMPARE(sources.GlyphFile(1), QString());
  QCOMPARE(sources.GlyphText(1), QString("\uF0C5"));
  QCOMPARE(sources.GlyphText(3), QStringLiteral("A"));
  // Named by the font's names in the lists and the files.
  QCOMPARE(sources.GlyphBaseName(1), QStringLiteral("fa-copy"));
  QCOMPARE(sources.GlyphItemText(2), QStringLiteral("  u+f101.bmp"));
  sources.SetNameFilter(QStringLiteral("COPY"));
  QCOMPARE(Names(sources), QStringList{"fa-copy"});
  sources.SetNameFilter({});
  QCOMPARE(sources.ReadEntry(pager.Entries().at(3)).Bitmap.Height(), 16);
}

void TestFontKind::glyphsTakeTheTextColourAndTheSize() {
  TGlyphSourceController sources;
  TGlyphReadOptions options;
  options.CurrentColour = QColor(255, 255, 255);
  sources.SetReadOptions(options);
  sources.Open(mini_);
  const auto cell = [&](int k) -> const TGlyphCell& { return sources.Pager().Cells()[size_t(k)]; };
  QVERIFY(cell(1).Alpha && cell(1).Own.Symbolic);
  QCOMPARE(cell(1).Glyph.Image().pixel(8, 8), qRgb(255, 255, 255));
  // Its own picture, which files and the clipboard get, is black.
  QCOMPARE(cell(1).Own.Image.pixel(8, 8), qRgb(0, 0, 0));
  QCOMPARE(qAlpha(cell(1).Own.Image.pixel(0, 0)), 0);
  // Another face draws the page again in its text colour.
  options.CurrentColour = QColor(0, 0, 255);
  sources.SetReadOptions(options);
  QCOMPARE(cell(1).Glyph.Image().pixel(8, 8), qRgb(0, 0, 255));
  // Another glyph size lists it anew, at that size.
  const TGlyphReadOptions before = options;
  options.GlyphSize = 32;
  sources.SetReadOptions(options);
  sources.ReadOptionsChanged(before);
  QCOMPARE(cell(1).Glyph.Image().size(), QSize(32, 32));
  QCOMPARE(sources.Pager().LargestGlyph(), 32);
}

void TestFontKind::aHostileFontIsReported() {
  const QString cut = dir_.filePath("cut.otf");
  test::WriteAll(cut, test::MakeFont(test::MiniIcons()).left(200));
  TGlyphSourceController sources;
  try {
    sources.Open(cut);
    QFAIL("opened");
  } catch (const Exception& e) {
    QVERIFY2(e.Message().startsWith("Not a usable font: " + cut + " ("), qPrintable(e.Message()));
  }
  QCOMPARE(sources.Pager().VisibleCount(), 0);
}

void TestFontKind::fontAwesome_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("first");
  // The same glyphs as TrueType with names and as CFF outlines without.
  QTest::newRow("ttf") << "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
                       << "glass";
  QTest::newRow("otf") << "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"
                       << "U+F000";
}

void TestFontKind::fontAwesome() {
  QFETCH(QString, path);
  QFETCH(QString, first);
  if (!QFileInfo::exists(path)) QSKIP("fonts-font-awesome is not installed (scripts/deps)");
  TGlyphSourceController sources;
  sources.Open(path);
  const TGlyphPager& pager = sources.Pager();
  QCOMPARE(pager.GlyphCount(), 675);
  QCOMPARE(Names(sources).first(), first);
  QVERIFY(pager.Cells()[0].Hint.startsWith(first + "\n\rU+F000, type: \uF000\n\r"));
  // Every glyph of the page draws something, inside its square.
  for (int k = 0; k < pager.VisibleCount(); ++k) {
    const QImage image = pager.Cells()[size_t(k)].Own.Image;
    QCOMPARE(image.size(), QSize(16, 16));
    int inked = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) inked += qAlpha(image.pixel(x, y)) > 128;
    }
    QVERIFY2(inked > 8, qPrintable(pager.Cells()[size_t(k)].Hint));
  }
}

QTEST_MAIN(TestFontKind)
#include "tst_fontkind.moc"
