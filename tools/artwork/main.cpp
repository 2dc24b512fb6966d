// pl_artwork pictures DIR | samples DIR
#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  // Drawing needs fonts but no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3 || (args[1] != "pictures" && args[1] != "samples")) {
    std::fprintf(stderr, "usage: pl_artwork pictures|samples DIR\n");
    return 2;
  }
  if (!QDir().mkpath(args[2])) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(args[2]));
    return 1;
  }
  const int n = args[1] == "pictures" ? MakePictures(args[2]) : MakeSamples(args[2]);
  if (n < 0) return 1;
  std::printf("%d files written to %s\n", n, qPrintable(args[2]));
  return 0;
}
