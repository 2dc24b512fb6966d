/*
 * Draws a link label and opens its target on a left click. The press marks the link visited and
 * arms pressed_; the release disarms it and hands the URL to the installed opener, or to the
 * desktop when there is none.
 */
#include "platform/LMDSimpleLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace pl {

namespace {
// Made at first use, so it is ready even for a call during static initialisation.
TUrlOpener& opener() {
  static TUrlOpener current;
  return current;
}
}  // namespace

TUrlOpener SetUrlOpener(TUrlOpener next) {
  TUrlOpener before = std::move(opener());
  opener() = std::move(next);
  return before;
}

TLMDSimpleLabel::TLMDSimpleLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  SetTextColour(QColor(0, 0, 255));
}

void TLMDSimpleLabel::SetTextColour(const QColor& colour) {
  QPalette pal = palette();
  // The Disabled group is left alone, so a disabled label keeps its usual grey.
  for (auto group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::WindowText, colour);
  }
  setPalette(pal);
}

void TLMDSimpleLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  if (!visited_) {
    visited_ = true;
    SetTextColour(QColor(128, 0, 128));
  }
  event->accept();
}

void TLMDSimpleLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  // Cleared before the checks below, so a release outside the label also ends the press.
  pressed_ = false;
  event->accept();
  if (!rect().contains(event->position().toPoint())) return;  // let go elsewhere: no click
  if (jumpMode_ != jmApplication || jump_.isEmpty()) return;
  const QUrl url = QUrl::fromUserInput(jump_);
  // The desktop's answer is ignored, as is any failure to reach it.
  try {
    // Exceptions from the opener stop here, since they must not pass through Qt's event loop.
    if (opener()) {
      opener()(url);
    } else {
      QDesktopServices::openUrl(url);
    }
  } catch (...) {
  }
}

}  // namespace pl
