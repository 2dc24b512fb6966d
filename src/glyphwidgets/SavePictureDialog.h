#pragma once

#include "platform/widgets/Dialogs.h"

#include <QImage>

namespace pl {

class TBitmap;

// A save dialog with a picture preview beside the file list: it shows the
// picture about to be saved, or, while an existing picture file is
// highlighted, that file, so the user sees what an overwrite would replace.
class TSavePictureDialog : public TSaveDialog {
  Q_OBJECT
 public:
  explicit TSavePictureDialog(QObject* owner = nullptr) : TSaveDialog(owner) {}

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture) { picture_ = picture; }

  // Proposes fileName for the glyph, with the glyph as the picture, and saves
  // it where the user confirms; only a save that worked moves InitialDir to
  // its folder, where the next one starts. Whether the user confirmed.
  // The glyph is a copy: a search that ends while the dialog is open may
  // refill the button it came from.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): that copy is the point
  bool SaveGlyph(const QString& fileName, TBitmap glyph);

  // The preview's own size: small glyphs are enlarged by a whole factor.
  static constexpr int kPreviewSize = 96;
  // The picture as the preview draws it: scaled by the largest whole factor
  // (at least 1) that keeps it within kPreviewSize, without smoothing, so
  // that single pixels stay visible; larger pictures are scaled down.
  static QImage PreviewOf(const QImage& image);

 protected:
  void Prepare(QFileDialog* dialog) override;

 private:
  QImage picture_;
};

}  // namespace pl
