// The glyph grid's source on a large flat folder, without a window: the
// search for "*.bmp", the sorted found list and the first page, as the main
// window's controller does them; then, when asked, paging through it all.
//   bench_flat search DIR   search, sort, first page; prints the memory used
//   bench_flat page DIR     the same, then Next to the last page
//   bench_flat filter DIR   the same, then a name filter typed key by key:
//                           each key filters the list and fills the first
//                           page; prints each key's time and their median
// The memory is the process's own account (peak resident set, VmHWM in
// /proc/self/status): its growth from before the search to the end, per
// entry of the found list.
#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"
#include "sources/NameFilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The peak resident set of this process in KiB, 0 where the system does not say.
long PeakKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return 0;
}

// The CPU time of this thread: what a key costs however busy the machine is.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3 || (args[1] != QLatin1String("search") && args[1] != QLatin1String("page") &&
                           args[1] != QLatin1String("filter"))) {
    std::fputs("usage: bench_flat search|page|filter DIR\n", stderr);
    return 2;
  }
  pl::TGlyphSourceController sources;
  QEventLoop ended;
  QObject::connect(&sources, &pl::TGlyphSourceController::PageChanged, &ended, [&] {
    if (!sources.Searching()) ended.quit();
  });
  const long base = PeakKiB();
  QElapsedTimer clock;
  clock.start();
  sources.StartDirectorySearch(args[2]);
  if (sources.Searching()) ended.exec();
  const double firstMs = clock.nsecsElapsed() / 1e6;
  const int found = sources.Pager().GlyphCount();
  const long grown = PeakKiB() - base;
  std::printf("%d found, search, sort and first page %.1f ms, peak memory %.0f bytes per entry\n",
              found, firstMs, found > 0 ? grown * 1024.0 / found : 0.0);
  if (args[1] == QLatin1String("page")) {
    std::vector<double> pages;
    QElapsedTimer all;
    all.start();
    while (sources.Pager().NextEnabled()) {
      QElapsedTimer one;
      one.start();
      sources.Next();
      pages.push_back(one.nsecsElapsed() / 1e6);
    }
    std::sort(pages.begin(), pages.end());
    std::printf("%zu pages in %.1f ms, %.3f ms a page (median)\n", pages.size() + 1,
                all.nsecsElapsed() / 1e6, pages.empty() ? 0.0 : pages[pages.size() / 2]);
  }
  if (args[1] == QLatin1String("filter")) {
    // Typed as a user types: narrowing, a Backspace, a mask, then Esc, which
    // shows the whole list again.
    const QStringList steps = {"1", "12", "123", "1234", "123", "*5?7*", ""};
    std::vector<double> keys;
    const QStringList whole = sources.Pager().Entries();
    for (const QString& text : steps) {
      // The filter alone, for the record: what the key costs beside the page.
      QElapsedTimer alone;
      alone.start();
      const qsizetype left = pl::TNameFilter(text).Apply(whole).size();
      const double aloneMs = alone.nsecsElapsed() / 1e6;
      // What the last key left to read ahead is read while the user types on.
      sources.WaitForReadingAhead();
      QElapsedTimer one;
      const double cpu = ThreadCpuMs();
      one.start();
      sources.SetNameFilter(text);
      keys.push_back(one.nsecsElapsed() / 1e6);
      const double cpuMs = ThreadCpuMs() - cpu;
      std::printf(
          "filter \"%s\": %d of %d (%lld by the filter alone in %.2f ms), cpu %.2f ms, %.2f ms\n",
          qPrintable(text), sources.Pager().FilteredCount(), sources.Pager().WholeCount(),
          static_cast<long long>(left), aloneMs, cpuMs, keys.back());
    }
    std::sort(keys.begin(), keys.end());
    std::printf("filter re-page %.2f ms (median of %zu keys)\n", keys[keys.size() / 2],
                keys.size());
  }
  return found > 0 ? 0 : 1;
}
