#pragma once

#include "platform/files/Bitmap.h"

#include <QAbstractButton>
#include <QImage>

#include <array>
#include <functional>

namespace pl {

// A speed button that draws a glyph strip of 1 to 4 images: image 1 raised
// and enabled, image 2 disabled (a greyed image 1 when the strip has one
// image), image 3 while pressed, image 4 while down; the bottom-left pixel
// colour of each image is transparent. Buttons of the same parent and the
// same non-zero GroupIndex act as a group: a click leaves the clicked one down
// and raises the one that was down before (unless AllowAllUp lets a click
// raise the down one).
//
// It looks like the classic 3D speed button: a raised frame, sunken while
// pressed or down (a down button also gets a dithered face), the glyph moved
// one pixel right and down while pressed or down. A flat button has no frame
// until the mouse is over it; pressed or down it shows a thin sunken one. The
// colours come from the widget's palette (Button, Light, Midlight, Dark,
// Shadow). It takes no keyboard focus, as a speed button never does.
//
// On a screen with a device pixel ratio above 1 every glyph pixel becomes a
// square of whole device pixels (GlyphPixelScale), never a blurred one.
// Buttons that show glyphs side by side share one scale (ScaleFor).
class TGlyphSpeedButton : public QAbstractButton {
  Q_OBJECT
  Q_PROPERTY(bool Broken READ Broken)
  Q_PROPERTY(QSize ImageSize READ ImageSize)
  Q_PROPERTY(bool Flat READ Flat)
  Q_PROPERTY(bool Down READ Down)
 public:
  // What the button shows; the image drawn is the strip's image State + 1,
  // or image 1 when the strip has fewer images (the greyed image 1 for
  // bsDisabled).
  enum TButtonState { bsUp = 0, bsDisabled = 1, bsDown = 2, bsExclusive = 3 };

  explicit TGlyphSpeedButton(QWidget* parent = nullptr);

  const TBitmap& Glyph() const { return glyph_; }
  void SetGlyph(const TBitmap& glyph);
  // The size of the whole strip.
  QSize ImageSize() const { return glyph_.Image().size(); }

  // True (the default): the bottom-left pixel colour of each image is
  // transparent. False for a glyph drawn by its own alpha channel.
  bool ColourKeyed() const { return colourKeyed_; }
  void SetColourKeyed(bool keyed);

  // A glyph that could not be shown: the button draws the broken-picture
  // mark in its place.
  bool Broken() const { return broken_; }
  void SetBroken(bool broken);
  // The glyph with its image count (as SetNumGlyphs takes it) and its first
  // image as GlyphImage makes it, made beforehand (off the GUI thread, say)
  // so that painting need not; a null image is made when painted.
  void SetGlyph(const TBitmap& glyph, int count, const QImage& first);

  // 1 to 4; a larger value becomes 4, a value below 1 is not accepted.
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int count);

  bool Flat() const { return flat_; }
  void SetFlat(bool flat);

  // 1 (the default) to kMaxZoom: the button is drawn that many times larger,
  // every pixel of it a square of whole pixels, as on a screen scaled by
  // that much. Its size stays the caller's; sizeHint grows with it.
  static constexpr int kMaxZoom = 8;
  int Zoom() const { return zoom_; }
  void SetZoom(int zoom);

  // The largest glyph of the buttons this one stands among: its glyph is
  // scaled as that one is (GridPixelScale), so that glyphs side by side keep
  // their sizes to one another. Empty (the default): as its own glyph.
  QSize ScaleFor() const { return scaleFor_; }
  void SetScaleFor(QSize largest);

  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int index);

  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool allow);

  // Down stays false while GroupIndex is 0; setting it raises the button of
  // the group that was down. The down button of a group without AllowAllUp
  // is raised only by another button going down.
  bool Down() const { return down_; }
  void SetDown(bool down);

  // The hint exactly as set. The tooltip shows it without carriage returns,
  // which Qt would draw as blanks at the start of the following line.
  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);

  // The state that the next paint shows.
  TButtonState State() const;

  // Raised at every mouse press, before the button acts on it; x and y are
  // in the button's client area.
  std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                     int y)>
      OnMouseDown;

  QSize sizeHint() const override { return QSize(25, 25) * zoom_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void nextCheckState() override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The image of the strip for a state, with its transparent colour keyed
  // out; built on first use and kept until the glyph or count changes.
  const QImage& ImageFor(TButtonState state);
  void DropCache();
  void RaiseOthersInGroup();
  // The face and frame of the button in a state, over area (the button's
  // own pixels); Face keeps them drawn at zoom, for as long as nothing they
  // depend on changes.
  void DrawFace(QPainter& p, TButtonState state, QSize area) const;
  const QImage& Face(TButtonState state, QSize area);

  TBitmap glyph_;
  int numGlyphs_ = 1;
  bool flat_ = false;
  int zoom_ = 1;
  QSize scaleFor_;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  bool down_ = false;
  bool mouseInside_ = false;
  bool colourKeyed_ = true;
  bool broken_ = false;
  QString hint_;
  // Index 0 to 3: strip images 1 to 4; index 4: the greyed image 1. A null
  // image is not built yet (or the glyph is empty, which is quickly redone).
  std::array<QImage, 5> cache_;
  // The image last drawn scaled up, with its slot and scale.
  QImage scaled_;
  const QImage* scaledFrom_ = nullptr;
  int scaledBy_ = 1;
  struct TFaceKey {
    QSize Area;
    int Zoom = 0;
    bool Flat = false;
    bool MouseInside = false;
    TButtonState State = bsUp;
    qint64 Palette = 0;
    bool operator==(const TFaceKey&) const = default;
  };
  QImage face_;
  TFaceKey faceKey_;
};

}  // namespace pl
