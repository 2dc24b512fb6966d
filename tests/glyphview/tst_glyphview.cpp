/*
 * Checks the glyph viewing rules by calling them directly, with no window. Files are made in
 * memory by the fixtures, then either decoded from bytes with DecodeGlyph or written to a
 * temporary folder and read with LoadGlyph, and the resulting TGlyph is compared in size, image
 * count, alpha flag and pixels. The scaling and grid tests are pure arithmetic on sizes and screen
 * ratios. The rest cover the conversion to a keyed BMP strip and the view options kept in an ini
 * file. Each test builds its own data, so they can run in any order.
 */
#include "glyphview/BmpStrip.h"
#include "glyphview/GlyphFormats.h"
#include "glyphview/GlyphImage.h"
#include "glyphview/GlyphReader.h"
#include "glyphview/GlyphScale.h"
#include "glyphview/GridGeometry.h"
#include "glyphview/SvgGlyph.h"
#include "glyphview/ViewOptions.h"
#include "platform/files/Exception.h"
#include "platform/store/IniFile.h"

#include "common/BmpMaker.h"
#include "common/Files.h"
#include "glyphview/GlyphFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl;
using namespace pl::test;

// QTest keeps column values in QVariant, so the project's own types used as columns have to be
// declared as metatypes.
Q_DECLARE_METATYPE(pl::TGlyphFormat)
Q_DECLARE_METATYPE(pl::TGlyphFormats)
Q_DECLARE_METATYPE(pl::TViewOptions)

namespace {

// The checksum of a PNG chunk (over its type and data).
quint32 Crc32(const QByteArray& bytes) {
  // The register starts as all ones and is inverted at the end, as the PNG standard asks; leaving
  // out either step gives checksums that a PNG reader rejects.
  quint32 crc = 0xffffffffu;
  for (char c : bytes) {
    crc ^= quint8(c);
    // Takes one bit per turn, lowest first. 0u - (crc & 1u) is all ones when the low bit is set
    // and zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

// The rules of viewing glyphs, without a window: formats and what each file
// gives, sizes, scaling, the BMP form for packs and the settings in pl.ini.
class TestGlyphView : public QObject {
  Q_OBJECT
 private slots:
  // QtTest runs a slot once for each row that the slot of the same name ending in _data adds, and
  // does not run the _data slot as a test. Both names must change together, or QFETCH finds no
  // data.
  void formatOfFile_data();
  void formatOfFile();
  void symbolicThemeIconsTakeTheTextColour_data();
  void symbolicThemeIconsTakeTheTextColour();
  void searchMaskAndBack_data();
  void searchMaskAndBack();

  void filesOfEveryFormat_data();
  void filesOfEveryFormat();
  void opaquePicturesAreDrawnWhole_data();
  void opaquePicturesAreDrawnWhole();
  void pngAlphaChannel_data();
  void pngAlphaChannel();
  void currentColourIsTheFacesText_data();
  void currentColourIsTheFacesText();
  void svgNeverReadsAnotherFile_data();
  void svgNeverReadsAnotherFile();
  void svgOwnReferencesAreDrawn();
  void filesThatCannotBeShown_data();
  void filesThatCannotBeShown();
  void bmpFilesReadAsAlways();
  void svgSize_data();
  void svgSize();
  void icoNearestSize_data();
  void icoNearestSize();
  void icoPngPicturesSayTheirOwnSize();
  void icoDirectoryBeyondTheFile_data();
  void icoDirectoryBeyondTheFile();

  void pixelScale_data();
  void pixelScale();
  void placement_data();
  void placement();
  void scalingRepeatsEveryPixel();
  void gridScale_data();
  void gridScale();
  void gridButtonSide_data();
  void gridButtonSide();
  void gridGlyphsKeepTheirScaleInsideTheirButtons();
  void gridGeometry_data();
  void gridGeometry();
  void gridSideWithinTheScreen_data();
  void gridSideWithinTheScreen();

  void alphaGlyphBecomesKeyedBmpStrip();
  void keyAvoidsColoursOfTheStrip();
  void keyedGlyphStaysAsItIs();

  void optionsRoundTrip_data();
  void optionsRoundTrip();
  void optionsFromForeignValues_data();
  void optionsFromForeignValues();
  void optionsTouchOnlyTheirSection();
  void colourKeyText();
};

// Only the text after the last dot of the file name counts, in any case. A name without a known
// extension is taken as BMP, and a dot in a folder name must not be mistaken for an extension, as
// in "/g.png/arrow".
void TestGlyphView::formatOfFile_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<TGlyphFormat>("format");
  QTest::newRow("bmp") << "/g/arrow.bmp" << TGlyphFormat::Bmp;
  QTest::newRow("png upper case") << "/g/ARROW.PNG" << TGlyphFormat::Png;
  QTest::newRow("svg") << "/g/a.Svg" << TGlyphFormat::Svg;
  QTest::newRow("ico") << "a.ico" << TGlyphFormat::Ico;
  QTest::newRow("xpm") << "a.xpm" << TGlyphFormat::Xpm;
  QTest::newRow("gif") << "a.gif" << TGlyphFormat::Gif;
  QTest::newRow("last dot counts") << "tool.open.png" << TGlyphFormat::Png;
  QTest::newRow("unpacked name") << "/tmp/Tmp/  arrow.bmp" << TGlyphFormat::Bmp;
  QTest::newRow("other extension") << "a.jpg" << TGlyphFormat::Bmp;
  QTest::newRow("no extension") << "arrow" << TGlyphFormat::Bmp;
  QTest::newRow("dot in the folder only") << "/g.png/arrow" << TGlyphFormat::Bmp;
}

void TestGlyphView::formatOfFile() {
  QFETCH(QString, name);
  QFETCH(TGlyphFormat, format);
  QCOMPARE(FormatOfFile(name), format);
}

// The order of the patterns is fixed and does not depend on the order in which the flags were
// combined: the last row names Gif first, yet its pattern comes last.
void TestGlyphView::searchMaskAndBack_data() {
  QTest::addColumn<TGlyphFormats>("formats");
  QTest::addColumn<QString>("mask");
  QTest::newRow("default") << TGlyphFormats(TGlyphFormat::Bmp) << "*.bmp";
  QTest::newRow("bmp is always listed") << TGlyphFormats(TGlyphFormat::Png) << "*.bmp;*.png";
  QTest::newRow("all in menu order") << (TGlyphFormat::Gif | TGlyphFormat::Ico | TGlyphFormat::Svg |
                                         TGlyphFormat::Xpm | TGlyphFormat::Png)
                                     << "*.bmp;*.png;*.svg;*.ico;*.xpm;*.gif";
}

void TestGlyphView::searchMaskAndBack() {
  QFETCH(TGlyphFormats, formats);
  QFETCH(QString, mask);
  QCOMPARE(SearchMask(formats), mask);
  // The way back is not an exact inverse. BMP is in every mask, so a set holding Png alone returns
  // as Bmp and Png; hence the flag added to the expected value.
  QCOMPARE(FormatsOfMask(mask), formats | TGlyphFormat::Bmp);
  // Written by hand: other case, blanks, patterns that name no format.
  QCOMPARE(FormatsOfMask(QStringLiteral(" *.PNG ;*.jpg;;*.gif")),
           TGlyphFormat::Bmp | TGlyphFormat::Png | TGlyphFormat::Gif);
}

// Every format read from a file: its size, image count and transparency.
// Only a BMP strip and a PNG without an alpha channel have a colour key;
// every other picture is drawn by its alpha, opaque where it has none.
void TestGlyphView::filesOfEveryFormat_data() {
  // Here "alpha" says how the glyph is drawn and "clear" says whether its ground really is
  // transparent. They differ for opaque pictures that have no colour key, such as the plain XPM
  // and GIF: alpha true, clear false.
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("glyphSize");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("images");
  QTest::addColumn<bool>("alpha");
  QTest::addColumn<bool>("clear");  // the ground of the picture is transparent
  QTest::newRow("png strip of 4, transparent")
      << "s.png" << Png(Strip(64, 16, kClear)) << 16 << QSize(64, 16) << 4 << true << true;
  // PngRgb drops the alpha channel, and this is what makes the strip keyed. The same kind of
  // pixels written with an alpha channel, in the next row, give alpha true although all are
  // opaque.
  QTest::newRow("png strip of 2 without alpha, keyed")
      << "s.png" << PngRgb(Strip(32, 16)) << 16 << QSize(32, 16) << 2 << false << false;
  QTest::newRow("png with alpha channel, all opaque")
      << "s.png" << Png(Strip(16, 16).convertToFormat(QImage::Format_ARGB32)) << 16 << QSize(16, 16)
      << 1 << true << false;
  // 80 / 16 would be five images, but the count stops at 4. The picture itself keeps its full
  // width of 80.
  QTest::newRow("png wider than 4 images")
      << "s.PNG" << Png(Strip(80, 16, kClear)) << 16 << QSize(80, 16) << 4 << true << true;
  QTest::newRow("xpm strip of 3") << "s.xpm" << Xpm(Strip(48, 16)) << 16 << QSize(48, 16) << 3
                                  << true << false;
  QTest::newRow("xpm with None") << "s.xpm" << Xpm(Strip(24, 24, kClear)) << 16 << QSize(24, 24)
                                 << 1 << true << true;
  QTest::newRow("gif") << "s.gif" << Gif(32, 16, false) << 16 << QSize(32, 16) << 2 << true
                       << false;
  QTest::newRow("gif transparent")
      << "s.gif" << Gif(16, 16, true) << 16 << QSize(16, 16) << 1 << true << true;
  QTest::newRow("svg at 16") << "s.svg" << Svg(16, 16) << 16 << QSize(16, 16) << 1 << true << true;
  QTest::newRow("svg at 48") << "s.svg" << Svg(16, 16) << 48 << QSize(48, 48) << 1 << true << true;
  // The height becomes the glyph size and the width follows in proportion: 64 x 24 / 16 = 96,
  // which is again four squares.
  QTest::newRow("svg strip at 24")
      << "s.svg" << Svg(64, 16) << 24 << QSize(96, 24) << 4 << true << true;
  // 24 lies 8 from both 16 and 32; the larger picture is taken, since the smaller would lose
  // detail.
  QTest::newRow("ico nearest to 24")
      << "s.ico" << Ico({16, 32, 48}) << 24 << QSize(32, 32) << 1 << true << true;
  QTest::newRow("ico exact 16") << "s.ico" << Ico({48, 16, 32}) << 16 << QSize(16, 16) << 1 << true
                                << true;
  // 20 is not one of the glyph sizes offered, so the SVG is drawn at 16 instead of 20.
  QTest::newRow("odd size falls back to 16")
      << "s.svg" << Svg(16, 16) << 20 << QSize(16, 16) << 1 << true << true;
}

// Goes through a real file because LoadGlyph picks the decoder from the extension in the path.
void TestGlyphView::filesOfEveryFormat() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(int, glyphSize);
  QFETCH(QSize, size);
  QFETCH(int, images);
  QFETCH(bool, alpha);
  QFETCH(bool, clear);
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  WriteAll(path, bytes);
  TGlyphReadOptions options;
  options.GlyphSize = glyphSize;
  const TGlyph glyph = LoadGlyph(path, options);
  QCOMPARE(glyph.Bitmap.Image().size(), size);
  QCOMPARE(ImageCount(glyph.Bitmap), images);
  QCOMPARE(glyph.Alpha, alpha);
  // A glyph drawn by its alpha has its own picture: here the same pixels.
  QCOMPARE(glyph.Own.IsNull(), !alpha);
  if (alpha) QCOMPARE(glyph.Own.Image, glyph.Bitmap.Image());
  // An SVG is drawn as a filled square rather than one ink pixel per image, so the pixel checks
  // below are left to the formats that carry the strip's pixels unchanged.
  if (name.endsWith(QLatin1String("svg"))) return;
  // Pixels come through: the ink of the first image, and the ground.
  QCOMPARE(glyph.Bitmap.Image().pixel(size.height() / 2, size.height() / 2), kInk);
  // The bottom-left pixel of the first image is where a keyed strip keeps its colour key, and in
  // the strips and icons made here it belongs to the ground.
  const QRgb corner = glyph.Bitmap.Image().pixel(0, size.height() - 1);
  QCOMPARE(qAlpha(corner) == 0, clear);
}

// Pictures without a transparent pixel are drawn whole: their first image,
// as a button draws it, has no transparent pixel either (a colour key would
// take the bottom-left pixel's colour out of each image, all of a solid one).
void TestGlyphView::opaquePicturesAreDrawnWhole_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("images");
  // White with a navy frame one pixel wide. Its bottom-left pixel is part of the frame, so
  // treating that colour as a key would erase the whole frame.
  QImage full(16, 16, QImage::Format_ARGB32);
  full.fill(qRgb(255, 255, 255));
  for (int i = 0; i < 16; ++i) {
    full.setPixel(i, 0, kInk);
    full.setPixel(i, 15, kInk);
    full.setPixel(0, i, kInk);
    full.setPixel(15, i, kInk);
  }
  QTest::newRow("opaque RGBA png") << "a.png" << Png(full) << 1;
  QTest::newRow("full-bleed svg square") << "a.svg" << SvgSquares(16, 16) << 1;
  QTest::newRow("svg of four squares, 64 x 16") << "a.svg" << SvgSquares(64, 16) << 4;
  // Three equal frames of navy alone. The animated file must still give one image of 16 x 16, and
  // none of its pixels may vanish.
  QTest::newRow("solid animated gif") << "a.gif" << Gif(16, 16, false, 3, true) << 1;
  QTest::newRow("solid xpm") << "a.xpm" << Xpm(QImage(full).convertToFormat(QImage::Format_RGB32))
                             << 1;
}

void TestGlyphView::opaquePicturesAreDrawnWhole() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(int, images);
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  WriteAll(path, bytes);
  const TGlyph glyph = LoadGlyph(path, {});
  QCOMPARE(ImageCount(glyph.Bitmap), images);
  for (int i = 0; i < images; ++i) {
    // Cuts image i out of the strip. The last argument asks for the colour key to be applied and
    // is false for a glyph drawn by its alpha, as all the rows here should be.
    const QImage shown = GlyphImage(glyph.Bitmap.Image(), images, i, !glyph.Alpha);
    QVERIFY(!shown.isNull());
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x)
        QVERIFY2(qAlpha(shown.pixel(x, y)) == 255,
                 qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    }
  }
}

// Whether a PNG has an alpha channel is told by its header and chunks, not
// by its pixels.
void TestGlyphView::pngAlphaChannel_data() {
  QTest::addColumn<QByteArray>("png");
  QTest::addColumn<bool>("alpha");
  // The pictures that follow cover colour types without an alpha channel, so that the answer can
  // depend on a tRNS chunk alone.
  QImage grey(8, 8, QImage::Format_Grayscale8);
  grey.fill(128);
  QImage indexed(8, 8, QImage::Format_Indexed8);
  // Entry 0 is transparent, but every pixel uses entry 1. The picture therefore has no transparent
  // pixel, and the expected true can come only from the transparency recorded for the palette.
  indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 128)});
  indexed.fill(1);
  QImage opaqueIndexed = indexed;
  opaqueIndexed.setColorTable({qRgb(0, 0, 0), qRgb(0, 0, 128)});
  const QByteArray rgb = PngRgb(Strip(16, 16));
  // tRNS after IHDR: one colour of an RGB picture is transparent.
  QByteArray trns = QByteArray("tRNS") + QByteArray("\0\x80\0\x80\0\0", 6);
  QByteArray chunk(4, '\0');
  // A PNG chunk is a big-endian length, a type, the data and a checksum. The length counts the
  // data only, hence 6: three samples of 16 bits each.
  qToBigEndian<quint32>(6, chunk.data());
  chunk += trns;
  QByteArray crc(4, '\0');
  // Unlike the length, the checksum also covers the four letters of the type, so it is taken over
  // the whole of trns.
  qToBigEndian<quint32>(Crc32(trns), crc.data());
  // 33 bytes are the signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4 = 25). The new chunk
  // has to stand between IHDR and the picture data.
  const QByteArray rgbWithTrns = rgb.left(33) + chunk + crc + rgb.mid(33);
  QTest::newRow("rgb") << rgb << false;
  QTest::newRow("rgba, opaque") << Png(Strip(16, 16)) << true;
  QTest::newRow("grey") << Png(grey) << false;
  QTest::newRow("grey with alpha") << Png(grey.convertToFormat(QImage::Format_ARGB32)) << true;
  QTest::newRow("palette with tRNS") << Png(indexed) << true;
  QTest::newRow("palette without") << Png(opaqueIndexed) << false;
  QTest::newRow("rgb with tRNS") << rgbWithTrns << true;
  // 20 bytes end after the width in IHDR, before the colour type. A header too short to tell
  // counts as having no alpha, and so does a file that is not a PNG.
  QTest::newRow("cut in its header") << rgb.left(20) << false;
  QTest::newRow("no png") << Bmp4() << false;
}

void TestGlyphView::pngAlphaChannel() {
  QFETCH(QByteArray, png);
  QFETCH(bool, alpha);
  QCOMPARE(PngHasAlpha(png), alpha);
}

// currentColor is drawn in the colour the grid gives (the face's text
// colour); the glyph's own picture keeps the SVG's own colour, black.
void TestGlyphView::currentColourIsTheFacesText_data() {
  // "shown" is the pixel on the face given, "own" the pixel of the glyph's own picture. They
  // differ only where the SVG leaves its text colour to the outside or names it in a text class of
  // a colour scheme.
  QTest::addColumn<QByteArray>("svg");
  QTest::addColumn<QColor>("current");
  QTest::addColumn<QRgb>("shown");
  QTest::addColumn<QRgb>("own");
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  // An invalid QColor means that no face colour is given, so currentColor falls back to black.
  QTest::newRow("as it is") << SvgCurrentColour() << QColor() << black << black;
  QTest::newRow("white on a dark face")
      << SvgCurrentColour() << QColor(Qt::white) << white << black;
  QTest::newRow("the root's own colour stays")
      << SvgCurrentColour(QStringLiteral("color='#800000'")) << QColor(Qt::white) << qRgb(128, 0, 0)
      << qRgb(128, 0, 0);
  // The root may set its colour in a style attribute too, among other properties and with blanks
  // around the colon. Such a colour wins over the one of the face.
  QTest::newRow("the root's own style stays")
      << SvgCurrentColour(QStringLiteral("style='opacity:1; color : #008000'")) << QColor(Qt::white)
      << qRgb(0, 128, 0) << qRgb(0, 128, 0);
  QTest::newRow("no currentColor") << Svg(16, 16) << QColor(Qt::white) << kInk << kInk;
  // Themes of one colour name it in a class of a colour scheme, over the
  // root's; the other classes (a highlight) keep theirs.
  const auto scheme = [](const char* css, const char* cls) {
    // Builds an icon whose square takes currentColor from the class cls, as defined by the rules
    // in css. The rules sit in a style element with the id that marks a colour scheme.
    return QByteArray(
               "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><defs>"
               "<style type='text/css' id='current-color-scheme'>") +
           css +
           "</style></defs><rect x='1' y='1' width='14' height='14' "
           "style='fill:currentColor' class='" +
           cls + "'/></svg>";
  };
  // The scheme's colour is replaced for showing, giving white, while the own picture keeps #232629
  // from the file.
  QTest::newRow("colour scheme text")
      << scheme(".ColorScheme-Text { color:#232629; }", "ColorScheme-Text") << QColor(Qt::white)
      << white << qRgb(0x23, 0x26, 0x29);
  // The text class shares its rule with another selector, and the rule also holds a fill. Only the
  // colour has to change; the highlight rule before it is left alone.
  QTest::newRow("colour scheme, CDATA, two rules")
      << scheme(
             "<![CDATA[.ColorScheme-Highlight{color:#3daee9}\n"
             ".ColorScheme-ButtonText, .x { fill:red; color : #232629 }]]>",
             "ColorScheme-ButtonText")
      << QColor(Qt::white) << white << qRgb(0x23, 0x26, 0x29);
  QTest::newRow("colour scheme highlight stays")
      << scheme(".ColorScheme-Text{color:#232629}.ColorScheme-Highlight{color:#3daee9}",
                "ColorScheme-Highlight")
      << QColor(Qt::white) << qRgb(0x3d, 0xae, 0xe9) << qRgb(0x3d, 0xae, 0xe9);
  // Declared in another encoding, with a DOCTYPE and an entity of its own.
  QTest::newRow("latin-1, doctype, entity")
      << QByteArray(
             "<?xml version='1.0' encoding='ISO-8859-1'?>\n"
             "<!DOCTYPE svg [<!ENTITY fill 'currentColor'>]>\n"
             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
             "<title>Fl\xe8"
             "che</title><rect x='1' y='1' width='14' height='14' "
             "fill='&fill;'/></svg>")
      << QColor(Qt::white) << white << black;
}

void TestGlyphView::currentColourIsTheFacesText() {
  QFETCH(QByteArray, svg);
  QFETCH(QColor, current);
  QFETCH(QRgb, shown);
  QFETCH(QRgb, own);
  // At size 16 one user unit is one pixel. Pixel (8, 8) is therefore inside the square of every
  // row, and (0, 0) lies in its clear border.
  const TGlyph glyph = DecodeGlyph(svg, TGlyphFormat::Svg, 16, current);
  QVERIFY(glyph.Alpha);
  QCOMPARE(glyph.Bitmap.Image().pixel(8, 8), shown);
  QCOMPARE(glyph.Own.Image.pixel(8, 8), own);
  QCOMPARE(qAlpha(glyph.Own.Image.pixel(0, 0)), 0);
  // Drawn again on another face, as the mock-up does.
  QCOMPARE(glyph.Own.On(current.isValid() ? current : QColor(Qt::black)).pixel(8, 8), shown);
  // The SVG source is kept with the glyph only when it uses currentColor, since only then does
  // another face need a new drawing.
  QCOMPARE(glyph.Own.Svg.isEmpty(), !UsesCurrentColour(svg));
  // Its BMP strip is made of its own picture, never of the colours shown.
  QCOMPARE(BmpGlyph(glyph).Image().pixel(8, 8), own);
}

// An SVG glyph reads no other file: a reference to one is refused before Qt
// sees the document, and the glyph is not shown, saying why.
void TestGlyphView::svgNeverReadsAnotherFile_data() {
  // The reference is expected as written in the document, not resolved to a path: relative paths
  // stay relative, and a fragment such as "#p" stays attached.
  QTest::addColumn<QString>("body");       // %1: the folder that holds icons/red.png
  QTest::addColumn<QString>("reference");  // as the message names it
  const QString image = QStringLiteral("<image %1='%2' x='0' y='0' width='16' height='16'/>");
  QTest::newRow("absolute path") << image.arg("href", "%1/icons/red.png") << "%1/icons/red.png";
  QTest::newRow("relative path") << image.arg("href", "../icons/red.png") << "../icons/red.png";
  QTest::newRow("file URL") << image.arg("href", "file://%1/icons/red.png")
                            << "file://%1/icons/red.png";
  // The blank before the path is dropped in the message.
  QTest::newRow("xlink:href") << image.arg("xlink:href", " ../icons/red.png") << "../icons/red.png";
  QTest::newRow("style url()")
      << "<rect width='16' height='16' style='fill: url( \"../icons/paint.svg#p\" )'/>"
      << "../icons/paint.svg#p";
  // url(#ok) points into the document itself and must be passed over; the search has to go on to
  // the second url() in the same text.
  QTest::newRow("url() in <style>")
      << "<style><![CDATA[ rect { fill: url(#ok) } circle { fill: url(paint.svg#g) } ]]></style>"
      << "paint.svg#g";
  QTest::newRow("@import") << "<style>@import url('theme.css');</style>"
                           << "theme.css";
  QTest::newRow("use of another document") << "<use href='symbols.svg#close'/>"
                                           << "symbols.svg#close";
  // A data URL is not another file, but an SVG inside it can refer to one. The inner document is
  // hidden in base64, so the check has to decode it and look inside too.
  const QByteArray inner = ("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>" +
                            image.arg("href", "../icons/red.png") + "</svg>")
                               .toUtf8();
  QTest::newRow("SVG in a data URL")
      << image.arg("href", "data:image/svg+xml;base64," + QString::fromLatin1(inner.toBase64()))
      << "../icons/red.png";
  QTest::newRow("xml-stylesheet") << "<?xml-stylesheet type='text/css' href='look.css'?>"
                                  << "look.css";
  QTest::newRow("DOCTYPE with a SYSTEM subset") << "<!DOCTYPE svg SYSTEM 'svg11.dtd'>"
                                                << "svg11.dtd";
  // The entity is declared but not used by the body. The declaration alone is enough to refuse the
  // document.
  QTest::newRow("external entity") << "<!DOCTYPE svg [<!ENTITY pic SYSTEM '%1/icons/red.png'>]>"
                                   << "%1/icons/red.png";
}

void TestGlyphView::svgNeverReadsAnotherFile() {
  QFETCH(QString, body);
  QFETCH(QString, reference);
  QTemporaryDir dir;
  // icons and svg are sibling folders, so "../icons/red.png" leads to a real picture from the
  // folder of the SVG.
  QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("icons")));
  QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("svg")));
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  // The picture has to exist. Otherwise a reader that did follow the reference would find nothing,
  // and the test could not tell the difference.
  WriteAll(dir.filePath(QStringLiteral("icons/red.png")), Png(red));
  // A processing instruction or a DOCTYPE stands before the root.
  const bool prolog = body.startsWith(QLatin1String("<?")) || body.startsWith(QLatin1String("<!"));
  // replace is used instead of arg because many bodies hold no %1, and arg warns when there is no
  // place marker to fill.
  const QString filled = QString(body).replace(QLatin1String("%1"), dir.path());
  const QString svg = (prolog ? filled : QString()) +
                      QStringLiteral(
                          "<svg xmlns='http://www.w3.org/2000/svg' "
                          "xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 16 16'>%1"
                          "<rect x='6' y='6' width='4' height='4' fill='#000080'/></svg>")
                          .arg(prolog ? QString() : filled);
  const QString path = dir.filePath(QStringLiteral("svg/a.svg"));
  WriteAll(path, svg.toUtf8());
  // Relative to the folder that the program's current folder is then.
  const QString before = QDir::currentPath();
  // With the current folder equal to the SVG's folder, a relative reference resolves to the same
  // picture whichever of the two it is taken from.
  QDir::setCurrent(dir.filePath(QStringLiteral("svg")));
  try {
    LoadGlyph(path, {});
    // The old folder is restored before QFAIL, which returns from the function; the handler below
    // does the same first, because a failing QCOMPARE returns too. Later tests thus start in the
    // folder they expect.
    QDir::setCurrent(before);
    QFAIL("the glyph was drawn");
  } catch (const EExternalReference& e) {
    QDir::setCurrent(before);
    QCOMPARE(e.Message(), QStringLiteral("Refers to another file: ") +
                              QString(reference).replace(QLatin1String("%1"), dir.path()));
  }
}

// References within the document, and pictures it holds itself, are drawn.
void TestGlyphView::svgOwnReferencesAreDrawn() {
  QImage green(16, 16, QImage::Format_ARGB32);
  green.fill(Qt::green);
  // The left half is a rectangle reached through use and filled from a gradient with a single
  // stop, which gives plain navy. The right half is a green PNG held in a data URL. Each half
  // shows that its kind of inner reference was followed.
  const QByteArray svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
      "viewBox='0 0 16 16'><defs><linearGradient id='g'><stop offset='0' stop-color='#000080'/>"
      "</linearGradient><rect id='r' width='8' height='16' style='fill:url(#g)'/></defs>"
      "<image x='8' y='0' width='8' height='16' xlink:href='data:image/png;base64," +
      Png(green).toBase64() + "'/><use href='#r'/><a href=''><circle r='0'/></a></svg>";
  QCOMPARE(SvgExternalReference(svg), QString());
  const TGlyph glyph = DecodeGlyph(svg, TGlyphFormat::Svg, 16);
  QCOMPARE(glyph.Bitmap.Image().pixel(4, 8), kInk);
  QCOMPARE(glyph.Bitmap.Image().pixel(12, 8), qRgb(0, 255, 0));
}

void TestGlyphView::filesThatCannotBeShown_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  const QByteArray png = Png(Strip(64, 16, kClear));
  // A PNG header that claims 100000 x 100000 pixels, with its checksum.
  QByteArray huge = png.left(33);
  // Width and height stand at bytes 16 and 20, after the signature (8), the chunk length (4) and
  // its type (4).
  qToBigEndian<quint32>(100000, huge.data() + 16);
  qToBigEndian<quint32>(100000, huge.data() + 20);
  // The checksum at byte 29 covers type and data, 4 + 13 = 17 bytes from byte 12. With it correct,
  // the claimed size is what is left to refuse, not a damaged header.
  qToBigEndian<quint32>(Crc32(huge.mid(12, 17)), huge.data() + 29);
  QTest::newRow("empty png") << "a.png" << QByteArray();
  QTest::newRow("truncated png") << "a.png" << png.left(png.size() / 2);
  QTest::newRow("png header only, huge") << "a.png" << huge;
  // The extension decides how a file is read. A good picture of another format is refused rather
  // than recognised by its content; the rows "bmp named png" and "png named bmp" hold the same for
  // other pairs.
  QTest::newRow("png named gif") << "a.gif" << png;
  QTest::newRow("bmp named png") << "a.png" << Bmp4();
  QTest::newRow("truncated gif") << "a.gif" << Gif(16, 16, false).left(20);
  QTest::newRow("not svg") << "a.svg" << QByteArray("<svg");
  QTest::newRow("svg of no size") << "a.svg"
                                  << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>");
  // 10000 x 10 would be 1000 square images side by side, far above the 16 that an SVG may have.
  QTest::newRow("svg far too wide") << "a.svg" << Svg(10000, 10);
  QTest::newRow("ico cut short") << "a.ico" << Ico({16}).left(30);
  QTest::newRow("ico of no pictures") << "a.ico" << QByteArray("\0\0\1\0\0\0", 6);
  QTest::newRow("xpm garbage") << "a.xpm"
                               << QByteArray("/* XPM */\nstatic char*x[]={\"9999999 1 1 1\"};");
  // The picture in front is complete, and so is the SVG of the next row, which is followed by
  // blanks that XML allows after the root. Only the length of the file is wrong in both.
  QTest::newRow("png file beyond 16 MB") << "a.png" << (png + QByteArray(16 << 20, '\0'));
  QTest::newRow("svg beyond 1 MB") << "a.svg" << (Svg(16, 16) + QByteArray(1 << 20, ' '));
  QTest::newRow("truncated bmp") << "a.bmp" << Bmp4().left(100);
  QTest::newRow("png named bmp") << "a.bmp" << png;
}

void TestGlyphView::filesThatCannotBeShown() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  WriteAll(path, bytes);
  QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, LoadGlyph(path, {}));
  // A missing file is told apart from an unusable one by its exception, EFOpenError. The path is
  // in the same folder, where no such file was written.
  QVERIFY_THROWS_EXCEPTION(EFOpenError, LoadGlyph(dir.filePath(QStringLiteral("gone.png")), {}));
}

void TestGlyphView::bmpFilesReadAsAlways() {
  // Bytes kept, whatever the options: saving writes the file back unchanged.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.bmp"));
  const QByteArray bmp = Bmp4(32, 16);
  WriteAll(path, bmp);
  TGlyphReadOptions options;
  // These options choose other formats and another size on purpose: neither may change what is
  // read from a BMP, which stays 32 x 16 with two images.
  options.Formats = TGlyphFormat::Png | TGlyphFormat::Svg;
  options.GlyphSize = 48;
  const TGlyph glyph = LoadGlyph(path, options);
  QVERIFY(!glyph.Alpha);
  QCOMPARE(glyph.Bitmap.SaveToBytes(), bmp);
  QCOMPARE(ImageCount(glyph.Bitmap), 2);
}

void TestGlyphView::svgSize_data() {
  QTest::addColumn<QSizeF>("picture");
  QTest::addColumn<int>("glyphSize");
  QTest::addColumn<QSize>("size");
  QTest::newRow("square") << QSizeF(100, 100) << 24 << QSize(24, 24);
  QTest::newRow("strip of 4") << QSizeF(64, 16) << 32 << QSize(128, 32);
  // 10 / 3 x 16 = 53.3, rounded to 53.
  QTest::newRow("rounded") << QSizeF(10, 3) << 16 << QSize(53, 16);
  // 1 / 1000 x 16 = 0.016 would round to no width at all, so the width is held at one pixel or
  // more.
  QTest::newRow("narrow keeps a pixel") << QSizeF(1, 1000) << 16 << QSize(1, 16);
  QTest::newRow("16 images wide") << QSizeF(256, 16) << 16 << QSize(256, 16);
  // 256 / 16 is exactly 16 images and is still accepted; one unit more is over the limit and gives
  // an invalid size, the same answer as for a picture without a size.
  QTest::newRow("wider than 16 images") << QSizeF(257, 16) << 16 << QSize();
  QTest::newRow("no size") << QSizeF(0, 0) << 16 << QSize();
}

void TestGlyphView::svgSize() {
  QFETCH(QSizeF, picture);
  QFETCH(int, glyphSize);
  QFETCH(QSize, size);
  QCOMPARE(SvgGlyphSize(picture, glyphSize), size);
}

void TestGlyphView::icoNearestSize_data() {
  QTest::addColumn<QList<int>>("sizes");
  QTest::addColumn<QList<int>>("bits");
  QTest::addColumn<int>("glyphSize");
  QTest::addColumn<int>("chosen");
  QTest::newRow("exact") << QList<int>{48, 16, 32} << QList<int>{} << 16 << 1;
  QTest::newRow("between: the larger") << QList<int>{16, 32} << QList<int>{} << 24 << 1;
  // For 32, the 16 picture is 16 away and the 64 picture 32 away. Distance decides first; the
  // larger one is preferred only when both are equally far, as in the row above.
  QTest::newRow("nearest below") << QList<int>{16, 64} << QList<int>{} << 32 << 0;
  QTest::newRow("only one") << QList<int>{256} << QList<int>{} << 16 << 0;
  // Among pictures of the same size the one with the greater colour depth wins, and if that is
  // equal too, the first in the directory.
  QTest::newRow("more colours") << QList<int>{16, 16} << QList<int>{8, 32} << 16 << 1;
  QTest::newRow("first of equals") << QList<int>{24, 24} << QList<int>{32, 32} << 24 << 0;
}

void TestGlyphView::icoNearestSize() {
  QFETCH(QList<int>, sizes);
  QFETCH(QList<int>, bits);
  QFETCH(int, glyphSize);
  QFETCH(int, chosen);
  const std::vector<TIcoEntry> entries = IcoDirectory(Ico(sizes, bits));
  QCOMPARE(int(entries.size()), sizes.size());
  QCOMPARE(NearestIcoEntry(entries, glyphSize), chosen);
  // The picture read is the one chosen.
  const TGlyph glyph = DecodeGlyph(Ico(sizes, bits), TGlyphFormat::Ico, glyphSize);
  // The width ties the index to the picture that was decoded. For two pictures of one size it
  // cannot tell them apart, so there the index check above carries the test.
  QCOMPARE(glyph.Bitmap.Width(), sizes[chosen]);
}

void TestGlyphView::icoPngPicturesSayTheirOwnSize() {
  // The directory says 16 and 48, the PNG pictures are 48 and 16.
  QByteArray ico = Ico({48, 16});
  // An entry of the directory is 16 bytes long, the first starts after the 6-byte header, and its
  // first two bytes are width and height. The two entries are made to claim each other's size.
  ico[6] = ico[7] = char(16);
  ico[6 + 16] = ico[7 + 16] = char(48);
  const std::vector<TIcoEntry> entries = IcoDirectory(ico);
  // The size comes from the PNG header, not the directory; otherwise asking for 16 would pick the
  // first entry and return a picture 48 wide.
  QCOMPARE(entries.at(0).Width, 48);
  QCOMPARE(entries.at(1).Height, 16);
  QCOMPARE(DecodeGlyph(ico, TGlyphFormat::Ico, 16).Bitmap.Width(), 16);
}

void TestGlyphView::icoDirectoryBeyondTheFile_data() {
  QTest::addColumn<QByteArray>("bytes");
  const QByteArray ico = Ico({16, 32});
  QByteArray manyEntries = ico;
  // The number of entries stands at byte 4. 4000 entries of 16 bytes would need 64000 bytes of
  // directory alone.
  qToLittleEndian<quint16>(4000, manyEntries.data() + 4);
  QByteArray farOffset = ico;
  // Bytes 12 to 15 of an entry hold the offset of its picture. This one is close to the largest
  // signed 32-bit number, so adding a length to it must not wrap around.
  qToLittleEndian<quint32>(0x7fffffff, farOffset.data() + 6 + 12);
  QByteArray longData = ico;
  // Bytes 8 to 11 of an entry hold the length of its picture. A length equal to the whole file
  // cannot fit, because the picture starts after the header and the directory.
  qToLittleEndian<quint32>(quint32(ico.size()), longData.data() + 6 + 16 + 8);
  QByteArray cursor = ico;
  cursor[2] = 2;
  // The second picture's PNG header claims 100000 pixels wide.
  QByteArray hugePng = ico;
  // Finds the second PNG through its directory entry; its width stands 16 bytes into the picture,
  // as in any PNG.
  const quint32 second = qFromLittleEndian<quint32>(ico.constData() + 6 + 16 + 12);
  qToBigEndian<quint32>(100000, hugePng.data() + second + 16);
  QTest::newRow("more entries than bytes") << manyEntries;
  QTest::newRow("picture beyond the end") << farOffset;
  QTest::newRow("picture longer than the file") << longData;
  QTest::newRow("a cursor file") << cursor;
  QTest::newRow("a PNG picture far too large") << hugePng;
  QTest::newRow("header cut") << ico.left(5);
}

void TestGlyphView::icoDirectoryBeyondTheFile() {
  QFETCH(QByteArray, bytes);
  // One bad entry empties the whole directory: in the far offset row the second picture is intact,
  // yet no entry is returned and decoding fails as well.
  QVERIFY(IcoDirectory(bytes).empty());
  QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, DecodeGlyph(bytes, TGlyphFormat::Ico, 16));
}

void TestGlyphView::pixelScale_data() {
  // The button is 25 logical pixels throughout. A ratio between whole numbers is rounded to the
  // nearest, halves up, and one less is taken if the glyph would not fit: at 1.5, 16 x 2 = 32 fits
  // into 38 device pixels, but 24 x 2 = 48 does not.
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<int>("glyph");
  QTest::addColumn<int>("scale");
  QTest::newRow("1") << 1.0 << 16 << 1;
  QTest::newRow("2") << 2.0 << 16 << 2;
  // A whole ratio is used as it is, without asking whether the glyph fits: 96 device pixels in a
  // button of 50.
  QTest::newRow("2, larger than the button") << 2.0 << 48 << 2;
  QTest::newRow("3") << 3.0 << 24 << 3;
  QTest::newRow("1.5 rounds up") << 1.5 << 16 << 2;
  QTest::newRow("1.5, 24 would not fit") << 1.5 << 24 << 1;
  QTest::newRow("1.25 rounds down") << 1.25 << 16 << 1;
  QTest::newRow("1.75") << 1.75 << 16 << 2;
  QTest::newRow("2.5") << 2.5 << 16 << 3;
  QTest::newRow("2.5, 24 would not fit") << 2.5 << 24 << 2;
  // The scale does not fall below 1, so a glyph is not shrunk.
  QTest::newRow("below 1") << 0.75 << 16 << 1;
}

void TestGlyphView::pixelScale() {
  QFETCH(qreal, ratio);
  QFETCH(int, glyph);
  QFETCH(int, scale);
  QCOMPARE(GlyphPixelScale(ratio, QSize(glyph, glyph), QSize(25, 25)), scale);
}

void TestGlyphView::placement_data() {
  // The origin is the button's corner in device pixels, and so is the result. At ratio 1 a 16
  // glyph gets (25 - 16 + 1) div 2 = 5, which gives 10 + 5 = 15 and 20 + 5 = 25.
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QSize>("glyph");
  QTest::addColumn<QPointF>("origin");
  QTest::addColumn<bool>("sunken");
  QTest::addColumn<QPoint>("at");
  // At ratio 1: (25 - size + 1) div 2, one more when sunken.
  QTest::newRow("1, 16") << 1.0 << QSize(16, 16) << QPointF(10, 20) << false << QPoint(15, 25);
  QTest::newRow("1, 16 sunken") << 1.0 << QSize(16, 16) << QPointF(10, 20) << true
                                << QPoint(16, 26);
  QTest::newRow("1, 15 x 24") << 1.0 << QSize(15, 24) << QPointF(0, 0) << false << QPoint(5, 1);
  // A glyph larger than its button stays centred and starts outside it: (25 - 48 + 1) div 2 = -11.
  QTest::newRow("1, larger than the button")
      << 1.0 << QSize(48, 48) << QPointF(0, 0) << false << QPoint(-11, -11);
  QTest::newRow("2, 16") << 2.0 << QSize(16, 16) << QPointF(20, 40) << false << QPoint(30, 50);
  // The step of a pressed button grows with the scale: two device pixels here, where it is one at
  // ratio 1.
  QTest::newRow("2, 16 sunken") << 2.0 << QSize(16, 16) << QPointF(20, 40) << true
                                << QPoint(32, 52);
  // 25 logical pixels are 38 device pixels at 1.5 (37.5 rounded).
  QTest::newRow("1.5, origin between pixels")
      << 1.5 << QSize(16, 16) << QPointF(15, 16.5) << false << QPoint(15 + 4, 17 + 4);
  QTest::newRow("1.5, 24 at scale 1")
      << 1.5 << QSize(24, 24) << QPointF(0, 0) << false << QPoint(7, 7);
}

void TestGlyphView::placement() {
  QFETCH(qreal, ratio);
  QFETCH(QSize, glyph);
  QFETCH(QPointF, origin);
  QFETCH(bool, sunken);
  QFETCH(QPoint, at);
  QCOMPARE(PlaceGlyph(ratio, glyph, QSize(25, 25), origin, sunken).Device, at);
}

void TestGlyphView::scalingRepeatsEveryPixel() {
  QImage checker(4, 3, QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y) {
    // The second colour is half transparent, so the test also notices a scaler that blends or
    // changes alpha.
    for (int x = 0; x < 4; ++x) checker.setPixel(x, y, (x + y) % 2 ? kInk : 0x80ff0000u);
  }
  for (int n : {1, 2, 3}) {
    const QImage scaled = ScaleByPixelRepeat(checker, n);
    QCOMPARE(scaled.size(), checker.size() * n);
    for (int y = 0; y < scaled.height(); ++y) {
      for (int x = 0; x < scaled.width(); ++x) {
        // Each source pixel becomes a block of n x n. With n = 3, x = 7 belongs to source column 7
        // / 3 = 2.
        QCOMPARE(scaled.pixel(x, y), checker.pixel(x / n, y / n));
      }
    }
  }
}

void TestGlyphView::gridScale_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<int>("largest");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("scale");
  // These rows pass the button's side as well. In contrast to GlyphPixelScale, the grid checks the
  // fit at whole ratios too.
  QTest::newRow("1") << 1.0 << 16 << 25 << 1;
  QTest::newRow("2") << 2.0 << 16 << 25 << 2;
  QTest::newRow("1.5, 16 in the classic button") << 1.5 << 16 << 25 << 2;
  QTest::newRow("1.5, 24 in the classic button") << 1.5 << 24 << 25 << 1;
  // 35 x 1.5 = 52.5 is rounded to 53 device pixels, enough for 24 x 2 = 48. The classic button has
  // only 38, which leaves scale 1 in the row above.
  QTest::newRow("1.5, 24 in a button made for it") << 1.5 << 24 << 35 << 2;
  // Scaled by 2 it would reach past the button: a screen too small for a
  // larger grid draws it at 1 rather than cropped.
  QTest::newRow("2, a button kept small") << 2.0 << 48 << 36 << 1;
  // 48 x 3 = 144 does not fit into 40 x 3 = 120 device pixels, but 48 x 2 = 96 does, so the scale
  // drops by one step only.
  QTest::newRow("3, a button kept small") << 3.0 << 48 << 40 << 2;
}

void TestGlyphView::gridScale() {
  QFETCH(qreal, ratio);
  QFETCH(int, largest);
  QFETCH(int, button);
  QFETCH(int, scale);
  QCOMPARE(GridPixelScale(ratio, QSize(largest, largest), QSize(button, button)), scale);
}

void TestGlyphView::gridButtonSide_data() {
  QTest::addColumn<int>("glyph");
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<int>("side");
  // Without a fractional ratio the side is the glyph plus 9, and at least 25: 16 + 9 is exactly
  // the classic side, and 17 is the first size that needs a larger button.
  QTest::newRow("none") << 0 << 1.0 << 25;
  QTest::newRow("12") << 12 << 1.0 << 25;
  QTest::newRow("16: the classic button") << 16 << 1.0 << 25;
  QTest::newRow("17") << 17 << 1.0 << 26;
  QTest::newRow("24") << 24 << 1.0 << 33;
  QTest::newRow("32") << 32 << 1.0 << 41;
  QTest::newRow("48") << 48 << 1.0 << 57;
  QTest::newRow("32 at 2") << 32 << 2.0 << 41;
  QTest::newRow("16 at 1.5: the classic button") << 16 << 1.5 << 25;
  // Room for scale 2, pressed or not.
  QTest::newRow("24 at 1.5") << 24 << 1.5 << 35;
  // 32 + 9 = 41 logical pixels would be 62 device pixels, too few for 32 x 2 = 64, so the side
  // grows to 46, which is 69. At 1.25 the scale is 1 and 41 is enough.
  QTest::newRow("32 at 1.5") << 32 << 1.5 << 46;
  QTest::newRow("32 at 1.25") << 32 << 1.25 << 41;
}

void TestGlyphView::gridButtonSide() {
  QFETCH(int, glyph);
  QFETCH(qreal, ratio);
  QFETCH(int, side);
  QCOMPARE(GridButtonSide(glyph, ratio), side);
}

// Whatever the glyph and the ratio, the button made for it shows it at the
// scale the screen suggests, inside the button even while pressed; and no
// larger button than that needs.
void TestGlyphView::gridGlyphsKeepTheirScaleInsideTheirButtons() {
  for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    for (int glyph = 1; glyph <= 64; ++glyph) {
      const QString at = QStringLiteral("glyph %1 at %2").arg(glyph).arg(ratio);
      const QSize square(glyph, glyph);
      const int side = GridButtonSide(glyph, ratio);
      const int scale = GridPixelScale(ratio, square, QSize(side, side));
      // A button four times the glyph leaves room for any scale tried here, so this call gives the
      // scale that the ratio alone suggests.
      QVERIFY2(scale == GlyphPixelScale(ratio, square, square * 4), qPrintable(at));
      const int device = int(std::lround(side * ratio));
      for (const bool sunken : {false, true}) {
        // The scale is handed in, so the placement is checked for the scale the grid chose instead
        // of one worked out again for this button.
        const QPoint p =
            PlaceGlyph(ratio, square, QSize(side, side), QPointF(0, 0), sunken, scale).Device;
        QVERIFY2(p.x() >= 0 && p.y() >= 0 && p.x() + glyph * scale <= device &&
                     p.y() + glyph * scale <= device,
                 qPrintable(at));
      }
      // The side needed at ratio 1. A button may be larger than this only to make room for the
      // scale.
      const int least = std::max(25, glyph + 9);
      QVERIFY2(side >= least, qPrintable(at));
      if (side > least) {
        // With one pixel less the scale would have to drop, which proves the side minimal. For a
        // 24 glyph at 1.5 the side is 35 while the least is 33, so a button of 34 must give less
        // than scale 2.
        QVERIFY2(GridPixelScale(ratio, square, QSize(side - 1, side - 1)) < scale, qPrintable(at));
      }
    }
  }
}

void TestGlyphView::gridGeometry_data() {
  QTest::addColumn<int>("side");
  QTest::addColumn<int>("index");
  QTest::addColumn<QRect>("button");
  QTest::addColumn<QSize>("panel");
  // The classic grid: left 5 + 30 (k mod 6), top 6 + 32 (k div 6).
  const QSize classic(185, 230);
  QTest::newRow("classic, first") << 25 << 0 << QRect(5, 6, 25, 25) << classic;
  QTest::newRow("classic, end of the first row") << 25 << 5 << QRect(155, 6, 25, 25) << classic;
  QTest::newRow("classic, second row") << 25 << 6 << QRect(5, 38, 25, 25) << classic;
  QTest::newRow("classic, last") << 25 << 41 << QRect(155, 198, 25, 25) << classic;
  // A side under 25 is raised to 25, so the grid does not get smaller than the classic one.
  QTest::newRow("below the classic side") << 20 << 41 << QRect(155, 198, 25, 25) << classic;
  // Larger buttons keep the gaps (5 across, 7 down) and the margins.
  QTest::newRow("41, first") << 41 << 0 << QRect(5, 6, 41, 41) << QSize(281, 342);
  // The step is 41 + 5 = 46 across and 41 + 7 = 48 down. Index 41 is column 5, row 6: 5 + 5 x 46 =
  // 235 and 6 + 6 x 48 = 294.
  QTest::newRow("41, last") << 41 << 41 << QRect(235, 294, 41, 41) << QSize(281, 342);
}

void TestGlyphView::gridGeometry() {
  QFETCH(int, side);
  QFETCH(int, index);
  QFETCH(QRect, button);
  QFETCH(QSize, panel);
  const TGridGeometry grid(side);
  QCOMPARE(grid.Button(index), button);
  QCOMPARE(grid.Panel(), panel);
  QCOMPARE(grid.Growth(), panel - QSize(185, 230));
  // The last button leaves the panel's classic margins.
  const QRect last = grid.Button(41);
  // QRect::right() and bottom() are the last pixel inside the rectangle, hence the 1 taken off to
  // get the margin.
  QCOMPARE(QPoint(panel.width() - last.right() - 1, panel.height() - last.bottom() - 1),
           QPoint(5, 7));
}

void TestGlyphView::gridSideWithinTheScreen_data() {
  QTest::addColumn<int>("glyph");
  QTest::addColumn<qreal>("ratio");
  // Room is in logical pixels: a screen of 1280 x 900 at ratio 2 offers 640 x 450.
  QTest::addColumn<QSize>("room");
  QTest::addColumn<int>("side");
  QTest::newRow("16 on any screen") << 16 << 1.0 << QSize(1280, 900) << 25;
  QTest::newRow("32 with room to spare") << 32 << 1.0 << QSize(1280, 900) << 41;
  // 1280 x 900 at 2: (450 - 309) / 7 pixels more at most.
  QTest::newRow("48 at 2 on 1280 x 900") << 48 << 2.0 << QSize(640, 450) << 45;
  // The height is the tighter side: (384 - 309) div 7 = 10 more pixels for each of the seven rows,
  // so 25 + 10 = 35. Across, (512 - 289) div 6 = 37 would be possible.
  QTest::newRow("48 at 2 on 1024 x 768") << 48 << 2.0 << QSize(512, 384) << 35;
  // The room left is negative here, and the side stays at 25 instead of shrinking.
  QTest::newRow("a screen smaller than the classic window") << 48 << 1.0 << QSize(200, 200) << 25;
}

void TestGlyphView::gridSideWithinTheScreen() {
  QFETCH(int, glyph);
  QFETCH(qreal, ratio);
  QFETCH(QSize, room);
  QFETCH(int, side);
  const QSize classicWindow(289, 309);  // with a frame
  QCOMPARE(GridSide(glyph, ratio, room, classicWindow), side);
}

void TestGlyphView::alphaGlyphBecomesKeyedBmpStrip() {
  // Two images: clear ground, one ink pixel each, one pixel half opaque red,
  // one nearly clear, and an opaque bottom-left pixel in image 2.
  QImage picture = Strip(32, 16, kClear);
  // 128 and 127 are the two values on either side of half opaque: the first is mixed with the
  // matte and kept, the second becomes key.
  picture.setPixel(3, 3, qRgba(255, 0, 0, 128));
  picture.setPixel(4, 3, qRgba(255, 0, 0, 127));
  picture.setPixel(16, 15, kInk);
  const QColor matte(0, 0, 255);
  // The matte is blue so that its share can be seen in the mixed pixel: red 255 x 128 / 255 = 128,
  // blue 255 x 127 / 255 = 127.
  const TBitmap bmp = BmpGlyph(TGlyph{TBitmap(picture), true}, matte);
  const QByteArray bytes = bmp.SaveToBytes();
  QVERIFY(bytes.startsWith("BM"));
  // Byte 28 of a BMP holds its bits per pixel. At 24 bits there is no alpha, so all transparency
  // has to be carried by the key colour.
  QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(24));  // bits per pixel
  TBitmap again;
  // Reads the saved bytes back, so that the checks below apply to what a pack would hold and not
  // to the picture in memory.
  again.LoadFromBytes(bytes);
  const QImage strip = again.Image();
  QCOMPARE(strip.size(), QSize(32, 16));
  // The bottom-left pixel tells the key. RGB_MASK leaves the alpha byte out of the comparison.
  const QRgb key = strip.pixel(0, 15) & RGB_MASK;
  QCOMPARE(key, qRgb(255, 0, 255) & RGB_MASK);
  QCOMPARE(strip.pixel(16, 15) & RGB_MASK, key);  // image 2's bottom-left gives way
  QCOMPARE(strip.pixel(5, 5) & RGB_MASK, key);
  QCOMPARE(strip.pixel(4, 3) & RGB_MASK, key);     // less than half opaque
  QCOMPARE(strip.pixel(3, 3), qRgb(128, 0, 127));  // half red over blue
  QCOMPARE(strip.pixel(8, 8), kInk);
  QCOMPARE(strip.pixel(24, 8), kInk);
}

void TestGlyphView::keyAvoidsColoursOfTheStrip() {
  QImage picture = Strip(16, 16, kClear);
  // Magenta, the key used when it is free, and cyan are both taken by the picture, so the key
  // moves on to yellow. If a colour in use became the key, those pixels would turn transparent.
  picture.setPixel(1, 1, qRgb(255, 0, 255));
  picture.setPixel(2, 1, qRgb(0, 255, 255));
  const QImage strip = KeyedStrip(picture, 1, Qt::white);
  QCOMPARE(strip.pixel(0, 15) & RGB_MASK, qRgb(255, 255, 0) & RGB_MASK);
  QCOMPARE(strip.pixel(1, 1), qRgb(255, 0, 255));
  QCOMPARE(strip.pixel(2, 1), qRgb(0, 255, 255));
}

void TestGlyphView::keyedGlyphStaysAsItIs() {
  TBitmap bmp;
  bmp.LoadFromBytes(Bmp4(32, 16));
  // A glyph that is keyed already passes through byte for byte; the white matte given here has no
  // effect on it.
  QCOMPARE(BmpGlyph(TGlyph{bmp, false}, Qt::white).SaveToBytes(), Bmp4(32, 16));
}

void TestGlyphView::optionsRoundTrip_data() {
  QTest::addColumn<TViewOptions>("options");
  // Untouched options, so the first row shows that values equal to the defaults are also written
  // and read back correctly.
  TViewOptions defaults;
  TViewOptions all;
  // Every field set below differs from its default, so a value lost on the way through the file
  // would show.
  all.Read.Formats = TGlyphFormat::Bmp | TGlyphFormat::Png | TGlyphFormat::Svg | TGlyphFormat::Ico |
                     TGlyphFormat::Xpm | TGlyphFormat::Gif;
  all.Read.GlyphSize = 48;
  all.Face = TFace::Colour;
  all.FaceColour = QColor(0x12, 0x34, 0x56);
  all.ShowColourKey = true;
  TViewOptions dark;
  dark.Face = TFace::Dark;
  dark.Read.GlyphSize = 24;
  dark.Read.Formats = TGlyphFormat::Bmp | TGlyphFormat::Ico;
  QTest::newRow("defaults") << defaults;
  QTest::newRow("everything") << all;
  QTest::newRow("dark") << dark;
}

void TestGlyphView::optionsRoundTrip() {
  QFETCH(TViewOptions, options);
  QTemporaryDir dir;
  TIniFile ini(dir.filePath(QStringLiteral("pl.ini")));
  QCOMPARE(TViewOptions::ReadFrom(ini), TViewOptions());  // no file: the defaults
  options.WriteTo(ini);
  // A second TIniFile is opened on the same path, so the values have to come from the file and not
  // from the first object's memory.
  QCOMPARE(TViewOptions::ReadFrom(TIniFile(ini.FileName())), options);
}

void TestGlyphView::optionsFromForeignValues_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<TViewOptions>("options");
  TViewOptions defaults;
  TViewOptions png;
  // Formats starts with BMP and PNG is added to it: a file that lists *.png alone still reads as
  // both.
  png.Read.Formats |= TGlyphFormat::Png;
  TViewOptions light;
  light.Face = TFace::Light;
  light.Read.GlyphSize = 32;
  // Each value that cannot be understood falls back to its own default; 17, for instance, is not a
  // glyph size offered. Reading does not fail on any of them.
  QTest::newRow("nonsense") << "[view]\nformats=*.jpg\nglyphsize=17\nbackground=Purple\n"
                               "backgroundcolour=nothing\ncolourkey=maybe\n"
                            << defaults;
  QTest::newRow("empty section") << "[View]\n" << defaults;
  QTest::newRow("bmp left out") << "[View]\nFormats=*.png\n" << png;
  // Section, key and value are matched in any case, and a number may be written in hex: 0x20 is
  // 32.
  QTest::newRow("other case, hex size") << "[VIEW]\nBACKGROUND=light\nGlyphSize=0x20\n" << light;
}

void TestGlyphView::optionsFromForeignValues() {
  QFETCH(QString, text);
  QFETCH(TViewOptions, options);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pl.ini"));
  WriteAll(path, text.toUtf8());
  QCOMPARE(TViewOptions::ReadFrom(TIniFile(path)), options);
}

void TestGlyphView::optionsTouchOnlyTheirSection() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pl.ini"));
  // Other sections, with the line ends used in the file. Writing the options has to leave these
  // bytes as they are and put its own section behind them.
  const QByteArray before =
      "[TGlyphMainForm]\r\nFind_StartDir=/glyphs\r\n[TGlyphMainForm.Favmru]\r\nItem_0=/glyphs\r\n";
  WriteAll(path, before);
  TIniFile ini(path);
  TViewOptions options;
  options.Face = TFace::Dark;
  options.WriteTo(ini);
  const QByteArray after = ReadAll(path);
  QVERIFY(after.startsWith(before));
  // All the keys are written, in a fixed order, including those still at their defaults; only
  // Background was changed here. Another key in the section or another order means changing this
  // text too.
  QCOMPARE(after.mid(before.size()),
           QByteArray("[View]\r\nFormats=*.bmp\r\nGlyphSize=16\r\nBackground=Dark\r\n"
                      "BackgroundColour=#FFFFFF\r\nColourKey=0\r\nLikeInFavourites=0\r\n"));
}

void TestGlyphView::colourKeyText() {
  // The colour named is that of the strip's ground, olive, which is also its bottom-left pixel. A
  // glyph drawn by its alpha says that it has no key, and one without a picture has no text.
  QCOMPARE(ColourKeyText(TGlyph{TBitmap(Strip(32, 16)), false}),
           QStringLiteral("Colour key: #808000 (128, 128, 0)"));
  QCOMPARE(ColourKeyText(TGlyph{TBitmap(Strip(32, 16, kClear)), true}),
           QStringLiteral("No colour key: alpha channel"));
  QCOMPARE(ColourKeyText(TGlyph{}), QString());
}

void TestGlyphView::symbolicThemeIconsTakeTheTextColour_data() {
  // The file name alone decides: "-symbolic" must end it, apart from a direction suffix or a
  // second ".symbolic" before the extension. The bare word without a hyphen and "-symbolics" do
  // not count.
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("symbolic");
  QTest::newRow("-symbolic") << "go-next-symbolic.svg" << true;
  QTest::newRow("right to left") << "go-next-symbolic-rtl.svg" << true;
  QTest::newRow("left to right") << "go-next-symbolic-ltr.svg" << true;
  QTest::newRow("pre-drawn") << "go-next-symbolic.symbolic.svg" << true;
  QTest::newRow("a plain icon") << "go-next.svg" << false;
  QTest::newRow("only the word") << "symbolic.svg" << false;
  QTest::newRow("more after it") << "go-next-symbolics.svg" << false;
}

void TestGlyphView::symbolicThemeIconsTakeTheTextColour() {
  QFETCH(QString, name);
  QFETCH(bool, symbolic);
  QTemporaryDir dir;
  const QString path = dir.filePath(name);
  // The fill is a fixed colour and not currentColor, so a plain SVG would keep it. That it turns
  // white below is due to the symbolic name.
  WriteAll(path,
           "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
           "<rect width='16' height='16' fill='#2e3436'/></svg>");
  TGlyphReadOptions options;
  options.CurrentColour = QColor(255, 255, 255);
  const TGlyph glyph = LoadThemeIcon(path, options);
  QCOMPARE(glyph.Own.Symbolic, symbolic);
  QCOMPARE(glyph.Bitmap.Image().pixel(8, 8),
           symbolic ? qRgb(255, 255, 255) : qRgb(0x2e, 0x34, 0x36));
  // Its own picture is the file's, whatever the face.
  QCOMPARE(glyph.Own.Image.pixel(8, 8), qRgb(0x2e, 0x34, 0x36));
}

// Runs under a QCoreApplication, so the tests need no display; code that needs a QGuiApplication
// cannot be tested here.
QTEST_GUILESS_MAIN(TestGlyphView)
#include "tst_glyphview.moc"
