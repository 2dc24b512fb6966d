#include "platform/StringList.h"

#include "platform/TextCompare.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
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
// surrogate by the folded code point of its pair. Big-endian bytes per unit
// (one when every folded unit of the texts fits in one, else three) make keys
// whose byte order is that order (shorter first on a tie). The units that
// every text shares at its start decide nothing, so the keys leave them out
// (a found list's paths share their folder), and all keys live in one block:
// a sort of many paths is mostly short memcmp calls, most of them settled by
// the first four bytes, which Prefix gives as one number.
struct FoldedKeys {
  std::string bytes;
  std::vector<std::uint32_t> starts;  // key i is bytes [starts[i], starts[i + 1])

  explicit FoldedKeys(const std::vector<QString>& strings) {
    qsizetype common = strings.front().size();
    for (const QString& s : strings) {
      const qsizetype n = std::min(common, s.size());
      qsizetype i = 0;
      while (i < n && s[i] == strings.front()[i]) ++i;
      common = i;
    }
    std::size_t units = 0;
    char32_t widest = 0;
    ForEachFolded(strings, common, [&](std::size_t, char32_t folded) {
      ++units;
      widest = std::max(widest, folded);
    });
    const std::size_t width = widest <= 0xFF ? 1 : 3;
    if (units * width > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    bytes.resize(units * width);
    starts.assign(strings.size() + 1, 0);
    std::size_t k = 0;
    ForEachFolded(strings, common, [&](std::size_t i, char32_t folded) {
      if (width == 3) {
        bytes[k++] = static_cast<char>((folded >> 16) & 0xFF);
        bytes[k++] = static_cast<char>((folded >> 8) & 0xFF);
      }
      bytes[k++] = static_cast<char>(folded & 0xFF);
      starts[i + 1] = std::uint32_t(k);
    });
    // A text with nothing after the common start has an empty key.
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] = std::max(starts[i], starts[i - 1]);
  }

  // Calls f(index of the text, folded unit) for every unit after the common start.
  template <class F>
  static void ForEachFolded(const std::vector<QString>& strings, qsizetype common, F&& f) {
    for (std::size_t i = 0; i < strings.size(); ++i) {
      const QString& s = strings[i];
      char16_t last = common > 0 ? s[common - 1].unicode() : 0;
      for (qsizetype u = common; u < s.size(); ++u) {
        const char16_t ch = s[u].unicode();
        if (ch < 0x80) {  // the common case, without the tables
          f(i, ch >= u'A' && ch <= u'Z' ? char32_t(ch + 32) : char32_t(ch));
        } else {
          f(i, QChar::isLowSurrogate(ch) && QChar::isHighSurrogate(last)
                   ? QChar::toCaseFolded(QChar::surrogateToUcs4(last, ch))
                   : QChar::toCaseFolded(char32_t(ch)));
        }
        last = ch;
      }
    }
  }

  // The first four bytes of key i as a number, zeros after a shorter key:
  // two keys whose prefixes differ compare as their prefixes do.
  std::uint32_t Prefix(std::uint32_t i) const {
    std::uint32_t p = 0;
    const std::uint32_t n = std::min<std::uint32_t>(4, starts[i + 1] - starts[i]);
    for (std::uint32_t b = 0; b < 4; ++b) {
      p = (p << 8) | (b < n ? static_cast<unsigned char>(bytes[starts[i] + b]) : 0u);
    }
    return p;
  }

  int Compare(std::uint32_t a, std::uint32_t b) const {
    const std::size_t la = starts[a + 1] - starts[a];
    const std::size_t lb = starts[b + 1] - starts[b];
    const int c = std::memcmp(bytes.data() + starts[a], bytes.data() + starts[b], std::min(la, lb));
    if (c != 0) return c;
    return la < lb ? -1 : la > lb ? 1 : 0;
  }
};

// An entry while it is sorted: its index, and a number whose order settles
// most comparisons without looking at the entry. Small, as there may be
// millions.
struct SortItem {
  std::uint32_t Prefix;
  std::uint32_t Index;
};

// Rearranges strings so that strings[i] becomes what strings[order[i]] was,
// moving each entry once: no second list of the entries.
void Permute(std::vector<QString>& strings, const std::vector<SortItem>& order) {
  std::vector<bool> placed(strings.size(), false);
  for (std::size_t start = 0; start < strings.size(); ++start) {
    if (placed[start]) continue;
    QString held = std::move(strings[start]);
    std::size_t at = start;
    for (;;) {
      placed[at] = true;
      const std::size_t from = order[at].Index;
      if (from == start) {
        strings[at] = std::move(held);
        break;
      }
      strings[at] = std::move(strings[from]);
      at = from;
    }
  }
}

// Sorts by the order `collate` gives on indices (prefix first, where it
// has one), stable; with `unique`, keeps the first of every run of equal
// entries. With caseSensitive, entries that the collation finds equal are
// ordered, and told apart, by their exact text.
template <class Prefix, class Compare>
void SortByIndex(std::vector<QString>& strings, Prefix prefixOf, Compare collate, bool unique,
                 bool caseSensitive) {
  const auto compare = [&](const SortItem& a, const SortItem& b) {
    if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix ? -1 : 1;
    const int c = collate(a.Index, b.Index);
    if (c != 0 || !caseSensitive) return c;
    return QString::compare(strings[a.Index], strings[b.Index], Qt::CaseSensitive);
  };
  std::vector<SortItem> order(strings.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = {prefixOf(i), i};
  // The index breaks ties: the order of a stable sort, without its buffer.
  std::sort(order.begin(), order.end(), [&](const SortItem& a, const SortItem& b) {
    const int c = compare(a, b);
    return c != 0 ? c < 0 : a.Index < b.Index;
  });
  // Which entries stay is settled before any moves: the exact text breaks
  // ties, so it must still be there to compare. The first of equal entries
  // stays; those dropped go to the end, to be cut off.
  std::size_t kept = order.size();
  if (unique && order.size() > 1) {
    std::vector<bool> dropped(order.size(), false);
    std::size_t w = 1;
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (compare(order[w - 1], order[i]) == 0) {
        dropped[order[i].Index] = true;
      } else {
        order[w++] = order[i];
      }
    }
    kept = w;
    for (std::uint32_t i = 0; i < dropped.size(); ++i) {
      if (dropped[i]) order[w++] = {0, i};
    }
  }
  Permute(strings, order);
  strings.resize(kept);
}

// Puts the k entries that come first in the order `collate` gives (ties
// broken as SortByIndex breaks them) at the front, in that order; the others
// follow in no particular order. Only for entries of which no two are equal
// in that order: then the first k are what a whole sort would give.
template <class Prefix, class Compare>
void SelectFirstByIndex(std::vector<QString>& strings, std::size_t k, Prefix prefixOf,
                        Compare collate, bool caseSensitive) {
  const auto less = [&](const SortItem& a, const SortItem& b) {
    if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
    const int c = collate(a.Index, b.Index);
    if (c != 0 || !caseSensitive) return c < 0;
    return QString::compare(strings[a.Index], strings[b.Index], Qt::CaseSensitive) < 0;
  };
  std::vector<SortItem> order(strings.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = {prefixOf(i), i};
  k = std::min(k, order.size());
  std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(k), order.end(), less);
  Permute(strings, order);
}

// Runs `sort` with the prefix and the comparison of entries by index that
// the locale calls for: folded keys in the C locale, the collator's keys
// (and no prefix) otherwise.
template <class Sort>
void WithCollation(const std::vector<QString>& strings, Sort&& sort) {
  KeyCollator& kc = ThisThreadCollator();
  if (kc.cLocale) {
    const FoldedKeys keys(strings);
    sort([&](std::uint32_t i) { return keys.Prefix(i); },
         [&](std::uint32_t a, std::uint32_t b) { return keys.Compare(a, b); });
  } else {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(strings.size());
    for (const QString& s : strings) keys.push_back(kc.collator.sortKey(s));
    sort([](std::uint32_t) { return std::uint32_t(0); },
         [&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]); });
  }
}

void SortImpl(std::vector<QString>& strings, bool unique, bool caseSensitive) {
  if (strings.size() < 2) return;
  WithCollation(strings, [&](auto prefix, auto collate) {
    SortByIndex(strings, prefix, collate, unique, caseSensitive);
  });
}

}  // namespace

void SortUniqueByAnsiText(std::vector<QString>& strings, bool caseSensitive) {
  SortImpl(strings, true, caseSensitive);
}

void SortByAnsiText(std::vector<QString>& strings) { SortImpl(strings, false, false); }

void SelectFirstByAnsiText(std::vector<QString>& strings, std::size_t k, bool caseSensitive) {
  if (strings.size() < 2 || k == 0) return;
  WithCollation(strings, [&](auto prefix, auto collate) {
    SelectFirstByIndex(strings, k, prefix, collate, caseSensitive);
  });
}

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
