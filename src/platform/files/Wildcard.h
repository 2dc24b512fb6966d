#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pl {

// Reads one character from bytes: a valid UTF-8 sequence is one character,
// any other byte is one character of Windows-1252, so that text written on
// Windows reads right. Returns the number of bytes taken (at least 1). With
// `more` set (further bytes will follow) and the bytes ending inside what
// may still become a valid sequence, returns 0 instead.
int DecodeChar(const unsigned char* p, std::size_t len, char32_t& c, bool more = false);

// A compiled wildcard pattern: "*" matches any run of characters (the empty
// run too), "?" exactly one character, every other character itself; without
// case sensitivity the letters a-z match A-Z and nothing else changes. There
// is no escape. The match covers the whole subject.
//
// It runs as a bit-parallel automaton over the pattern's positions, one step
// per character of the subject: linear in the subject, no backtracking, and
// fed piece by piece when the subject does not fit in memory at once.
class TWildcard {
 public:
  using Word = std::uint64_t;

  // The empty pattern: matches only the empty subject.
  TWildcard() : TWildcard(QStringView(), true) {}
  TWildcard(QStringView pattern, bool caseSensitive);

  bool Matches(QStringView subject) const;       // characters as UTF-16 code points
  bool Matches(std::string_view subject) const;  // characters as DecodeChar reads them

  // Step by step: a state is Words() words.
  int Words() const { return words_; }
  void Begin(Word* state) const;
  void Step(Word* state, char32_t c) const;
  bool Accepts(const Word* state) const;
  // No continuation can match any more.
  bool Dead(const Word* state) const;
  // Every continuation matches (the pattern's final "*" has been reached).
  bool Settled(const Word* state) const;

  // True for "*", "*text*" and the like: one literal between two stars (a
  // lone star has the empty literal); `literal` receives it.
  bool IsStarLiteralStar(QString* literal) const;

 private:
  enum class Kind : unsigned char { Star, Any, Char };
  struct Token {
    Kind kind;
    char32_t c;
  };
  const Word* CharMask(char32_t c) const;

  std::vector<Token> tokens_;
  int words_ = 1;
  std::vector<Word> star_;           // bit j: token j is "*"
  std::vector<Word> any_;            // bit j: token j is "?"
  std::vector<Word> ascii_;          // 128 masks: tokens that take this character
  std::vector<char32_t> wideChars_;  // sorted characters of 128 and above in the pattern
  std::vector<Word> wideMasks_;      // their masks, in the same order
};

}  // namespace pl
