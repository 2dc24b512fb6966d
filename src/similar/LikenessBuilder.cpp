/*
 * Gets a signature for each entry of a source, from the cache or by reading the glyph, on several
 * threads, and then gathers them in entry order on the calling thread. Workers claim runs of
 * indices from an atomic counter and write only to the slots of their own runs, so the slots need
 * no lock. The mutex guards just the number of running workers and the first failure. The caller
 * reports progress while it waits and reads the slots only once the threads are joined.
 */
#include "similar/LikenessBuilder.h"

#include "platform/files/Exception.h"

#include <QHash>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace pl {

namespace {

// Entries go to the workers in runs: one hand-over per entry would cost
// more than a cached entry's work.
constexpr int kRun = 64;

}  // namespace

TLikenessBuilder::TLikenessBuilder(QString cacheFile, int threads)
    : cacheFile_(std::move(cacheFile)),
      threads_(threads > 0 ? threads : std::max(1, QThread::idealThreadCount())) {}

TLikenessResult TLikenessBuilder::Build(const TLikenessSource& source,
                                        const std::function<void(int, int)>& progress,
                                        const std::atomic<bool>* stop) const {
  const int n = std::max(source.Count, 0);
  const std::vector<TCachedSignature> cached =
      cacheFile_.isEmpty() ? std::vector<TCachedSignature>{} : LikenessCache::Read(cacheFile_);
  // Entries are mostly listed in the order they were cached: entry i is
  // looked for at cached[i] first, by key only when that is another.
  QHash<QString, int> byKey;
  const auto keyed = [&] {
    if (byKey.isEmpty() && !cached.empty()) {
      byKey.reserve(qsizetype(cached.size()));
      for (int i = 0; i < int(cached.size()); ++i) byKey.insert(cached[size_t(i)].Key, i);
    }
  };
  std::once_flag keyedOnce;

  std::vector<TCachedSignature> done(static_cast<size_t>(n));
  std::vector<char> finished(static_cast<size_t>(n), 0);
  std::atomic<int> next{0};
  std::atomic<int> count{0};
  std::atomic<int> reused{0};
  std::mutex mutex;
  std::condition_variable over;
  // No more workers than runs: 130 entries make (130 + 63) / 64 = 3 runs, so 3 threads at most. An
  // empty source still gets one worker, which finds nothing to claim and ends.
  const int workers = std::min(threads_, std::max(1, (n + kRun - 1) / kRun));
  int running = workers;
  std::exception_ptr failure;

  const auto work = [&] {
    try {
      for (;;) {
        if (stop && stop->load()) break;
        // Each run goes to exactly one worker. The counter may pass n, hence the check after it.
        // The stop flag is looked at between runs only, so a claimed run is still finished.
        const int from = next.fetch_add(kRun);
        if (from >= n) break;
        const int to = std::min(n, from + kRun);
        for (int i = from; i < to; ++i) {
          TCachedSignature& e = done[size_t(i)];
          e.Key = source.Key(i);
          e.Stamp = source.Stamp(i);
          const TCachedSignature* old = nullptr;
          if (size_t(i) < cached.size() && cached[size_t(i)].Key == e.Key) {
            old = &cached[size_t(i)];
          } else if (!cached.empty()) {
            // The first worker to miss builds the index while others wait here; from then on the
            // hash is only read, so lookups need no lock. For a key cached twice the later
            // position wins.
            std::call_once(keyedOnce, keyed);
            const auto it = byKey.constFind(e.Key);
            if (it != byKey.cend()) old = &cached[size_t(*it)];
          }
          // A negative size never matches, so such an entry is always read again. The unreadable
          // flag is reused too: a glyph that failed before is not retried until its stamp changes.
          if (old && old->Stamp == e.Stamp && e.Stamp.Size >= 0) {
            e.Unreadable = old->Unreadable;
            e.Signature = old->Signature;
            reused.fetch_add(1, std::memory_order_relaxed);
          } else {
            try {
              e.Signature = SignatureOf(source.Read(i));
            } catch (const Exception&) {
              // A glyph that does not read is like none: its failure is the result.
              e.Unreadable = true;
            }
          }
          finished[size_t(i)] = 1;
        }
        count.fetch_add(to - from, std::memory_order_relaxed);
      }
    } catch (...) {
      // A worker's boundary: carried to Build's caller.
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
    }
    // Reached after success and failure alike, so the count always comes down to 0 and the
    // caller's wait ends.
    const std::lock_guard lock(mutex);
    --running;
    over.notify_all();
  };

  std::vector<std::unique_ptr<QThread>> threads;
  for (int t = 0; t < workers; ++t) {
    threads.emplace_back(QThread::create(work));
    threads.back()->start();
  }
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      over.wait_for(lock, std::chrono::milliseconds(50), [&] { return running == 0; });
      if (progress && running > 0) {
        // Unlocked during the callback, so that a slow one does not hold up workers that are
        // finishing.
        lock.unlock();
        progress(count.load(), n);
        lock.lock();
      }
    }
  }
  // A count of 0 means only that the workers are past their last step; the threads must have ended
  // before their objects are destroyed.
  for (const auto& t : threads) t->wait();
  // Thrown before anything is stored, so the cache file stays as it was.
  if (failure) std::rethrow_exception(failure);

  TLikenessResult result;
  result.Store.Reserve(n);
  std::vector<TCachedSignature> keep;
  keep.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    TCachedSignature& e = done[size_t(i)];
    if (!finished[size_t(i)]) {
      result.Complete = false;
      // A placeholder keeps the store in step with the entry numbers; the entry is left out of the
      // cache, so a later build computes it.
      result.Store.AddUnreadable();
      continue;
    }
    if (e.Unreadable) {
      result.Store.AddUnreadable();
    } else {
      result.Store.Add(e.Signature);
    }
    keep.push_back(std::move(e));
  }
  result.Reused = reused.load();
  result.Computed = int(keep.size()) - result.Reused;
  // What was done is kept even when stopped: the next build goes on from it.
  const bool changed = result.Computed > 0 || keep.size() != cached.size();
  // The size comparison catches removed entries: 98 entries all reused from a cache of 100 compute
  // nothing, yet the file is rewritten. With no change the write is skipped and Kept is still
  // true.
  if (!cacheFile_.isEmpty()) result.Kept = changed ? LikenessCache::Write(cacheFile_, keep) : true;
  if (progress) progress(count.load(), n);
  return result;
}

}  // namespace pl
