/*
 * Lays out and paints a row of text panels. PanelRect derives each position from the widths before
 * it, and both painting and the partial updates rely on it.
 */
#include "platform/StatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace pl {

namespace {
constexpr int kGap = 2;  // between two panels, as the native bar leaves it
}

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::SetPanelCount(int count) {
  // Drops the text, width and alignment of existing panels too; a negative count gives none.
  panels_.assign(std::max(count, 0), TStatusPanel{});
  update();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  // at() throws std::out_of_range for a bad index, a negative one included.
  panels_.at(index).Text = text;
  update(PanelRect(index));
}

void TStatusBar::SetPanelWidth(int index, int width) {
  panels_.at(index).Width = width;
  // A new width shifts every panel to the right, so the whole bar is repainted.
  update();
}

void TStatusBar::SetPanelAlignment(int index, Qt::Alignment alignment) {
  panels_.at(index).Alignment = alignment;
  update(PanelRect(index));
}

QRect TStatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels_.at(i).Width + kGap;
  const int last = PanelCount() - 1;
  // The last panel fills the rest. With widths 50 and 80 in a bar 200 wide, panel 0 spans x 0 to
  // 49 and panel 1 spans 52 to 199.
  const int right = index == last ? width() - 1 : left + panels_.at(index).Width - 1;
  // In a bar too narrow for its panels, right could fall below left; max keeps the box one pixel
  // wide.
  return QRect(QPoint(left, 2), QPoint(std::max(left, right), height() - 1));
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i);
    // A one-pixel sunken box: dark top and left, light bottom and right.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(palette().color(QPalette::WindowText));
    const QRect textRect = r.adjusted(3, 1, -3, -1);
    p.setClipRect(textRect);
    p.drawText(textRect, int(panels_[i].Alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
               panels_[i].Text);
    // Lifted again, or the next panel's box would be clipped to this text area.
    p.setClipping(false);
  }
}

}  // namespace pl
