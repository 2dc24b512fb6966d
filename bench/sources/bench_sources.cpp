// Opens a pack on the main window, as choosing it from the recent sources
// does, and ends when its first page is on screen: the count, the unpacking
// into the Tmp folder, the search of that folder and the fill of the grid.
//   bench_sources open PACK TMP   TMP stands for the folder beside the program
// It prints the glyphs found and the time of each step.
#include "browser/Glyphmain.h"
#include "platform/Exception.h"
#include "platform/FormStorage.h"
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
  if (args.size() != 4 || args[1] != QLatin1String("open")) {
    std::fputs("usage: bench_sources open PACK TMP\n", stderr);
    return 2;
  }
  pl::TGlyphMainForm form;
  form.Storage()->SetActive(false);  // no stored source, no first-run prompt
  form.SetTmpFolder(args[3]);
  form.show();
  QCoreApplication::processEvents();

  QElapsedTimer clock;
  qint64 unpackedNs = 0;
  qint64 searchedNs = 0;
  qint64 shownNs = 0;
  // A loop of its own: the application's quit would close the window, whose
  // close removes Tmp, which is no part of opening the pack.
  QEventLoop shown;
  const auto terminated = form.Find()->OnTerminated;
  form.Find()->OnTerminated = [&](QObject* sender) {
    searchedNs = clock.nsecsElapsed();
    terminated(sender);
    form.repaint();
    shownNs = clock.nsecsElapsed();
    shown.quit();
  };
  clock.start();
  try {
    form.Sources().OpenPack(args[2]);
  } catch (const pl::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  unpackedNs = clock.nsecsElapsed();
  if (form.Find()->Searching()) shown.exec();  // a pack of one page has no search
  std::printf("%d glyphs: unpacked %.1f ms, searched %.1f ms, first page %.1f ms\n",
              form.GlyphCount(), unpackedNs / 1e6, (searchedNs - unpackedNs) / 1e6,
              (shownNs - searchedNs) / 1e6);
  return form.GlyphCount() > 0 ? 0 : 1;
}
