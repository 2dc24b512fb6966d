/*
 * Loads the built-in pictures by name from the resources and checks their size and transparency,
 * then checks that both icons offer a small and a large picture.
 */
#include "resources/Resources.h"

#include <QImage>
#include <QtTest>

// The pictures that the windows load by name, linked in as resources.
class TestPictures : public QObject {
  Q_OBJECT
 private slots:
  void everyPictureLoads_data();
  void everyPictureLoads();
  void iconsCarryBothSizes();
};

// The first three are 32 pixels square, the rest 16. A picture added to the resources is not
// covered until its name is put in one of these lists.
void TestPictures::everyPictureLoads_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("size");
  for (const char* name : {"icon", "icon2", "about"}) QTest::newRow(name) << name << 32;
  for (const char* name :
       {"icon16", "icon2-16", "next",     "prev",   "flat",      "disable", "help",   "exit",
        "packs",  "path",     "copy",     "save",   "numglyphs", "add",     "addall", "remove",
        "ok",     "open",     "savepack", "delete", "clear",     "helpbook"}) {
    QTest::newRow(name) << name << 16;
  }
}

void TestPictures::everyPictureLoads() {
  QFETCH(QString, name);
  QFETCH(int, size);
  const QImage image(QStringLiteral(":/pictures/%1.png").arg(name));
  // A wrong name or a damaged picture gives a null image and no error, so this comes first.
  QVERIFY(!image.isNull());
  QCOMPARE(image.size(), QSize(size, size));
  QVERIFY(image.hasAlphaChannel());
}

void TestPictures::iconsCarryBothSizes() {
  // An icon with one size would still show, but scaled.
  for (const QIcon& icon : {pl::ApplicationIcon(), pl::SecondIcon()}) {
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
  }
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
