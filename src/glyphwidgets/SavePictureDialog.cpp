/*
 * Runs a save dialog with a panel showing the picture at stake. SaveGlyph stores the picture and
 * calls Execute; Prepare builds the panel inside the dialog it is handed, and each change of the
 * highlighted entry redraws it through PreviewOf.
 */
#include "glyphwidgets/SavePictureDialog.h"

#include "platform/files/Bitmap.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace pl {

// NOLINTNEXTLINE(performance-unnecessary-value-param): see the header
bool TSavePictureDialog::SaveGlyph(const QString& fileName, TBitmap glyph) {
  FileName = fileName;
  SetPicture(glyph.Image());
  if (!Execute()) return false;
  // A failed write throws, so InitialDir below changes only after a completed save.
  glyph.SaveToFile(FileName);
  InitialDir = FileName.left(FileName.lastIndexOf(QLatin1Char('/')) + 1);
  return true;
}

QImage TSavePictureDialog::PreviewOf(const QImage& image) {
  if (image.isNull()) return {};
  const int side = std::max(image.width(), image.height());
  if (side > kPreviewSize) {
    return image.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // Integer division keeps the result within the limit: a 25 x 20 glyph gets 96 / 25 = 3 and
  // becomes 75 x 60; from 49 pixels up the factor is 1.
  const int factor = std::max(1, kPreviewSize / side);
  return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio,
                      Qt::FastTransformation);
}

void TSavePictureDialog::Prepare(QFileDialog* dialog) {
  auto* grid = qobject_cast<QGridLayout*>(dialog->layout());
  if (!grid) return;  // a dialog without Qt's own layout gets no preview

  auto* box = new QGroupBox(dialog);
  box->setObjectName(QStringLiteral("Preview"));
  auto* column = new QVBoxLayout(box);
  auto* image = new QLabel(box);
  image->setObjectName(QStringLiteral("PreviewImage"));
  image->setFixedSize(kPreviewSize + 4, kPreviewSize + 4);
  image->setAlignment(Qt::AlignCenter);
  image->setFrameShape(QFrame::StyledPanel);
  image->setFrameShadow(QFrame::Sunken);
  auto* size = new QLabel(box);
  size->setObjectName(QStringLiteral("PreviewSize"));
  size->setAlignment(Qt::AlignCenter);
  column->addWidget(image);
  column->addWidget(size);
  column->addStretch();
  // columnCount() is read before the insertion, so the panel gets a new rightmost column beside
  // all existing rows.
  grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);

  auto show = [box, image, size](const QImage& picture, const QString& title) {
    box->setTitle(title);
    image->setPixmap(QPixmap::fromImage(PreviewOf(picture)));
    size->setText(picture.isNull()
                      ? QString()
                      : QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
  };
  // The connected lambda outlives this call and keeps this copy, so a later SetPicture does not
  // alter an open preview.
  const QImage own = picture_;
  show(own, QStringLiteral("Picture"));
  // With box as context, the connection ends before the captured labels, its children, can dangle.
  QObject::connect(dialog, &QFileDialog::currentChanged, box, [show, own](const QString& path) {
    const QFileInfo info(path);
    if (info.isFile()) {
      QImageReader reader(path);
      const QImage existing = reader.read();
      if (!existing.isNull()) {
        show(existing, info.fileName());
        return;
      }
    }
    show(own, QStringLiteral("Picture"));
  });
}

}  // namespace pl
