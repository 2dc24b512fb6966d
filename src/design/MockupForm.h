#pragma once

#include "design/Mockup.h"
#include "platform/store/FormStorage.h"
#include "platform/widgets/SideWindow.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class TMockupForm;
}

namespace pl {

class TGlyphSpeedButton;

// The toolbar mock-up: the glyphs of the current selection on rows of real
// speed buttons, raised and flat, enabled and disabled (drawn and generated
// disabled images one above the other), and one pressed, on the face the
// grid has, at scale 1 or 2. Dragging a button onto another one moves its
// glyph there in every row; the order is the mock-up's own, since the
// selection keeps its glyphs sorted. Keeps its scale in its own section of
// the settings file, written only once it was shown.
class TMockupForm : public TSideWindow, private TStoredWindow {
  Q_OBJECT
 public:
  explicit TMockupForm(QWidget* parent = nullptr);
  ~TMockupForm() override;

  // The selection's glyphs in its order: the mock-up follows them.
  void SetGlyphs(const std::vector<TDesignGlyph>& glyphs);
  // The face colour; invalid for the system's.
  void SetFace(const QColor& face);
  const TMockupOrder& Order() const { return order_; }
  // Moves the glyph at `from` to `to` in every row.
  bool MoveGlyph(int from, int to);

  int Scale() const;
  void SetScale(int scale);

  // The button of row `row` (from 0, as MockupRows gives them) and glyph
  // `index`, or null.
  TGlyphSpeedButton* Button(int row, int index) const;

  TFormStorage* Storage() const { return Store(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rebuild();

  std::unique_ptr<::Ui::TMockupForm> ui_;
  TMockupOrder order_;
  QColor face_;
  QPointer<QWidget> board_;
  // A drag under way: the glyph it started on and where the press was.
  int dragFrom_ = -1;
  QPoint pressAt_;
  bool dragging_ = false;
};

}  // namespace pl
