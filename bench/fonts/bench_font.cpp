// An icon font as the main window's source, timed as the user sees it, and
// what a bare program does with the same font:
//   bench_font first FONT    the font chosen until its first page is painted
//                            (every glyph listed, 16 pixels); prints the time
//   bench_font page FONT     Next to the last page, each click until what it
//                            left to redraw is painted; prints the median
//   bench_font bare FONT     loads the font with QRawFont alone and draws 42
//                            of its glyphs at 16 pixels, each into an image
//                            of its own; prints the drawing's time
#include "browser/Glyphmain.h"
#include "sources/GlyphSourceController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Stops a clock at the first event of the program's own that reaches the
// watched object: the controller's reading ahead.
class TStopAtOwnEvent : public QObject {
 public:
  explicit TStopAtOwnEvent(QElapsedTimer& clock) : clock_(clock) {}
  qint64 StoppedNs() const { return stoppedNs_; }
  void Rewind() { stoppedNs_ = -1; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() >= QEvent::User && stoppedNs_ < 0) stoppedNs_ = clock_.nsecsElapsed();
    return QObject::eventFilter(watched, event);
  }

 private:
  QElapsedTimer& clock_;
  qint64 stoppedNs_ = -1;
};

int Bare(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 2;
  const QRawFont raw(file.readAll(), 16);
  if (!raw.isValid()) return 1;
  // The first 42 glyphs after .notdef, as the font numbers them.
  QElapsedTimer clock;
  clock.start();
  qint64 inked = 0;
  for (quint32 glyph = 1; glyph <= 42; ++glyph) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, raw.ascent())});
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();
    inked += qAlpha(image.pixel(8, 8));
  }
  std::printf("42 glyphs drawn in %.3f ms (%lld)\n", clock.nsecsElapsed() / 1e6,
              static_cast<long long>(inked));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && qstrcmp(argv[1], "bare") == 0) {
    // As bare as drawing takes: no widgets.
    QGuiApplication app(argc, argv);
    return Bare(QString::fromLocal8Bit(argv[2]));
  }
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3 || (args[1] != QLatin1String("first") && args[1] != QLatin1String("page"))) {
    std::fputs("usage: bench_font first|page|bare FONT\n", stderr);
    return 2;
  }
  pl::TGlyphMainForm form{nullptr, {{}, false}};  // no stored source, no first-run prompt
  form.show();
  QCoreApplication::processEvents();
  QElapsedTimer clock;
  clock.start();
  form.Sources().Open(args[2]);
  form.repaint();
  const double firstMs = clock.nsecsElapsed() / 1e6;
  const pl::TGlyphPager& pager = form.Sources().Pager();
  if (args[1] == QLatin1String("first")) {
    std::printf("%d glyphs: first page %.3f ms\n", pager.GlyphCount(), firstMs);
    return pager.GlyphCount() > 0 ? 0 : 1;
  }
  // As the user clicks: Next, then what the click left to redraw painted by
  // the event loop; the clock stops where the reading ahead begins, which the
  // controller posts below the repaint.
  auto* next = form.findChild<QPushButton*>(QStringLiteral("NextBtn"));
  QElapsedTimer one;
  TStopAtOwnEvent painted(one);
  form.Sources().installEventFilter(&painted);
  std::vector<double> pages;
  while (next->isEnabled()) {
    // As between clicks: what was read ahead is there.
    form.Sources().WaitForReadingAhead();
    QCoreApplication::processEvents();
    painted.Rewind();
    one.start();
    form.NextBtnClick(next);
    QCoreApplication::processEvents();
    pages.push_back((painted.StoppedNs() < 0 ? one.nsecsElapsed() : painted.StoppedNs()) / 1e6);
  }
  std::sort(pages.begin(), pages.end());
  std::printf("%d pages, %.3f ms a page\n", int(pages.size()),
              pages.empty() ? 0.0 : pages[pages.size() / 2]);
  return 0;
}
