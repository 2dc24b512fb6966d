#pragma once

// The signatures of a source's entries, side by side in one array (entry i
// at i), and the queries "More Like This" asks of them. Nothing is held per
// entry but its signature, so a million entries take 64 MB; a query reads
// the array once, front to back.

#include "similar/GlyphSignature.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace pl {

// The close look of an entry, its picture read again; none when it cannot
// be read now.
using TCloseLooker = std::function<std::optional<TCloseLook>(int entry)>;
// The looker that reads entry i with `read`: a glyph whose reading throws
// (changed or gone since it was listed) has no close look.
TCloseLooker LookerOf(std::function<TGlyph(int entry)> read);

struct TLikeness {
  int Entry = 0;
  int Distance = 0;
  bool operator==(const TLikeness&) const = default;
};

class TSignatureStore {
 public:
  // Room for n entries, so that adding them does not grow the array twice.
  void Reserve(int n);
  // Entry Count(), with its signature; an entry that could not be read is
  // none of any query's answer.
  void Add(const TGlyphSignature& signature);
  void AddUnreadable();
  // Entry i from now on has this signature (or none).
  void Set(int entry, const TGlyphSignature& signature);
  void SetUnreadable(int entry);

  int Count() const { return int(bytes_.size() / kSignatureBytes); }
  bool Readable(int entry) const;
  TGlyphSignature Signature(int entry) const;

  // The n entries nearest to the signature, nearest first; of two as near,
  // the earlier entry first. The entry `except` (the glyph asked about) is
  // left out; -1 leaves out none. The nearest few are ranked again by what
  // sets the query apart from them (see Refine), so their distances are not
  // SignatureDistance's; never smaller than 0, and 0 for the same shape.
  std::vector<TLikeness> Nearest(const TGlyphSignature& signature, int n, int except = -1) const;
  // Every readable entry in that order (the ranked grid), `except` left out.
  std::vector<TLikeness> Ranking(const TGlyphSignature& signature, int except = -1) const;
  // The same with a close look at the nearest (the query's is `asked`,
  // theirs what `look` reads): they are ranked again by it, the query's
  // siblings are told by their pixel size, and the hues that set the query
  // apart from its siblings count as well. Where they are drawn at another
  // size alike, the query's own drawing at that size (the one left when
  // each of its size is paired with its own) comes first, at 0, after
  // copies of the query only. One that `look` cannot read comes after those
  // it could.
  std::vector<TLikeness> Nearest(const TGlyphSignature& signature, const TCloseLook& asked,
                                 const TCloseLooker& look, int n, int except = -1) const;
  std::vector<TLikeness> Ranking(const TGlyphSignature& signature, const TCloseLook& asked,
                                 const TCloseLooker& look, int except = -1) const;

  // Calls each(first, second, distance) for the pairs of readable entries
  // whose distance is under `below` (first the smaller entry) that
  // wanted(first, second) asks for, which it asks before the distance is
  // taken. Pairs far apart by the sums of their bytes are never looked at:
  // on a large store it reads few of the n * n / 2.
  void ForPairsUnder(int below, const std::function<bool(int, int)>& wanted,
                     const std::function<void(int, int, int)>& each) const;

  // By SignatureDistance alone, without ranking the nearest again.
  std::vector<TLikeness> NearestByDistance(const TGlyphSignature& signature, int n,
                                           int except = -1) const;

  // The bytes held, for the benchmark's bytes per entry.
  size_t BytesHeld() const;

 private:
  // Ranks the nearest of a query (in order, nearest first) again: the
  // values in which the query differs from its nearest few weigh more.
  void Refine(const TGlyphSignature& signature, std::vector<TLikeness>& nearest) const;
  void RefineClosely(const TGlyphSignature& signature, const TCloseLook& asked,
                     const TCloseLooker& look, std::vector<TLikeness>& nearest) const;
  // Every readable entry by SignatureDistance, `except` left out.
  std::vector<TLikeness> RankingByDistance(const TGlyphSignature& signature, int except) const;

  std::vector<unsigned char> bytes_;
  std::vector<int> unreadable_;  // ascending; few
};

}  // namespace pl
