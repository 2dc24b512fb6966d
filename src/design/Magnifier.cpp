/*
 * Turns a glyph's strip into one picture per button state and works out where those pictures lie
 * when enlarged. MagnifiedImages pairs each picture as drawn with its raw pixels, and PixelText
 * needs both to describe a pixel. TMagnifierLayout is plain arithmetic on sizes: ImageRect places
 * a picture and HitAt reverses it. Painting and mouse lookup therefore agree only while both use a
 * layout built from the same values.
 */
#include "design/Magnifier.h"

#include "glyphview/GlyphStates.h"

#include <algorithm>

namespace pl {

int ClampZoom(int zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

// The lines are about a quarter opaque (64 of 255), so the colours beneath them can still be told
// apart.
QColor PixelGridColour(const QColor& face) {
  return face.lightness() >= 128 ? QColor(0, 0, 0, 64) : QColor(255, 255, 255, 64);
}

QString TMagnifiedImage::PixelText(QPoint pixel) const {
  if (!Pixels.valid(pixel)) return {};
  const QRgb value = Pixels.pixel(pixel);
  if (Generated && qAlpha(value) == 0) return QStringLiteral("transparent");
  // The mask drops the alpha byte, which would otherwise add two digits: 0xFF000080 gives "#000080
  // (0, 0, 128)".
  QString text = QStringLiteral("#%1 (%2, %3, %4)")
                     .arg(value & RGB_MASK, 6, 16, QLatin1Char('0'))
                     .toUpper()
                     .arg(qRed(value))
                     .arg(qGreen(value))
                     .arg(qBlue(value));
  if (!ColourKeyed && !Generated) text += QStringLiteral(", alpha %1").arg(qAlpha(value));
  // Pixels was cut without applying the key, so only Shown can tell that the key made this pixel
  // transparent. Both must have the same size for the lookup to match.
  if (ColourKeyed && !Generated && qAlpha(Shown.pixel(pixel)) == 0) {
    text += QStringLiteral(", colour key");
  }
  return text;
}

std::vector<TMagnifiedImage> MagnifiedImages(const TDesignGlyph& glyph, const QColor& highlight,
                                             const QColor& shadow) {
  std::vector<TMagnifiedImage> out;
  if (glyph.Empty()) return out;
  const int n = std::clamp(glyph.NumGlyphs, 1, 4);
  const bool drawnDisabled = HasDrawnDisabledImage(n);
  for (TGlyphState state : kGlyphStates) {
    const int index = StateImageIndex(state, n);
    TMagnifiedImage image;
    image.ColourKeyed = glyph.ColourKeyed;
    image.Shown = StateImage(glyph.Strip, n, state, glyph.ColourKeyed, highlight, shadow);
    // One state that can't be cut discards the states already gathered, so a caller gets either
    // the full row or nothing.
    if (image.Shown.isNull()) return {};
    image.Generated = index == kGeneratedImage;
    // The false keeps the key colour in the raw pixels, so that PixelText can report its value.
    image.Pixels = image.Generated ? image.Shown : StripImage(glyph.Strip, n, index, false);
    switch (state) {
      case TGlyphState::Up:
        image.Caption = QStringLiteral("Up");
        break;
      case TGlyphState::Disabled:
        image.Caption = drawnDisabled ? QStringLiteral("Disabled, drawn")
                                      : QStringLiteral("Disabled, generated");
        break;
      case TGlyphState::Pressed:
        image.Caption = QStringLiteral("Pressed");
        break;
      case TGlyphState::Down:
        image.Caption = QStringLiteral("Down");
        break;
    }
    out.push_back(image);
    if (state == TGlyphState::Disabled && drawnDisabled) {
      // What a button would show without the drawn image: beside it.
      TMagnifiedImage generated;
      generated.Caption = QStringLiteral("Disabled, generated");
      generated.Generated = true;
      generated.ColourKeyed = glyph.ColourKeyed;
      generated.Shown = GeneratedDisabledImage(StripImage(glyph.Strip, n, 0, glyph.ColourKeyed),
                                               highlight, shadow);
      generated.Pixels = generated.Shown;
      out.push_back(generated);
    }
  }
  return out;
}

// Members are initialised in the order they are declared, and cellWidth_ reads zoom_, so it must
// stay declared after it.
TMagnifierLayout::TMagnifierLayout(QSize image, int count, int zoom, int captionHeight,
                                   int minCellWidth)
    : image_(image),
      count_(std::max(0, count)),
      zoom_(ClampZoom(zoom)),
      captionHeight_(std::max(0, captionHeight)),
      cellWidth_(std::max(image.width() * zoom_, minCellWidth)) {}

int TMagnifierLayout::CellLeft(int index) const { return kGap + index * (cellWidth_ + kGap); }

// The gap before the first cell is counted once and each cell brings the one after it: three cells
// of 64 make 8 + 3 * 72 = 224.
QSize TMagnifierLayout::Size() const {
  return {kGap + count_ * (cellWidth_ + kGap),
          kGap + captionHeight_ + image_.height() * zoom_ + kGap};
}

QRect TMagnifierLayout::CaptionRect(int index) const {
  return {CellLeft(index), kGap, cellWidth_, captionHeight_};
}

QRect TMagnifierLayout::ImageRect(int index) const {
  const QSize size = image_ * zoom_;
  // Centred in its cell, on whole pixels.
  return {CellLeft(index) + (cellWidth_ - size.width()) / 2, kGap + captionHeight_, size.width(),
          size.height()};
}

// Whole-number division maps every point of an enlarged square to its pixel: at 4:1, a point 13 to
// the right of the image's left edge is in pixel 3. Captions, gaps and the margin beside a centred
// image give Image -1.
TMagnifierLayout::THit TMagnifierLayout::HitAt(QPoint at) const {
  for (int i = 0; i < count_; ++i) {
    const QRect r = ImageRect(i);
    if (!r.contains(at)) continue;
    return {i, QPoint((at.x() - r.left()) / zoom_, (at.y() - r.top()) / zoom_)};
  }
  return {};
}

}  // namespace pl
