/*
 * Checks every BMP in the samples directory, which is fixed at build time through PL_SAMPLES_DIR.
 * Each file is loaded through pl::TBitmap for its dimensions and pixels, and opened again raw for
 * the bit depth in its header. The loop also collects each height, image count and depth it meets,
 * so the last check can tell whether the set as a whole covers the combinations.
 */
#include "platform/files/Bitmap.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

// The committed sample glyphs keep what the README promises of them.
class TestSamples : public QObject {
  Q_OBJECT
 private slots:
  void everySampleIsAGlyphStripOnItsTransparentColour();
};

void TestSamples::everySampleIsAGlyphStripOnItsTransparentColour() {
  const QDir dir(QStringLiteral(PL_SAMPLES_DIR));
  const QStringList names = dir.entryList({QStringLiteral("*.bmp")}, QDir::Files);
  QVERIFY(names.size() >= 100);
  QSet<QString> kinds;  // height x images x bits per pixel
  for (const QString& name : names) {
    const QString path = dir.filePath(name);
    pl::TBitmap glyph;
    glyph.LoadFromFile(path);
    const int h = glyph.Height();
    // Images are square, so a 64 x 16 strip gives 4. A zero height skips the division and fails
    // the check below.
    const int images = h ? glyph.Width() / h : 0;
    QVERIFY2((h == 16 || h == 24) && glyph.Width() == images * h && images >= 1 && images <= 4,
             qPrintable(name));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(30);
    // Low byte of the bit count in the BMP header, enough for both accepted values.
    const int bits = quint8(header[28]);
    QVERIFY2(bits == 4 || bits == 24, qPrintable(name));
    kinds << QStringLiteral("%1x%2x%3").arg(h).arg(images).arg(bits);
    // Each image stands on one colour, its bottom-left pixel: most of its
    // border shows that colour.
    const QImage& img = glyph.Image();
    for (int i = 0; i < images; ++i) {
      const QRgb key = img.pixel(i * h, h - 1);
      int onKey = 0;
      for (int t = 0; t < h; ++t) {
        onKey += img.pixel(i * h + t, 0) == key;
        onKey += img.pixel(i * h + t, h - 1) == key;
        onKey += img.pixel(i * h, t) == key;
        onKey += img.pixel(i * h + h - 1, t) == key;
      }
      // The four edges give 4 * h samples, with corners counted twice. At h = 16 that is 64, and
      // at least 33 must match.
      QVERIFY2(onKey > 2 * h, qPrintable(QStringLiteral("%1 image %2").arg(name).arg(i + 1)));
    }
  }
  for (int h : {16, 24})
    for (int images = 1; images <= 4; ++images)
      for (int bits : {4, 24})
        QVERIFY2(kinds.contains(QStringLiteral("%1x%2x%3").arg(h).arg(images).arg(bits)),
                 qPrintable(QStringLiteral("no %1 px strip of %2 images at %3 bits")
                                .arg(h)
                                .arg(images)
                                .arg(bits)));
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
