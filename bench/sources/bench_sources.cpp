// Opens a pack on the main window, as choosing it from the recent sources
// does, and times it as the user sees it: until its first page is painted,
// and until the unpacking into the Tmp folder and the search of that folder
// have ended and the count and the paging are complete.
//   bench_sources open PACK TMP    the whole open, then ends
//   bench_sources first PACK TMP   ends once the first page is painted
// TMP stands for the folder beside the program. It prints the glyphs found
// and the times, measured from the choice of the pack.
#include "browser/Glyphmain.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/files/Exception.h"
#include "platform/store/FormStorage.h"
#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4 || (args[1] != QLatin1String("open") && args[1] != QLatin1String("first"))) {
    std::fputs("usage: bench_sources open|first PACK TMP\n", stderr);
    return 2;
  }
  const bool whole = args[1] == QLatin1String("open");
  pl::TGlyphMainForm form{nullptr, {{}, false}};  // no stored source, no first-run prompt
  form.SetTmpFolder(args[3]);
  form.show();
  QCoreApplication::processEvents();

  QElapsedTimer clock;
  qint64 firstNs = 0;
  qint64 completeNs = 0;
  // A loop of its own: the application's quit would close the window, whose
  // close removes Tmp, which is no part of opening the pack.
  QEventLoop complete;
  const auto terminated = form.Sources().Find().OnTerminated;
  form.Sources().Find().OnTerminated = [&](QObject* sender) {
    terminated(sender);
    form.repaint();
    completeNs = clock.nsecsElapsed();
    complete.quit();
  };
  clock.start();
  try {
    form.Sources().OpenPack(args[2]);
  } catch (const pl::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  form.repaint();
  firstNs = clock.nsecsElapsed();
  if (!whole) {
    std::printf("first page %.1f ms\n", firstNs / 1e6);
    // The unpacking stops with the window; what it wrote stays for the next run's
    // preparation to remove.
    return form.findChild<pl::TGlyphSpeedButton*>(QStringLiteral("SpeedButton1"))->isVisible() ? 0 : 1;
  }
  if (form.Sources().Searching()) complete.exec();  // a pack of one page has no search
  std::printf("%d glyphs: first page %.1f ms, complete %.1f ms\n", form.GlyphCount(), firstNs / 1e6,
              completeNs / 1e6);
  return form.GlyphCount() > 0 ? 0 : 1;
}
