#include "sources/NameFilter.h"

#include <algorithm>

namespace pl {

namespace {

// Without regard to case, as QStringView::contains folds it, for a needle
// of ASCII characters already folded: a name's ASCII letters are lowered
// at once, any other character folded as Qt folds it (some fold to ASCII).
bool ContainsAscii(QStringView name, QStringView folded) {
  const qsizetype n = name.size();
  const qsizetype m = folded.size();
  const QChar* s = name.data();
  const QChar* f = folded.data();
  auto fold = [](QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
    // The Kelvin sign U+212A folds to "k" here, so an ASCII needle can match a name that is not
    // ASCII.
    return c.toCaseFolded().unicode();
  };
  // A needle longer than the name never enters the loop.
  for (qsizetype i = 0; i + m <= n; ++i) {
    qsizetype j = 0;
    while (j < m && fold(s[i + j]) == f[j].unicode()) ++j;
    if (j == m) return true;
  }
  return false;
}

bool IsAscii(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

TNameFilter::TNameFilter(const QString& text)
    : text_(text),
      folded_(text.toCaseFolded()),
      ascii_(IsAscii(text)),
      mask_(text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'))),
      everything_(text == QLatin1String("*.*")),
      wildcard_(mask_ ? QStringView(text) : QStringView(), false) {
  static const QLatin1String kContext("context:");
  if (text.startsWith(kContext, Qt::CaseInsensitive)) {
    contextual_ = true;
    context_ = text.mid(kContext.size()).trimmed().toCaseFolded();
  }
}

bool TNameFilter::Matches(QStringView fileName) const {
  if (text_.isEmpty()) return true;
  if (mask_) return everything_ || wildcard_.Matches(fileName);
  if (ascii_) return ContainsAscii(fileName, folded_);
  return fileName.contains(text_, Qt::CaseInsensitive);
}

QStringList TNameFilter::Apply(const QStringList& entries, const TGlyphSourceKind& kind) const {
  if (text_.isEmpty()) return entries;
  QStringList kept;
  if (contextual_ && kind.HasContexts()) {
    for (const QString& entry : entries) {
      if (kind.EntryContext(entry).toCaseFolded().startsWith(context_)) kept.append(entry);
    }
    return kept;
  }
  for (const QString& entry : entries) {
    if (Matches(kind.EntryName(entry))) kept.append(entry);
  }
  return kept;
}

bool TNameFilter::Narrows(const TNameFilter& wider) const {
  // A context filter narrows only a shorter one of its kind: it is a name
  // filter as well, for kinds without contexts.
  if (contextual_ != wider.contextual_) return false;
  if (contextual_) return context_.startsWith(wider.context_);
  return !mask_ && !wider.mask_ && folded_.contains(wider.folded_);
}

void TFilteredLists::Reset(const QStringList& whole,
                           std::shared_ptr<const TGlyphSourceKind> kind) {
  whole_ = whole;
  kind_ = std::move(kind);
  recent_.clear();
}

QStringList TFilteredLists::Apply(const TNameFilter& filter) {
  if (filter.Empty()) return whole_;
  const QStringList* from = &whole_;
  for (auto it = recent_.begin(); it != recent_.end(); ++it) {
    if (it->first.Text() == filter.Text()) {
      // Found again: the newest now.
      std::rotate(it, it + 1, recent_.end());
      return recent_.back().second;
    }
    if (filter.Narrows(it->first) && it->second.size() < from->size()) from = &it->second;
  }
  QStringList kept = filter.Apply(*from, *kind_);
  if (recent_.size() == kKept) recent_.erase(recent_.begin());
  recent_.emplace_back(filter, kept);
  return kept;
}

std::pair<QString, QString> TNameFilter::StatusTexts(const QString& text, int shown, int whole) {
  // The typed text is joined on, not passed through arg, so a "%1" in it stays as typed.
  return {QStringLiteral("Filter: ") + text, QStringLiteral("%1 of %2").arg(shown).arg(whole)};
}

}  // namespace pl
