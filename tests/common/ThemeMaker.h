#pragma once

// Icon themes made by a test: PNG and SVG icons, and a small theme with the
// cases the listing must handle.

#include "common/Files.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace pl::test {

inline QByteArray Png(int size, QRgb colour = qRgba(0, 0, 255, 255)) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

inline QByteArray Svg() {
  return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
         "<rect x='2' y='2' width='12' height='12' fill='#2e3436'/></svg>";
}

// A small theme: actions at 16 and 22 (fixed) and scalable, places at 48
// (threshold), a PNG beside an SVG of one name, a broken file, a link loop
// and a link to a folder.
struct TMiniTheme {
  QTemporaryDir root;
  QString Index() const { return root.filePath(QStringLiteral("mini/index.theme")); }
  QString File(const QString& name) const { return root.filePath(QStringLiteral("mini/") + name); }
  TMiniTheme() {
    for (const char* dir : {"16/actions", "22/actions", "scalable/actions", "48/places"})
      QVERIFY(QDir().mkpath(File(QLatin1String(dir))));
    WriteAll(Index(),
             "[Icon Theme]\nName=Mini\nName[de]=Klein\nComment=For tests\nInherits=hicolor\n"
             "Directories=16/actions,22/actions,scalable/actions,48/places\n\n"
             "[16/actions]\nSize=16\nContext=Actions\nType=Fixed\n\n"
             "[22/actions]\nSize=22\nContext=Actions\nType=Fixed\n\n"
             "[scalable/actions]\nSize=64\nMinSize=8\nMaxSize=512\nContext=Actions\n"
             "Type=Scalable\n\n"
             "# a comment\n[48/places]\nSize=48\nContext=Places\n");
    WriteAll(File("16/actions/edit-copy.png"), Png(16));
    WriteAll(File("22/actions/edit-copy.png"), Png(22));
    WriteAll(File("22/actions/edit-copy.svg"), Svg());  // the PNG wins
    WriteAll(File("scalable/actions/edit-copy.svg"), Svg());
    WriteAll(File("scalable/actions/go-next-symbolic.svg"), Svg());
    WriteAll(File("22/actions/broken.png"), "not a picture");
    WriteAll(File("22/actions/readme.txt"), "not an icon");
    WriteAll(File("48/places/folder.png"), Png(48));
    QCOMPARE(symlink("loop.png", File("22/actions/loop.png").toLocal8Bit().constData()), 0);
    QCOMPARE(symlink("../../48", File("22/actions/up.png").toLocal8Bit().constData()), 0);
    QCOMPARE(symlink("edit-copy.png", File("16/actions/edit-paste.png").toLocal8Bit().constData()),
             0);
  }
};

}  // namespace pl::test
