// Fuzz target for wildcard matching: the automaton, find-first name matching
// and the content matcher (text mode, and file mode fed in random pieces),
// each checked against a plain rendering of the matcher's rules.
//
// Input: byte 0 flags (bit 0 case sensitive, bit 1 leave Pattern unset, the
// rest decides where the subject is cut into pieces), byte 1 the pattern's
// length (mod 48), then the pattern's bytes (UTF-8), then the subject's bytes.
#include "search/Match.h"
#include "platform/files/DirList.h"
#include "platform/files/Wildcard.h"
#include "search/ContentPattern.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Chars = std::vector<char32_t>;

char32_t Upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

// The matcher's rule, step by step: "*" tries every rest of the subject, the
// first try that succeeds wins; "?" takes one character; others must equal
// (A-Z folded without case sensitivity). Failed (i, j) pairs are remembered
// so that many stars stay affordable; that changes no answer.
struct Reference {
  const Chars& s;
  const Chars& p;
  bool caseSensitive;
  std::vector<char> failed = std::vector<char>((s.size() + 1) * (p.size() + 1), 0);

  bool From(std::size_t i, std::size_t j) {
    char& known = failed[i * (p.size() + 1) + j];
    if (known) return false;
    const bool r = Run(i, j);
    if (!r) known = 1;
    return r;
  }

  bool Run(std::size_t i, std::size_t j) {
    for (;;) {
      if (i == s.size() && j == p.size()) return true;
      if (j == p.size()) return false;
      if (p[j] == U'*') {
        if (j + 1 == p.size()) return true;
        for (std::size_t k = i;; ++k) {
          if (From(k, j + 1)) return true;
          if (k == s.size()) return false;
        }
      }
      if (i < s.size()) {
        const char32_t a = caseSensitive ? p[j] : Upper(p[j]);
        const char32_t b = caseSensitive ? s[i] : Upper(s[i]);
        if (p[j] == U'?' || a == b) {
          ++i;
          ++j;
          continue;
        }
      }
      return false;
    }
  }
};

bool RefMatch(const Chars& s, const Chars& p, bool caseSensitive) {
  Reference r{s, p, caseSensitive};
  return r.From(0, 0);
}

// The matcher's whole answer: an empty stored pattern matches everything.
bool RefStored(const Chars& s, const Chars& stored, bool caseSensitive) {
  return stored.empty() || RefMatch(s, stored, caseSensitive);
}

Chars CharsOf(const QString& text) {
  Chars out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    }
    out.push_back(c);
  }
  return out;
}

Chars Decode(const std::string& bytes) {
  Chars out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  while (left > 0) {
    char32_t c = 0;
    const int n = pl::DecodeChar(p, left, c);
    out.push_back(c);
    p += n;
    left -= std::size_t(n);
  }
  return out;
}

Chars UpToNul(Chars c) {
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i] == 0) {
      c.resize(i);
      break;
    }
  }
  return c;
}

// Lines of a file's text: it ends at its first NUL; CR, LF and CR LF end lines.
std::vector<std::string> Lines(std::string text) {
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const unsigned flags = data[0];
  const bool caseSensitive = flags & 1;
  const bool patternUnset = flags & 2;
  const std::size_t plen = std::min<std::size_t>(data[1] % 48, size - 2);
  const std::string patternBytes(reinterpret_cast<const char*>(data + 2), plen);
  std::string subject(reinterpret_cast<const char*>(data + 2 + plen), size - 2 - plen);
  if (subject.size() > 4096) subject.resize(4096);

  const QString pattern = QString::fromUtf8(patternBytes.data(), qsizetype(patternBytes.size()));
  const QString subjectText = QString::fromUtf8(subject.data(), qsizetype(subject.size()));
  const Chars p = CharsOf(pattern);

  // The automaton, anchored, on UTF-16 text and on bytes.
  const pl::TWildcard wildcard(pattern, caseSensitive);
  Check(wildcard.Matches(QStringView(subjectText)) ==
            RefMatch(CharsOf(subjectText), p, caseSensitive),
        "wildcard on text");
  Check(wildcard.Matches(std::string_view(subject)) == RefMatch(Decode(subject), p, caseSensitive),
        "wildcard on bytes");

  // Find-first name matching: without case, "*.*" for every name.
  const pl::TFileMask mask(pattern);
  Check(mask.Matches(std::string_view(subject)) ==
            (pattern == QLatin1String("*.*") || RefMatch(Decode(subject), p, false)),
        "file mask");

  // The content matcher's stored pattern, cut at its first NUL.
  const QString stored = patternUnset ? QString() : QLatin1Char('*') + pattern + QLatin1Char('*');
  const Chars storedChars = UpToNul(CharsOf(stored));

  pl::TMatch match;
  match.SetCaseSensitive(caseSensitive);
  if (!patternUnset) match.SetPattern(pattern);
  Check(match.Pattern() == (patternUnset ? QString() : pattern), "pattern read back");
  match.SetSource(subjectText);
  Check(match.Matches() == RefStored(UpToNul(CharsOf(subjectText)), storedChars, caseSensitive),
        "text mode");

  // File mode over the raw bytes, in pieces cut where the flags say.
  bool expected = false;
  for (const std::string& line : Lines(subject)) {
    expected = expected || RefStored(Decode(line), storedChars, caseSensitive);
  }
  const pl::TContentPattern content(stored, caseSensitive);
  pl::TContentPattern::Scan scan(content);
  std::uint32_t cut = flags * 2654435761u + 1;
  std::size_t pos = 0;
  while (pos < subject.size()) {
    cut = cut * 1103515245u + 12345u;
    const std::size_t piece = std::min<std::size_t>(1 + (cut >> 16) % 9, subject.size() - pos);
    if (!scan.Feed(subject.data() + pos, piece)) break;
    pos += piece;
  }
  Check(scan.Finish() == expected, "file mode");
  return 0;
}
