#include "glyphwidgets/GlyphSpeedButton.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/widgets/Application.h"

#include "platform/widgets/Dialogs.h"

#include "glyphview/BrokenMark.h"
#include "glyphview/GlyphScale.h"
#include "glyphview/GlyphStates.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pl {

namespace {

constexpr int kGreyed = 4;  // cache slot of the generated disabled image

static_assert(static_cast<int>(TGlyphState::Up) == TGlyphSpeedButton::bsUp &&
              static_cast<int>(TGlyphState::Disabled) == TGlyphSpeedButton::bsDisabled &&
              static_cast<int>(TGlyphState::Pressed) == TGlyphSpeedButton::bsDown &&
              static_cast<int>(TGlyphState::Down) == TGlyphSpeedButton::bsExclusive);

// Two-colour edges of the classic frame: top and left in one colour, bottom
// and right in the other, along the rectangle's outer pixels.
void Edge(QPainter& p, const QRect& r, QColor topLeft, QColor bottomRight) {
  p.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
  p.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
  p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
  p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// The face of a down button: a checkerboard of face and highlight, aligned
// to the button's own pixels.
QBrush DitherBrush(QColor face, QColor highlight) {
  QImage pattern(2, 2, QImage::Format_RGB32);
  pattern.setPixel(0, 0, highlight.rgb());
  pattern.setPixel(1, 1, highlight.rgb());
  pattern.setPixel(1, 0, face.rgb());
  pattern.setPixel(0, 1, face.rgb());
  return QBrush(pattern);
}

}  // namespace

TGlyphSpeedButton::TGlyphSpeedButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(25, 25);
}

void TGlyphSpeedButton::SetGlyph(const TBitmap& glyph) {
  glyph_ = glyph;
  DropCache();
  update();
}

void TGlyphSpeedButton::SetColourKeyed(bool keyed) {
  if (keyed == colourKeyed_) return;
  colourKeyed_ = keyed;
  DropCache();
  update();
}

void TGlyphSpeedButton::SetBroken(bool broken) {
  if (broken == broken_) return;
  broken_ = broken;
  update();
}

void TGlyphSpeedButton::SetGlyph(const TBitmap& glyph, int count, const QImage& first) {
  glyph_ = glyph;
  if (count >= 1) numGlyphs_ = std::min(count, 4);
  DropCache();
  if (count == numGlyphs_) cache_[0] = first;
  update();
}

void TGlyphSpeedButton::SetNumGlyphs(int count) {
  if (count < 1) return;
  count = std::min(count, 4);
  if (count == numGlyphs_) return;
  numGlyphs_ = count;
  DropCache();
  update();
}

void TGlyphSpeedButton::SetHint(const QString& hint) {
  hint_ = hint;
  QString shown = hint;
  shown.remove(QLatin1Char('\r'));
  setToolTip(PlainToolTip(shown));
}

void TGlyphSpeedButton::SetZoom(int zoom) {
  zoom = std::clamp(zoom, 1, kMaxZoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  updateGeometry();
  update();
}

void TGlyphSpeedButton::SetScaleFor(QSize largest) {
  if (largest == scaleFor_) return;
  scaleFor_ = largest;
  update();
}

void TGlyphSpeedButton::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  update();
}

void TGlyphSpeedButton::SetGroupIndex(int index) {
  groupIndex_ = index;
  if (groupIndex_ == 0 && down_) {
    down_ = false;
    update();
  }
}

void TGlyphSpeedButton::SetAllowAllUp(bool allow) { allowAllUp_ = allow; }

void TGlyphSpeedButton::SetDown(bool down) {
  if (groupIndex_ == 0) down = false;
  if (down == down_) return;
  if (!down && !allowAllUp_) return;
  down_ = down;
  if (down_) RaiseOthersInGroup();
  update();
}

void TGlyphSpeedButton::RaiseOthersInGroup() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  const auto siblings = parent->findChildren<TGlyphSpeedButton*>(Qt::FindDirectChildrenOnly);
  for (TGlyphSpeedButton* other : siblings) {
    if (other == this || other->groupIndex_ != groupIndex_ || !other->down_) continue;
    other->down_ = false;
    other->update();
  }
}

TGlyphSpeedButton::TButtonState TGlyphSpeedButton::State() const {
  if (!isEnabled()) return bsDisabled;
  if (isDown()) return bsDown;  // held by the mouse
  if (down_) return bsExclusive;
  return bsUp;
}

void TGlyphSpeedButton::DropCache() {
  for (QImage& image : cache_) image = QImage();
  scaled_ = QImage();
  scaledFrom_ = nullptr;
}

const QImage& TGlyphSpeedButton::ImageFor(TButtonState state) {
  // The states number the strip's images as the library's states do.
  const auto glyphState = static_cast<TGlyphState>(state);
  const int index = StateImageIndex(glyphState, numGlyphs_);
  const int slot = index == kGeneratedImage ? kGreyed : index;
  if (!cache_[slot].isNull()) return cache_[slot];
  cache_[slot] = StateImage(glyph_.Image(), numGlyphs_, glyphState, colourKeyed_,
                            palette().color(QPalette::Light), palette().color(QPalette::Dark));
  return cache_[slot];
}

void TGlyphSpeedButton::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) {
    const QPoint at = event->position().toPoint();
    Guard(OnMouseDown, this, event->button(), event->modifiers(), at.x(), at.y());
  }
  QAbstractButton::mousePressEvent(event);
}

void TGlyphSpeedButton::nextCheckState() {
  // Runs at a completed click, before clicked() is emitted, so the click
  // handler already sees the new down state.
  if (groupIndex_ == 0) return;
  SetDown(!(down_ && allowAllUp_));
}

void TGlyphSpeedButton::enterEvent(QEnterEvent* event) {
  mouseInside_ = true;
  if (flat_) update();
  QAbstractButton::enterEvent(event);
}

void TGlyphSpeedButton::leaveEvent(QEvent* event) {
  mouseInside_ = false;
  if (flat_) update();
  QAbstractButton::leaveEvent(event);
}

void TGlyphSpeedButton::changeEvent(QEvent* event) {
  // Only the greyed image is drawn in palette colours.
  if (event->type() == QEvent::PaletteChange) {
    cache_[kGreyed] = QImage();
    scaledFrom_ = nullptr;
  }
  QAbstractButton::changeEvent(event);
}

void TGlyphSpeedButton::DrawFace(QPainter& p, TButtonState state, QSize area) const {
  const QPalette& pal = palette();
  const QColor face = pal.color(QPalette::Button);
  const QColor light = pal.color(QPalette::Light);
  const QColor midlight = pal.color(QPalette::Midlight);
  const QColor dark = pal.color(QPalette::Dark);
  const QColor shadow = pal.color(QPalette::Shadow);

  const bool sunken = state == bsDown || state == bsExclusive;
  QRect inner(QPoint(0, 0), area);
  p.fillRect(inner, face);

  if (!flat_) {
    if (sunken) {
      Edge(p, inner, dark, light);
      Edge(p, inner.adjusted(1, 1, -1, -1), shadow, midlight);
    } else {
      Edge(p, inner, light, shadow);
      Edge(p, inner.adjusted(1, 1, -1, -1), midlight, dark);
    }
    inner.adjust(2, 2, -2, -2);
  } else {
    if (sunken) {
      Edge(p, inner, dark, light);
    } else if (mouseInside_ && state != bsDisabled) {
      Edge(p, inner, light, dark);
    }
    inner.adjust(1, 1, -1, -1);
  }
  if (state == bsExclusive) p.fillRect(inner, DitherBrush(face, light));
}

const QImage& TGlyphSpeedButton::Face(TButtonState state, QSize area) {
  const TFaceKey key{area, zoom_, flat_, mouseInside_, state, palette().cacheKey()};
  if (face_.isNull() || !(key == faceKey_)) {
    // Drawn as the button would draw it. Opaque colours make a plain copy;
    // what a translucent one lets through is still the button's background.
    const QPalette& pal = palette();
    bool opaque = true;
    for (const auto role : {QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Dark,
                            QPalette::Shadow}) {
      opaque = opaque && pal.color(role).alpha() == 255;
    }
    face_ =
        QImage(area * zoom_, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    face_.fill(Qt::transparent);
    QPainter p(&face_);
    p.scale(zoom_, zoom_);
    DrawFace(p, state, area);
    faceKey_ = key;
  }
  return face_;
}

void TGlyphSpeedButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QSize area = size() / zoom_;
  const TButtonState state = State();
  const bool sunken = state == bsDown || state == bsExclusive;
  // The frame and face are ten fills, the same on every page: drawn once and
  // then copied, where the button's pixels are the device's, shifted by
  // whole pixels. Any other scale draws them anew.
  const QTransform& onDevice = p.deviceTransform();
  if (onDevice.type() <= QTransform::TxTranslate && onDevice.dx() == std::floor(onDevice.dx()) &&
      onDevice.dy() == std::floor(onDevice.dy())) {
    p.drawImage(QPoint(0, 0), Face(state, area));
    // A zoomed button is the same button drawn on a larger surface: its own
    // pixels (frame, face, glyph) each become zoom x zoom screen pixels.
    p.scale(zoom_, zoom_);
  } else {
    p.scale(zoom_, zoom_);
    DrawFace(p, state, area);
  }

  const QImage& image = ImageFor(state);
  if (image.isNull()) {
    if (broken_) {
      QPoint at((area.width() - kBrokenMarkSize + 1) / 2,
                (area.height() - kBrokenMarkSize + 1) / 2);
      if (sunken) at += QPoint(1, 1);
      DrawBrokenMark(p, at);
    }
    return;
  }
  // The scale from this button's pixels to the device's: the screen's
  // device pixel ratio, or the scale of a surface it is rendered on.
  const QTransform& toDevice = p.deviceTransform();
  const qreal ratio = toDevice.m11();
  if (toDevice.type() <= QTransform::TxTranslate || toDevice.type() > QTransform::TxScale ||
      ratio != toDevice.m22() || ratio <= 0) {
    QPoint at((area.width() - image.width() + 1) / 2, (area.height() - image.height() + 1) / 2);
    if (sunken) at += QPoint(1, 1);
    p.drawImage(at, image);
    return;
  }
  // Whole device pixels: the glyph scaled by a whole number and put where a
  // device pixel begins, drawn as it is.
  const int scale = scaleFor_.isEmpty() ? 0 : GridPixelScale(ratio, scaleFor_, area);
  const TGlyphPlacement at =
      PlaceGlyph(ratio, image.size(), area, toDevice.map(QPointF(0, 0)), sunken, scale);
  if (scaledFrom_ != &image || scaledBy_ != at.Scale || scaled_.devicePixelRatio() != ratio) {
    scaled_ = ScaleByPixelRepeat(image, at.Scale);
    scaled_.setDevicePixelRatio(ratio);
    scaledFrom_ = &image;
    scaledBy_ = at.Scale;
  }
  p.drawImage(toDevice.inverted().map(QPointF(at.Device)), scaled_);
}

}  // namespace pl
