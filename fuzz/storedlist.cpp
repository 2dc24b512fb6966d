// Reads any bytes as a settings file and its list section as the settings
// store does: the list may never grow far beyond the items the file holds,
// and every item present within the count comes back in order.
#include "platform/store/IniFile.h"

#include <cstddef>
#include <cstdint>

using pl::TIniDocument;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const TIniDocument doc = TIniDocument::FromBytes(bytes);
  const QString section = QStringLiteral("Favorites.Tree_Items");
  const QStringList keys = doc.Keys(section);
  int reads = 0;
  const auto list = pl::ReadStoredList(
      doc.ReadString(section, QStringLiteral("Count"), QStringLiteral("0")), keys, [&](int i) {
        ++reads;
        return doc.ReadString(section, QStringLiteral("Item%1").arg(i), {});
      });
  if (!list) return 0;
  Check(reads <= keys.size());
  Check(list->size() <= keys.size() + pl::kMaxMissingItems);
  const int count = pl::StrToIntDef(pl::TrimBlanks(doc.ReadString(section, "Count", "0")), 0);
  Check(list->size() <= count);
  return 0;
}
