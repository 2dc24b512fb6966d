#pragma once

// What the main window's benchmarks share: a folder of generated glyphs,
// and the time from the end of a search to its first page drawn.

#include "browser/Glyphmain.h"
#include "search/FileFind.h"
#include "sources/GlyphSourceController.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>

namespace bench {

// The i-th generated glyph: a 64x16 strip for every third, else 16x16, a
// circle in a colour of its own on `background`.
inline QImage GlyphImage(int i, QImage::Format pixels, const QColor& background,
                         QPainter::RenderHints hints = {}) {
  QImage image(i % 3 == 0 ? 64 : 16, 16, pixels);
  image.fill(background);
  QPainter p(&image);
  p.setRenderHints(hints);
  p.setPen(QColor::fromHsv((i * 37) % 360, 200, 160));
  p.drawEllipse(2, 2, 11, 11);
  p.end();
  return image;
}

// Writes glyph(0) .. glyph(n - 1) into dir as glyph00000.<format> and on;
// main's exit code: 1 when one cannot be written.
inline int WriteGlyphs(const QString& dir, int n, const char* format,
                       const std::function<QImage(int)>& glyph) {
  QDir().mkpath(dir);
  const QString suffix = QString::fromLatin1(format).toLower();
  for (int i = 0; i < n; ++i) {
    const QString name = QStringLiteral("glyph%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(suffix);
    if (!glyph(i).save(QDir(dir).filePath(name), format)) {
      std::fprintf(stderr, "cannot write into %s\n", qPrintable(dir));
      return 1;
    }
  }
  return 0;
}

// Starts a search on form's finder by start() and runs the event loop until
// it ends; the nanoseconds from its end until the first page was drawn,
// without the walk itself.
inline qint64 FirstPageNs(pl::TGlyphMainForm& form, const std::function<void()>& start) {
  const auto terminated = form.Sources().Find().OnTerminated;
  QElapsedTimer clock;
  qint64 fillNs = 0;
  form.Sources().Find().OnTerminated = [&](QObject* sender) {
    clock.start();
    terminated(sender);
    form.repaint();
    fillNs = clock.nsecsElapsed();
    QCoreApplication::quit();
  };
  start();
  QApplication::exec();
  form.Sources().Find().OnTerminated = terminated;  // no handler left holding this frame
  return fillNs;
}

}  // namespace bench
