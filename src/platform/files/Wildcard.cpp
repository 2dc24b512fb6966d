/*
 * Turns a pattern into bit masks and runs a subject through them one character at a time. In a
 * state, bit j set means that the first j tokens can match what has been read so far; bit m, past
 * the last of m tokens, means a full match. Begin must come first, then Step for each character,
 * then Accepts; Dead and Settled allow an early end. The caller owns the state, and matching only
 * reads the masks.
 */
#include "platform/files/Wildcard.h"

#include "platform/files/Cp1252.h"

#include <algorithm>

namespace pl {

namespace {

inline char32_t FoldAZ(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

constexpr TWildcard::Word kOne = 1;

}  // namespace

// Needs at least one byte, since p[0] is read unchecked. A broken sequence gives up only its first
// byte, and the next call starts at the byte after it: E2 82 41 yields three characters, not one.
int DecodeChar(const unsigned char* p, std::size_t len, char32_t& c, bool more) {
  const unsigned b0 = p[0];
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  int n = 0;
  unsigned lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    c = Cp1252(b0);
    return 1;
  }
  for (int i = 1; i < n; ++i) {
    if (static_cast<std::size_t>(i) >= len) {
      if (more) return 0;
      c = Cp1252(b0);
      return 1;
    }
    const unsigned b = p[i];
    if (b < lo || b > hi) {
      c = Cp1252(b0);
      return 1;
    }
    // Only the second byte can have a narrowed range; the later ones take all of 80 to BF.
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
  }
  c = cp;
  return n;
}

TWildcard::TWildcard(QStringView pattern, bool caseSensitive) {
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = pattern[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && pattern[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(pattern[i].unicode(), pattern[i + 1].unicode());
      ++i;
    }
    if (c == U'*') {
      // A run of stars means what one star means; one keeps the automaton simple.
      if (tokens_.empty() || tokens_.back().kind != Kind::Star) tokens_.push_back({Kind::Star, 0});
    } else if (c == U'?') {
      tokens_.push_back({Kind::Any, 0});
    } else {
      tokens_.push_back({Kind::Char, caseSensitive ? c : FoldAZ(c)});
    }
  }
  const std::size_t m = tokens_.size();
  // A state needs m + 1 bits, for positions 0 to m, rounded up to whole words: 63 tokens fit in
  // one word, 64 need two.
  words_ = static_cast<int>((m + 1 + 63) / 64);
  const std::size_t w = static_cast<std::size_t>(words_);
  star_.assign(w, 0);
  any_.assign(w, 0);
  for (std::size_t j = 0; j < m; ++j) {
    const Word bit = kOne << (j % 64);
    if (tokens_[j].kind == Kind::Star) star_[j / 64] |= bit;
    if (tokens_[j].kind == Kind::Any) any_[j / 64] |= bit;
    if (tokens_[j].kind == Kind::Char && tokens_[j].c >= 128) wideChars_.push_back(tokens_[j].c);
  }
  // Sorted and without duplicates, because the lookups are binary searches and the index found is
  // also the row in wideMasks_.
  std::sort(wideChars_.begin(), wideChars_.end());
  wideChars_.erase(std::unique(wideChars_.begin(), wideChars_.end()), wideChars_.end());

  ascii_.assign(128 * w, 0);
  wideMasks_.assign(wideChars_.size() * w, 0);
  // A "?" takes every character, so each row starts with those bits.
  for (std::size_t c = 0; c < 128; ++c) std::copy(any_.begin(), any_.end(), ascii_.begin() + c * w);
  for (std::size_t k = 0; k < wideChars_.size(); ++k) {
    std::copy(any_.begin(), any_.end(), wideMasks_.begin() + k * w);
  }
  for (std::size_t j = 0; j < m; ++j) {
    if (tokens_[j].kind != Kind::Char) continue;
    const Word bit = kOne << (j % 64);
    const char32_t c = tokens_[j].c;
    if (c < 128) {
      ascii_[c * w + j / 64] |= bit;
      // Tokens are stored folded to capitals, but the subject is not folded: a pattern "a" sets
      // its bit in rows 65 and 97.
      if (!caseSensitive && c >= U'A' && c <= U'Z') ascii_[(c + 32) * w + j / 64] |= bit;
    } else {
      const auto k = static_cast<std::size_t>(
          std::lower_bound(wideChars_.begin(), wideChars_.end(), c) - wideChars_.begin());
      wideMasks_[k * w + j / 64] |= bit;
    }
  }
}

const TWildcard::Word* TWildcard::CharMask(char32_t c) const {
  const std::size_t w = static_cast<std::size_t>(words_);
  if (c < 128) return &ascii_[c * w];
  const auto it = std::lower_bound(wideChars_.begin(), wideChars_.end(), c);
  if (it != wideChars_.end() && *it == c) {
    return &wideMasks_[static_cast<std::size_t>(it - wideChars_.begin()) * w];
  }
  // A character that the pattern does not name can only be taken by "?".
  return any_.data();
}

void TWildcard::Begin(Word* state) const {
  std::fill(state, state + words_, Word{0});
  state[0] = 1;
  // A leading star also matches the empty run, so position 1 is open before anything is read.
  if (!tokens_.empty() && tokens_[0].kind == Kind::Star) state[0] |= 2;
}

void TWildcard::Step(Word* state, char32_t c) const {
  const Word* mask = CharMask(c);
  if (words_ == 1) {
    const Word d = state[0];
    // With "a*b" the state starts as 1. Reading "a" moves it to 2, and the star there opens the
    // next position: 6. Reading "b" gives 8 from the move and 2 from the star that stays, then 4
    // again: 14, whose bit 3 accepts.
    Word next = ((d & mask[0]) << 1) | (d & star_[0]);
    next |= (next & star_[0]) << 1;
    state[0] = next;
    return;
  }
  // Positions that took the character move on one; stars stay; then every
  // star reached also lets the next position begin (stars never follow stars).
  Word carry = 0;
  for (int w = 0; w < words_; ++w) {
    const Word d = state[w];
    const Word moved = d & mask[w];
    state[w] = (moved << 1) | carry | (d & star_[w]);
    // Bit 63 would be lost in the shift; it becomes bit 0 of the next word.
    carry = moved >> 63;
  }
  carry = 0;
  for (int w = 0; w < words_; ++w) {
    const Word stars = state[w] & star_[w];
    state[w] |= (stars << 1) | carry;
    carry = stars >> 63;
  }
}

bool TWildcard::Accepts(const Word* state) const {
  const std::size_t m = tokens_.size();
  return (state[m / 64] >> (m % 64)) & 1;
}

// Step only moves or keeps bits that are set, so an empty state stays empty.
bool TWildcard::Dead(const Word* state) const {
  for (int w = 0; w < words_; ++w) {
    if (state[w]) return false;
  }
  return true;
}

bool TWildcard::Settled(const Word* state) const {
  if (tokens_.empty() || tokens_.back().kind != Kind::Star) return false;
  const std::size_t j = tokens_.size() - 1;
  // A live final star keeps its own bit on every character and sets bit m again, so the match can
  // no longer be lost.
  return (state[j / 64] >> (j % 64)) & 1;
}

namespace {
// A state on the stack for the usual short pattern.
class StateBuffer {
 public:
  explicit StateBuffer(int words) {
    if (words > kSmall) big_.resize(static_cast<std::size_t>(words));
  }
  TWildcard::Word* data() { return big_.empty() ? small_ : big_.data(); }

 private:
  // Four words hold patterns of up to 255 tokens without a heap allocation.
  static constexpr int kSmall = 4;
  TWildcard::Word small_[kSmall] = {};
  std::vector<TWildcard::Word> big_;
};
}  // namespace

bool TWildcard::Matches(QStringView subject) const {
  StateBuffer state(words_);
  Begin(state.data());
  const qsizetype n = subject.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (Settled(state.data())) return true;
    char32_t c = subject[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && subject[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(subject[i].unicode(), subject[i + 1].unicode());
      ++i;
    }
    Step(state.data(), c);
    if (Dead(state.data())) return false;
  }
  return Accepts(state.data());
}

bool TWildcard::Matches(std::string_view subject) const {
  StateBuffer state(words_);
  Begin(state.data());
  const auto* p = reinterpret_cast<const unsigned char*>(subject.data());
  std::size_t left = subject.size();
  while (left > 0) {
    if (Settled(state.data())) return true;
    char32_t c = 0;
    // Without `more` at least one byte is taken, even from a sequence cut off at the end, so the
    // loop always advances.
    const int taken = DecodeChar(p, left, c);
    p += taken;
    left -= static_cast<std::size_t>(taken);
    Step(state.data(), c);
    if (Dead(state.data())) return false;
  }
  return Accepts(state.data());
}

// The literal is built from the tokens, so without case sensitivity its letters a-z come out as
// capitals. `literal` may be null, and is left untouched when the result is false.
bool TWildcard::IsStarLiteralStar(QString* literal) const {
  const std::size_t m = tokens_.size();
  if (m == 0 || tokens_.front().kind != Kind::Star || tokens_.back().kind != Kind::Star) {
    return false;
  }
  QString text;
  for (std::size_t j = 1; j + 1 < m; ++j) {
    if (tokens_[j].kind != Kind::Char) return false;
    const char32_t c = tokens_[j].c;
    text += QString::fromUcs4(&c, 1);
  }
  if (literal) *literal = text;
  return true;
}

}  // namespace pl
