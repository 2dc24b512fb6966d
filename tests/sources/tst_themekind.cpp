#include "sources/GlyphSourceController.h"
#include "sources/ThemeKind.h"

#include "common/ThemeMaker.h"
#include "platform/files/TextCompare.h"

#include <QtTest>

using namespace pl;

// An icon theme as a source: listed by icon name for the view's glyph size,
// described, filtered by context and read as the grid reads any glyph.
class TestThemeKind : public QObject {
  Q_OBJECT
 private slots:
  void aThemeIsASourceOfIcons();
  void symbolicIconsTakeTheTextColour();
  void anotherSizeListsItAnew();
};

namespace {

QStringList Names(const TGlyphSourceController& sources) {
  QStringList names;
  for (int k = 0; k < sources.Pager().VisibleCount(); ++k)
    names << sources.Pager().Cells()[size_t(k)].Hint.section(QStringLiteral("\n\r"), 0, 0);
  return names;
}

}  // namespace

void TestThemeKind::aThemeIsASourceOfIcons() {
  test::TMiniTheme theme;
  TGlyphSourceController sources;
  QStringList status;
  QObject::connect(&sources, &TGlyphSourceController::StatusChanged,
                   [&](const QString& source, const QString& count) {
                     status = {source, count};
                   });
  sources.Open(theme.Index());
  QCOMPARE(sources.Source().Kind, ThemeKind());
  QCOMPARE(sources.CurrentSource(), theme.Index());
  QCOMPARE(status, (QStringList{LowerAZ(theme.Index()), QStringLiteral("7 Glyphs")}));
  QCOMPARE(Names(sources), (QStringList{"broken", "edit-copy", "edit-paste", "folder",
                                        "go-next-symbolic", "loop", "up"}));
  const TGlyphPager& pager = sources.Pager();
  QVERIFY(pager.Cells()[0].Failed);  // a broken file shows as broken
  QVERIFY(pager.Cells()[5].Failed);  // and so does a link that leads nowhere
  QCOMPARE(pager.Cells()[1].Hint, QStringLiteral("edit-copy\n\rActions, sizes 16 22 64 scalable"
                                                 "\n\rNumber Of Glyphs: 1\n\rGlyph No.:2"));
  QCOMPARE(pager.Cells()[1].Glyph.Height(), 16);  // the view's size: 16
  QCOMPARE(pager.Cells()[3].Glyph.Height(), 48);  // the nearest the theme has
  // Its names are icon names; "context:" narrows by context.
  QCOMPARE(sources.GlyphBaseName(1), QStringLiteral("edit-copy"));
  sources.SetNameFilter(QStringLiteral("context:pl"));
  QCOMPARE(Names(sources), QStringList{"folder"});
  sources.SetNameFilter(QStringLiteral("CONTEXT:Actions"));
  QCOMPARE(Names(sources),
           (QStringList{"broken", "edit-copy", "edit-paste", "go-next-symbolic", "loop", "up"}));
  sources.SetNameFilter(QStringLiteral("copy"));
  QCOMPARE(Names(sources), QStringList{"edit-copy"});
  QCOMPARE(sources.ReadEntry(pager.Entries().first()).Bitmap.Height(), 16);
}

void TestThemeKind::symbolicIconsTakeTheTextColour() {
  test::TMiniTheme theme;
  TGlyphSourceController sources;
  TGlyphReadOptions options;
  options.CurrentColour = QColor(255, 255, 255);
  sources.SetReadOptions(options);
  sources.Open(theme.Index());
  const TGlyphCell& symbolic = sources.Pager().Cells()[4];
  QVERIFY(symbolic.Alpha);
  QCOMPARE(symbolic.Glyph.Image().pixel(8, 8), qRgb(255, 255, 255));
  // Its own picture stays as the theme has it: the file's grey.
  QCOMPARE(symbolic.Own.Image.pixel(8, 8), qRgb(0x2e, 0x34, 0x36));
  QCOMPARE(symbolic.Own.On(QColor(0, 0, 0)).pixel(8, 8), qRgb(0, 0, 0));
  // Another icon keeps its colours.
  QCOMPARE(sources.Pager().Cells()[3].Glyph.Image().pixel(8, 8), qRgb(0, 0, 255));
}

void TestThemeKind::anotherSizeListsItAnew() {
  test::TMiniTheme theme;
  TGlyphSourceController sources;
  sources.Open(theme.Index());
  const TGlyphReadOptions before = sources.Pager().ReadOptions();
  TGlyphReadOptions options = before;
  options.GlyphSize = 22;
  sources.SetReadOptions(options);
  sources.ReadOptionsChanged(before);
  QCOMPARE(sources.Pager().Cells()[1].Path, theme.File("22/actions/edit-copy.png"));
  QCOMPARE(sources.Pager().Cells()[1].Glyph.Height(), 22);
  // Formats do not matter to a theme.
  const TGlyphReadOptions sized = options;
  options.Formats = TGlyphFormat::Png;
  sources.SetReadOptions(options);
  sources.ReadOptionsChanged(sized);
  QCOMPARE(sources.Pager().Cells()[1].Glyph.Height(), 22);
}

QTEST_MAIN(TestThemeKind)
#include "tst_themekind.moc"
