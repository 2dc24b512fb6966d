/*
 * Keeps the designer's own order of the selected glyphs and describes the rows of looks they are
 * shown in. Follow and PlacesInOrder match glyphs by name with the same counting, the k-th of a
 * name on one side being the k-th on the other, so duplicates keep their places. Move changes the
 * order by hand, and a later Follow preserves that change.
 */
#include "design/Mockup.h"

#include "glyphview/GlyphStates.h"

#include <algorithm>
#include <map>

namespace pl {

// With A, B, A here and A, C, A selected, B leaves, both A keep their order and C joins: A, A, C.
// The glyphs kept are copied from the selection, not from the old row, so a changed strip or image
// count is picked up.
void TMockupOrder::Follow(const std::vector<TDesignGlyph>& selection) {
  // The selection's glyphs of each name, in the selection's order.
  std::map<QString, std::vector<const TDesignGlyph*>> byName;
  for (const TDesignGlyph& g : selection) byName[g.Name].push_back(&g);
  std::map<QString, std::size_t> taken;
  std::vector<TDesignGlyph> kept;
  kept.reserve(selection.size());
  for (const TDesignGlyph& g : glyphs_) {
    const auto found = byName.find(g.Name);
    if (found == byName.end()) continue;
    std::size_t& k = taken[g.Name];
    if (k >= found->second.size()) continue;
    kept.push_back(*found->second[k++]);
  }
  // The rest are new: at the end, in the selection's order.
  std::map<QString, std::size_t> seen;
  for (const TDesignGlyph& g : selection) {
    // The first taken[name] glyphs of a name were placed above; only those beyond that number are
    // added.
    if (seen[g.Name]++ >= taken[g.Name]) kept.push_back(g);
  }
  glyphs_ = std::move(kept);
}

// Of A, B, C, D, moving 0 to 2 gives B, C, A, D, and moving 3 to 1 gives A, D, B, C. Equal places
// change nothing but still return true.
bool TMockupOrder::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count()) return false;
  const auto first = glyphs_.begin();
  if (from < to) {
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else {
    std::rotate(first + to, first + from, first + from + 1);
  }
  return true;
}

QStringList TMockupOrder::Names() const {
  QStringList names;
  for (const TDesignGlyph& g : glyphs_) names << g.Name;
  return names;
}

bool TMockupOrder::AnyDrawnDisabled() const {
  return std::any_of(glyphs_.begin(), glyphs_.end(), [](const TDesignGlyph& g) {
    return !g.Empty() && HasDrawnDisabledImage(g.NumGlyphs);
  });
}

// The result holds each index of list exactly once. For list A, B, A, C and order C, A it is 3, 0,
// then the unplaced 1, 2.
std::vector<int> PlacesInOrder(const QStringList& list, const QStringList& order) {
  std::map<QString, std::vector<int>> byName;  // the list's places of each name, in order
  for (int i = 0; i < int(list.size()); ++i) byName[list[i]].push_back(i);
  std::map<QString, std::size_t> taken;
  std::vector<bool> placed(size_t(list.size()), false);
  std::vector<int> places;
  places.reserve(size_t(list.size()));
  for (const QString& name : order) {
    const auto found = byName.find(name);
    if (found == byName.end()) continue;
    std::size_t& k = taken[name];
    if (k >= found->second.size()) continue;
    const int place = found->second[k++];
    placed[size_t(place)] = true;
    places.push_back(place);
  }
  for (int i = 0; i < int(list.size()); ++i) {
    if (!placed[size_t(i)]) places.push_back(i);
  }
  return places;
}

int TMockupOrder::LargestImage() const {
  int largest = 0;
  for (const TDesignGlyph& g : glyphs_) {
    if (g.Empty()) continue;
    // A strip holds its images side by side, so 64 by 16 with four images counts as 16. The inner
    // max prevents a division by zero.
    largest = std::max({largest, g.Strip.width() / std::max(1, g.NumGlyphs), g.Strip.height()});
  }
  return largest;
}

// Gives five rows, or seven with the generated twins. The values follow TMockupRow's field order:
// caption, flat, enabled, generated, one down.
std::vector<TMockupRow> MockupRows(bool anyDrawnDisabled) {
  std::vector<TMockupRow> rows;
  for (bool flat : {false, true}) {
    const QString style = flat ? QStringLiteral("Flat") : QStringLiteral("Raised");
    rows.push_back({style, flat, true, false, false});
    rows.push_back({style + QStringLiteral(", disabled"), flat, false, false, false});
    if (anyDrawnDisabled) {
      rows.push_back({style + QStringLiteral(", disabled as generated"), flat, false, true, false});
    }
  }
  rows.push_back({QStringLiteral("One pressed"), false, true, false, true});
  return rows;
}

}  // namespace pl
