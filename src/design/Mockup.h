#pragma once

#include "design/DesignGlyph.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pl {

// The glyphs of the toolbar mock-up in the order the designer gave them.
// The selection they come from keeps its own (sorted) order; this one starts
// as the selection's and then follows it: glyphs still there keep their
// places, glyphs gone leave, new ones join at the end.
class TMockupOrder {
 public:
  // Takes the selection's glyphs, in the selection's order. A glyph is known
  // by its name; of several with one name, the k-th here is the k-th there.
  void Follow(const std::vector<TDesignGlyph>& selection);
  // Moves the glyph at `from` so that it ends at `to`, the others closing
  // up; false (and no change) when either is not a place of the row.
  bool Move(int from, int to);

  int Count() const { return static_cast<int>(glyphs_.size()); }
  const TDesignGlyph& At(int index) const { return glyphs_.at(index); }
  QStringList Names() const;
  // Whether a glyph of the row has a disabled image drawn in its strip.
  bool AnyDrawnDisabled() const;
  // The larger side of the largest image of the row: its buttons, all of one
  // size as on a toolbar, are made to hold it (GridButtonSide).
  int LargestImage() const;

 private:
  std::vector<TDesignGlyph> glyphs_;
};

// The places in `list` of the glyphs named in `order` (a mock-up's order of
// the list's glyphs), in that order: the k-th of a name in order is the k-th
// of that name in list. Glyphs of the list that order lacks follow at the
// end, in the list's order; names of order that the list lacks are passed.
std::vector<int> PlacesInOrder(const QStringList& list, const QStringList& order);

// One row of the mock-up: the whole toolbar in one look.
struct TMockupRow {
  QString Caption;
  bool Flat = false;
  bool Enabled = true;
  // Disabled buttons that show the image a button generates from image 1,
  // in place of the strip's own disabled image.
  bool Generated = false;
  // Buttons of one group, the first one down.
  bool OneDown = false;
};

// The rows top to bottom: raised, flat, each enabled and disabled, and one
// pressed. With anyDrawnDisabled, each disabled row is followed by its
// generated twin, so that drawn and generated images stand one above the
// other.
std::vector<TMockupRow> MockupRows(bool anyDrawnDisabled);

// The scales the mock-up is shown at.
inline constexpr int kMockupScales[] = {1, 2};

}  // namespace pl
