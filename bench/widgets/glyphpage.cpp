// bench_glyphpage buttons|qimage DIR
// Pages through every *.bmp of DIR, 42 at a time, as the grid does:
//   buttons: load each file as a glyph bitmap, give it to one of 42 glyph
//            speed buttons with its image count, and paint the whole page;
//   qimage:  load each file into a QImage, nothing else (the anchor).
// Prints the number of glyphs handled, so both sides are seen to do the same.
#include "platform/Bitmap.h"
#include "platform/GlyphSpeedButton.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_glyphpage buttons|qimage DIR\n");
    return 2;
  }
  const bool buttons = QByteArray(argv[1]) == "buttons";
  const QDir dir(QString::fromLocal8Bit(argv[2]));
  const QStringList names = dir.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);

  QWidget panel;
  panel.resize(185, 230);
  std::vector<pl::TGlyphSpeedButton*> grid;
  for (int k = 0; k < 42; ++k) {
    auto* b = new pl::TGlyphSpeedButton(&panel);
    b->setGeometry(5 + 30 * (k % 6), 6 + 32 * (k / 6), 25, 25);
    b->SetGroupIndex(1);
    grid.push_back(b);
  }
  QPixmap canvas(panel.size());

  long handled = 0;
  for (int first = 0; first < names.size(); first += 42) {
    const int count = std::min<int>(42, names.size() - first);
    for (int k = 0; k < count; ++k) {
      const QString path = dir.filePath(names[first + k]);
      if (buttons) {
        pl::TBitmap glyph;
        glyph.LoadFromFile(path);
        grid[k]->SetNumGlyphs(1);
        grid[k]->SetGlyph(glyph);
        grid[k]->SetNumGlyphs(glyph.Height() ? glyph.Width() / glyph.Height() : 0);
      } else {
        QImage image(path);
      }
      ++handled;
    }
    if (buttons) panel.render(&canvas);
  }
  std::printf("%ld\n", handled);
  return 0;
}
