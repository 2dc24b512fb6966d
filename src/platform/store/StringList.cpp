#include "platform/store/StringList.h"

#include "platform/files/TextCompare.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <numeric>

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
// surrogate by the folded code point of its pair, shorter first on a tie.
// The units that every text shares at its start decide nothing, so they are
// passed over (a found list's paths share their folder). Most comparisons
// are settled by a number made of the first folded units after them
// (Prefix); only texts that agree in those are compared unit by unit. No
// key is kept per text: a found list may hold a million.
template <class Strings>
class FoldedOrder {
 public:
  explicit FoldedOrder(const Strings& strings) : strings_(strings) {
    common_ = strings.front().size();
    for (const QString& s : strings) {
      const qsizetype n = std::min(common_, s.size());
      qsizetype i = 0;
      while (i < n && s[i] == strings.front()[i]) ++i;
      common_ = i;
    }
    for (const QString& s : strings) {
      for (qsizetype u = common_; u < s.size() && narrow_; ++u) narrow_ = FoldAt(s, u) <= 0xFF;
    }
  }

  // A number whose order is the texts' order where two numbers differ:
  // four folded units when every unit of the texts fits in a byte, else the
  // first unit and the high bits of the second; zeros after a shorter text.
  std::uint32_t Prefix(std::uint32_t i) const {
    const QString& s = strings_[i];
    const auto unit = [&](qsizetype k) {
      return common_ + k < s.size() ? std::uint32_t(FoldAt(s, common_ + k)) : 0u;
    };
    if (narrow_) return (unit(0) << 24) | (unit(1) << 16) | (unit(2) << 8) | unit(3);
    return (unit(0) << 11) | (unit(1) >> 10);  // code points have 21 bits
  }

  int Compare(std::uint32_t a, std::uint32_t b) const {
    const QString& x = strings_[a];
    const QString& y = strings_[b];
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype u = common_; u < n; ++u) {
      if (x[u] == y[u]) continue;
      const char32_t fx = FoldAt(x, u);
      const char32_t fy = FoldAt(y, u);
      if (fx != fy) return fx < fy ? -1 : 1;
    }
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
  }

 private:
  // Unit u of s, case-folded; a low surrogate after a high one stands for
  // the folded code point of the pair.
  static char32_t FoldAt(const QString& s, qsizetype u) {
    const char16_t ch = s[u].unicode();
    if (ch < 0x80) return ch >= u'A' && ch <= u'Z' ? char32_t(ch + 32) : char32_t(ch);
    const char16_t last = u > 0 ? s[u - 1].unicode() : 0;
    return QChar::isLowSurrogate(ch) && QChar::isHighSurrogate(last)
               ? QChar::toCaseFolded(QChar::surrogateToUcs4(last, ch))
               : QChar::toCaseFolded(char32_t(ch));
  }

  const Strings& strings_;
  qsizetype common_ = 0;
  bool narrow_ = true;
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
template <class Strings>
void Permute(Strings& strings, const std::vector<SortItem>& order) {
  std::vector<bool> placed(std::size_t(strings.size()), false);
  for (std::size_t start = 0; start < std::size_t(strings.size()); ++start) {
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
template <class Strings, class Prefix, class Compare>
void SortByIndex(Strings& strings, Prefix prefixOf, Compare collate, bool unique,
                 bool caseSensitive) {
  const auto compare = [&](const SortItem& a, const SortItem& b) {
    if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix ? -1 : 1;
    const int c = collate(a.Index, b.Index);
    if (c != 0 || !caseSensitive) return c;
    return QString::compare(strings[a.Index], strings[b.Index], Qt::CaseSensitive);
  };
  std::vector<SortItem> order(std::size_t(strings.size()));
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
  strings.resize(decltype(strings.size())(kept));
}

// Puts the k entries that come first in the order `collate` gives (ties
// broken as SortByIndex breaks them) at the front, in that order; the others
// follow in no particular order. Only for entries of which no two are equal
// in that order: then the first k are what a whole sort would give.
template <class Strings, class Prefix, class Compare>
void SelectFirstByIndex(Strings& strings, std::size_t k, Prefix prefixOf, Compare collate,
                        bool caseSensitive) {
  const auto less = [&](const SortItem& a, const SortItem& b) {
    if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
    const int c = collate(a.Index, b.Index);
    if (c != 0 || !caseSensitive) return c < 0;
    return QString::compare(strings[a.Index], strings[b.Index], Qt::CaseSensitive) < 0;
  };
  std::vector<SortItem> order(std::size_t(strings.size()));
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = {prefixOf(i), i};
  k = std::min(k, order.size());
  std::partial_sort(order.begin(), order.begin() + std::ptrdiff_t(k), order.end(), less);
  Permute(strings, order);
}

// Runs `sort` with the prefix and the comparison of entries by index that
// the locale calls for: folded keys in the C locale, the collator's keys
// (and no prefix) otherwise.
template <class Strings, class Sort>
void WithCollation(const Strings& strings, Sort&& sort) {
  KeyCollator& kc = ThisThreadCollator();
  if (kc.cLocale) {
    const FoldedOrder<Strings> order(strings);
    sort([&](std::uint32_t i) { return order.Prefix(i); },
         [&](std::uint32_t a, std::uint32_t b) { return order.Compare(a, b); });
  } else {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(strings.size()));
    for (const QString& s : strings) keys.push_back(kc.collator.sortKey(s));
    sort([](std::uint32_t) { return std::uint32_t(0); },
         [&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]); });
  }
}

template <class Strings>
void SortImpl(Strings& strings, bool unique, bool caseSensitive) {
  if (strings.size() < 2) return;
  WithCollation(strings, [&](auto prefix, auto collate) {
    SortByIndex(strings, prefix, collate, unique, caseSensitive);
  });
}

}  // namespace

void SortUniqueByAnsiText(std::vector<QString>& strings, bool caseSensitive) {
  SortImpl(strings, true, caseSensitive);
}

void SortUniqueByAnsiText(QStringList& strings, bool caseSensitive) {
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
  if (std::size_t(items_.size()) + more > static_cast<std::size_t>(MaxListSize)) {
    throw EOutOfResources(QStringLiteral("Listenkapazität überschritten (%1)")
                              .arg(std::size_t(items_.size()) + more));
  }
}

const QString& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_.at(index);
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
  items_.insert(index, s);
  return index;
}

void TStringList::AddStrings(const QStringList& strings) { AddAll(strings); }

void TStringList::AddStrings(QStringList&& strings) { AddAll(std::move(strings)); }

void TStringList::AddStrings(const TStringList& other) { AddAll(other.items_); }

void TStringList::AddStrings(std::vector<QString>&& strings) {
  AddAll(QStringList(std::make_move_iterator(strings.begin()),
                     std::make_move_iterator(strings.end())));
}

void TStringList::AddAll(QStringList strings) {
  if (strings.isEmpty()) return;
  CheckRoom(std::size_t(strings.size()));
  if (!sorted_) {
    items_.append(std::move(strings));
    return;
  }
  // Entries present come first, so on a tie they are the ones kept, as if
  // each new entry had been added on its own.
  QStringList all = std::exchange(items_, {});
  all.append(std::move(strings));
  SortUniqueByAnsiText(all, caseSensitive_);
  items_ = std::move(all);
}

void TStringList::AddPresorted(QStringList&& strings) {
  if (!sorted_ || !items_.isEmpty()) {
    AddAll(std::move(strings));
    return;
  }
  CheckRoom(std::size_t(strings.size()));
  items_ = std::move(strings);
}

void TStringList::Insert(int index, const QString& s) {
  if (sorted_)
    throw EStringListError(QStringLiteral("Operation bei sortierten Listen nicht erlaubt"));
  if (index != Count()) CheckIndex(index);
  CheckRoom(1);
  items_.insert(index, s);
}

void TStringList::SetStrings(int index, const QString& s) {
  if (sorted_)
    throw EStringListError(QStringLiteral("Operation bei sortierten Listen nicht erlaubt"));
  CheckIndex(index);
  items_[index] = s;
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.removeAt(index);
}

bool TStringList::Find(const QString& s, int& index) const {
  if (!sorted_) {
    index = IndexOf(s);
    if (index >= 0) return true;
    index = Count();
    return false;
  }
  qsizetype lo = 0, hi = items_.size();
  while (lo < hi) {
    const qsizetype mid = lo + (hi - lo) / 2;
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
  for (qsizetype i = 0; i < items_.size(); ++i) {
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
  if (!sorted_) SortImpl(items_, false, false);
}

void TStringList::Assign(const QStringList& strings) {
  Clear();
  AddStrings(strings);
}

QStringList TStringList::ToStringList() const { return items_; }

}  // namespace pl
