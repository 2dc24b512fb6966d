#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>

namespace pl {

// A glyph as a button shows it, for the design windows: its strip, the
// number of images the button takes from it and how its transparency is
// given (the bottom-left pixel's colour of each image, or the alpha
// channel).
struct TDesignGlyph {
  QString Name;
  QImage Strip;
  int NumGlyphs = 1;
  bool ColourKeyed = true;

  bool Empty() const { return Strip.isNull(); }
};

// The colours a button draws a glyph on: its face, and the highlight and
// shadow of the image it generates for the disabled state (a disabled
// button's Light and Dark).
struct TFaceColours {
  QColor Face;
  QColor Highlight;
  QColor Shadow;
};
inline TFaceColours FaceColoursOf(const QPalette& palette) {
  return {palette.color(QPalette::Active, QPalette::Button),
          palette.color(QPalette::Disabled, QPalette::Light),
          palette.color(QPalette::Disabled, QPalette::Dark)};
}

}  // namespace pl
