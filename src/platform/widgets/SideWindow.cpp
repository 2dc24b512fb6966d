/*
 * Sets the window's height from the anchor's frame before placing it, and sets it again once its
 * own frame is known.
 */
#include "platform/widgets/SideWindow.h"

#include "platform/widgets/Application.h"
#include "platform/widgets/Placement.h"

#include <QPointer>

namespace pl {

TSideWindow::TSideWindow(QWidget* parent, Qt::WindowFlags extra)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | extra) {
  setFont(FormFont());
}

void TSideWindow::MatchOuterHeight(const QWidget* anchor) {
  // The bracket is this window's own frame height: an anchor 600 high outside and a frame of 30
  // give a client height of 570.
  setFixedHeight(anchor->frameGeometry().height() - (frameGeometry().height() - height()));
}

void TSideWindow::PlaceBeside(QWidget* anchor) {
  MatchOuterHeight(anchor);
  // Its own frame is known only once it has one.
  QPointer<QWidget> anchored(anchor);
  WhenFramed(this, [this, anchored] {
    if (anchored) MatchOuterHeight(anchored);
  });
  PlaceRightOf(this, anchor);
}

}  // namespace pl
