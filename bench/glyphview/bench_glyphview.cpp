// Opening a folder of PNG glyphs on the main window, against decoding the
// same files with QImage.
//   bench_glyphview make DIR N   writes N PNG glyphs (16x16 and 64x16 strips, transparent)
//   bench_glyphview open DIR     the main window lists DIR with PNG chosen and fills its first page
//   bench_glyphview decode DIR   the anchor: lists DIR's PNG files and decodes every one
#include "browser/Glyphmain.h"
#include "browser/ViewMenu.h"
#include "common/GlyphBench.h"
#include "platform/store/FormStorage.h"
#include "sources/GlyphSourceController.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

int Make(const QString& dir, int n) {
  return bench::WriteGlyphs(dir, n, "PNG", [](int i) {
    return bench::GlyphImage(i, QImage::Format_ARGB32, Qt::transparent, QPainter::Antialiasing);
  });
}

int Open(const QString& dir) {
  pl::TGlyphMainForm form{nullptr, {{}, false}};  // no stored source, no first-run prompt
  pl::TViewOptions options;
  options.Read.Formats |= pl::TGlyphFormat::Png;
  form.findChild<pl::TViewMenu*>()->SetOptions(options);
  form.show();
  const qint64 fillNs = bench::FirstPageNs(form, [&] { form.Sources().StartDirectorySearch(dir); });
  std::printf("%d glyphs, first page %.2f ms\n", form.GlyphCount(), fillNs / 1e6);
  return form.GlyphCount() > 0 ? 0 : 1;
}

int Decode(const QString& dir) {
  const QDir d(dir);
  qint64 pixels = 0;
  for (const QString& name : d.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
    QImage image;
    image.load(d.filePath(name), "PNG");
    pixels += qint64(image.width()) * image.height();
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
