#pragma once

#include <QCollator>
#include <QString>

namespace pl {

// Compares two texts without regard to case, in the collation of the user's
// locale: the order of sorted lists. Negative, zero or positive.
int AnsiCompareText(const QString& a, const QString& b);
// The collation key of a text, from the collator settings of AnsiCompareText,
// for sorting many texts fast. Keys compare as AnsiCompareText does, but in
// the C locale Qt's keys are the UTF-8 bytes, which keep letter case.
QCollatorSortKey TextSortKey(const QString& text);

// Letter case of A to Z only: other letters (accented ones, say) stay as they are.
QString LowerAZ(const QString& text);
QString UpperAZ(const QString& text);
// Equal when the texts differ at most in the case of the letters A to Z.
bool SameTextAZ(const QString& a, const QString& b);

}  // namespace pl
