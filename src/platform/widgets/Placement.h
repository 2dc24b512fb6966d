#pragma once

// Where the program's windows go on the screen: kept on it, restored
// places put back once framed, and side windows beside the window they
// belong to.

#include <functional>

class QWidget;

namespace pl {

// A window manager puts its frame around a window only after the window is
// shown, and until then Qt knows no frame: a place set before that lands
// the client area where the frame was meant to be.

// Runs `framed` once the window manager has framed `window`: as soon as the
// frame is known, or, where no frame comes (no window manager), a moment
// after the window is on the screen. Runs at most once; not at all when the
// window is hidden or gone before.
void WhenFramed(QWidget* window, std::function<void()> framed);

// Runs `check` at every move of `window` for `ms` milliseconds from now. A
// window manager may carry out a place or size asked for before it framed
// the window only after framing it, taking the place for the client area's:
// a check that runs only once, when the frame comes, can be too early.
void CheckMovesFor(QWidget* window, int ms, std::function<void()> check);

// Moves `window` wholly onto the screen that holds most of it (FitOnScreen
// over the screens' available areas, by its frame as far as it is known),
// and makes a window that can change its size smaller where it cannot fit.
void KeepOnScreen(QWidget* window);

// The width `window` has with its frame. Before it is framed, its frame is
// taken to be as wide as that of `like` (a window of the same program).
int OuterWidth(const QWidget* window, const QWidget* like);

// Moves `window` left as far as needed for `width` more pixels right of its
// frame on its screen (with a margin of 10), and keeps it whole on it.
void MakeRoomRightOf(QWidget* window, int width);

// Puts `window`'s frame right of `anchor`'s frame, their tops level, and
// kept on the screen; again once a window manager has framed it.
void PlaceRightOf(QWidget* window, QWidget* anchor);

// Shows `window` with its frame right of `anchor`'s frame, their tops
// level, moved left as far as needed to stay on the screen, and raises it.
// Placed again once a window manager has framed it, and whenever the anchor
// moves or changes size while both are shown, until another anchor is given.
void ShowRightOf(QWidget* window, QWidget* anchor);

}  // namespace pl
