#pragma once

#include "glyphview/GlyphReader.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace pl {

class TIniFile;

// The button face behind the glyphs: the system's, a light or a dark one, or
// a colour of the user's.
enum class TFace { System, Light, Dark, Colour };

// The face colours offered besides the system's.
inline const QColor kLightFace = QColor(255, 255, 255);
inline const QColor kDarkFace = QColor(45, 45, 45);

// How the user views the glyphs, on top of what the grid always shows. Kept
// in "pl.ini" in a section of its own, [View], which is written only once
// the user has changed something: a user who never does keeps the file as
// it always was. Missing or unreadable keys read as the defaults, which are
// the grid as it always was: BMP files only, the system's button face, no
// colour key in the status bar.
//
// Further view settings join as fields here with a key of their own in the
// same section (Read and Write below, and their defaults).
struct TViewOptions {
  static const QString kSection;  // "View"

  TGlyphReadOptions Read;  // formats listed and glyph size
  TFace Face = TFace::System;
  QColor FaceColour = kLightFace;  // the user's own colour (TFace::Colour)
  bool ShowColourKey = false;      // the glyph's colour key in the status bar
  // "More Like This" ranks the glyphs of every favourite source, not only
  // those of the source shown.
  bool LikeInFavourites = false;

  bool operator==(const TViewOptions&) const = default;

  static TViewOptions ReadFrom(const TIniFile& ini);
  void WriteTo(TIniFile& ini) const;
};

// The face colour for a choice other than the system's; invalid for the system's.
QColor FaceColourOf(const TViewOptions& options);

// The palette a speed button draws a face of this colour with: the roles of
// its face and frame (Button, Light, Midlight, Mid, Dark, Shadow) and its
// text (ButtonText: white on a dark face) made for the colour, the rest kept
// from `palette`.
QPalette FacePalette(const QColor& face, QPalette palette);

// The button text colour on a face (invalid: the system's, whose palette is
// `palette`): what an SVG glyph's currentColor is drawn in there.
QColor FaceTextColour(const QColor& face, const QPalette& palette);

// The status bar text for the colour key of a glyph: "Colour key: #C0C0C0
// (192, 192, 192)" from the bottom-left pixel of its strip, or "No colour
// key: alpha channel" for one drawn by its alpha; empty for no picture.
QString ColourKeyText(const TGlyph& glyph);

}  // namespace pl
