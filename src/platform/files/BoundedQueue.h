#pragma once

// A queue between two threads with a limit on what waits in it, so that a
// fast producer cannot fill memory. Either side may close it: the producer
// when it is done, the consumer when it gives up, which releases a producer
// waiting for room.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace pl {

template <class T>
class TBoundedQueue {
 public:
  explicit TBoundedQueue(size_t limit) : limit_(limit) {}

  // Waits for room; false when the queue was closed, and the item is dropped.
  bool Push(T item) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || items_.size() < limit_; });
    if (closed_) return false;
    items_.push_back(std::move(item));
    ready_.notify_one();
    return true;
  }

  // Waits for an item; nothing once the queue is closed and empty.
  std::optional<T> Pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || !items_.empty(); });
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    room_.notify_one();
    return item;
  }

  // Items already queued can still be popped.
  void Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ready_.notify_all();
    room_.notify_all();
  }

 private:
  const size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<T> items_;
  bool closed_ = false;
};

}  // namespace pl
