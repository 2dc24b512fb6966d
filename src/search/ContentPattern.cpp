#include "search/ContentPattern.h"

#include "platform/files/Exception.h"
#include "platform/files/FileRead.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstring>
#include <iterator>
#include <utility>

namespace pl {

namespace {

// The pattern and the texts end at their first NUL, as C strings would.
QStringView UpToNul(const QString& s) {
  const qsizetype nul = s.indexOf(QChar(0));
  return nul < 0 ? QStringView(s) : QStringView(s).left(nul);
}

constexpr std::size_t kReadSize = std::size_t{256} * 1024;

constexpr std::array<unsigned char, 256> kUpper = [] {
  std::array<unsigned char, 256> upper{};
  for (int b = 0; b < 256; ++b)
    upper[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
  return upper;
}();

// A text's bytes with the letters a-z read as A-Z, as the literal was folded
// without case sensitivity: the standard searcher then keeps its table of
// bytes, which a comparison of its own would make a hash map.
class TUpperBytes {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = unsigned char;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = unsigned char;

  TUpperBytes() = default;
  explicit TUpperBytes(const unsigned char* p) : p_(p) {}

  unsigned char operator*() const { return kUpper[*p_]; }
  unsigned char operator[](difference_type n) const { return kUpper[p_[n]]; }
  TUpperBytes& operator++() { return *this += 1; }
  TUpperBytes operator++(int) { return std::exchange(*this, *this + 1); }
  TUpperBytes& operator--() { return *this -= 1; }
  TUpperBytes operator--(int) { return std::exchange(*this, *this - 1); }
  TUpperBytes& operator+=(difference_type n) {
    p_ += n;
    return *this;
  }
  TUpperBytes& operator-=(difference_type n) { return *this += -n; }
  friend TUpperBytes operator+(TUpperBytes it, difference_type n) { return it += n; }
  friend TUpperBytes operator-(TUpperBytes it, difference_type n) { return it -= n; }
  friend difference_type operator-(TUpperBytes a, TUpperBytes b) { return a.p_ - b.p_; }
  friend bool operator==(TUpperBytes a, TUpperBytes b) { return a.p_ == b.p_; }
  // The searcher calls neither of these two, but a random-access iterator
  // has them.
  [[maybe_unused]] friend TUpperBytes operator+(difference_type n, TUpperBytes it) {
    return it += n;
  }
  [[maybe_unused]] friend auto operator<=>(TUpperBytes a, TUpperBytes b) { return a.p_ <=> b.p_; }

 private:
  const unsigned char* p_ = nullptr;
};

}  // namespace

TContentPattern::TContentPattern(const QString& storedPattern, bool caseSensitive)
    : wildcard_(UpToNul(storedPattern), caseSensitive) {
  const QStringView pattern = UpToNul(storedPattern);
  always_ = pattern.isEmpty();
  QString literal;
  if (!always_ && wildcard_.IsStarLiteralStar(&literal)) {
    bool ascii = true;
    for (const QChar c : literal) ascii = ascii && c.unicode() < 128;
    // Plain ASCII text is found in the bytes exactly where it is found among
    // the characters, whether the bytes read as UTF-8 or as Windows-1252.
    if (ascii) {
      literal_ = true;
      literalBytes_ = literal.toStdString();
      neverInLine_ = literal.contains(QLatin1Char('\r')) || literal.contains(QLatin1Char('\n'));
      foldCase_ = !caseSensitive;
      const auto* bytes = reinterpret_cast<const unsigned char*>(literalBytes_.data());
      searcher_.emplace(bytes, bytes + literalBytes_.size());
    }
  }
}

bool TContentPattern::MatchText(const QString& text) const {
  if (always_) return true;
  return wildcard_.Matches(UpToNul(text));
}

bool TContentPattern::FindLiteral(const unsigned char* s, std::size_t n) const {
  if (!foldCase_) return (*searcher_)(s, s + n).first != s + n;
  const TUpperBytes first(s);
  const TUpperBytes last(s + n);
  return (*searcher_)(first, last).first != last;
}

TContentPattern::Scan::Scan(const TContentPattern& pattern) : pattern_(pattern) {
  state_.resize(static_cast<std::size_t>(pattern.wildcard_.Words()));
  pattern.wildcard_.Begin(state_.data());
}

bool TContentPattern::Scan::Feed(const char* bytes, std::size_t n) {
  if (matched_ || ended_) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  if (const void* nul = std::memchr(p, 0, n)) {
    n = static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - p);
    ended_ = true;
  }
  if (n > 0) anyChar_ = true;
  if (pattern_.always_) {
    matched_ = anyChar_;
  } else if (pattern_.literal_) {
    FeedLiteral(p, n);
  } else {
    FeedAutomaton(p, n);
  }
  return !(matched_ || ended_);
}

void TContentPattern::Scan::FeedLiteral(const unsigned char* p, std::size_t n) {
  // A line break in the text to find: no single line can hold it.
  if (pattern_.neverInLine_ || n == 0) return;
  const std::size_t len = pattern_.literalBytes_.size();
  if (len == 0) {
    matched_ = true;  // every line holds the empty text
    return;
  }
  const std::size_t keep = len - 1;
  if (!carry_.empty()) {
    std::string joint = carry_;
    joint.append(reinterpret_cast<const char*>(p), std::min(n, keep));
    if (pattern_.FindLiteral(reinterpret_cast<const unsigned char*>(joint.data()), joint.size())) {
      matched_ = true;
      return;
    }
  }
  if (pattern_.FindLiteral(p, n)) {
    matched_ = true;
    return;
  }
  if (n >= keep) {
    carry_.assign(reinterpret_cast<const char*>(p + n - keep), keep);
  } else {
    carry_.append(reinterpret_cast<const char*>(p), n);
    if (carry_.size() > keep) carry_.erase(0, carry_.size() - keep);
  }
}

void TContentPattern::Scan::StepChar(char32_t c) {
  lineChars_ = true;
  lastCR_ = false;
  if (skipLine_) return;
  const TWildcard& w = pattern_.wildcard_;
  w.Step(state_.data(), c);
  if (w.Settled(state_.data())) {
    matched_ = true;
  } else if (w.Dead(state_.data())) {
    skipLine_ = true;
  }
}

void TContentPattern::Scan::EndLine() {
  const TWildcard& w = pattern_.wildcard_;
  if (!skipLine_ && w.Accepts(state_.data())) matched_ = true;
  w.Begin(state_.data());
  skipLine_ = false;
  lineChars_ = false;
}

void TContentPattern::Scan::FeedAutomaton(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  if (pendingCount_ > 0) {
    // A character cut off by the end of the last piece: finish it first.
    unsigned char buf[8];
    const std::size_t k = pendingCount_;
    const std::size_t extra = std::min<std::size_t>(n, 3);
    std::memcpy(buf, pending_, k);
    std::memcpy(buf + k, p, extra);
    const std::size_t total = k + extra;
    std::size_t pos = 0;
    while (pos < k) {
      char32_t c = 0;
      const int taken = DecodeChar(buf + pos, total - pos, c, true);
      if (taken == 0) {  // still cut off: all of this piece went into it
        pendingCount_ = total - pos;
        std::memcpy(pending_, buf + pos, pendingCount_);
        return;
      }
      StepChar(c);
      pos += static_cast<std::size_t>(taken);
      if (matched_) return;
    }
    pendingCount_ = 0;
    i = pos - k;
  }
  while (i < n && !matched_) {
    const unsigned char b = p[i];
    if (b == '\r' || b == '\n') {
      if (b == '\n' && lastCR_) {
        lastCR_ = false;  // the LF of a CR LF
      } else {
        EndLine();
        lastCR_ = b == '\r';
      }
      ++i;
      continue;
    }
    if (skipLine_) {
      // The line's answer is known: on to its end.
      lineChars_ = true;
      lastCR_ = false;
      while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
      continue;
    }
    if (b < 0x80) {
      StepChar(b);
      ++i;
      continue;
    }
    char32_t c = 0;
    const int taken = DecodeChar(p + i, n - i, c, true);
    if (taken == 0) {
      pendingCount_ = n - i;
      std::memcpy(pending_, p + i, pendingCount_);
      return;
    }
    StepChar(c);
    i += static_cast<std::size_t>(taken);
  }
}

bool TContentPattern::Scan::Finish() {
  if (matched_) return true;
  if (pattern_.always_ || pattern_.literal_) return matched_;
  // Bytes left of a cut-off character are characters of their own.
  std::size_t pos = 0;
  while (pos < pendingCount_ && !matched_) {
    char32_t c = 0;
    pos += static_cast<std::size_t>(DecodeChar(pending_ + pos, pendingCount_ - pos, c, false));
    StepChar(c);
  }
  pendingCount_ = 0;
  if (lineChars_ && !matched_) EndLine();
  return matched_;
}

bool TContentPattern::MatchFile(TFileReader& file, const QString& displayName, bool scan,
                                const std::atomic<bool>* cancel) const {
  if (!file.IsOpen()) throw EFOpenError(displayName);

  thread_local std::vector<char> buffer(kReadSize);
  Scan scanner(*this);
  bool scanning = scan;
  for (;;) {
    if (cancel && cancel->load(std::memory_order_relaxed)) throw TMatchCancelled{};
    const qint64 got = file.Read(buffer.data(), qint64(buffer.size()));
    if (got < 0) throw EReadError();
    if (got == 0) break;
    // Read on to the end even once the answer is known, as a whole-file read does.
    if (scanning) scanning = scanner.Feed(buffer.data(), static_cast<std::size_t>(got));
  }
  return scan && scanner.Finish();
}

}  // namespace pl
