#include "platform/widgets/Bevel.h"
#include "platform/widgets/ShadowLabel.h"

#include <QtTest>

// Where the shadowed label puts text and shadow, and the bevel's lines.
class TestLabels : public QObject {
  Q_OBJECT
 private slots:
  void shadowFallsTowardsItsPosition_data();
  void shadowFallsTowardsItsPosition();
  void bevelBottomLine();
};

namespace {
// The bounding box of the pixels of one colour.
QRect BoxOf(const QImage& image, QColor colour) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}
}  // namespace

void TestLabels::shadowFallsTowardsItsPosition_data() {
  QTest::addColumn<int>("pos");
  QTest::addColumn<QPoint>("shadowOffset");
  QTest::newRow("left bottom") << int(pl::TShadowLabel::spLeftBottom) << QPoint(-2, 2);
  QTest::newRow("left top") << int(pl::TShadowLabel::spLeftTop) << QPoint(-2, -2);
  QTest::newRow("right bottom") << int(pl::TShadowLabel::spRightBottom) << QPoint(2, 2);
  QTest::newRow("right top") << int(pl::TShadowLabel::spRightTop) << QPoint(2, -2);
}

void TestLabels::shadowFallsTowardsItsPosition() {
  QFETCH(int, pos);
  QFETCH(QPoint, shadowOffset);
  pl::TShadowLabel label;
  QFont font = label.font();
  font.setPixelSize(20);
  font.setStyleStrategy(QFont::NoAntialias);  // pure colours to find
  label.setFont(font);
  QPalette pal = label.palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  label.setPalette(pal);
  label.setText(QStringLiteral("IL"));
  label.SetShadowSize(2);
  label.SetShadowPos(pl::TShadowLabel::TShadowPosition(pos));
  label.SetShadowColor(Qt::red);
  label.resize(label.sizeHint());
  const QImage shot = label.grab().toImage();
  const QRect text = BoxOf(shot, Qt::black);
  QVERIFY(!text.isEmpty());
  // The shadow shows where the text does not cover it, so its box is the
  // text's box moved, less the covered part: compare the outer edges.
  const QRect shadow = BoxOf(shot, Qt::red) | text.translated(shadowOffset);
  QCOMPARE(shadow, text.translated(shadowOffset));
  QVERIFY(QRect(QPoint(0, 0), label.size()).contains(text | shadow));  // both inside
}

void TestLabels::bevelBottomLine() {
  pl::TBevel bevel;
  bevel.resize(40, 10);
  bevel.SetShape(pl::TBevel::bsBottomLine);
  const QImage shot = bevel.grab().toImage();
  QCOMPARE(shot.pixel(20, 8), bevel.palette().color(QPalette::Dark).rgb());
  QCOMPARE(shot.pixel(20, 9), bevel.palette().color(QPalette::Light).rgb());
  QVERIFY(shot.pixel(20, 0) != bevel.palette().color(QPalette::Dark).rgb());
}

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
