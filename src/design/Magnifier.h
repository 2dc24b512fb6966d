#pragma once

#include "design/DesignGlyph.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace pl {

// How far the magnifier enlarges: 1:1 to 8:1; from 3:1 on, a grid shows
// where each pixel ends.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 8;
inline constexpr int kDefaultZoom = 4;
int ClampZoom(int zoom);
inline bool ShowsPixelGrid(int zoom) { return zoom >= 3; }
// The colour of the pixel grid over a face: dark on a light face, light on
// a dark one.
QColor PixelGridColour(const QColor& face);

// One image of a glyph as the magnifier shows it.
struct TMagnifiedImage {
  QString Caption;
  // What a button draws, transparent where the face shows through.
  QImage Shown;
  // The pixels as the strip holds them (colour key and all), or the
  // generated image.
  QImage Pixels;
  bool Generated = false;
  bool ColourKeyed = true;

  // The value of one pixel: "#RRGGBB (r, g, b)", with ", alpha a" for a
  // glyph drawn by its alpha channel and ", colour key" where the key makes
  // the pixel transparent; a pixel that the generated image leaves empty is
  // "transparent". Empty outside the image.
  QString PixelText(QPoint pixel) const;
};

// The images of a glyph side by side: up, disabled, pressed and down, as a
// button with the glyph's image count draws them; when the strip has a
// disabled image of its own, the one a button would generate from image 1
// stands right after it. highlight and shadow are the colours a disabled
// button generates with. Empty for a glyph without a picture.
std::vector<TMagnifiedImage> MagnifiedImages(const TDesignGlyph& glyph, const QColor& highlight,
                                             const QColor& shadow);

// Where the magnified images go: in one row, each in a cell as wide as the
// image at the zoom (at least minCellWidth, for its caption), a caption line
// of captionHeight above the image, kGap pixels around every cell.
class TMagnifierLayout {
 public:
  static constexpr int kGap = 8;

  TMagnifierLayout(QSize image, int count, int zoom, int captionHeight, int minCellWidth);

  QSize Size() const;
  QRect CaptionRect(int index) const;
  QRect ImageRect(int index) const;

  // The image and the pixel of it under a point; Image is -1 when no pixel
  // is there.
  struct THit {
    int Image = -1;
    QPoint Pixel;
  };
  THit HitAt(QPoint at) const;

 private:
  int CellLeft(int index) const;

  QSize image_;
  int count_;
  int zoom_;
  int captionHeight_;
  int cellWidth_;
};

}  // namespace pl
