#pragma once

#include <QString>

namespace pl {

// Compares two texts without regard to case, in the collation of the user's
// locale: the order of sorted lists. Negative, zero or positive.
int AnsiCompareText(const QString& a, const QString& b);
// Letter case of A to Z only: other letters (accented ones, say) stay as they are.
QString LowerAZ(const QString& text);
QString UpperAZ(const QString& text);
// Equal when the texts differ at most in the case of the letters A to Z.
bool SameTextAZ(const QString& a, const QString& b);

}  // namespace pl
