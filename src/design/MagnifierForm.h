#pragma once

#include "design/DesignGlyph.h"
#include "design/Magnifier.h"
#include "platform/store/FormStorage.h"
#include "platform/widgets/SideWindow.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class TMagnifierForm;
}

namespace pl {

// The magnified images of a glyph on its face, with a pixel grid from 3:1
// on; tells which pixel is under the mouse.
class TMagnifierView : public QWidget {
  Q_OBJECT
 public:
  explicit TMagnifierView(QWidget* parent = nullptr);

  void SetImages(std::vector<TMagnifiedImage> images, const QColor& face);
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  const std::vector<TMagnifiedImage>& Images() const { return images_; }
  TMagnifierLayout Layout() const;

  // "Up at 3, 5: #000080 (0, 0, 128)" for the pixel at a point of the view,
  // empty where there is none.
  QString PixelReport(QPoint at) const;

 signals:
  void PixelPointed(const QString& report);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Resize();

  std::vector<TMagnifiedImage> images_;
  QColor face_;
  int zoom_ = kDefaultZoom;
};

// The magnifier: a side window of the main window that shows the glyph last
// pressed in the grid, enlarged, in every state side by side on the face the
// grid has, and the value of the pixel under the mouse. Keeps its zoom in
// its own section of the settings file, written only once it was shown.
class TMagnifierForm : public TSideWindow, private TStoredWindow {
  Q_OBJECT
 public:
  // Its zoom is kept in `settingsFile` (empty: the program's settings file).
  explicit TMagnifierForm(QWidget* parent = nullptr, const QString& settingsFile = {});
  ~TMagnifierForm() override;

  // The glyph to show (an empty one shows a note) and the colours of the
  // button it was pressed on.
  void ShowGlyph(const TDesignGlyph& glyph, const TFaceColours& colours);
  const TDesignGlyph& Glyph() const { return glyph_; }

  int Zoom() const;
  void SetZoom(int zoom);

  TFormStorage* Storage() const { return Store(); }

 signals:
  // "More Like This" for the glyph shown.
  void MoreLikeThisRequested();

 private:
  void ShowImages();

  std::unique_ptr<::Ui::TMagnifierForm> ui_;
  TDesignGlyph glyph_;
  TFaceColours colours_;
};

}  // namespace pl
