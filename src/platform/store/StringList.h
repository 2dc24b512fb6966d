#pragma once

#include "platform/files/Exception.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pl {

// An index out of range, an edit that a sorted list does not allow.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// The framework's string list. Unsorted, it keeps entries in the order they
// were added. With the sorted flag set it keeps them in the order of
// AnsiCompareText (the locale's collation, without regard to case) and holds
// no two entries that compare equal: adding one equal to an entry present
// drops the new one, so the first one stays.
//
// With CaseSensitive set, entries that differ only in letter case are two
// entries (ordered by their exact text among themselves): on a file system
// that tells "A.bmp" from "a.bmp" those are two files.
//
// Bulk additions (AddStrings, setting the flag) collect and sort once, so
// filling a sorted list with n entries costs O(n log n), not n insertions.
class TStringList {
 public:
  // The framework's largest list; adding beyond it throws EOutOfResources.
  static constexpr int MaxListSize = 134217727;

  TStringList() = default;
  explicit TStringList(const QStringList& strings) { AddStrings(strings); }

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.isEmpty(); }

  // Throws EStringListError for an index outside 0 .. Count() - 1.
  const QString& Strings(int index) const;
  const QString& operator[](int index) const { return Strings(index); }

  // Appends (unsorted) or inserts in sorted position. Returns the entry's
  // index; for a dropped duplicate, the index of the entry already present.
  int Add(const QString& s);
  // Adds every entry, with the same result as adding them one by one.
  void AddStrings(const QStringList& strings);
  void AddStrings(QStringList&& strings);
  void AddStrings(std::vector<QString>&& strings);
  void AddStrings(const TStringList& other);
  // For a sorted list: entries already in its order and without duplicates,
  // as SortUniqueByAnsiText leaves them. An empty list takes them as they
  // are, in O(1); otherwise this is AddStrings.
  void AddPresorted(QStringList&& strings);
  // Only for unsorted lists; index may be Count() (append).
  void Insert(int index, const QString& s);
  // Replaces one entry; only for unsorted lists.
  void SetStrings(int index, const QString& s);
  void Delete(int index);
  void Clear() { items_.clear(); }

  // Position of an entry equal to s (AnsiCompareText), or -1.
  int IndexOf(const QString& s) const;
  // Sorted lists: binary search. True when an equal entry exists; index is
  // its position, or where s would go.
  bool Find(const QString& s, int& index) const;

  bool Sorted() const { return sorted_; }
  // Setting the flag sorts the list and drops later duplicates.
  void SetSorted(bool sorted);
  // Sorts an unsorted list in place (stable); duplicates stay.
  void Sort();
  // Off at creation.
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);

  // Replaces the entries with those of `strings`.
  void Assign(const QStringList& strings);
  // The entries, sharing them (no copy until one side changes): a found list
  // may hold a million.
  QStringList ToStringList() const;

  QStringList::const_iterator begin() const { return items_.begin(); }
  QStringList::const_iterator end() const { return items_.end(); }

  bool operator==(const TStringList& other) const = default;

 private:
  void CheckIndex(int index) const;
  int CompareEntries(const QString& a, const QString& b) const;
  void CheckRoom(std::size_t more) const;
  void AddAll(QStringList strings);

  QStringList items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
};

// Sorts by AnsiCompareText, stable, then keeps the first of every run of
// equal entries. O(n log n): each text gets its collation key once. With
// caseSensitive, only entries of exactly the same text are equal, and those
// the collation finds equal are ordered by their exact text.
void SortUniqueByAnsiText(std::vector<QString>& strings, bool caseSensitive = false);
void SortUniqueByAnsiText(QStringList& strings, bool caseSensitive = false);
// Stable sort by AnsiCompareText; equal entries stay.
void SortByAnsiText(std::vector<QString>& strings);
// Puts the first k entries of SortUniqueByAnsiText's order at the front, in
// that order, and the others after them in no particular order, in
// O(n log k): for the first page of a long list. Only for entries of which
// no two are equal in that order (so none would be dropped); with
// caseSensitive, that is no two of exactly the same text.
void SelectFirstByAnsiText(std::vector<QString>& strings, std::size_t k, bool caseSensitive);

}  // namespace pl
