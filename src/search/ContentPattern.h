#pragma once

#include "platform/files/Wildcard.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pl {

class TFileReader;

// Thrown out of a file read when the caller's cancel flag is set.
struct TMatchCancelled {};

// The content matcher's rules over one pattern as the matcher stores it
// ("*" + Pattern + "*", or empty before a pattern was set), compiled once for
// many subjects. A pattern that is one plain text between the two stars is
// searched for directly; any other runs through the wildcard automaton.
class TContentPattern {
 public:
  TContentPattern(const QString& storedPattern, bool caseSensitive);
  TContentPattern(const TContentPattern&) = delete;
  TContentPattern& operator=(const TContentPattern&) = delete;

  // Text mode: the wildcard match of the whole text, up to its first NUL.
  bool MatchText(const QString& text) const;

  // File mode over a file's bytes, fed piece by piece however they are cut:
  // the text ends at its first NUL; lines end at CR, LF or CR LF; the answer
  // is whether some line matches. Characters are read by DecodeChar.
  class Scan {
   public:
    explicit Scan(const TContentPattern& pattern);
    // Returns false once the answer is known and no more bytes are needed.
    bool Feed(const char* bytes, std::size_t n);
    bool Finish();

   private:
    void FeedLiteral(const unsigned char* p, std::size_t n);
    void FeedAutomaton(const unsigned char* p, std::size_t n);
    void StepChar(char32_t c);
    void EndLine();

    const TContentPattern& pattern_;
    bool matched_ = false;
    bool ended_ = false;    // at the NUL
    bool anyChar_ = false;  // the text holds a line
    // automaton
    std::vector<TWildcard::Word> state_;
    bool lineChars_ = false;
    bool lastCR_ = false;
    bool skipLine_ = false;  // the line can no longer match
    unsigned char pending_[4] = {};
    std::size_t pendingCount_ = 0;
    // literal: the last bytes of what came before, for a match across pieces
    std::string carry_;
  };

  // Reads the whole file and scans it when `scan` is set. Only a regular
  // file can be read: anything else, like a file that does not open (the
  // reader then is not open), throws EFOpenError with displayName; a failed
  // read throws EReadError. Between reads, a set `cancel` throws
  // TMatchCancelled.
  bool MatchFile(TFileReader& file, const QString& displayName, bool scan = true,
                 const std::atomic<bool>* cancel = nullptr) const;

 private:
  bool FindLiteral(const unsigned char* s, std::size_t n) const;

  bool always_ = false;       // no pattern at all: every subject matches
  bool literal_ = false;      // "*text*" with plain ASCII text
  bool neverInLine_ = false;  // the literal holds a line break
  TWildcard wildcard_;
  bool foldCase_ = false;     // the text's a-z are read as A-Z
  std::string literalBytes_;  // folded to upper case without case sensitivity
  // Over literalBytes_, which it points into: the pattern is neither copied
  // nor moved.
  std::optional<std::boyer_moore_horspool_searcher<const unsigned char*>> searcher_;
};

}  // namespace pl
