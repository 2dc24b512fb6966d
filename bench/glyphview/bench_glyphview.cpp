// Opening a folder of PNG glyphs on the main window, against decoding the
// same files with QImage.
//   bench_glyphview make DIR N   writes N PNG glyphs (16x16 and 64x16 strips, transparent)
//   bench_glyphview open DIR     the main window lists DIR with PNG chosen and fills its first page
//   bench_glyphview decode DIR   the anchor: lists DIR's PNG files and decodes every one
#include "browser/Glyphmain.h"
#include "glyphview/ViewMenu.h"
#include "platform/FormStorage.h"
#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

int Make(const QString& dir, int n) {
  QDir().mkpath(dir);
  for (int i = 0; i < n; ++i) {
    const bool wide = i % 3 == 0;
    QImage image(wide ? 64 : 16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor::fromHsv((i * 37) % 360, 200, 160));
    p.drawEllipse(2, 2, 11, 11);
    p.end();
    if (!image.save(
            QDir(dir).filePath(QStringLiteral("glyph%1.png").arg(i, 5, 10, QLatin1Char('0'))),
            "PNG")) {
      std::fprintf(stderr, "cannot write into %s\n", qPrintable(dir));
      return 1;
    }
  }
  return 0;
}

int Open(const QString& dir) {
  pl::TGlyphMainForm form;
  form.Storage()->SetActive(false);  // no stored source, no first-run prompt
  pl::TViewOptions options;
  options.Read.Formats |= pl::TGlyphFormat::Png;
  form.ViewMenu()->SetOptions(options);
  form.show();
  const auto terminated = form.Find()->OnTerminated;
  QElapsedTimer clock;
  qint64 fillNs = 0;
  form.Find()->OnTerminated = [&](QObject* sender) {
    clock.start();
    terminated(sender);
    form.repaint();
    fillNs = clock.nsecsElapsed();
    QCoreApplication::quit();
  };
  form.Sources().StartDirectorySearch(dir);
  QApplication::exec();
  std::printf("%d glyphs, first page %.2f ms\n", form.GlyphCount(), fillNs / 1e6);
  return form.GlyphCount() > 0 ? 0 : 1;
}

int Decode(const QString& dir) {
  const QDir d(dir);
  qint64 pixels = 0;
  for (const QString& name : d.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
    QImage image;
    image.load(d.filePath(name), "PNG");
    pixels += image.width() * image.height();
  }
  std::printf("%lld pixels\n", static_cast<long long>(pixels));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() >= 4 && args[1] == QLatin1String("make")) return Make(args[2], args[3].toInt());
  if (args.size() >= 3 && args[1] == QLatin1String("open")) return Open(args[2]);
  if (args.size() >= 3 && args[1] == QLatin1String("decode")) return Decode(args[2]);
  std::fprintf(stderr, "usage: bench_glyphview make DIR N | open DIR | decode DIR\n");
  return 2;
}
