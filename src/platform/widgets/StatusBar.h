#pragma once

#include <QPointer>
#include <QStatusBar>
#include <QString>

#include <vector>

class QProgressBar;

namespace pl {

// A status bar of fixed-width panels, each drawn as a sunken box with its
// text; the last panel reaches to the bar's right edge, and is widened at the
// cost of the panels before it when its text needs more. No size grip. A
// temporary message (showMessage) covers the panels while it shows.
class TStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  struct TStatusPanel {
    QString Text;
    int Width = 50;
    Qt::Alignment Alignment = Qt::AlignLeft;
  };

  explicit TStatusBar(QWidget* parent = nullptr);

  // Replaces the panels by count panels of the default width.
  void SetPanelCount(int count);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  const TStatusPanel& Panel(int index) const { return panels_.at(index); }
  void SetPanelText(int index, const QString& text);
  void SetPanelWidth(int index, int width);
  void SetPanelAlignment(int index, Qt::Alignment alignment);
  // Where panel index is drawn, in the bar's coordinates.
  QRect PanelRect(int index) const;

  // The bar's hint, shown as it stands (a path, say) in its tooltip.
  QString Hint() const { return hint_; }
  void SetHint(const QString& hint);

  QSize sizeHint() const override { return {200, 19}; }

  // A progress bar over panel index while work goes on (done of total), with
  // its text ("%p" the percentage; none: no text), and its end.
  void ShowProgress(int index, int done, int total, const QString& text = {});
  void EndProgress();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<int> PanelWidths() const;
  std::vector<TStatusPanel> panels_;
  QString hint_;
  QPointer<QProgressBar> progress_;
};

}  // namespace pl
