#pragma once

#include "glyphview/GlyphReader.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QString>

namespace pl {

// A glyph as a button shows it, for the design windows: its strip, the
// number of images the button takes from it and how its transparency is
// given (the bottom-left pixel's colour of each image, or the alpha
// channel). A glyph of a list that draws in currentColor (an SVG) brings its
// own picture, to be drawn in the text colour of the face it is shown on.
struct TDesignGlyph {
  QString Name;
  QImage Strip;
  int NumGlyphs = 1;
  bool ColourKeyed = true;
  TOwnPicture Picture{};

  bool Empty() const { return Strip.isNull(); }
  // The strip on a face whose button text colour is text.
  QImage StripOn(const QColor& text) const {
    return Picture.Svg.isEmpty() ? Strip : Picture.On(text);
  }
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
