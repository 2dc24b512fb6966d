/*
 * Loads and saves the view settings in one ini section, and turns the chosen face into the colours
 * and palette that buttons are drawn with. ReadFrom starts from a default TViewOptions and
 * replaces only what the ini holds in usable form; WriteTo stores the same keys. FaceColourOf
 * gives the colour that FacePalette and FaceTextColour build on, with an invalid colour standing
 * for the system's face.
 */
#include "glyphview/ViewOptions.h"

#include "platform/store/IniFile.h"

namespace pl {

namespace {

const QString kFormats = QStringLiteral("Formats");
const QString kGlyphSize = QStringLiteral("GlyphSize");
const QString kBackground = QStringLiteral("Background");
const QString kBackgroundColour = QStringLiteral("BackgroundColour");
const QString kColourKey = QStringLiteral("ColourKey");
const QString kLikeInFavourites = QStringLiteral("LikeInFavourites");

struct TFaceName {
  TFace Face;
  const char* Name;
};
// ReadFrom and WriteTo both go by this table: a face without an entry would leave the stored name
// untouched on writing and could not be read back.
constexpr TFaceName kFaceNames[] = {{TFace::System, "System"},
                                    {TFace::Light, "Light"},
                                    {TFace::Dark, "Dark"},
                                    {TFace::Colour, "Colour"}};

}  // namespace

const QString TViewOptions::kSection = QStringLiteral("View");

TViewOptions TViewOptions::ReadFrom(const TIniFile& ini) {
  TViewOptions o;
  o.Read.Formats = FormatsOfMask(ini.ReadString(kSection, kFormats, o.Read.SearchMask()));
  const int size = ini.ReadInteger(kSection, kGlyphSize, o.Read.GlyphSize);
  if (IsGlyphSize(size)) o.Read.GlyphSize = size;
  const QString face = ini.ReadString(kSection, kBackground, QString());
  for (const TFaceName& entry : kFaceNames) {
    // A name that matches no entry leaves the default face in place.
    if (face.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) o.Face = entry.Face;
  }
  const QColor colour(ini.ReadString(kSection, kBackgroundColour, QString()));
  // Text that QColor cannot parse gives an invalid colour, which must not replace the default.
  if (colour.isValid()) o.FaceColour = colour;
  o.ShowColourKey = ini.ReadBool(kSection, kColourKey, o.ShowColourKey);
  o.LikeInFavourites = ini.ReadBool(kSection, kLikeInFavourites, o.LikeInFavourites);
  return o;
}

void TViewOptions::WriteTo(TIniFile& ini) const {
  TIniFile::Update update(ini);
  ini.WriteString(kSection, kFormats, Read.SearchMask());
  ini.WriteInteger(kSection, kGlyphSize, Read.GlyphSize);
  for (const TFaceName& entry : kFaceNames) {
    if (entry.Face == Face) ini.WriteString(kSection, kBackground, QLatin1String(entry.Name));
  }
  // Written whatever the face is, so the user's colour outlasts a switch to another one. name()
  // leaves alpha out: 45, 45, 45 becomes #2D2D2D.
  ini.WriteString(kSection, kBackgroundColour, FaceColour.name().toUpper());
  ini.WriteBool(kSection, kColourKey, ShowColourKey);
  ini.WriteBool(kSection, kLikeInFavourites, LikeInFavourites);
  update.Commit();
}

QColor FaceColourOf(const TViewOptions& options) {
  switch (options.Face) {
    case TFace::System:
      return {};
    case TFace::Light:
      return kLightFace;
    case TFace::Dark:
      return kDarkFace;
    case TFace::Colour:
      return options.FaceColour;
  }
  return {};
}

QPalette FacePalette(const QColor& face, QPalette palette) {
  // Qt works out the shades and a contrasting text colour from the one button colour; only the
  // roles listed below are taken over.
  const QPalette derived(face);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (QPalette::ColorRole role :
         {QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark,
          QPalette::Shadow, QPalette::ButtonText}) {
      palette.setColor(group, role, derived.color(group, role));
    }
  }
  return palette;
}

QColor FaceTextColour(const QColor& face, const QPalette& palette) {
  const QPalette shown = face.isValid() ? FacePalette(face, palette) : palette;
  return shown.color(QPalette::Active, QPalette::ButtonText);
}

QString ColourKeyText(const TGlyph& glyph) {
  const QImage& image = glyph.Bitmap.Image();
  // Must come before the pixel is read: a null image has height 0, which would make the row -1.
  if (image.isNull()) return {};
  if (glyph.Alpha) return QStringLiteral("No colour key: alpha channel");
  // QImage counts rows from the top, so in a strip 16 high the bottom-left pixel is 0, 15.
  const QColor key = image.pixelColor(0, image.height() - 1);
  return QStringLiteral("Colour key: %1 (%2, %3, %4)")
      .arg(key.name().toUpper())
      .arg(key.red())
      .arg(key.green())
      .arg(key.blue());
}

}  // namespace pl
