#pragma once

#include "platform/files/Wildcard.h"
#include "sources/GlyphSource.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace pl {

// The name filter of the grid: which entries of the found list stay while
// the user types. Text without "*" or "?" keeps the names that hold it,
// letter case ignored; with either it is a mask matched against the whole
// file name as the search matches its patterns. Only the file name counts,
// never the folders above it. The empty filter keeps everything.
class TNameFilter {
 public:
  TNameFilter() = default;
  explicit TNameFilter(const QString& text);

  const QString& Text() const { return text_; }
  bool Empty() const { return text_.isEmpty(); }
  bool Matches(QStringView fileName) const;

  // The entries whose names (as their kind calls them: a file's name) match,
  // in their order; the list itself, shared, when the filter is empty. Of a
  // kind whose entries have contexts, "context:act" keeps the entries whose
  // context begins with "act", letter case ignored.
  QStringList Apply(const QStringList& entries, const TGlyphSourceKind& kind = *FolderKind()) const;

  // Every name this filter keeps is kept by `wider` too (both are parts of
  // names, and this one holds the other), so this one may filter what
  // `wider` left instead of the whole list.
  bool Narrows(const TNameFilter& wider) const;

  // The status bar while a filter is set: "Filter: text" where the source is
  // shown and "shown of whole" where the count is.
  static std::pair<QString, QString> StatusTexts(const QString& text, int shown, int whole);

 private:
  // The context asked for after "context:", case-folded; empty when the
  // text is no context filter.
  QString context_;
  bool contextual_ = false;
  QString text_;
  QString folded_;      // text_ case-folded
  bool ascii_ = false;  // text_ is all ASCII: the quick comparison serves
  bool mask_ = false;
  bool everything_ = false;  // "*.*", which the search takes for every name
  TWildcard wildcard_;
};

// A found list with the lists that the last few filters left of it: a key
// typed on narrows the list the text before it left rather than the whole
// list, and Backspace finds the list of the shorter text again, the same
// shared list (so pages read ahead for it still serve).
class TFilteredLists {
 public:
  // The whole list, whose entries are named by their kind.
  void Reset(const QStringList& whole,
             std::shared_ptr<const TGlyphSourceKind> kind = FolderKind());
  const QStringList& Whole() const { return whole_; }
  QStringList Apply(const TNameFilter& filter);

 private:
  static constexpr std::size_t kKept = 16;
  QStringList whole_;
  std::shared_ptr<const TGlyphSourceKind> kind_ = FolderKind();
  std::vector<std::pair<TNameFilter, QStringList>> recent_;  // the newest last
};

}  // namespace pl
