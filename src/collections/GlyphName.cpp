#include "collections/GlyphName.h"

#include "platform/TextCompare.h"

#include <algorithm>

namespace pl {

QString GlyphItemText(const QString& text) {
  const qsizetype dot = text.indexOf(QLatin1Char('.'));
  return QStringLiteral("  ") + LowerAZ(dot < 0 ? text : text.left(dot)) + QStringLiteral(".bmp");
}

QString StoredNameFilePart(const QString& storedName) {
  const qsizetype cut =
      std::max(storedName.lastIndexOf(QLatin1Char('\\')), storedName.lastIndexOf(QLatin1Char('/')));
  return storedName.mid(cut + 1);
}

bool IsSafeFilePart(const QString& part) {
  return !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String("..") &&
         !part.contains(QChar(u'\0'));
}

bool SameGlyphText(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

int CompareGlyphText(const QString& a, const QString& b) { return AnsiCompareText(a, b); }

}  // namespace pl
