// Times the glyph grid as a user drives it, against plain image loading.
//   bench_browser make DIR N   writes N glyph files (16x16 and 64x16 strips)
//   bench_browser page DIR     fills the grid and clicks Next to the last page
//   bench_browser load DIR     the anchor: loads the same files into QImage
//   bench_browser click DIR    pages through as a user does, who looks at each page
//                              first: the median time from the click of Next until
//                              the page is painted
//   bench_browser load42 DIR   its anchor: the median time of 42 bare QImage loads
//   bench_browser search DIR   the end of a search until the first page is filled
//   bench_browser show DIR     shows the main window on DIR's glyphs (to look at it)
// Both sides list DIR the same way, so what differs is the grid's own work.
#include "browser/Glyphmain.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "common/GlyphBench.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/store/FormStorage.h"

#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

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
  pl::TGlyphMainForm form{nullptr, {{}, false}};  // no stored source, no first-run prompt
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

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Stops a clock at the first event of the program's own that reaches the
// watched object: the controller's reading ahead, which it posts below the
// priority of the window's repaint, so that it comes once the page is painted.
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

int Click(const QString& dir) {
  pl::TGlyphMainForm form{nullptr, {{}, false}};
  form.show();
  form.Sources().ShowFound(Glyphs(dir));
  QCoreApplication::processEvents();
  auto* next = form.findChild<QPushButton*>(QStringLiteral("NextBtn"));
  std::vector<double> clicks;
  QElapsedTimer clock;
  TStopAtOwnEvent painted(clock);
  form.Sources().installEventFilter(&painted);
  while (next->isEnabled()) {
    // The page is looked at: what is read ahead meanwhile is ready.
    form.Sources().WaitForReadingAhead();
    painted.Rewind();
    clock.start();
    form.NextBtnClick(next);
    // What the click left to redraw is painted, as the event loop does it;
    // the clock stops where the reading ahead begins.
    QCoreApplication::processEvents();
    clicks.push_back((painted.StoppedNs() < 0 ? clock.nsecsElapsed() : painted.StoppedNs()) / 1e6);
  }
  std::printf("%zu clicks, click to painted %.3f ms (median)\n", clicks.size(), Median(clicks));
  return 0;
}

int Load42(const QString& dir) {
  const QStringList paths = Glyphs(dir);
  std::vector<double> pages;
  for (qsizetype first = 0; first + 42 <= paths.size(); first += 42) {
    QElapsedTimer clock;
    clock.start();
    for (qsizetype i = first; i < first + 42; ++i) {
      QImage image;
      image.load(paths[i], "BMP");
    }
    pages.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("%zu pages, 42 loads %.3f ms (median)\n", pages.size(), Median(pages));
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
  // A look, not a session: no settings read or written.
  pl::TGlyphMainForm form{nullptr, {{}, false}};
  pl::TTmpForm tmp;
  pl::TPackForm pack;
  form.SetSideWindows(&tmp, &pack);
  pack.Storage()->SetActive(false);
  form.show();
  form.Sources().StartDirectorySearch(dir);
  return QApplication::exec();
}

int Search(const QString& dir) {
  pl::TGlyphMainForm form{nullptr, {{}, false}};
  form.show();
  const qint64 fillNs = bench::FirstPageNs(form, [&] {
    form.Sources().StartDirectorySearch(dir);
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
  if (args.size() >= 3 && args[1] == QLatin1String("click")) return Click(args[2]);
  if (args.size() >= 3 && args[1] == QLatin1String("load42")) return Load42(args[2]);
  if (args.size() >= 3 && args[1] == QLatin1String("search")) return Search(args[2]);
  if (args.size() >= 3 && show) return Show(args[2]);
  std::fprintf(stderr,
               "usage: bench_browser make DIR N | page DIR | load DIR | click DIR | load42 DIR | "
               "search DIR | show DIR\n");
  return 2;
}
