#include "sources/SourceLikeness.h"

#include "platform/files/Exception.h"
#include "similar/LikenessBuilder.h"
#include "similar/LikenessCache.h"
#include "sources/GlyphSourceController.h"
#include "sources/PackGlyphsKind.h"

#include <QMetaObject>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace pl {

namespace {

// Between a part's number and its entry in the entries of a ranking over
// several sources.
constexpr QChar kPartSeparator(0x1e);

// The entries of several sources in one list, each named and read by the
// kind of its own source, its source named in its tooltip.
class TRankedKind : public TGlyphSourceKind {
 public:
  struct TPartKind {
    std::shared_ptr<const TGlyphSourceKind> Kind;
    QString Source;  // as the status bar names it
  };
  explicit TRankedKind(std::vector<TPartKind> parts) : parts_(std::move(parts)) {}

  static QString Entry(int part, const QString& entry) {
    return QString::number(part) + kPartSeparator + entry;
  }

  bool Takes(const QString&) const override { return false; }
  void Open(TGlyphSourceController&, const QString&) const override {}
  QStringView EntryName(const QString& entry) const override {
    const auto [part, own] = Split(entry);
    // Asked of the entry's own characters, so that the name is a part of
    // the entry, as the filter takes it.
    return part ? part->Kind->EntryName(Within(own)) : QStringView(entry);
  }
  QString Describe(const QString& entry) const override {
    const auto [part, own] = Split(entry);
    if (!part) return entry;
    return part->Kind->Describe(Within(own)) + QStringLiteral("\n\rIn ") + part->Source;
  }
  bool HasContexts() const override { return true; }
  QString EntryContext(const QString& entry) const override {
    const auto [part, own] = Split(entry);
    return part && part->Kind->HasContexts() ? part->Kind->EntryContext(Within(own)) : QString();
  }
  TGlyph ReadGlyph(const QString& entry, const TGlyphReadOptions& options) const override {
    const auto [part, own] = Split(entry);
    if (!part) throw EInvalidGraphic();
    return part->Kind->ReadGlyph(own.toString(), options);
  }
  // Of several kinds: none is handed on or looked at as a file.
  bool EntriesAreFiles() const override { return false; }
  QString EntryText(const QString& entry) const override {
    const auto [part, own] = Split(entry);
    return part ? part->Kind->EntryText(own.toString()) : QString();
  }

 private:
  std::pair<const TPartKind*, QStringView> Split(const QString& entry) const {
    const qsizetype at = entry.indexOf(kPartSeparator);
    bool ok = false;
    const int part = at < 0 ? -1 : QStringView(entry).left(at).toInt(&ok);
    if (!ok || part < 0 || part >= int(parts_.size())) return {nullptr, {}};
    return {&parts_[size_t(part)], QStringView(entry).mid(at + 1)};
  }
  // The part's entry over the characters of the whole entry: what its kind
  // gives as a part of it stays valid as long as the whole entry.
  static QString Within(QStringView own) { return QString::fromRawData(own.data(), own.size()); }

  std::vector<TPartKind> parts_;
};

}  // namespace

struct TSourceLikeness::TQuery {
  TGlyphSignature Signature;
  TCloseLook Look;
  QString Title;
  QString Entry;  // the glyph asked about, in part 0
  // The list the grid showed when asked, to tell whether it still does.
  QStringList Shown;
  TGlyphReadOptions Options;
  std::vector<TPart> Parts;
  bool Stopped = false;
  std::exception_ptr Failure;
};

TSourceLikeness::TSourceLikeness(TGlyphSourceController& sources, QObject* parent)
    : QObject(parent), sources_(sources), cacheFolder_(LikenessCache::Folder()) {}

TSourceLikeness::~TSourceLikeness() {
  stop_ = true;
  if (worker_ && worker_->joinable()) worker_->join();
}

QString TSourceLikeness::HeldKey(const TGlyphSource& source, int glyphSize) {
  return source.StoredText() + QLatin1Char('\n') + QString::number(glyphSize);
}

TListedSource TSourceLikeness::ShownEntries() const {
  const TGlyphPager& pager = sources_.SourcePager();
  if (pager.DirectShow()) return sources_.Source().Kind->ListNow(sources_.CurrentSource(), {});
  return {pager.WholeEntries(), pager.Kind()};
}

bool TSourceLikeness::MoreLikeThis(int k) {
  if (Building()) return false;
  const TGlyphPager& grid = sources_.Pager();
  if (k < 0 || k >= grid.VisibleCount()) return false;
  const std::uint64_t asked = grid.Cells()[size_t(k)].Serial;
  // A pack still loading is ranked once its list is there (a failure to load
  // it is reported), unless the cell shows another glyph then.
  if (!sources_.FinishLoading()) return false;
  if (k >= grid.VisibleCount() || grid.Cells()[size_t(k)].Serial != asked) return false;
  const TGlyphCell& cell = grid.Cells()[size_t(k)];
  if (cell.Glyph.Empty()) return false;
  auto query = std::make_shared<TQuery>();
  const TGlyph glyph{cell.Glyph, cell.Alpha, cell.Own};
  query->Signature = SignatureOf(glyph);
  query->Look = CloseLookOf(glyph);
  query->Options = grid.ReadOptions();
  // Asked from within a ranking, the source is still the one it ranks.
  const TGlyphPager& pager = sources_.SourcePager();
  const TGlyphSource& source = sources_.Source();
  TPart shown;
  shown.Source = source;
  // The same list as held: its signatures serve.
  const auto held = held_.find(HeldKey(source, query->Options.GlyphSize));
  if (!pager.DirectShow() && held != held_.end() &&
      held->second->Listed.Entries == pager.WholeEntries()) {
    shown.Held = held->second;
    shown.Listed = shown.Held->Listed;
  } else {
    shown.Listed = ShownEntries();
  }
  query->Shown = pager.DirectShow() ? shown.Listed.Entries : pager.WholeEntries();
  // The glyph's entry: its file, or for a pack shown directly the first
  // record of its stored name.
  const QString name = grid.CellName(k);
  query->Entry = cell.Path;
  if (query->Entry.isEmpty()) {
    for (const QString& entry : shown.Listed.Entries) {
      if (shown.Listed.Reader->EntryName(entry) == name) {
        query->Entry = entry;
        break;
      }
    }
  }
  query->Title = QStringLiteral("Like: ") + name.trimmed();
  query->Parts.push_back(std::move(shown));
  if (widened_ && favourites_) {
    for (const QString& stored : favourites_()) {
      const TGlyphSource favourite = TGlyphSource::Of(stored);
      if (favourite.StoredText() == source.StoredText()) continue;
      query->Parts.push_back({favourite, {}, nullptr});
    }
  }
  const bool allHeld = std::all_of(query->Parts.begin(), query->Parts.end(),
                                   [](const TPart& part) { return part.Held != nullptr; });
  if (allHeld) {
    Show(*query);
    return true;
  }
  query_ = query;
  stop_ = false;
  worker_ = std::make_unique<std::thread>([this, query] {
    try {
      Build(*query);
    } catch (...) {
      // A worker's boundary: carried to the GUI thread, which reports it.
      query->Failure = std::current_exception();
    }
    QMetaObject::invokeMethod(
        this, [this, query] { Finish(query); }, Qt::QueuedConnection);
  });
  emit BuildingChanged(true);
  return true;
}

void TSourceLikeness::Build(TQuery& query) {
  // Every source listed first, so that the progress knows the whole.
  int total = 0;
  for (TPart& part : query.Parts) {
    if (part.Held) continue;
    if (part.Listed.Reader == nullptr) {
      try {
        part.Listed = part.Source.Kind->ListNow(part.Source.Path, query.Options);
      } catch (const Exception& e) {
        // A favourite that does not read is left out and named; the others
        // are ranked.
        QMetaObject::invokeMethod(
            this,
            [this, source = part.Source.StatusText(), why = e.Message()] {
              emit SourceSkipped(source, why);
            },
            Qt::QueuedConnection);
        continue;
      }
    }
    total += int(part.Listed.Entries.size());
  }
  int before = 0;
  for (TPart& part : query.Parts) {
    if (part.Held || !part.Listed.Reader || stop_) continue;
    const TListedSource& listed = part.Listed;
    // An unpacked pack's files are named and stamped by the pack.
    const TGlyphSourceKind& keys =
        listed.Reader == FolderKind() ? *part.Source.Kind : *listed.Reader;
    const TGlyphSource& source = part.Source;
    TLikenessSource entries;
    entries.Count = int(listed.Entries.size());
    entries.Key = [&](int i) { return keys.EntryKey(source, listed.Entries[i]); };
    entries.Stamp = [&](int i) {
      return LikenessStampOf(keys.EntryStamp(source, listed.Entries[i]));
    };
    const TGlyphReadOptions options = query.Options;
    entries.Read = [&, options](int i) {
      return listed.Reader->ReadGlyph(listed.Entries[i], options);
    };
    const QString cache =
        cacheFolder_.isEmpty()
            ? QString()
            : LikenessCache::FileFor(cacheFolder_, source.StoredText(), options.GlyphSize);
    TLikenessResult result = TLikenessBuilder(cache).Build(
        entries,
        [this, before, total](int done, int) {
          QMetaObject::invokeMethod(
              this, [this, done = before + done, total] { emit Progress(done, total); },
              Qt::QueuedConnection);
        },
        &stop_);
    before += entries.Count;
    if (!result.Complete) {
      query.Stopped = true;
      continue;
    }
    auto held = std::make_shared<THeld>();
    held->Source = source;
    held->Listed = listed;
    held->Store = std::move(result.Store);
    part.Held = std::move(held);
  }
  if (stop_) query.Stopped = true;
}

void TSourceLikeness::Finish(const std::shared_ptr<TQuery>& query) {
  // Once: WaitForQuery may have finished it before its queued call comes.
  if (query != query_) return;
  if (worker_ && worker_->joinable()) worker_->join();
  worker_.reset();
  query_.reset();
  // A stop that came after the building ended still comes before the showing.
  if (stop_) query->Stopped = true;
  // Held for the next query on the source shown, whatever comes of this one.
  const TPart& shown = query->Parts.front();
  if (shown.Held) {
    held_.clear();
    held_[HeldKey(shown.Source, query->Options.GlyphSize)] = shown.Held;
  }
  const TGlyphPager& pager = sources_.SourcePager();
  const QStringList& now = pager.DirectShow() ? query->Shown : pager.WholeEntries();
  const bool same =
      sources_.Source().StoredText() == shown.Source.StoredText() && now == query->Shown;
  if (!query->Failure && !query->Stopped && same && shown.Held) Show(*query);
  emit BuildingChanged(false);
  if (query->Failure) std::rethrow_exception(query->Failure);
}

void TSourceLikeness::Show(TQuery& query) {
  std::vector<const TPart*> parts;
  for (const TPart& part : query.Parts) {
    if (part.Held) parts.push_back(&part);
  }
  if (parts.empty() || parts.front() != &query.Parts.front()) return;
  const TListedSource& own = parts.front()->Listed;
  const int except = int(own.Entries.indexOf(query.Entry));
  QStringList ranked;
  // The glyph asked about first, then the most alike.
  // Glyphs that could not be read have no likeness: they come last, shown
  // broken with what failed, so the ranking holds every glyph of the source.
  const auto unreadableLast = [except](const TSignatureStore& store, const auto& add) {
    for (int i = 0; i < store.Count(); ++i) {
      if (i != except && !store.Readable(i)) add(i);
    }
  };
  // The nearest are read again for a close look, as the grid reads them.
  const auto rank = [&](const TSignatureStore& store, const std::function<TGlyph(int)>& read) {
    return closeLook_ ? store.Ranking(query.Signature, query.Look, LookerOf(read), except)
                      : store.Ranking(query.Signature, except);
  };
  const auto readOf = [&query](const TListedSource& listed, int i) {
    return listed.Reader->ReadGlyph(listed.Entries[i], query.Options);
  };
  if (parts.size() == 1) {
    const TSignatureStore& store = parts.front()->Held->Store;
    if (except >= 0) ranked << own.Entries[except];
    for (const TLikeness& like : rank(store, [&](int i) { return readOf(own, i); }))
      ranked << own.Entries[like.Entry];
    unreadableLast(store, [&](int i) { ranked << own.Entries[i]; });
    sources_.ShowRanked(query.Title, ranked, own.Reader);
    return;
  }
  // Over several sources: one store of them all, each entry marked with its
  // source.
  TSignatureStore all;
  std::vector<std::pair<int, int>> places;  // part, entry
  std::vector<TRankedKind::TPartKind> kinds;
  int total = 0;
  for (const TPart* part : parts) total += part->Held->Store.Count();
  all.Reserve(total);
  places.reserve(size_t(total));
  for (int p = 0; p < int(parts.size()); ++p) {
    const TSignatureStore& store = parts[size_t(p)]->Held->Store;
    for (int i = 0; i < store.Count(); ++i) {
      if (store.Readable(i))
        all.Add(store.Signature(i));
      else
        all.AddUnreadable();
      places.emplace_back(p, i);
    }
    kinds.push_back({parts[size_t(p)]->Listed.Reader, parts[size_t(p)]->Source.StatusText()});
  }
  const auto entryOf = [&](int at) {
    const auto [p, i] = places[size_t(at)];
    return TRankedKind::Entry(p, parts[size_t(p)]->Listed.Entries[i]);
  };
  if (except >= 0) ranked << entryOf(except);
  const auto read = [&](int at) {
    const auto [p, i] = places[size_t(at)];
    return readOf(parts[size_t(p)]->Listed, i);
  };
  for (const TLikeness& like : rank(all, read)) ranked << entryOf(like.Entry);
  unreadableLast(all, [&](int i) { ranked << entryOf(i); });
  sources_.ShowRanked(query.Title, ranked, std::make_shared<const TRankedKind>(std::move(kinds)));
}

void TSourceLikeness::Stop() { stop_ = true; }

void TSourceLikeness::WaitForQuery() {
  if (!query_) return;
  const std::shared_ptr<TQuery> query = query_;
  if (worker_ && worker_->joinable()) worker_->join();
  Finish(query);
}

}  // namespace pl
