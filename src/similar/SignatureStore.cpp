#include "similar/SignatureStore.h"

#include "platform/files/Exception.h"
#include "similar/Assignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// How many of the nearest are ranked again, and by how many of them the
// query's own traits are told.
constexpr int kRefined = 50;
constexpr int kNeighbours = 10;
constexpr float kTraitWeight = 3.f;
// With a close look at each: its own picture is read again, so a few more;
// and the query's traits told by its siblings drawn on the same pixels.
constexpr int kCloselyRefined = 100;
constexpr int kSiblings = 6;
// The hues the query has more of than its siblings (the red one of a red,
// a green and a blue person) put back a glyph that differs in them, by at
// most kHueWeight * kHueCap (1.2) times the distance of its farthest
// sibling: of glyphs nearly as alike in shape, the one in the query's own
// hue comes first, and the same shape recoloured stays ahead of the shapes
// beyond its siblings. A query with no hue of its own (grey among red and green
// siblings) is ranked by shape alone: which of its siblings' colours it
// lacks says nothing of what it looks like.
constexpr float kHueWeight = 4.f;
constexpr float kHueCap = 0.3f;
// Where the nearest are drawn at another size as well as at the query's (a
// theme, a set drawn at two sizes), at least this many of them at that size
// and at least half as many as at the query's, each of the query's size is
// paired with its own drawing at that size; a glyph wholly of another hue
// costs as much in the pairing as kPairHue * 2.
constexpr int kPairedAtLeast = 3;
constexpr float kPairHue = 1000.f;

// The weights of the values in which the query stands apart from the mean
// of its neighbours, averaging 1: a difference spread evenly over all
// values keeps its sum as its distance, and an identical glyph stays at 0.
// False when nothing stands out (the query is its neighbours' image).
template <size_t N>
bool TraitWeights(const std::uint8_t* query, const std::array<float, N>& mean,
                  std::array<float, N>& weight) {
  float total = 0;
  for (size_t d = 0; d < N; ++d) {
    weight[d] = std::fabs(float(query[d]) - mean[d]);
    total += weight[d];
  }
  if (!(total > 0)) return false;
  const float scale = float(N) / total;
  for (float& w : weight) w = (1 + kTraitWeight * w * scale) / (1 + kTraitWeight);
  return true;
}

// The distance by weighted squares, at the scale of a sum of differences: a
// drawing redrawn at another size differs a little in many values, a sibling
// much in the few of its emblem, and of two such differences of one sum the
// sibling's weighs more.
template <size_t N>
float WeightedDistance(const std::uint8_t* a, const std::uint8_t* b,
                       const std::array<float, N>& weight) {
  float sum = 0;
  for (size_t d = 0; d < N; ++d) {
    const float diff = float(a[d]) - float(b[d]);
    sum += weight[d] * diff * diff;
  }
  return std::sqrt(sum * float(N));
}

// The distance of two close looks by their edges alone, on the scale of
// WeightedDistance with even weights.
float LookDistance(const TCloseLook& a, const TCloseLook& b) {
  int sum = 0;
  for (size_t d = 0; d < a.Values.size(); ++d) {
    const int diff = int(a.Values[d]) - int(b.Values[d]);
    sum += diff * diff;
  }
  return std::sqrt(float(sum) * float(kCloseLookValues));
}

float HueDistance(const TCloseLook& a, const TCloseLook& b) {
  float sum = 0;
  for (size_t h = 0; h < a.Hues.size(); ++h) sum += std::fabs(float(a.Hues[h]) - float(b.Hues[h]));
  return sum / 255.f;
}

// Of the nearest (`looks`, those of `again`), the query's own drawing at
// each other size where the nearest are drawn at it alike: the glyphs of
// the query's size, the query among them, and those of that size are paired
// one to one at the least sum of their likeness, so that of two drawings the
// one a sibling has for its own is left to it. A copy of the query under
// another name takes part with its own row, and its drawing counts as the
// query's: which of the two is whose, the pixels cannot tell.
bool CopyOf(const TCloseLook& asked, const TCloseLook& look) {
  return look.Values == asked.Values && look.Hues == asked.Hues;
}

std::vector<size_t> OwnDrawings(const TCloseLook& asked,
                                const std::vector<std::optional<TCloseLook>>& looks,
                                const std::vector<bool>& again) {
  std::vector<const TCloseLook*> ours{&asked};
  std::vector<bool> asking{true};  // the query and its copies
  std::vector<int> sizes;
  for (size_t k = 0; k < looks.size(); ++k) {
    if (!again[k]) continue;
    const int size = looks[k]->PixelSize;
    if (size == asked.PixelSize) {
      ours.push_back(&*looks[k]);
      asking.push_back(CopyOf(asked, *looks[k]));
    } else if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) {
      sizes.push_back(size);
    }
  }
  std::vector<size_t> own;
  for (const int size : sizes) {
    std::vector<size_t> theirs;
    for (size_t k = 0; k < looks.size(); ++k) {
      if (again[k] && looks[k]->PixelSize == size) theirs.push_back(k);
    }
    if (int(theirs.size()) < kPairedAtLeast || 2 * theirs.size() < ours.size() - 1) continue;
    std::vector<float> cost;
    cost.reserve(ours.size() * theirs.size());
    for (const TCloseLook* a : ours) {
      for (const size_t k : theirs) {
        cost.push_back(LookDistance(*a, *looks[k]) + kPairHue * HueDistance(*a, *looks[k]));
      }
    }
    const std::vector<int> paired = AssignAtLeastCost(cost, int(ours.size()), int(theirs.size()));
    for (size_t r = 0; r < paired.size(); ++r) {
      if (asking[r] && paired[r] >= 0) own.push_back(theirs[size_t(paired[r])]);
    }
  }
  return own;
}

// The first `refined` of the nearest, of which `again` tells those given a
// new distance, in order again: those first by it, the others after them in
// their order, and everything after no nearer than the last ranked again.
void Reorder(std::vector<TLikeness>& nearest, size_t refined, const std::vector<bool>& again) {
  std::vector<TLikeness> ranked;
  std::vector<TLikeness> behind;
  for (size_t k = 0; k < refined; ++k) (again[k] ? ranked : behind).push_back(nearest[k]);
  std::sort(ranked.begin(), ranked.end(), Before);
  int floor = ranked.empty() ? 0 : ranked.back().Distance;
  std::copy(ranked.begin(), ranked.end(), nearest.begin());
  for (size_t k = ranked.size(), j = 0; k < nearest.size(); ++k) {
    if (k < refined) nearest[k] = behind[j++];
    nearest[k].Distance = floor = std::max(nearest[k].Distance, floor);
  }
}

}  // namespace

void TSignatureStore::Refine(const TGlyphSignature& signature,
                             std::vector<TLikeness>& nearest) const {
  // Glyphs of one family share most of their shape (a document with
  // another emblem), so the query's nearest are mostly its siblings. What
  // sets the query apart from them (its emblem) is what its own drawing at
  // another size shares with it: the nearest are ranked again with those
  // values weighing more, the rest as before.
  const size_t refined = std::min(nearest.size(), size_t(kRefined));
  const size_t neighbours = std::min(refined, size_t(kNeighbours));
  if (neighbours < 2) return;
  std::array<float, kSignatureBytes> mean{};
  for (size_t k = 0; k < neighbours; ++k) {
    const unsigned char* s = bytes_.data() + size_t(nearest[k].Entry) * kSignatureBytes;
    for (int d = 0; d < kSignatureBytes; ++d) mean[size_t(d)] += float(s[d]);
  }
  for (float& m : mean) m /= float(neighbours);
  std::array<float, kSignatureBytes> weight{};
  if (!TraitWeights(signature.Bytes.data(), mean, weight)) return;
  for (size_t k = 0; k < refined; ++k) {
    const unsigned char* s = bytes_.data() + size_t(nearest[k].Entry) * kSignatureBytes;
    nearest[k].Distance = int(std::lround(WeightedDistance(signature.Bytes.data(), s, weight)));
  }
  Reorder(nearest, refined, std::vector<bool>(refined, true));
}

void TSignatureStore::RefineClosely(const TGlyphSignature& signature, const TCloseLook& asked,
                                    const TCloseLooker& look,
                                    std::vector<TLikeness>& nearest) const {
  // As Refine, on a closer look at each; and the query's siblings are told
  // by the pixels they were drawn on: siblings share the pixels of their
  // common part, a drawing at another size shares none.
  const size_t refined = std::min(nearest.size(), size_t(kCloselyRefined));
  std::vector<std::optional<TCloseLook>> looks(refined);
  for (size_t k = 0; k < refined; ++k) looks[k] = look(nearest[k].Entry);
  std::vector<size_t> family;
  for (size_t k = 0; k < refined && family.size() < size_t(kSiblings); ++k) {
    if (looks[k] && looks[k]->PixelSize == asked.PixelSize) family.push_back(k);
  }
  if (family.size() < 2) {
    // Drawn alone at its size: its nearest of any size tell its traits.
    family.clear();
    for (size_t k = 0; k < refined && family.size() < size_t(kNeighbours); ++k) {
      if (looks[k]) family.push_back(k);
    }
  }
  std::array<float, kCloseLookValues> mean{};
  for (const size_t k : family) {
    for (size_t d = 0; d < mean.size(); ++d) mean[d] += float(looks[k]->Values[d]);
  }
  for (float& m : mean) m /= float(std::max<size_t>(family.size(), 1));
  std::array<float, kCloseLookValues> weight{};
  if (family.size() < 2) {
    Refine(signature, nearest);
    return;
  }
  // Siblings of its very shape (the same flag in other colours): no value
  // stands out, and only their hues tell them apart.
  if (!TraitWeights(asked.Values.data(), mean, weight)) weight.fill(1.f);
  // How much more of each hue the query has than its siblings, 0 to 1.
  std::array<float, kHues> hueWeight{};
  for (const size_t k : family) {
    for (size_t h = 0; h < hueWeight.size(); ++h) hueWeight[h] += float(looks[k]->Hues[h]);
  }
  for (size_t h = 0; h < hueWeight.size(); ++h) {
    hueWeight[h] =
        std::max(0.f, float(asked.Hues[h]) - hueWeight[h] / float(family.size())) / 255.f;
  }
  std::vector<bool> again(refined, false);
  std::vector<float> distances(refined, 0.f);
  float nearestOther = 0;  // the nearest of another shape than the query's
  for (size_t k = 0; k < refined; ++k) {
    if (!looks[k]) continue;  // not readable now: after those that were
    distances[k] = WeightedDistance(asked.Values.data(), looks[k]->Values.data(), weight);
    if (distances[k] > 0 && (nearestOther == 0 || distances[k] < nearestOther))
      nearestOther = distances[k];
    again[k] = true;
  }
  // The farthest sibling; siblings all of the query's very shape reach as
  // far as the nearest glyph of another.
  float reach = 0;
  for (const size_t k : family) reach = std::max(reach, distances[k]);
  if (!(reach > 0)) reach = nearestOther;
  const float hueScale = kHueWeight * reach;
  for (size_t k = 0; k < refined; ++k) {
    if (!again[k]) continue;
    float hues = 0;
    for (size_t h = 0; h < hueWeight.size(); ++h) {
      hues += hueWeight[h] * std::fabs(float(asked.Hues[h]) - float(looks[k]->Hues[h])) / 255.f;
    }
    nearest[k].Distance = int(std::lround(distances[k] + hueScale * std::min(hues, kHueCap)));
  }
  std::vector<int> own;
  for (const size_t k : OwnDrawings(asked, looks, again)) own.push_back(nearest[k].Entry);
  if (own.empty()) {
    Reorder(nearest, refined, again);
    return;
  }
  std::vector<int> copies;  // of the query under other names
  for (size_t k = 0; k < refined; ++k) {
    if (again[k] && CopyOf(asked, *looks[k])) copies.push_back(nearest[k].Entry);
  }
  Reorder(nearest, refined, again);
  // The query's own drawings at other sizes come right after its copies, at
  // 0 as they are; everything else one further. All of them are among the
  // first `refined`.
  const auto among = [](const std::vector<int>& entries, int entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  };
  std::vector<TLikeness> first;
  std::vector<TLikeness> drawings;
  std::vector<TLikeness> rest;
  for (size_t k = 0; k < refined; ++k) {
    const TLikeness& l = nearest[k];
    if (among(copies, l.Entry)) {
      first.push_back(l);
    } else if (among(own, l.Entry)) {
      drawings.push_back({l.Entry, 0});
    } else {
      rest.push_back({l.Entry, l.Distance + 1});
    }
  }
  first.insert(first.end(), drawings.begin(), drawings.end());
  first.insert(first.end(), rest.begin(), rest.end());
  std::copy(first.begin(), first.end(), nearest.begin());
  for (size_t k = refined; k < nearest.size(); ++k) ++nearest[k].Distance;
}

TCloseLooker LookerOf(std::function<TGlyph(int entry)> read) {
  return [read = std::move(read)](int entry) -> std::optional<TCloseLook> {
    try {
      return CloseLookOf(read(entry));
    } catch (const Exception&) {
      // Ranked by its signature alone.
      return std::nullopt;
    }
  };
}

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
  std::vector<TLikeness> best = NearestByDistance(signature, std::max(n, kRefined), except);
  Refine(signature, best);
  if (int(best.size()) > n) best.resize(size_t(n));
  return best;
}

std::vector<TLikeness> TSignatureStore::Nearest(const TGlyphSignature& signature,
                                                const TCloseLook& asked, const TCloseLooker& look,
                                                int n, int except) const {
  if (n <= 0) return {};
  std::vector<TLikeness> best = NearestByDistance(signature, std::max(n, kCloselyRefined), except);
  RefineClosely(signature, asked, look, best);
  if (int(best.size()) > n) best.resize(size_t(n));
  return best;
}

std::vector<TLikeness> TSignatureStore::NearestByDistance(const TGlyphSignature& signature, int n,
                                                          int except) const {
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
  std::vector<TLikeness> ranking = RankingByDistance(signature, except);
  Refine(signature, ranking);
  return ranking;
}

std::vector<TLikeness> TSignatureStore::Ranking(const TGlyphSignature& signature,
                                                const TCloseLook& asked, const TCloseLooker& look,
                                                int except) const {
  std::vector<TLikeness> ranking = RankingByDistance(signature, except);
  RefineClosely(signature, asked, look, ranking);
  return ranking;
}

std::vector<TLikeness> TSignatureStore::RankingByDistance(const TGlyphSignature& signature,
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

void TSignatureStore::ForPairsUnder(int below, const std::function<bool(int, int)>& wanted,
                                    const std::function<void(int, int, int)>& each) const {
  // The sum of |a - b| over a quarter of the bytes is at least the
  // difference of the two quarters' sums: four such bounds, summed, are a
  // bound on the distance that costs four comparisons. Entries sorted by
  // their whole sum are within `below` of each other only in a window.
  constexpr int kParts = 4;
  constexpr int kPart = kSignatureBytes / kParts;
  struct TSums {
    int Entry = 0;
    int Whole = 0;
    std::array<int, kParts> Part{};
  };
  std::vector<TSums> sums;
  sums.reserve(size_t(Count()));
  for (int i = 0; i < Count(); ++i) {
    if (!Readable(i)) continue;
    TSums one;
    one.Entry = i;
    const unsigned char* b = bytes_.data() + size_t(i) * kSignatureBytes;
    for (int k = 0; k < kParts; ++k) {
      for (int j = 0; j < kPart; ++j) one.Part[size_t(k)] += b[k * kPart + j];
      one.Whole += one.Part[size_t(k)];
    }
    sums.push_back(one);
  }
  std::sort(sums.begin(), sums.end(), [](const TSums& a, const TSums& b) {
    return a.Whole != b.Whole ? a.Whole < b.Whole : a.Entry < b.Entry;
  });
  for (size_t i = 0; i < sums.size(); ++i) {
    const TSums& a = sums[i];
    const unsigned char* qa = bytes_.data() + size_t(a.Entry) * kSignatureBytes;
    for (size_t j = i + 1; j < sums.size() && sums[j].Whole - a.Whole < below; ++j) {
      const TSums& b = sums[j];
      int bound = 0;
      for (int k = 0; k < kParts; ++k) bound += std::abs(a.Part[size_t(k)] - b.Part[size_t(k)]);
      if (bound >= below) continue;
      const int first = std::min(a.Entry, b.Entry);
      const int second = std::max(a.Entry, b.Entry);
      if (!wanted(first, second)) continue;
      const int d = Distance(qa, bytes_.data() + size_t(b.Entry) * kSignatureBytes);
      if (d < below) each(first, second, d);
    }
  }
}

size_t TSignatureStore::BytesHeld() const {
  return bytes_.capacity() + unreadable_.capacity() * sizeof(int);
}

}  // namespace pl
