#pragma once

// The one way a failure reaches the user. A failure is an exception; every
// entry point of the program's own handlers (a click, a signal, a timer, an
// event override) runs through Guard, which shows what escapes in the
// standard error box and lets the event loop go on. The application object
// (TApplication::notify) is the last net for what Qt itself delivers, and
// handlers that a worker runs on the main thread end here too.

#include <QObject>

#include <exception>
#include <type_traits>
#include <utility>

namespace pl {

// Shows an exception in the standard error box: its message, and the file it
// names on a line of its own.
void ReportException(const std::exception& e);

// Runs an event handler and reports whatever it throws.
template <class F, class... Args>
void Guard(F&& handler, Args&&... args) {
  try {
    std::forward<F>(handler)(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    // The one place where a failure reaches the user.
    ReportException(e);
  }
}

// connect() for a handler of ours: what it throws is reported, never let
// across Qt's event loop.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler) {
  return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) {
    // A handler may take fewer of the signal's values, as with connect.
    if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>) {
      Guard(handler, std::forward<decltype(args)>(args)...);
    } else {
      Guard(handler);
    }
  });
}

}  // namespace pl
