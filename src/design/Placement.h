#pragma once

class QWidget;

namespace pl {

// Shows `window` with its frame right of `anchor`'s frame, their tops
// level, moved left as far as needed to stay on the screen, and raises it.
// Placed again once a window manager has framed it, and whenever the anchor
// moves or changes size while both are shown, until another anchor is given.
void ShowRightOf(QWidget* window, QWidget* anchor);

}  // namespace pl
