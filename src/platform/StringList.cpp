#include "platform/StringList.h"

#include "platform/TextCompare.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

namespace pl {

namespace {

// The collator of this thread, set up as AnsiCompareText sets up its own, so
// that keys order exactly as that function compares.
struct KeyCollator {
  QCollator collator;
  bool cLocale;
  KeyCollator() : cLocale(QLocale().language() == QLocale::C) {
    collator.setCaseSensitivity(Qt::CaseInsensitive);
  }
};

KeyCollator& ThisThreadCollator() {
  thread_local KeyCollator k;
  return k;
}

// In the C locale the collator compares the case-folded UTF-16 units, a low
// surrogate by the folded code point of its pair. Three big-endian bytes per
// unit make keys whose byte order is that order (shorter first on a tie).
// The units that every text shares at its start decide nothing, so the keys
// leave them out (a found list's paths share their folder), and all keys
// live in one block: a sort of many paths is mostly short memcmp calls.
struct FoldedKeys {
  std::string bytes;
  std::vector<std::size_t> starts;  // key i is bytes [starts[i], starts[i + 1])

  explicit FoldedKeys(const std::vector<QString>& strings) {
    qsizetype common = strings.front().size();
    for (const QString& s : strings) {
      const qsizetype n = std::min(common, s.size());
      qsizetype i = 0;
      while (i < n && s[i] == strings.front()[i]) ++i;
      common = i;
    }
    std::size_t total = 0;
    for (const QString& s : strings) total += static_cast<std::size_t>(s.size() - common) * 3;
    bytes.resize(total);
    starts.reserve(strings.size() + 1);
    std::size_t k = 0;
    for (const QString& s : strings) {
      starts.push_back(k);
      char16_t last = common > 0 ? s[common - 1].unicode() : 0;
      for (qsizetype i = common; i < s.size(); ++i) {
        const char16_t ch = s[i].unicode();
        const char32_t folded = QChar::isLowSurrogate(ch) && QChar::isHighSurrogate(last)
                                    ? QChar::toCaseFolded(QChar::surrogateToUcs4(last, ch))
                                    : QChar::toCaseFolded(char32_t(ch));
        last = ch;
        bytes[k++] = static_cast<char>((folded >> 16) & 0xFF);
        bytes[k++] = static_cast<char>((folded >> 8) & 0xFF);
        bytes[k++] = static_cast<char>(folded & 0xFF);
      }
    }
    starts.push_back(k);
  }

  int Compare(std::uint32_t a, std::uint32_t b) const {
    const std::size_t la = starts[a + 1] - starts[a];
    const std::size_t lb = starts[b + 1] - starts[b];
    const int c = std::memcmp(bytes.data() + starts[a], bytes.data() + starts[b], std::min(la, lb));
    if (c != 0) return c;
    return la < lb ? -1 : la > lb ? 1 : 0;
  }
};

// Sorts by the order `compare` gives on indices, stable; with `unique`, keeps
// the first of every run of equal entries. With caseSensitive, entries that
// the collation finds equal are ordered, and told apart, by their exact text.
template <class Compare>
void SortByIndex(std::vector<QString>& strings, Compare collate, bool unique, bool caseSensitive) {
  const auto compare = [&](std::uint32_t a, std::uint32_t b) {
    const int c = collate(a, b);
    if (c != 0 || !caseSensitive) return c;
    return QString::compare(strings[a], strings[b], Qt::CaseSensitive);
  };
  std::vector<std::uint32_t> order(strings.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
  // Which entries stay is settled before any moves: the exact text breaks
  // ties, so it must still be there to compare.
  std::vector<std::uint32_t> keep;
  keep.reserve(order.size());
  for (const std::uint32_t entry : order) {
    // Stable order puts the earliest of equal entries first: that one stays.
    if (unique && !keep.empty() && compare(keep.back(), entry) == 0) continue;
    keep.push_back(entry);
  }
  std::vector<QString> sorted;
  sorted.reserve(keep.size());
  for (const std::uint32_t k : keep) sorted.push_back(std::move(strings[k]));
  strings = std::move(sorted);
}

void SortImpl(std::vector<QString>& strings, bool unique, bool caseSensitive) {
  if (strings.size() < 2) return;
  KeyCollator& kc = ThisThreadCollator();
  if (kc.cLocale) {
    const FoldedKeys keys(strings);
    SortByIndex(
        strings, [&](std::uint32_t a, std::uint32_t b) { return keys.Compare(a, b); }, unique,
        caseSensitive);
  } else {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(strings.size());
    for (const QString& s : strings) keys.push_back(kc.collator.sortKey(s));
    SortByIndex(
        strings, [&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]); }, unique,
        caseSensitive);
  }
}

}  // namespace

void SortUniqueByAnsiText(std::vector<QString>& strings, bool caseSensitive) {
  SortImpl(strings, true, caseSensitive);
}

void SortByAnsiText(std::vector<QString>& strings) { SortImpl(strings, false, false); }

int TStringList::CompareEntries(const QString& a, const QString& b) const {
  const int c = AnsiCompareText(a, b);
  if (c != 0 || !caseSensitive_) return c;
  return QString::compare(a, b, Qt::CaseSensitive);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) {
    throw EStringListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
  }
}

void TStringList::CheckRoom(std::size_t more) const {
  if (items_.size() + more > static_cast<std::size_t>(MaxListSize)) {
    throw EOutOfResources(
        QStringLiteral("Listenkapazität überschritten (%1)").arg(items_.size() + more));
  }
}

const QString& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)];
}

int TStringList::Add(const QString& s) {
  if (!sorted_) {
    CheckRoom(1);
    items_.push_back(s);
    return Count() - 1;
  }
  int index = 0;
  if (Find(s, index)) return index;
  CheckRoom(1);
  items_.insert(items_.begin() + index, s);
  return index;
}

void TStringList::AddStrings(const QStringList& strings) {
  AddStrings(std::vector<QString>(strings.begin(), strings.end()));
}

void TStringList::AddStrings(const TStringList& other) {
  AddStrings(std::vector<QString>(other.items_));
}

void TStringList::AddStrings(std::vector<QString>&& strings) {
  if (strings.empty()) return;
  if (!sorted_) {
    CheckRoom(strings.size());
    items_.insert(items_.end(), std::make_move_iterator(strings.begin()),
                  std::make_move_iterator(strings.end()));
    return;
  }
  // Entries present come first, so on a tie they are the ones kept, as if
  // each new entry had been added on its own.
  CheckRoom(strings.size());
  std::vector<QString> all;
  all.reserve(items_.size() + strings.size());
  all.insert(all.end(), std::make_move_iterator(items_.begin()),
             std::make_move_iterator(items_.end()));
  all.insert(all.end(), std::make_move_iterator(strings.begin()),
             std::make_move_iterator(strings.end()));
  items_.clear();
  SortUniqueByAnsiText(all, caseSensitive_);
  items_ = std::move(all);
}

void TStringList::AddPresorted(std::vector<QString>&& strings) {
  if (!sorted_ || !items_.empty()) {
    AddStrings(std::move(strings));
    return;
  }
  CheckRoom(strings.size());
  items_ = std::move(strings);
}

void TStringList::Insert(int index, const QString& s) {
  if (sorted_)
    throw EStringListError(QStringLiteral("Operation bei sortierten Listen nicht erlaubt"));
  if (index != Count()) CheckIndex(index);
  CheckRoom(1);
  items_.insert(items_.begin() + index, s);
}

void TStringList::SetStrings(int index, const QString& s) {
  if (sorted_)
    throw EStringListError(QStringLiteral("Operation bei sortierten Listen nicht erlaubt"));
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)] = s;
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

bool TStringList::Find(const QString& s, int& index) const {
  if (!sorted_) {
    index = IndexOf(s);
    if (index >= 0) return true;
    index = Count();
    return false;
  }
  std::size_t lo = 0, hi = items_.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (CompareEntries(items_[mid], s) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  index = static_cast<int>(lo);
  return lo < items_.size() && CompareEntries(items_[lo], s) == 0;
}

int TStringList::IndexOf(const QString& s) const {
  if (sorted_) {
    int index = 0;
    return Find(s, index) ? index : -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (CompareEntries(items_[i], s) == 0) return static_cast<int>(i);
  }
  return -1;
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  if (sorted) SortUniqueByAnsiText(items_, caseSensitive_);
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  caseSensitive_ = caseSensitive;
  // Entries told apart only by letter case are one entry from now on.
  if (sorted_ && !caseSensitive) SortUniqueByAnsiText(items_, false);
}

void TStringList::Sort() {
  if (!sorted_) SortByAnsiText(items_);
}

void TStringList::Assign(const QStringList& strings) {
  Clear();
  AddStrings(strings);
}

QStringList TStringList::ToStringList() const { return QStringList(items_.begin(), items_.end()); }

}  // namespace pl
