/*
 * Shows the selection as rows of live speed buttons and lets a drag reorder them. Every change of
 * glyphs, face, scale or order ends in Rebuild, which makes a whole new board from the order and
 * MockupRows instead of updating buttons in place. The form filters the buttons' mouse events to
 * follow a drag, and a drop calls MoveGlyph, which rebuilds in turn. Button pointers are therefore
 * good only until the next change.
 */
#include "design/MockupForm.h"

#include "glyphview/GlyphScale.h"
#include "glyphview/GlyphStates.h"
#include "glyphview/ViewOptions.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "platform/files/AppPaths.h"
#include "platform/files/Bitmap.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorReport.h"

#include "ui_MockupForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

namespace pl {

namespace {

// The property that tells the event filter which glyph of the order a button shows, whatever its
// row.
const char* const kIndex = "MockupIndex";

}  // namespace

TMockupForm::TMockupForm(QWidget* parent)
    : TSideWindow(parent),
      TStoredWindow(this, QStringLiteral("Storage")),
      ui_(new ::Ui::TMockupForm) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("MockupForm"));
  // Filled before the signal is connected, so that adding the items causes no rebuilds. The stored
  // property is the item's index, so the order of kMockupScales decides what a saved value means.
  for (int scale : kMockupScales) ui_->ScaleBox->addItem(QStringLiteral("%1:1").arg(scale), scale);
  // The scale is kept; the selection window places the window.
  Store()->SetIniSection(QStringLiteral("Mockup"));
  Store()->SetOptions({});
  Store()->SetStoredProps({QStringLiteral("ScaleBox.currentIndex")});
  Store()->SetIniFileName(SettingsFilePath());
  ConnectGuarded(ui_->ScaleBox, &QComboBox::currentIndexChanged, this, [this] { Rebuild(); });
  Rebuild();
}

TMockupForm::~TMockupForm() = default;

void TMockupForm::SetGlyphs(const std::vector<TDesignGlyph>& glyphs) {
  order_.Follow(glyphs);
  Rebuild();
}

void TMockupForm::SetFace(const QColor& face) {
  face_ = face;
  Rebuild();
}

bool TMockupForm::MoveGlyph(int from, int to) {
  // Move accepts equal places, so they are turned away here to spare a rebuild that would change
  // nothing.
  if (from == to || !order_.Move(from, to)) return false;
  Rebuild();
  return true;
}

int TMockupForm::Scale() const { return ui_->ScaleBox->currentData().toInt(); }

void TMockupForm::SetScale(int scale) {
  const int i = ui_->ScaleBox->findData(scale);
  // A scale that the box doesn't offer is ignored. A new index reaches Rebuild through the
  // connection made in the constructor.
  if (i >= 0) ui_->ScaleBox->setCurrentIndex(i);
}

// Arguments count from 0 but object names from 1: row 0, index 2 is "Row1Glyph3". The names must
// match those Rebuild gives.
TGlyphSpeedButton* TMockupForm::Button(int row, int index) const {
  if (!board_) return nullptr;
  return board_->findChild<TGlyphSpeedButton*>(
      QStringLiteral("Row%1Glyph%2").arg(row + 1).arg(index + 1));
}

void TMockupForm::Rebuild() {
  // The old buttons may be in the middle of their own mouse event: gone
  // once it is over.
  if (board_) {
    board_->hide();
    board_->deleteLater();
  }
  // A drag begun on the old board must not end on the new one, where its index may belong to
  // another glyph.
  dragFrom_ = -1;
  dragging_ = false;
  auto* board = new QWidget;
  board->setObjectName(QStringLiteral("Board"));
  auto* grid = new QGridLayout(board);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(6);
  grid->setContentsMargins(4, 4, 4, 4);
  // Column 0 holds the captions, column 1 is this gap, and glyph i stands in column i + 2.
  grid->setColumnMinimumWidth(1, 8);  // between the captions and the buttons
  const int scale = std::max(1, Scale());
  const std::vector<TMockupRow> rows = MockupRows(order_.AnyDrawnDisabled());
  const QPalette face = face_.isValid() ? FacePalette(face_, palette()) : palette();
  // Buttons of one size that hold the largest glyph, every glyph scaled alike.
  const int largest = order_.LargestImage();
  // The side is kept unscaled, because setFixedSize below multiplies it by the scale: a side of 24
  // at scale 2 makes a button of 48.
  const int side = GridButtonSide(largest, devicePixelRatioF() * scale);
  if (order_.Count() == 0) {
    auto* empty = new QLabel(QStringLiteral("The selection holds no glyphs."), board);
    grid->addWidget(empty, 0, 0);
  }
  // A glyph that draws in currentColor does so in the face's text colour.
  const QColor text = face.color(QPalette::Active, QPalette::ButtonText);
  // One strip per glyph, made before the rows, so that a picture drawn in the text colour is not
  // drawn again for every row.
  std::vector<QImage> strips;
  strips.reserve(size_t(order_.Count()));
  for (int i = 0; i < order_.Count(); ++i) strips.push_back(order_.At(i).StripOn(text));
  // An empty order adds no rows, whose first caption would otherwise share cell 0, 0 with the note
  // above.
  for (int r = 0; order_.Count() > 0 && r < static_cast<int>(rows.size()); ++r) {
    const TMockupRow& row = rows[r];
    auto* caption = new QLabel(row.Caption, board);
    caption->setObjectName(QStringLiteral("Row%1").arg(r + 1));
    grid->addWidget(caption, r, 0);
    for (int i = 0; i < order_.Count(); ++i) {
      const TDesignGlyph& glyph = order_.At(i);
      const QImage& strip = strips[size_t(i)];
      auto* b = new TGlyphSpeedButton(board);
      b->setObjectName(QStringLiteral("Row%1Glyph%2").arg(r + 1).arg(i + 1));
      b->setProperty(kIndex, i);
      b->setPalette(face);
      b->SetZoom(scale);
      b->setFixedSize(QSize(side, side) * scale);
      b->SetScaleFor(QSize(largest, largest));
      // A button given image 1 alone generates its disabled image itself.
      b->SetGlyph(TBitmap(row.Generated ? StripImage(strip, glyph.NumGlyphs, 0, false) : strip));
      b->SetColourKeyed(glyph.ColourKeyed);
      b->SetNumGlyphs(row.Generated ? 1 : glyph.NumGlyphs);
      b->SetFlat(row.Flat);
      b->setEnabled(row.Enabled);
      b->SetHint(glyph.Name.trimmed());
      if (row.OneDown) {
        b->SetGroupIndex(1);
        b->SetDown(i == 0);
      }
      b->installEventFilter(this);
      grid->addWidget(b, r, i + 2);
    }
  }
  // The empty column and row after the last button take up the spare room, so the buttons stay
  // packed at the top left.
  grid->setColumnStretch(order_.Count() + 2, 1);
  grid->setRowStretch(static_cast<int>(rows.size()), 1);
  board_ = board;
  // setWidget deletes at once any widget the area still holds. Taking the old board out first
  // leaves it to deleteLater, so a button that is still handling its release event survives until
  // that is done.
  ui_->ScrollBox->takeWidget();
  ui_->ScrollBox->setWidget(board);
}

// Watches the buttons without consuming their events, so they still press and release as usual.
// Buttons of a replaced board fail the parent test and can't start or end a drag.
bool TMockupForm::eventFilter(QObject* watched, QEvent* event) {
  auto* b = qobject_cast<TGlyphSpeedButton*>(watched);
  if (!b || b->parentWidget() != board_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() == Qt::LeftButton) {
        dragFrom_ = b->property(kIndex).toInt();
        pressAt_ = e->globalPosition().toPoint();
        dragging_ = false;
      }
      break;
    }
    case QEvent::MouseMove: {
      const auto* e = static_cast<QMouseEvent*>(event);
      // A press becomes a drag only after the mouse has gone far enough, so a click with a slight
      // shake moves nothing. With a drag distance of 10, 6 across and 4 down is enough.
      if (dragFrom_ >= 0 && !dragging_ &&
          (e->globalPosition().toPoint() - pressAt_).manhattanLength() >=
              QApplication::startDragDistance()) {
        dragging_ = true;
        b->setCursor(Qt::ClosedHandCursor);
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto* e = static_cast<QMouseEvent*>(event);
      if (e->button() != Qt::LeftButton || dragFrom_ < 0) break;
      // The drag is copied and cleared before anything else, so each way out below leaves no drag
      // under way.
      const int from = dragFrom_;
      const bool dragged = dragging_;
      dragFrom_ = -1;
      dragging_ = false;
      b->unsetCursor();
      if (!dragged) break;
      // The button under the mouse, in any row, is the new place.
      QWidget* target = board_->childAt(board_->mapFromGlobal(e->globalPosition().toPoint()));
      // Null for a caption, a gap or a point outside the board, and the drop then does nothing.
      auto* onto = qobject_cast<TGlyphSpeedButton*>(target);
      // Only the column counts: a drop on the same glyph in another row has equal places and
      // changes nothing. MoveGlyph replaces the board, so b is by then hidden and waiting for
      // deletion.
      if (onto) Guard([&] { MoveGlyph(from, onto->property(kIndex).toInt()); });
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pl
