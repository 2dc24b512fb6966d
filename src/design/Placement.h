#pragma once

class QWidget;

namespace pl {

// Shows `window` with its frame right of `anchor`'s frame, their tops
// level; moved left as far as needed to stay on the screen. Placed again
// once a window manager has framed it.
void ShowRightOf(QWidget* window, QWidget* anchor);

}  // namespace pl
