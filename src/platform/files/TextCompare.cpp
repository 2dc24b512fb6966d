/*
 * Orders text by the user's locale through one collator per thread, while the A to Z functions
 * change character codes directly and so give the same result in every locale.
 */
#include "platform/files/TextCompare.h"

#include <QCollator>

namespace pl {

namespace {

// A collator is not safe to share between threads; the search worker sorts too.
QCollator& ThisThreadCollator() {
  thread_local QCollator collator = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

}  // namespace

int AnsiCompareText(const QString& a, const QString& b) {
  return ThisThreadCollator().compare(a, b);
}

QString LowerAZ(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  }
  return out;
}

QString UpperAZ(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  }
  return out;
}

bool SameTextAZ(const QString& a, const QString& b) {
  // Mapping A to Z never changes the length, so unequal sizes settle it before two copies are
  // made.
  if (a.size() != b.size()) return false;
  return UpperAZ(a) == UpperAZ(b);
}

}  // namespace pl
