/*
 * Converts between one text and its list of pieces, each direction overwriting the other side's
 * old value.
 */
#include "search/Brkapart.h"

namespace pl {

TBrkApart::TBrkApart(QObject* owner) : QObject(owner) {}

void TBrkApart::SetStringList(const TStringList& list) {
  // Clearing first would empty the source if it were the same list.
  if (&list == &stringList_) return;
  stringList_.Clear();
  stringList_.AddStrings(list);
}

void TBrkApart::BreakApart() {
  stringList_.Clear();
  std::vector<QString> pieces;
  qsizetype from = 0;
  for (;;) {
    const qsizetype at =
        breakString_.isEmpty() ? -1 : baseString_.indexOf(breakString_, from, Qt::CaseSensitive);
    const qsizetype end = at < 0 ? baseString_.size() : at;
    // "a;;b" gives "a" and "b", or "a", "" and "b" when empty pieces count.
    if (end > from || allowEmptyString_) pieces.push_back(baseString_.mid(from, end - from));
    if (at < 0) break;
    from = at + breakString_.size();
  }
  stringList_.AddStrings(std::move(pieces));
}

void TBrkApart::Combine() {
  if (stringList_.IsEmpty()) {
    baseString_.clear();
    return;
  }
  QString text = stringList_[0];
  for (int i = 1; i < stringList_.Count(); ++i) {
    const QString& piece = stringList_[i];
    // A skipped piece drops its separator too, yet an empty first piece still leaves a leading
    // one: "" and "b" give ";b".
    if (!piece.isEmpty() || allowEmptyString_) {
      text += breakString_;
      text += piece;
    }
  }
  baseString_ = text;
}

}  // namespace pl
