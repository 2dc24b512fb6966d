/*
 * Tests a text held in memory, or the lines of a list of files, against one wildcard pattern.
 * Changing the pattern or the case setting drops the compiled form, and the next test builds it
 * again. The file list and its joined text both pass through one splitter, so even reading the
 * source overwrites what the splitter held.
 */
#include "search/Match.h"

#include "platform/files/FileRead.h"
#include "search/Brkapart.h"

namespace pl {

TMatch::TMatch(QObject* owner) : QObject(owner), splitter_(new TBrkApart(this)) {
  splitter_->SetBreakString(QStringLiteral(";"));
  splitter_->SetAllowEmptyString(false);
}

TMatch::~TMatch() = default;

void TMatch::SetCaseSensitive(bool value) {
  if (value == caseSensitive_) return;
  caseSensitive_ = value;
  compiled_.reset();
}

// Takes off the two stars that SetPattern added: "ab" is held as "*ab*", and mid(1, 2) gives "ab".
// Fewer than two characters means that no pattern was set yet.
QString TMatch::Pattern() const {
  return storedPattern_.size() < 2 ? QString() : storedPattern_.mid(1, storedPattern_.size() - 2);
}

void TMatch::SetPattern(const QString& value) {
  storedPattern_ = QLatin1Char('*') + value + QLatin1Char('*');
  compiled_.reset();
}

QString TMatch::Source() const {
  if (!sourceIsFile_) return sourceText_;
  splitter_->SetStringList(sourceFiles_);
  splitter_->Combine();
  return splitter_->BaseString();
}

void TMatch::SetSource(const QString& value) {
  if (!sourceIsFile_) {
    sourceText_ = value;
    return;
  }
  splitter_->SetBaseString(value);
  splitter_->BreakApart();
  sourceFiles_.Clear();
  sourceFiles_.AddStrings(splitter_->StringList());
}

const TContentPattern& TMatch::Compiled() const {
  if (!compiled_) compiled_ = std::make_unique<TContentPattern>(storedPattern_, caseSensitive_);
  return *compiled_;
}

bool TMatch::Matches() const {
  const TContentPattern& pattern = Compiled();
  if (!sourceIsFile_) return pattern.MatchText(sourceText_);
  bool result = false;
  for (const QString& name : sourceFiles_) {
    // Every file is read, also once a line has matched.
    TFileReader file(name);
    const bool matched = pattern.MatchFile(file, name, /*scan=*/!result);
    result = result || matched;
  }
  return result;
}

}  // namespace pl
