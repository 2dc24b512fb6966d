/*
 * Paints a row of sunken text panels on a QStatusBar and can lay a progress bar over one of them.
 * The setters change the panel records and ask for a repaint. No panel geometry is cached:
 * PanelRect works out the widths afresh through PanelWidths, for painting and for placing the
 * progress bar alike.
 */
#include "platform/widgets/StatusBar.h"

#include "platform/widgets/Application.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>

namespace pl {

namespace {
constexpr int kGap = 2;  // between two panels, as the native bar leaves it
constexpr int kTextMargin = 3;
constexpr int kMinPanelWidth = 20;
}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

void TStatusBar::ShowProgress(int index, int done, int total, const QString& text) {
  // Made on first use as a child of the bar, then kept and reused; EndProgress only hides it.
  if (!progress_) {
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
  }
  progress_->setTextVisible(!text.isEmpty());
  progress_->setFormat(text);
  progress_->setGeometry(PanelRect(index).adjusted(1, 1, -1, -1));
  // Qt shows a range of 0 to 0 as a busy indicator, so a total of 0 becomes 0 to 1.
  progress_->setRange(0, std::max(total, 1));
  progress_->setValue(std::clamp(done, 0, std::max(total, 1)));
  progress_->show();
}

void TStatusBar::EndProgress() {
  if (progress_) progress_->hide();
}

void TStatusBar::SetHint(const QString& hint) {
  hint_ = hint;
  setToolTip(PlainToolTip(hint));
}

void TStatusBar::SetPanelCount(int count) {
  // Resets every panel, so texts, widths and alignments must be set again after this.
  panels_.assign(std::max(count, 0), TStatusPanel{});
  update();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  panels_.at(index).Text = text;
  update();  // a longer count can move the panels
}

void TStatusBar::SetPanelWidth(int index, int width) {
  panels_.at(index).Width = width;
  update();
}

void TStatusBar::SetPanelAlignment(int index, Qt::Alignment alignment) {
  panels_.at(index).Alignment = alignment;
  // Alignment moves no panel, so repainting this one is enough.
  update(PanelRect(index));
}

std::vector<int> TStatusBar::PanelWidths() const {
  std::vector<int> widths;
  for (const TStatusPanel& panel : panels_) widths.push_back(panel.Width);
  if (widths.empty()) return widths;
  // The last panel reaches to the right edge, and takes what its whole text
  // needs from the panels before it, first from the first: a count cut to
  // "?0000 Glyph" says nothing.
  int others = 0;
  for (std::size_t i = 0; i + 1 < widths.size(); ++i) others += widths[i] + kGap;
  const int needed = fontMetrics().horizontalAdvance(panels_.back().Text) + 2 * kTextMargin + 1;
  int missing = needed - (width() - others);
  // With a width of 200, panels of 100 and 60 leave 36; if 150 is needed, 114 is missing: the
  // first gives 80, the second 34. What is still missing once all are at the minimum is clipped in
  // painting.
  for (std::size_t i = 0; missing > 0 && i + 1 < widths.size(); ++i) {
    const int take = std::min(missing, std::max(0, widths[i] - kMinPanelWidth));
    widths[i] -= take;
    missing -= take;
  }
  return widths;
}

QRect TStatusBar::PanelRect(int index) const {
  const std::vector<int> widths = PanelWidths();
  int left = 0;
  for (int i = 0; i < index; ++i) left += widths.at(i) + kGap;
  const int last = PanelCount() - 1;
  const int right = index == last ? width() - 1 : left + widths.at(index) - 1;
  // Keeps the rectangle at least one pixel wide when the panels before it overrun the bar.
  return QRect(QPoint(left, 2), QPoint(std::max(left, right), height() - 1));
}

void TStatusBar::paintEvent(QPaintEvent* event) {
  // A temporary message replaces the panels until it is cleared.
  if (!currentMessage().isEmpty()) {
    QStatusBar::paintEvent(event);
    return;
  }
  QPainter p(this);
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i);
    qDrawShadePanel(&p, r, palette(), true, 1);  // one pixel, sunken
    const QRect textRect = r.adjusted(kTextMargin, 1, -kTextMargin, -1);
    p.setClipRect(textRect);
    style()->drawItemText(&p, textRect,
                          int(panels_[i].Alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                          palette(), true, panels_[i].Text, QPalette::WindowText);
    // Otherwise the next panel's frame would be cut to this text's rectangle.
    p.setClipping(false);
  }
}

}  // namespace pl
