#pragma once

#include "platform/Wildcard.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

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

  // The entries (full paths) whose file name matches, in their order; the
  // list itself, shared, when the filter is empty.
  QStringList Apply(const QStringList& entries) const;

  // The status bar while a filter is set: "Filter: text" where the source is
  // shown and "shown of whole" where the count is.
  static std::pair<QString, QString> StatusTexts(const QString& text, int shown, int whole);

 private:
  QString text_;
  bool mask_ = false;
  bool everything_ = false;  // "*.*", which the search takes for every name
  TWildcard wildcard_;
};

}  // namespace pl
