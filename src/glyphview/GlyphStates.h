#pragma once

#include <QColor>
#include <QImage>

namespace pl {

// The states a speed button shows a glyph in, numbered as the images of a
// strip: image 1 up, 2 disabled, 3 pressed (held by the mouse), 4 down.
enum class TGlyphState { Up = 0, Disabled = 1, Pressed = 2, Down = 3 };

inline constexpr TGlyphState kGlyphStates[] = {TGlyphState::Up, TGlyphState::Disabled,
                                               TGlyphState::Pressed, TGlyphState::Down};

// The index of the strip image a button with numGlyphs images shows in a
// state: the state's own image when the strip has it, else image 1, except
// for the disabled state, which then gets the image generated from image 1
// (kGeneratedImage).
inline constexpr int kGeneratedImage = -1;
int StateImageIndex(TGlyphState state, int numGlyphs);

// Whether a strip of numGlyphs images has a disabled image of its own.
inline bool HasDrawnDisabledImage(int numGlyphs) { return numGlyphs >= 2; }

// Image `index` (from 0) of a strip of numGlyphs equally wide images, as
// ARGB32; with colourKeyed, every pixel of its bottom-left pixel's colour is
// made transparent. Null for a strip too narrow for its images.
QImage StripImage(const QImage& strip, int numGlyphs, int index, bool colourKeyed);

// The disabled image a button generates from an image (image 1 with its
// transparent pixels cleared): every dark pixel in the shadow colour, with
// the highlight colour one pixel right and below it; light and transparent
// pixels vanish.
QImage GeneratedDisabledImage(const QImage& image, QColor highlight, QColor shadow);

// The image a button draws for a state, as StateImageIndex picks it;
// highlight and shadow colour the generated disabled image.
QImage StateImage(const QImage& strip, int numGlyphs, TGlyphState state, bool colourKeyed,
                  QColor highlight, QColor shadow);

}  // namespace pl
