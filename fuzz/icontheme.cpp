// Parses any bytes as an index.theme and checks what the listing relies on:
// the folders are relative, never above the theme, each named once, no more
// than the limit, with a size; the size rules never overflow.
#include "themes/IconTheme.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  pl::TThemeIndex index;
  try {
    index = pl::TThemeIndex::Parse(bytes);
  } catch (const pl::EInvalidTheme&) {
    // No [Icon Theme] section: refused, as the listing refuses it.
    return 0;
  }
  Check(int(index.Dirs.size()) <= pl::TThemeIndex::kMaxDirs);
  QSet<QString> seen;
  for (const pl::TThemeDir& dir : index.Dirs) {
    Check(!dir.Path.isEmpty() && !dir.Path.startsWith(QLatin1Char('/')));
    Check(!dir.Path.split(QLatin1Char('/')).contains(QStringLiteral("..")));
    Check(!seen.contains(dir.Path));
    seen.insert(dir.Path);
    Check(dir.Size > 0 && dir.Scale >= 1);
    for (const int wanted : {1, 16, 22, 48, 512}) {
      Check(pl::DirSizeDistance(dir, wanted) >= 0);
      if (pl::DirMatchesSize(dir, wanted) && dir.Type == pl::TThemeDir::TType::Fixed)
        Check(pl::DirSizeDistance(dir, wanted) == 0);
    }
  }
  return 0;
}
