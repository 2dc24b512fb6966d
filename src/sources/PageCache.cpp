#include "sources/PageCache.h"

#include <utility>

namespace pl {

TPageCache::TPageCache() {
  // One page at a time, beside the GUI thread.
  worker_.setMaxThreadCount(1);
}

TPageCache::~TPageCache() {
  Clear();
  worker_.waitForDone();
}

void TPageCache::Read(const TGlyphSourceKind& kind, const QStringList& entries, int first,
                      const TGlyphReadOptions& options, TSlot& slot) {
  slot.Glyphs.reserve(size_t(slot.Count));
  slot.Stamps.reserve(size_t(slot.Count));
  for (int i = first; i < first + slot.Count; ++i) {
    // Taken before the reading: a change while it reads shows as a change.
    slot.Stamps.push_back(kind.EntriesAreFiles() ? FileStampOf(entries.at(i)) : TFileStamp());
    slot.Glyphs.push_back(TGlyphPager::LoadGlyph(kind, entries.at(i), options));
  }
}

void TPageCache::UseList(const TKind& kind, const QStringList& entries) {
  // The same list is the same shared data; any other is a new source.
  if (!list_.isEmpty() && entries.constData() == list_.constData() &&
      entries.size() == list_.size() && kind == kind_) {
    return;
  }
  list_ = entries;
  kind_ = kind;
  pages_.clear();
}

std::vector<TLoadedGlyph> TPageCache::Take(const TKind& kind, const QStringList& entries, int first,
                                           int count) {
  std::shared_ptr<TSlot> slot;
  TGlyphReadOptions options;
  {
    std::unique_lock lock(mutex_);
    options = options_;
    UseList(kind, entries);
    const auto it = pages_.find(first);
    if (it != pages_.end() && it->second->Count == count) {
      slot = it->second;
      ready_.wait(lock, [&] { return slot->Ready; });
    }
  }
  if (!slot) {
    taken_ = {};
    auto fresh = std::make_shared<TSlot>();
    fresh->Count = count;
    Read(*kind, entries, first, options, *fresh);
    fresh->Ready = true;
    std::lock_guard lock(mutex_);
    if (entries.constData() == list_.constData() && kind == kind_) pages_[first] = fresh;
    return fresh->Glyphs;
  }
  // A slot once ready is read only: its glyphs are shared with the pages.
  // Its files are looked at once the page is drawn, not before: the click
  // only draws.
  taken_ = {entries, first, slot, kind->EntriesAreFiles()};
  return slot->Glyphs;
}

std::vector<int> TPageCache::ChangedSinceRead(const QStringList& entries, int first, int count) {
  std::vector<int> changed;
  const TTaken taken = std::exchange(taken_, {});
  if (!taken.Slot || taken.First != first || taken.Slot->Count != count ||
      taken.List.constData() != entries.constData() || taken.List.size() != entries.size() ||
      !taken.Files) {
    return changed;
  }
  for (int k = 0; k < count; ++k) {
    if (FileStampOf(entries.at(first + k)) != taken.Slot->Stamps[size_t(k)]) changed.push_back(k);
  }
  if (!changed.empty()) {
    std::lock_guard lock(mutex_);
    const auto it = pages_.find(first);
    if (it != pages_.end() && it->second == taken.Slot) pages_.erase(it);
  }
  return changed;
}

void TPageCache::Prefetch(const TKind& kind, const QStringList& entries, TPage keep,
                          const std::vector<TPage>& ahead) {
  std::lock_guard lock(mutex_);
  UseList(kind, entries);
  std::map<int, std::shared_ptr<TSlot>> kept;
  const auto carry = [&](const TPage& page) {
    const auto it = pages_.find(page.First);
    if (it != pages_.end() && it->second->Count == page.Count) kept.insert(*it);
  };
  carry(keep);
  for (const TPage& page : ahead) carry(page);
  std::swap(pages_, kept);
  std::vector<std::pair<int, std::shared_ptr<TSlot>>> toRead;
  for (const TPage& page : ahead) {
    if (page.Count <= 0 || page.First < 0 || page.First + page.Count > entries.size()) continue;
    if (pages_.count(page.First)) continue;
    auto slot = std::make_shared<TSlot>();
    slot->Count = page.Count;
    pages_[page.First] = slot;
    toRead.emplace_back(page.First, std::move(slot));
  }
  if (toRead.empty() && kept.empty()) return;
  // One task, which the worker runs while the page is looked at: the pages
  // ahead, in the order given, then the pages dropped, whose pictures it
  // frees (no work for the GUI thread).
  worker_.start([this, kind, list = entries, toRead = std::move(toRead), dropped = std::move(kept),
                 options = options_] {
    for (const auto& [first, slot] : toRead) {
      // Read outside the lock; the slot is this task's until it is ready.
      TSlot read;
      read.Count = slot->Count;
      Read(*kind, list, first, options, read);
      std::lock_guard done(mutex_);
      slot->Glyphs = std::move(read.Glyphs);
      slot->Stamps = std::move(read.Stamps);
      slot->Ready = true;
      ready_.notify_all();
    }
  });
}

void TPageCache::SetReadOptions(const TGlyphReadOptions& options) {
  Clear();
  std::lock_guard lock(mutex_);
  options_ = options;
}

void TPageCache::Clear() {
  taken_ = {};
  std::lock_guard lock(mutex_);
  list_.clear();
  pages_.clear();
  // Pages not yet begun are not read at all.
  worker_.clear();
}

void TPageCache::WaitForReading() { worker_.waitForDone(); }

std::vector<int> TPageCache::PagesHeld() {
  std::lock_guard lock(mutex_);
  std::vector<int> firsts;
  for (const auto& page : pages_) firsts.push_back(page.first);
  return firsts;
}

}  // namespace pl
