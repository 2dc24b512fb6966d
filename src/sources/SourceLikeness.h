#pragma once

#include "similar/SignatureStore.h"
#include "sources/GlyphSource.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace pl {

class TGlyphSourceController;

// "More Like This" for the grid, without a window: the signatures of the
// glyphs of the source shown (and, widened, of every favourite source),
// built on a worker from each source's cache file, and the grid's glyphs
// ranked by likeness to one of them, which the source controller then shows
// in place of the source (Esc there goes back).
//
// A query whose signatures are all held ranks at once. Otherwise they are
// built on a worker, which announces its progress; the ranking is shown when
// they are there, unless the source changed meanwhile or Stop came first.
// Signatures stay held until the source is listed anew.
class TSourceLikeness : public QObject {
  Q_OBJECT
 public:
  explicit TSourceLikeness(TGlyphSourceController& sources, QObject* parent = nullptr);
  ~TSourceLikeness() override;  // stops the worker and waits for it

  // Where the cache files go (the user's cache folder unless told).
  void SetCacheFolder(const QString& folder) { cacheFolder_ = folder; }
  // Whether every favourite source is ranked besides the one shown; the
  // favourites are asked for at every query.
  void SetWidened(bool widened) { widened_ = widened; }
  bool Widened() const { return widened_; }
  void SetFavourites(std::function<QStringList()> favourites) {
    favourites_ = std::move(favourites);
  }
  // Whether the nearest of a ranking are read again for a close look (so
  // by their pictures as they are now); off, it is by their signatures
  // alone, as held and cached.
  void SetCloseLook(bool on) { closeLook_ = on; }

  // Ranks by likeness to the glyph of cell k (from 0). False, with nothing
  // begun, when the cell shows no glyph or a query is being built.
  bool MoreLikeThis(int k);
  // Signatures are being built for a query.
  bool Building() const { return static_cast<bool>(worker_); }
  // The query being built is given up; what was built is kept in the cache.
  void Stop();
  // Blocks until the query being built is shown or given up (tests).
  void WaitForQuery();

 signals:
  // While signatures are built: how many glyphs of all are done.
  void Progress(int done, int total);
  // The query began building, and it ended: shown, stopped or given up.
  void BuildingChanged(bool building);
  // A favourite that could not be read is left out of the ranking.
  void SourceSkipped(const QString& source, const QString& why);

 private:
  // The signatures of one source's entries, as built for a glyph size.
  struct THeld {
    TGlyphSource Source;
    TListedSource Listed;
    TSignatureStore Store;
  };
  using THeldPtr = std::shared_ptr<const THeld>;
  // One source of a query: what is held of it, or what the worker builds.
  struct TPart {
    TGlyphSource Source;
    TListedSource Listed;  // empty: list it on the worker (a favourite)
    THeldPtr Held;
  };
  struct TQuery;

  static QString HeldKey(const TGlyphSource& source, int glyphSize);
  // The entries of the grid's source and their kind: the found list, or
  // for a pack shown directly its records.
  TListedSource ShownEntries() const;
  void Build(TQuery& query);
  void Finish(const std::shared_ptr<TQuery>& query);
  void Show(TQuery& query);

  TGlyphSourceController& sources_;
  QString cacheFolder_;
  bool widened_ = false;
  bool closeLook_ = true;
  std::function<QStringList()> favourites_;
  std::map<QString, THeldPtr> held_;  // by source and glyph size
  std::shared_ptr<TQuery> query_;
  std::unique_ptr<std::thread> worker_;
  std::atomic<bool> stop_{false};
};

}  // namespace pl
