#include "sources/NameFilter.h"

#include <algorithm>

namespace pl {

namespace {

// The file name of a full path, without asking the file system: a filter
// looks at every name of the list at each key.
QStringView FileNameOf(const QString& path) {
  qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
  cut = std::max(cut, path.lastIndexOf(QLatin1Char('\\')));
#endif
  return QStringView(path).mid(cut + 1);
}

}  // namespace

TNameFilter::TNameFilter(const QString& text)
    : text_(text),
      mask_(text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'))),
      everything_(text == QLatin1String("*.*")),
      wildcard_(mask_ ? QStringView(text) : QStringView(), false) {}

bool TNameFilter::Matches(QStringView fileName) const {
  if (text_.isEmpty()) return true;
  if (mask_) return everything_ || wildcard_.Matches(fileName);
  return fileName.contains(text_, Qt::CaseInsensitive);
}

QStringList TNameFilter::Apply(const QStringList& entries) const {
  if (text_.isEmpty()) return entries;
  QStringList kept;
  for (const QString& path : entries) {
    const QStringView name = FileNameOf(path);
    if (Matches(name)) kept.append(path);
  }
  return kept;
}

std::pair<QString, QString> TNameFilter::StatusTexts(const QString& text, int shown, int whole) {
  return {QStringLiteral("Filter: ") + text, QStringLiteral("%1 of %2").arg(shown).arg(whole)};
}

}  // namespace pl
