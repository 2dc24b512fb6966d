#pragma once

#include "platform/files/FileStamp.h"
#include "sources/GlyphPager.h"

#include <QStringList>
#include <QThreadPool>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace pl {

// The glyphs of the pages beside the one shown, read and decoded on a worker
// while that one is looked at, so that Next and Prev only draw. Right after
// such a page is drawn its files are looked at (time, size, identity), and a
// glyph whose file changed since it was read is read again, so a page shows
// what its files hold, as a page read then would. Decoded pictures only:
// pixmaps and drawing stay on the GUI thread.
class TPageCache {
 public:
  TPageCache();
  ~TPageCache();  // waits for what is being read
  TPageCache(const TPageCache&) = delete;
  TPageCache& operator=(const TPageCache&) = delete;

  // The glyphs of count entries of the list from first on, read by their
  // kind, as a pager's loader gives them: those read ahead, the others read
  // now. A page on its way is waited for. Another list (or kind) than the
  // last drops all that was read.
  // A page read ahead is given as it was read: whether its files changed
  // since is asked of ChangedSinceRead once it is drawn.
  using TKind = std::shared_ptr<const TGlyphSourceKind>;
  std::vector<TLoadedGlyph> Take(const TKind& kind, const QStringList& entries, int first,
                                 int count);
  // The cells (0 for the first entry) of the page that Take gave last from
  // what was read ahead, whose files changed since they were read (time,
  // size or identity); nothing when that is not the page given (list, first
  // entry, count) or was asked already. A page with changes is read anew
  // when it is taken again.
  std::vector<int> ChangedSinceRead(const QStringList& entries, int first, int count);
  // Reads these pages of the list ahead (first entry, count), unless read or
  // on their way, and drops every other page but `keep`.
  struct TPage {
    int First = 0;
    int Count = 0;
  };
  void Prefetch(const TKind& kind, const QStringList& entries, TPage keep,
                const std::vector<TPage>& ahead);
  // Drops everything; what is on its way is dropped when it comes.
  void Clear();
  // How glyph files are read from now on; drops what was read the old way.
  void SetReadOptions(const TGlyphReadOptions& options);
  // Blocks until nothing is being read (tests, benchmarks).
  void WaitForReading();
  // The first entries of the pages held or on their way, in order (tests).
  std::vector<int> PagesHeld();

 private:
  struct TSlot {
    int Count = 0;
    bool Ready = false;
    std::vector<TLoadedGlyph> Glyphs;
    std::vector<TFileStamp> Stamps;
  };
  // Makes entries the list the pages belong to; a new one drops all pages.
  void UseList(const TKind& kind, const QStringList& entries);
  static void Read(const TGlyphSourceKind& kind, const QStringList& entries, int first,
                   const TGlyphReadOptions& options, TSlot& slot);

  std::mutex mutex_;
  std::condition_variable ready_;
  QStringList list_;
  TKind kind_;
  TGlyphReadOptions options_;
  std::map<int, std::shared_ptr<TSlot>> pages_;  // by first entry
  // The page Take gave last from what was read ahead, until it is checked.
  struct TTaken {
    QStringList List;
    int First = 0;
    std::shared_ptr<TSlot> Slot;
    bool Files = true;  // its entries are files, which may change
  };
  TTaken taken_;
  QThreadPool worker_;  // last: goes first, waiting for its task
};

}  // namespace pl
