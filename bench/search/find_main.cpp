// Runs one search as the main window does and prints the found paths, one a
// line, so that it does the same work as the shell pipelines it is timed
// against.
//   pl_bench_find [--recursive] [--sort] [--match TEXT] DIR PATTERN
#include "search/FileFind.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  bool recursive = false, sort = false;
  QString match, dir, pattern;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--recursive") == 0) {
      recursive = true;
    } else if (std::strcmp(argv[i], "--sort") == 0) {
      sort = true;
    } else if (std::strcmp(argv[i], "--match") == 0 && i + 1 < argc) {
      match = QString::fromLocal8Bit(argv[++i]);
    } else if (dir.isEmpty()) {
      dir = QFile::decodeName(argv[i]);
    } else {
      pattern = QString::fromLocal8Bit(argv[i]);
    }
  }
  if (dir.isEmpty() || pattern.isEmpty()) {
    std::fprintf(stderr,
                 "usage: pl_bench_find [--recursive] [--sort] [--match TEXT] DIR PATTERN\n");
    return 2;
  }

  pl::TFileFind find(nullptr);
  find.SetFilePattern(pattern);
  find.SetRecursive(recursive);
  find.SetThreadPriority(pl::tpHighest);
  find.SetMatchEnabled(!match.isEmpty());
  find.SetMatchString(match);
  find.SetStartDir(dir);
  int status = 0;
  find.OnTerminated = [&](QObject*) {
    if (sort) find.FoundFiles().SetSorted(true);
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    for (const QString& path : find.FoundFiles()) {
      const QByteArray line = QFile::encodeName(path);
      std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
      std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    if (!find.LastError().isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(find.LastError()));
      status = 1;
    }
    QCoreApplication::quit();
  };
  find.StartSearch();
  QCoreApplication::exec();
  return status;
}
