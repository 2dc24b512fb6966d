// Times the glyph grid as a user drives it, against plain image loading.
//   bench_browser make DIR N   writes N glyph files (16x16 and 64x16 strips)
//   bench_browser page DIR     fills the grid and clicks Next to the last page
//   bench_browser load DIR     the anchor: loads the same files into QImage
//   bench_browser search DIR   the end of a search until the first page is filled
//   bench_browser show DIR     shows the main window on DIR's glyphs (to look at it)
// Both sides list DIR the same way, so what differs is the grid's own work.
#include "browser/Glyphmain.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "common/GlyphBench.h"
#include "platform/FormStorage.h"
#include "platform/GlyphSpeedButton.h"

#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>

#include <cstdio>

namespace {

QStringList Glyphs(const QString& dir) {
  const QDir d(dir);
  QStringList paths;
  for (const QString& name : d.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name)) {
    paths << d.filePath(name);
  }
  return paths;
}

int Make(const QString& dir, int n) {
  return bench::WriteGlyphs(dir, n, "BMP", [](int i) {
    QImage image = bench::GlyphImage(i, QImage::Format_RGB32, QColor(192, 192, 192));
    image.setPixelColor(0, 15, QColor(255, 0, 255));
    return image;
  });
}

int Page(const QString& dir) {
  pl::TGlyphMainForm form;
  form.Storage()->SetActive(false);  // no stored source, no first-run prompt
  form.show();
  form.Sources().ShowFound(Glyphs(dir));
  QCoreApplication::processEvents();
  auto* next = form.findChild<QPushButton*>(QStringLiteral("NextBtn"));
  int pages = 1;
  while (next->isEnabled()) {
    form.NextBtnClick(next);
    // What the click leaves to redraw is drawn, as the event loop would.
    QCoreApplication::processEvents();
    ++pages;
  }
  std::printf("%d pages\n", pages);
  return 0;
}

int Load(const QString& dir) {
  qint64 pixels = 0;
  for (const QString& path : Glyphs(dir)) {
    QImage image;
    image.load(path, "BMP");  // the format named: no probing, the fastest plain load
    pixels += qint64(image.width()) * image.height();
  }
  std::printf("%lld pixels\n", static_cast<long long>(pixels));
  return 0;
}

int Show(const QString& dir) {
  pl::TGlyphMainForm form;
  pl::TTmpForm tmp;
  pl::TPackForm pack;
  form.SetSideWindows(&tmp, &pack);
  // A look, not a session: no settings read or written.
  form.Storage()->SetActive(false);
  pack.Storage()->SetActive(false);
  form.show();
  form.Find()->SetStartDir(dir);
  form.Find()->StartSearch();
  return QApplication::exec();
}

int Search(const QString& dir) {
  pl::TGlyphMainForm form;
  form.Storage()->SetActive(false);
  form.show();
  const qint64 fillNs = bench::FirstPageNs(form, [&] {
    form.Find()->SetStartDir(dir);
    form.Find()->StartSearch();
  });
  // The end of the search to the first page drawn, without the walk itself.
  std::printf("%d glyphs, first page %.2f ms\n", form.GlyphCount(), fillNs / 1e6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool show = argc >= 2 && qstrcmp(argv[1], "show") == 0;
  if (!show) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() >= 4 && args[1] == QLatin1String("make")) return Make(args[2], args[3].toInt());
  if (args.size() >= 3 && args[1] == QLatin1String("page")) return Page(args[2]);
  if (args.size() >= 3 && args[1] == QLatin1String("load")) return Load(args[2]);
  if (args.size() >= 3 && args[1] == QLatin1String("search")) return Search(args[2]);
  if (args.size() >= 3 && show) return Show(args[2]);
  std::fprintf(stderr,
               "usage: bench_browser make DIR N | page DIR | load DIR | search DIR | show DIR\n");
  return 2;
}
