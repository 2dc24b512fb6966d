#include "collections/GlyphName.h"

#include "platform/TextCompare.h"

#include <algorithm>

namespace pl {

QString GlyphBaseName(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('.') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
      return text.left(i);
  }
  return text;
}

QString GlyphItemText(const QString& text) {
  return QStringLiteral("  ") + LowerAZ(GlyphBaseName(text)) + QStringLiteral(".bmp");
}

QString StoredNameFilePart(const QString& storedName) {
  const qsizetype cut =
      std::max(storedName.lastIndexOf(QLatin1Char('\\')), storedName.lastIndexOf(QLatin1Char('/')));
  return storedName.mid(cut + 1);
}

QString ExtractedFileName(const QString& storedName) {
  const QString part = StoredNameFilePart(storedName);
  qsizetype first = 0;
  qsizetype end = part.size();
  while (first < end && part[first] == QLatin1Char(' ')) ++first;
  while (end > first && part[end - 1] == QLatin1Char(' ')) --end;
  return part.mid(first, end - first);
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
