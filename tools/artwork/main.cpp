// pl_artwork pictures DIR | samples DIR | icons DIR
#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  // Drawing needs fonts but no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform plugin is chosen when this object is constructed, so the variable must be set
  // before it.
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QStringList kinds = {"pictures", "samples", "icons"};
  if (args.size() != 3 || !kinds.contains(args[1])) {
    std::fprintf(stderr, "usage: pl_artwork pictures|samples|icons DIR\n");
    return 2;
  }
  // Also succeeds if the directory is already there.
  if (!QDir().mkpath(args[2])) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(args[2]));
    return 1;
  }
  const int n = args[1] == "pictures"  ? MakePictures(args[2])
                : args[1] == "samples" ? MakeSamples(args[2])
                                       : MakeIcons(args[2]);
  // A negative count means failure. It exits with 1, while wrong arguments exit with 2.
  if (n < 0) return 1;
  std::printf("%d files written to %s\n", n, qPrintable(args[2]));
  return 0;
}
