/*
 * Shows the images of one glyph enlarged, and reports the pixel under the mouse. The form holds
 * the glyph and face colours, turns them into images and hands these to the view, which paints
 * them. The zoom starts in the spin box and reaches the view by signal; pixel texts come back from
 * the view to a label the same way. Painting, sizing and hit testing share one layout calculation,
 * so they agree on where each pixel lies.
 */
#include "design/MagnifierForm.h"

#include "platform/files/AppPaths.h"
#include "platform/widgets/Application.h"

#include "ui_MagnifierForm.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace pl {

TMagnifierView::TMagnifierView(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves would arrive only while a button is held down.
  setMouseTracking(true);
  Resize();
}

void TMagnifierView::SetImages(std::vector<TMagnifiedImage> images, const QColor& face) {
  images_ = std::move(images);
  face_ = face;
  Resize();
  update();
}

void TMagnifierView::SetZoom(int zoom) {
  zoom = ClampZoom(zoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  Resize();
  update();
}

// Built afresh from the images, zoom and font at each call, so a change to images_ or zoom_ needs
// Resize() to make the widget fit again.
TMagnifierLayout TMagnifierView::Layout() const {
  const QFontMetrics metrics(font());
  int captionWidth = 0;
  for (const TMagnifiedImage& image : images_) {
    captionWidth = std::max(captionWidth, metrics.horizontalAdvance(image.Caption));
  }
  // The first image's size stands for the whole row.
  const QSize image = images_.empty() ? QSize() : images_.front().Shown.size();
  return {image, static_cast<int>(images_.size()), zoom_, metrics.height() + 2, captionWidth};
}

void TMagnifierView::Resize() { resize(Layout().Size()); }

QString TMagnifierView::PixelReport(QPoint at) const {
  const TMagnifierLayout::THit hit = Layout().HitAt(at);
  // Off the images the report is empty, which blanks the label.
  if (hit.Image < 0) return {};
  const TMagnifiedImage& image = images_.at(hit.Image);
  return QStringLiteral("%1 at %2, %3: %4")
      .arg(image.Caption)
      .arg(hit.Pixel.x())
      .arg(hit.Pixel.y())
      .arg(image.PixelText(hit.Pixel));
}

void TMagnifierView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TMagnifierLayout layout = Layout();
  for (int i = 0; i < static_cast<int>(images_.size()); ++i) {
    const TMagnifiedImage& image = images_[i];
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(layout.CaptionRect(i), Qt::AlignHCenter | Qt::AlignTop, image.Caption);
    const QRect r = layout.ImageRect(i);
    // The face goes first, as Shown is transparent where it must show through.
    p.fillRect(r, face_);
    // Every pixel a square of whole pixels, never smoothed.
    p.drawImage(r, image.Shown);
    if (ShowsPixelGrid(zoom_)) {
      p.setPen(PixelGridColour(face_));
      // QRect::right() is left + width - 1, so the + 1 brings in the closing line: left 8, width
      // 64 and zoom 4 give lines at 8, 12, ... 72.
      for (int x = r.left(); x <= r.right() + 1; x += zoom_) p.drawLine(x, r.top(), x, r.bottom());
      for (int y = r.top(); y <= r.bottom() + 1; y += zoom_) p.drawLine(r.left(), y, r.right(), y);
    }
  }
}

void TMagnifierView::mouseMoveEvent(QMouseEvent* event) {
  emit PixelPointed(PixelReport(event->position().toPoint()));
  QWidget::mouseMoveEvent(event);
}

void TMagnifierView::leaveEvent(QEvent* event) {
  emit PixelPointed({});
  QWidget::leaveEvent(event);
}

TMagnifierForm::TMagnifierForm(QWidget* parent, const QString& settingsFile)
    : TSideWindow(parent),
      TStoredWindow(this, QStringLiteral("Storage")),
      ui_(new ::Ui::TMagnifierForm) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("MagnifierForm"));
  ui_->ZoomBox->setRange(kMinZoom, kMaxZoom);
  ui_->ZoomBox->setValue(kDefaultZoom);
  // The zoom is kept; the main window places the window at every showing.
  Store()->SetIniSection(QStringLiteral("Magnifier"));
  Store()->SetOptions({});
  Store()->SetStoredProps({QStringLiteral("ZoomBox.value")});
  Store()->SetIniFileName(settingsFile.isEmpty() ? SettingsFilePath() : settingsFile);
  connect(ui_->ZoomBox, &QSpinBox::valueChanged, ui_->View, &TMagnifierView::SetZoom);
  connect(ui_->View, &TMagnifierView::PixelPointed, ui_->PixelText, &QLabel::setText);
  connect(ui_->MoreLikeBtn, &QPushButton::clicked, this, &TMagnifierForm::MoreLikeThisRequested);
  ShowImages();
}

TMagnifierForm::~TMagnifierForm() = default;

int TMagnifierForm::Zoom() const { return ui_->ZoomBox->value(); }

// Goes through the box, whose valueChanged sets the view, so the two stay equal.
void TMagnifierForm::SetZoom(int zoom) { ui_->ZoomBox->setValue(ClampZoom(zoom)); }

void TMagnifierForm::ShowGlyph(const TDesignGlyph& glyph, const TFaceColours& colours) {
  glyph_ = glyph;
  colours_ = colours;
  ShowImages();
}

void TMagnifierForm::ShowImages() {
  std::vector<TMagnifiedImage> images =
      MagnifiedImages(glyph_, colours_.Highlight, colours_.Shadow);
  ui_->GlyphName->setText(images.empty() ? QStringLiteral("Press a glyph in the main window.")
                                         : glyph_.Name);
  // Tested before the move below, which gives the images away.
  ui_->MoreLikeBtn->setEnabled(!images.empty());
  ui_->View->SetImages(std::move(images), colours_.Face);
  // The constructor sets the box before connecting it, so this call gives the view its first zoom;
  // later it mostly changes nothing.
  ui_->View->SetZoom(Zoom());
  // The old text described a pixel of the previous images.
  ui_->PixelText->clear();
}

}  // namespace pl
