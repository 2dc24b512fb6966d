// Parses any bytes as an ini file, rewrites them and checks what a rewrite
// must keep; then stores the input itself as a value and checks that it
// reads back and adds no section or key.
#include "platform/store/IniFile.h"

#include <cstddef>
#include <cstdint>

using pl::TIniDocument;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool ReadsTheSame(const TIniDocument& a, const TIniDocument& b) {
  if (a.Sections() != b.Sections()) return false;
  for (const QString& section : a.Sections()) {
    if (a.Keys(section) != b.Keys(section)) return false;
    for (const QString& key : a.Keys(section)) {
      if (a.ReadString(section, key, QStringLiteral("\x01")) !=
          b.ReadString(section, key, QStringLiteral("\x02"))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TIniDocument doc = TIniDocument::FromBytes(bytes);

  // A rewrite reads as the original did, and rewriting again changes nothing.
  const QByteArray once = doc.ToBytes();
  const TIniDocument again = TIniDocument::FromBytes(once);
  Check(ReadsTheSame(doc, again));
  Check(again.ToBytes() == once);

  // The input as a value: it stays one key, whatever it holds.
  const QString section = QStringLiteral("Fuzz check");
  const QString key = QStringLiteral("Value");
  const QString value = QString::fromUtf8(bytes);
  const QStringList sectionsBefore = doc.Sections();
  QStringList keysBefore = doc.Keys(section);
  doc.WriteString(section, key, value);
  const TIniDocument written = TIniDocument::FromBytes(doc.ToBytes());
  Check(ReadsTheSame(doc, written));
  QStringList sectionsAfter = written.Sections();
  if (!sectionsBefore.contains(section, Qt::CaseInsensitive)) sectionsAfter.removeOne(section);
  Check(sectionsAfter == sectionsBefore);
  if (!keysBefore.contains(key, Qt::CaseInsensitive)) keysBefore << key;
  Check(written.Keys(section) == keysBefore);

  // A value that the reading rules leave alone comes back exactly.
  const bool plain = value.size() <= TIniDocument::MaxValueLength &&
                     pl::TrimBlanks(value) == value &&
                     !(value.size() >= 2 && value.front() == value.back() &&
                       (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')));
  if (plain) Check(written.ReadString(section, key, {}) == value);
  return 0;
}
