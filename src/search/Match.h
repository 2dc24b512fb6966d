#pragma once

#include "platform/store/StringList.h"
#include "search/ContentPattern.h"

#include <QObject>
#include <QString>

#include <memory>

namespace pl {

class TBrkApart;

// Tells whether a text, or any line of a set of text files, contains a part
// that matches a wildcard pattern ("*" any run, "?" one character, a-z equal
// to A-Z unless CaseSensitive). The file search uses one for its content
// filter.
class TMatch : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive)
  Q_PROPERTY(QString Pattern READ Pattern WRITE SetPattern)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(bool SourceIsFile READ SourceIsFile WRITE SetSourceIsFile)

 public:
  explicit TMatch(QObject* owner = nullptr);
  ~TMatch() override;

  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);
  // Reads back exactly what was written; held as "*" + value + "*".
  QString Pattern() const;
  void SetPattern(const QString& value);
  // With SourceIsFile: the ";"-separated file names (empty pieces dropped);
  // otherwise the text itself. Each mode keeps its own value.
  QString Source() const;
  void SetSource(const QString& value);
  bool SourceIsFile() const { return sourceIsFile_; }
  void SetSourceIsFile(bool value) { sourceIsFile_ = value; }

  // True when the source contains a part that matches Pattern: the text, or
  // some line of the files (each file is read to its end, all of them).
  // A file that cannot be opened or read throws the framework's file error.
  bool Matches() const;

 private:
  const TContentPattern& Compiled() const;

  bool caseSensitive_ = false;
  bool sourceIsFile_ = false;
  TStringList sourceFiles_;
  QString sourceText_;
  QString storedPattern_;
  TBrkApart* splitter_;
  mutable std::unique_ptr<TContentPattern> compiled_;
};

}  // namespace pl
