#pragma once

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

}  // namespace pl
