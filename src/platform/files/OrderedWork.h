#pragma once

// Work that is made in parallel and used in order: workers each take the
// next piece as soon as they are free, and the calling thread uses the
// pieces strictly one after another. A worker that the system holds back
// delays only its own piece, not the others, which is what keeps such work
// fast on a busy machine; a window bounds how far the workers run ahead, so
// memory stays flat whatever the count.

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pl {

// Calls make(i) for every i in [0, count) on `workers` threads and use(i,
// piece) on the calling thread for i = 0, 1, 2, ... When use returns false or
// throws, the workers stop after the pieces in hand and no further piece is
// used. make must not throw: a failure travels inside its piece. Pieces are
// taken by the workers in the order of i. Memory depends on the window, not
// on the count, so a count read from a file costs nothing until it is made.
template <class TPiece, class TMake, class TUse>
void RunOrdered(size_t count, size_t workers, size_t window, TMake make, TUse use) {
  window = std::max<size_t>(window, 1);
  std::mutex mutex;
  std::condition_variable made;   // a piece is ready
  std::condition_variable taken;  // a piece was used, or the work stops
  // Piece i lives in slot i % window: a worker takes i only below
  // used + window, when the piece that had the slot before has been used.
  std::vector<std::optional<TPiece>> pieces(window);
  size_t next = 0;  // the next piece a worker takes
  size_t used = 0;  // pieces used so far
  bool stop = false;

  std::vector<std::unique_ptr<QThread>> threads;
  for (size_t w = 0; w < std::max<size_t>(workers, 1); ++w) {
    threads.emplace_back(QThread::create([&] {
      for (;;) {
        size_t i = 0;
        {
          std::unique_lock lock(mutex);
          taken.wait(lock, [&] { return stop || next >= count || next < used + window; });
          if (stop || next >= count) return;
          i = next++;
        }
        TPiece piece = make(i);
        const std::lock_guard lock(mutex);
        pieces[i % window].emplace(std::move(piece));
        made.notify_all();
      }
    }));
    threads.back()->start();
  }
  const auto finish = [&] {
    {
      const std::lock_guard lock(mutex);
      stop = true;
      taken.notify_all();
    }
    for (const auto& t : threads) t->wait();
  };

  try {
    for (size_t i = 0; i < count; ++i) {
      std::optional<TPiece> piece;
      {
        std::unique_lock lock(mutex);
        made.wait(lock, [&] { return pieces[i % window].has_value(); });
        piece.swap(pieces[i % window]);
        used = i + 1;
        taken.notify_all();
      }
      if (!use(i, *piece)) break;
    }
  } catch (...) {
    // Thrown on once the workers have stopped.
    finish();
    throw;
  }
  finish();
}

}  // namespace pl
