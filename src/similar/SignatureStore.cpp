#include "similar/SignatureStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <queue>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pl {

namespace {

// The distance of the query to one stored signature: four 16-byte sums of
// absolute differences where the processor has them (every x86-64 does).
inline int Distance(const unsigned char* q, const unsigned char* s) {
#if defined(__SSE2__)
  static_assert(kSignatureBytes == 64);
  const auto load = [](const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  __m128i sum = _mm_sad_epu8(load(q), load(s));
  sum = _mm_add_epi64(sum, _mm_sad_epu8(load(q + 16), load(s + 16)));
  sum = _mm_add_epi64(sum, _mm_sad_epu8(load(q + 32), load(s + 32)));
  sum = _mm_add_epi64(sum, _mm_sad_epu8(load(q + 48), load(s + 48)));
  return _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sum, sum));
#else
  int sum = 0;
  for (int i = 0; i < kSignatureBytes; ++i) sum += std::abs(int(q[i]) - int(s[i]));
  return sum;
#endif
}

bool Before(const TLikeness& a, const TLikeness& b) {
  return a.Distance != b.Distance ? a.Distance < b.Distance : a.Entry < b.Entry;
}

}  // namespace

void TSignatureStore::Reserve(int n) { bytes_.reserve(size_t(std::max(n, 0)) * kSignatureBytes); }

void TSignatureStore::Add(const TGlyphSignature& signature) {
  bytes_.insert(bytes_.end(), signature.Bytes.begin(), signature.Bytes.end());
}

void TSignatureStore::AddUnreadable() {
  unreadable_.push_back(Count());
  bytes_.resize(bytes_.size() + kSignatureBytes, 0);
}

void TSignatureStore::Set(int entry, const TGlyphSignature& signature) {
  std::memcpy(bytes_.data() + size_t(entry) * kSignatureBytes, signature.Bytes.data(),
              kSignatureBytes);
  const auto it = std::lower_bound(unreadable_.begin(), unreadable_.end(), entry);
  if (it != unreadable_.end() && *it == entry) unreadable_.erase(it);
}

void TSignatureStore::SetUnreadable(int entry) {
  std::memset(bytes_.data() + size_t(entry) * kSignatureBytes, 0, kSignatureBytes);
  const auto it = std::lower_bound(unreadable_.begin(), unreadable_.end(), entry);
  if (it == unreadable_.end() || *it != entry) unreadable_.insert(it, entry);
}

bool TSignatureStore::Readable(int entry) const {
  return !std::binary_search(unreadable_.begin(), unreadable_.end(), entry);
}

TGlyphSignature TSignatureStore::Signature(int entry) const {
  TGlyphSignature signature;
  std::memcpy(signature.Bytes.data(), bytes_.data() + size_t(entry) * kSignatureBytes,
              kSignatureBytes);
  return signature;
}

std::vector<TLikeness> TSignatureStore::Nearest(const TGlyphSignature& signature, int n,
                                                int except) const {
  if (n <= 0) return {};
  // The n best so far in a heap whose top is the worst of them: an entry
  // farther than that costs one comparison.
  std::vector<TLikeness> best;
  best.reserve(size_t(n) + 1);
  const unsigned char* q = signature.Bytes.data();
  const unsigned char* s = bytes_.data();
  const int count = Count();
  auto skip = unreadable_.begin();
  int worst = 1 << 30;
  for (int i = 0; i < count; ++i, s += kSignatureBytes) {
    const int d = Distance(q, s);
    if (d > worst) continue;
    while (skip != unreadable_.end() && *skip < i) ++skip;
    if ((skip != unreadable_.end() && *skip == i) || i == except) continue;
    const TLikeness one{i, d};
    if (int(best.size()) < n) {
      best.push_back(one);
      std::push_heap(best.begin(), best.end(), Before);
      if (int(best.size()) == n) worst = best.front().Distance;
    } else if (Before(one, best.front())) {
      std::pop_heap(best.begin(), best.end(), Before);
      best.back() = one;
      std::push_heap(best.begin(), best.end(), Before);
      worst = best.front().Distance;
    }
  }
  std::sort_heap(best.begin(), best.end(), Before);
  return best;
}

std::vector<TLikeness> TSignatureStore::Ranking(const TGlyphSignature& signature,
                                                int except) const {
  // Distances are small integers: counted into their places, which keeps
  // the entries of one distance in their order, in two passes.
  constexpr int kMax = kSignatureBytes * 255;
  const int count = Count();
  std::vector<int> distances(static_cast<size_t>(count));
  std::vector<int> starts(kMax + 2, 0);
  const unsigned char* q = signature.Bytes.data();
  for (int i = 0; i < count; ++i) {
    distances[size_t(i)] = Distance(q, bytes_.data() + size_t(i) * kSignatureBytes);
  }
  const auto left = [&](int i) { return i == except || !Readable(i); };
  for (int i = 0; i < count; ++i) {
    if (!left(i)) ++starts[size_t(distances[size_t(i)]) + 1];
  }
  for (size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
  std::vector<TLikeness> ranking(size_t(starts.back()));
  for (int i = 0; i < count; ++i) {
    if (left(i)) continue;
    const int d = distances[size_t(i)];
    ranking[size_t(starts[size_t(d)]++)] = {i, d};
  }
  return ranking;
}

size_t TSignatureStore::BytesHeld() const {
  return bytes_.capacity() + unreadable_.capacity() * sizeof(int);
}

}  // namespace pl
