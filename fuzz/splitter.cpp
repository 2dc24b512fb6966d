// Fuzz target for the string splitter and the start directory list: splitting
// and joining checked against a plain rendering of their rules, and a split
// with empty pieces joined back giving the text itself.
//
// Input: byte 0 flags (bit 0 empty pieces count), byte 1 the separator's
// length (mod 5), then the separator (UTF-8), then the text (UTF-8).
#include "search/Brkapart.h"
#include "search/FileFind.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Text = std::u16string;

Text TextOf(const QString& s) {
  return Text(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

std::vector<Text> RefSplit(const Text& base, const Text& sep, bool allowEmpty) {
  std::vector<Text> pieces;
  Text rest = base;
  for (;;) {
    const std::size_t p = sep.empty() ? Text::npos : rest.find(sep);
    const Text piece = p == Text::npos ? rest : rest.substr(0, p);
    if (!piece.empty() || allowEmpty) pieces.push_back(piece);
    if (p == Text::npos) return pieces;
    rest = rest.substr(p + sep.size());
  }
}

Text RefJoin(const std::vector<Text>& pieces, const Text& sep, bool allowEmpty) {
  if (pieces.empty()) return Text();
  Text out = pieces[0];
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    if (!pieces[i].empty() || allowEmpty) out += sep + pieces[i];
  }
  return out;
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
  const bool allowEmpty = data[0] & 1;
  const std::size_t slen = std::min<std::size_t>(data[1] % 5, size - 2);
  const QString sep = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(slen));
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 2 + slen), qsizetype(size - 2 - slen));

  pl::TBrkApart b;
  b.SetBreakString(sep);
  b.SetAllowEmptyString(allowEmpty);
  b.SetBaseString(text);
  b.BreakApart();
  const std::vector<Text> expected = RefSplit(TextOf(text), TextOf(sep), allowEmpty);
  Check(b.StringList().Count() == int(expected.size()), "piece count");
  std::vector<Text> got;
  for (const QString& piece : b.StringList()) got.push_back(TextOf(piece));
  Check(got == expected, "pieces");

  b.SetBaseString(QString());
  b.Combine();
  Check(TextOf(b.BaseString()) == RefJoin(expected, TextOf(sep), allowEmpty), "join");
  if (allowEmpty) Check(b.BaseString() == text, "round trip");

  // The search component's lists go through the same splitter: every start
  // directory read back is the normalised piece, none empty.
  pl::TFileFind find(nullptr);
  find.SetStartDir(text);
  std::vector<Text> dirs;
  for (const Text& piece : RefSplit(TextOf(text), u";", false)) {
    dirs.push_back(TextOf(pl::NormalizeStartDir(QString::fromStdU16String(piece))));
  }
  Check(TextOf(find.StartDir()) == RefJoin(dirs, u";", false), "start directories");
  return 0;
}
