#pragma once

// Builds the signatures of a source's entries, reusing what its cache file
// holds for entries whose stamp is unchanged and reading the rest, on worker
// threads; then keeps the cache for the next time.
//
// Threads: Build blocks its caller, which should be a worker of its own (it
// may take seconds on a large source). The source's functions are called on
// the builder's threads, several at a time, so they must be safe for that
// (TGlyphSourceKind::ReadGlyph is). Progress is called on Build's caller,
// now and then and once at the end; the stop flag may be set from any
// thread, and Build then returns soon, keeping what was done.

#include "similar/LikenessCache.h"
#include "similar/SignatureStore.h"

#include <QString>

#include <atomic>
#include <functional>

namespace pl {

// A source's entries as the builder sees them: how many, the stable key of
// each within its source, its stamp, and its glyph (throwing what fails).
struct TLikenessSource {
  int Count = 0;
  std::function<QString(int entry)> Key;
  std::function<TLikenessStamp(int entry)> Stamp;
  std::function<TGlyph(int entry)> Read;
};

struct TLikenessResult {
  TSignatureStore Store;
  bool Complete = true;  // false: stopped; entries not done are unreadable
  int Reused = 0;        // signatures taken from the cache
  int Computed = 0;      // glyphs read
  bool Kept = false;     // the cache file was written
};

class TLikenessBuilder {
 public:
  // The cache file (LikenessCache::FileFor); empty: none is read or kept.
  // threads 0: one for each core.
  explicit TLikenessBuilder(QString cacheFile, int threads = 0);

  TLikenessResult Build(const TLikenessSource& source,
                        const std::function<void(int done, int total)>& progress = {},
                        const std::atomic<bool>* stop = nullptr) const;

 private:
  QString cacheFile_;
  int threads_;
};

}  // namespace pl
