#include "Similar.h"

#include "Report.h"

#include "collections/PackFile.h"
#include "fonts/IconFont.h"
#include "platform/files/Exception.h"
#include "similar/LikenessBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>

namespace pl::pack {

namespace {

// A name the user gives for a glyph of a pack: its stored name, or that name
// without the blanks around it and its folder part ("  arrow.bmp" is
// "arrow.bmp"), with or without its extension.
bool NamesGlyph(const QString& stored, const QString& given) {
  if (stored == given) return true;
  QString name = stored.trimmed();
  name = name.mid(
      std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
  if (name == given) return true;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 && name.left(dot) == given;
}

// Reads every glyph of the set's names as source reads them, on all cores:
// their signatures, and a hash of each picture.
void BuildSet(TLikenessSource source, TLikenessSet& set);

// A glyph's picture as a hash: two glyphs of one picture are identical
// images, which are no look-alikes.
size_t PixelHash(const TBitmap& bitmap) {
  // Opaque pixels read the same in both 32-bit formats; others are made so.
  QImage image = bitmap.Image();
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(QImage::Format_ARGB32);
  size_t hash = qHashMulti(0, image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    hash = qHashBits(image.constScanLine(y), size_t(image.width()) * 4, hash);
  return hash;
}

// Glyphs travel to the workers in batches: one hand-over per glyph would
// cost more than the glyph.
constexpr size_t kCollected = 64;

}  // namespace

bool ReadLikenessSet(const QString& target, const TGlyphReadOptions& options,
                     const TThemeInput& theme, TLikenessSet& set) {
  TLikenessSource source;
  // Held by the set's reader too, which similar reads the nearest with again.
  const auto packed = std::make_shared<std::vector<TBitmap>>();
  const auto files = std::make_shared<QStringList>();
  try {
    if (!theme.Index.isEmpty()) {
      for (const TThemeIcon& icon : ThemeIcons(theme)) {
        set.Names << icon.Name;
        *files << icon.File;
      }
      TGlyphReadOptions sized = options;
      sized.GlyphSize = theme.Size;
      source.Read = [files, sized](int i) { return LoadThemeIcon(files->at(i), sized); };
    } else if (QFileInfo(target).isDir()) {
      const QString prefix = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
      for (const QString& name : ListedGlyphFiles(target, options)) {
        set.Names << name;
        *files << prefix + name;
      }
      source.Read = [files, options](int i) { return LoadGlyph(files->at(i), options); };
    } else {
      ReadPack(target, [&](const QString& name, const TBitmap& bitmap) {
        set.Names << name;
        packed->push_back(bitmap);
      });
      source.Read = [packed](int i) {
        TGlyph glyph;
        glyph.Bitmap = packed->at(size_t(i));
        return glyph;
      };
    }
  } catch (const Exception& e) {
    // The tool's report: standard error and the exit status.
    Err(e.Message().contains(target) ? e.Message() : target + QStringLiteral(": ") + e.Message());
    return false;
  }
  if (set.Names.isEmpty()) {
    Err(QStringLiteral("%1: found no glyphs").arg(theme.Index.isEmpty() ? target : theme.Index));
    return false;
  }
  BuildSet(std::move(source), set);
  return true;
}

struct TLikenessCollector::TBatch {
  int First = 0;
  std::vector<TGlyph> Glyphs;
  std::vector<TGlyphSignature> Signatures;
  std::vector<char> Readable;  // as added; then as taken
  std::vector<size_t> Pixels;
};

TLikenessCollector::TLikenessCollector() {
  const int threads = std::max(1, QThread::idealThreadCount());
  for (int t = 0; t < threads; ++t) {
    workers_.emplace_back(QThread::create([this] { Work(); }));
    workers_.back()->start();
  }
}

TLikenessCollector::~TLikenessCollector() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    waiting_.clear();
  }
  ready_.notify_all();
  for (const auto& worker : workers_) worker->wait();
}

void TLikenessCollector::Add(const QString& name, const TBitmap& glyph) {
  TGlyph read;
  read.Bitmap = glyph;
  Collect(name, std::move(read), glyph.Height() > 0);
}

void TLikenessCollector::Add(const QString& name, const TGlyph& glyph) {
  Collect(name, glyph, true);
}

void TLikenessCollector::AddUnreadable(const QString& name) { Collect(name, TGlyph(), false); }

void TLikenessCollector::Collect(const QString& name, TGlyph glyph, bool readable) {
  if (!filling_) {
    filling_ = std::make_unique<TBatch>();
    filling_->First = added_;
    filling_->Glyphs.reserve(kCollected);
  }
  names_ << name;
  filling_->Glyphs.push_back(std::move(glyph));
  filling_->Readable.push_back(readable);
  ++added_;
  if (filling_->Glyphs.size() == kCollected) Hand();
}

void TLikenessCollector::Hand() {
  if (!filling_) return;
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(filling_));
  }
  ready_.notify_one();
}

void TLikenessCollector::Work() {
  for (;;) {
    std::unique_ptr<TBatch> batch;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      batch = std::move(waiting_.front());
      waiting_.pop_front();
    }
    for (size_t k = 0; k < batch->Glyphs.size(); ++k) {
      const TGlyph& glyph = batch->Glyphs[k];
      const bool readable = batch->Readable[k] != 0;
      batch->Signatures.push_back(readable ? SignatureOf(glyph) : TGlyphSignature());
      batch->Pixels.push_back(readable ? PixelHash(glyph.Bitmap) : 0);
    }
    batch->Glyphs.clear();
    {
      const std::lock_guard lock(mutex_);
      done_.push_back(std::move(batch));
    }
    ready_.notify_all();
  }
}

TLikenessSet TLikenessCollector::Finish() {
  Hand();
  const size_t batches = (size_t(added_) + kCollected - 1) / kCollected;
  {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return done_.size() == batches; });
  }
  std::sort(done_.begin(), done_.end(),
            [](const auto& a, const auto& b) { return a->First < b->First; });
  TLikenessSet set;
  set.Names = names_;
  set.Store.Reserve(added_);
  set.Pixels.reserve(size_t(added_));
  for (const auto& batch : done_) {
    for (size_t k = 0; k < batch->Signatures.size(); ++k) {
      if (batch->Readable[k])
        set.Store.Add(batch->Signatures[k]);
      else
        set.Store.AddUnreadable();
      set.Pixels.push_back(batch->Pixels[k]);
    }
  }
  done_.clear();
  return set;
}

bool ReadFontLikenessSet(const TFontInput& input, TLikenessSet& set) {
  const std::shared_ptr<const TIconFont> font = OpenFont(input);
  if (!font) return false;
  for (const TFontGlyph& glyph : font->Glyphs()) set.Names << glyph.Name;
  TLikenessSource source;
  source.Read = [font, size = input.Size](int i) { return DrawnGlyph(*font, size_t(i), size); };
  BuildSet(std::move(source), set);
  return true;
}

namespace {

void BuildSet(TLikenessSource source, TLikenessSet& set) {
  set.Read = source.Read;
  source.Count = int(set.Names.size());
  set.Pixels.assign(size_t(source.Count), 0);
  source.Read = [read = source.Read, &set](int i) {
    TGlyph glyph = read(i);
    set.Pixels[size_t(i)] = PixelHash(glyph.Bitmap);  // each worker its own entries
    return glyph;
  };
  // at(): a list shared with the caller would detach under each worker at once.
  source.Key = [&set](int i) { return set.Names.at(i); };
  source.Stamp = [](int) { return TLikenessStamp{}; };
  // No cache: the tool leaves nothing behind in the user's folders.
  set.Store = TLikenessBuilder(QString()).Build(source).Store;
}

}  // namespace

std::vector<TGlyphFinding> LookAlikes(const TLikenessSet& set, int below) {
  // Glyphs that look alike join one group through any pair of them, so a set
  // of many drawings of one shape is one finding, not one for every pair.
  // Identical pictures join nothing: check names them as such.
  //
  // Glyphs of one signature are one entry of the search: they are at
  // distance 0 from each other, and joined when two of their pictures
  // differ. A set that repeats few shapes then costs little.
  QHash<QByteArray, int> bySignature;
  std::vector<std::vector<int>> members;  // of each signature, in the order of the set
  TSignatureStore distinct;
  for (int i = 0; i < set.Store.Count(); ++i) {
    if (!set.Store.Readable(i)) continue;
    const TGlyphSignature signature = set.Store.Signature(i);
    const QByteArray key(reinterpret_cast<const char*>(signature.Bytes.data()),
                         qsizetype(signature.Bytes.size()));
    const auto it = bySignature.constFind(key);
    if (it != bySignature.cend()) {
      members[size_t(*it)].push_back(i);
      continue;
    }
    bySignature.insert(key, int(members.size()));
    members.push_back({i});
    distinct.Add(signature);
  }
  const int n = distinct.Count();
  std::vector<int> parent(static_cast<size_t>(n));
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&parent](int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
  };
  // Of each group's root: whether it joins anything, and its farthest and
  // nearest link.
  std::vector<char> joined(static_cast<size_t>(n), 0);
  std::vector<int> farthest(static_cast<size_t>(n), 0);
  std::vector<int> nearest(static_cast<size_t>(n), 0);
  for (int g = 0; g < n; ++g) {
    const std::vector<int>& of = members[size_t(g)];
    joined[size_t(g)] = std::any_of(of.begin() + 1, of.end(), [&](int i) {
      return set.Pixels[size_t(i)] != set.Pixels[size_t(of.front())];
    });
  }
  distinct.ForPairsUnder(
      below, [&](int a, int b) { return root(a) != root(b); },
      [&](int a, int b, int d) {
        const int ra = root(a);
        const int rb = root(b);
        const int keep = std::min(ra, rb);
        const int gone = std::max(ra, rb);
        const auto nearOf = [&](int r) { return joined[size_t(r)] ? nearest[size_t(r)] : d; };
        nearest[size_t(keep)] = std::min({nearOf(keep), nearOf(gone), d});
        farthest[size_t(keep)] = std::max({farthest[size_t(keep)], farthest[size_t(gone)], d});
        joined[size_t(keep)] = 1;
        parent[size_t(gone)] = keep;
      });
  std::vector<std::vector<int>> groups(static_cast<size_t>(n));
  for (int g = 0; g < n; ++g) {
    std::vector<int>& into = groups[size_t(root(g))];
    into.insert(into.end(), members[size_t(g)].begin(), members[size_t(g)].end());
  }
  std::vector<int> found;
  for (int g = 0; g < n; ++g) {
    if (root(g) != g || !joined[size_t(g)]) continue;
    std::sort(groups[size_t(g)].begin(), groups[size_t(g)].end());
    found.push_back(g);
  }
  // Nearest first; of two as near, in the order of the set.
  std::sort(found.begin(), found.end(), [&](int a, int b) {
    return std::tie(nearest[size_t(a)], groups[size_t(a)].front()) <
           std::tie(nearest[size_t(b)], groups[size_t(b)].front());
  });
  std::vector<TGlyphFinding> findings;
  for (const int g : found) {
    TGlyphFinding f;
    f.Kind = TGlyphFinding::fkLookAlike;
    for (const int i : groups[size_t(g)]) f.Names << set.Names[i];
    f.Distance = farthest[size_t(g)];
    findings.push_back(std::move(f));
  }
  return findings;
}

int Similar(const TLikenessSet& set, const QString& glyph, const TGlyphReadOptions& options,
            int n) {
  int asked = int(set.Names.indexOf(glyph));
  for (int i = 0; asked < 0 && i < int(set.Names.size()); ++i) {
    if (NamesGlyph(set.Names[i], glyph)) asked = i;
  }
  TGlyphSignature signature;
  if (asked >= 0) {
    if (!set.Store.Readable(asked)) {
      Err(QStringLiteral("%1: cannot be read").arg(glyph));
      return 1;
    }
    signature = set.Store.Signature(asked);
  } else if (QFileInfo(glyph).isFile()) {
    try {
      signature = SignatureOf(LoadGlyph(glyph, options));
    } catch (const Exception& e) {
      // The tool's report: standard error and the exit status.
      Err(e.Message().contains(glyph) ? e.Message() : glyph + QStringLiteral(": ") + e.Message());
      return 1;
    }
  } else {
    Err(QStringLiteral("%1: no such glyph in the source, nor a file").arg(glyph));
    return 1;
  }
  // The nearest are read again for a close look; a glyph asked as a file
  // is read for its own.
  std::optional<TCloseLook> look;
  if (set.Read) {
    look = LookerOf([&](int i) { return i >= 0 ? set.Read(i) : LoadGlyph(glyph, options); })(asked);
  }
  const std::vector<TLikeness> nearest =
      look ? set.Store.Nearest(signature, *look, LookerOf(set.Read), n, asked)
           : set.Store.Nearest(signature, n, asked);
  QByteArray out;
  for (const TLikeness& like : nearest)
    out += QByteArray::number(like.Distance) + '\t' + set.Names[like.Entry].toUtf8() + '\n';
  Out(out);
  return 0;
}

}  // namespace pl::pack
