#pragma once

#include "Font.h"
#include "Theme.h"

#include "collections/GlyphSetCheck.h"
#include "glyphview/GlyphReader.h"
#include "similar/SignatureStore.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pl::pack {

// The near-duplicate threshold of check: below it two glyphs are the same
// shape drawn again (a recolouring, another key colour, a shift, a close
// size) rather than two glyphs of one family; measured on the samples and
// on breeze.
inline constexpr int kDefaultNear = 100;

// The glyphs of a pack, a folder (the files check reads) or an icon theme,
// by name in the order check names them, with their likeness signatures.
struct TLikenessSet {
  QStringList Names;
  TSignatureStore Store;
  std::vector<size_t> Pixels;  // a hash of each glyph's picture
  // Reads glyph i again (similar's close look at the nearest); none for a
  // set collected as it was read.
  std::function<TGlyph(int)> Read;
};

// Reads the set on all cores. False, with a message on stderr, when the
// pack, the folder or the theme cannot be read, or holds no glyph.
bool ReadLikenessSet(const QString& target, const TGlyphReadOptions& options,
                     const TThemeInput& theme, TLikenessSet& set);

// The likeness set of glyphs as they are read one after the other (as check
// reads a pack, a folder or a theme): their signatures are taken on worker
// threads while the reading goes on, and nothing is read twice. Add and
// Finish on one thread.
class TLikenessCollector {
 public:
  TLikenessCollector();
  ~TLikenessCollector();  // stops the workers
  TLikenessCollector(const TLikenessCollector&) = delete;
  TLikenessCollector& operator=(const TLikenessCollector&) = delete;

  // A pack's glyph: one without a picture has no likeness.
  void Add(const QString& name, const TBitmap& glyph);
  // A glyph read as the grid reads it; one that could not be read.
  void Add(const QString& name, const TGlyph& glyph);
  void AddUnreadable(const QString& name);
  // Waits for the signatures of every glyph added; the set of them.
  TLikenessSet Finish();

 private:
  struct TBatch;
  void Collect(const QString& name, TGlyph glyph, bool readable);
  void Hand();  // the batch being filled, to the workers
  void Work();

  QStringList names_;
  std::unique_ptr<TBatch> filling_;
  int added_ = 0;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::unique_ptr<TBatch>> waiting_;
  std::vector<std::unique_ptr<TBatch>> done_;
  bool ending_ = false;
  std::vector<std::unique_ptr<QThread>> workers_;
};

// Reads the set of a font's glyphs on all cores, drawn as check draws them.
bool ReadFontLikenessSet(const TFontInput& input, TLikenessSet& set);

// Pairs of glyphs whose distance is under `below`, nearest first, each once;
// identical pictures are left out (check names them as such).
std::vector<TGlyphFinding> LookAlikes(const TLikenessSet& set, int below);

// pictolumina-pack similar: the n glyphs of the set most alike to glyph (a
// name of the set, or a glyph file), "DISTANCE<TAB>NAME" lines, nearest
// first. The exit status: 0, 1 when the glyph cannot be found or read.
int Similar(const TLikenessSet& set, const QString& glyph, const TGlyphReadOptions& options, int n);

}  // namespace pl::pack
