// An installed icon theme as the main window's source, timed as the user
// sees it, and what a bare program does with the same files:
//   bench_theme first INDEX        the theme chosen until its first page is
//                                  painted (16 pixels); prints the time and
//                                  writes the page's files to $PAGE_FILES
//   bench_theme names INDEX        every icon name of the theme with its
//                                  sizes and the file for 16 pixels
//   bench_theme page INDEX         Next to the last page, each click until
//                                  painted; prints the median
//   bench_theme bare [FILE...]     reads FILEs (else $PAGE_FILES) and draws
//                                  each at 16 pixels with QSvgRenderer or
//                                  QImage alone; prints the time
#include "browser/Glyphmain.h"
#include "sources/GlyphSourceController.h"
#include "themes/IconTheme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Bare(QStringList files) {
  if (files.isEmpty()) {
    QFile list(qEnvironmentVariable("PAGE_FILES"));
    if (!list.open(QIODevice::ReadOnly)) return 2;
    files = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QElapsedTimer clock;
  clock.start();
  qint64 pixels = 0;
  for (const QString& file : files) {
    QImage image;
    if (file.endsWith(QLatin1String(".svg"))) {
      QSvgRenderer svg(file);
      image = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter painter(&image);
      svg.render(&painter);
    } else {
      image.load(file);
    }
    pixels += image.width();
  }
  std::printf("%lld files drawn in %.3f ms (%lld)\n", static_cast<long long>(files.size()),
              clock.nsecsElapsed() / 1e6, static_cast<long long>(pixels));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc >= 2 && qstrcmp(argv[1], "bare") == 0) {
    // As bare as drawing takes: no widgets.
    QGuiApplication app(argc, argv);
    return Bare(QCoreApplication::arguments().mid(2));
  }
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const QString command = args.value(1);
  if (args.size() != 3) {
    std::fputs("usage: bench_theme first|names|page INDEX, bench_theme bare [FILE...]\n", stderr);
    return 2;
  }
  const QString& index = args[2];
  if (command == QLatin1String("names")) {
    QElapsedTimer clock;
    clock.start();
    const pl::TIconTheme theme = pl::TIconTheme::List(index, 16);
    std::printf("%d names with their sizes in %.3f ms\n", int(theme.Icons.size()),
                clock.nsecsElapsed() / 1e6);
    return theme.Icons.empty() ? 1 : 0;
  }
  pl::TGlyphMainForm form{nullptr, {{}, false}};  // no stored source, no first-run prompt
  form.show();
  QCoreApplication::processEvents();
  QElapsedTimer clock;
  clock.start();
  form.Sources().Open(index);
  form.repaint();
  const double firstMs = clock.nsecsElapsed() / 1e6;
  const pl::TGlyphPager& pager = form.Sources().Pager();
  if (command == QLatin1String("first")) {
    std::printf("%d glyphs: first page %.3f ms\n", pager.GlyphCount(), firstMs);
    QFile list(qEnvironmentVariable("PAGE_FILES"));
    if (!list.fileName().isEmpty() && list.open(QIODevice::WriteOnly)) {
      for (int k = 0; k < pager.VisibleCount(); ++k)
        list.write(pager.Cells()[size_t(k)].Path.toUtf8() + '\n');
    }
    return pager.GlyphCount() > 0 ? 0 : 1;
  }
  std::vector<double> pages;
  while (pager.NextEnabled()) {
    // As between clicks: what was read ahead is there.
    form.Sources().WaitForReadingAhead();
    QCoreApplication::processEvents();
    QElapsedTimer one;
    one.start();
    form.Sources().Next();
    form.repaint();
    pages.push_back(one.nsecsElapsed() / 1e6);
  }
  std::sort(pages.begin(), pages.end());
  std::printf("%d pages, %.3f ms a page\n", int(pages.size()),
              pages.empty() ? 0.0 : pages[pages.size() / 2]);
  return 0;
}
