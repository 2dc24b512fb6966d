// Parses any bytes as a likeness cache: either nothing, or entries whose
// keys fit the file, which written again read back the same.
#include "similar/LikenessCache.h"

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
  const auto entries = pl::LikenessCache::Parse(bytes);
  if (!entries) return 0;
  Check(entries->size() * 83 <= size);
  const auto again = pl::LikenessCache::Parse(pl::LikenessCache::Serialise(*entries));
  Check(again && again->size() == entries->size());
  for (size_t i = 0; i < entries->size(); ++i) {
    Check((*again)[i].Key == (*entries)[i].Key);
    Check((*again)[i].Stamp == (*entries)[i].Stamp);
    Check((*again)[i].Unreadable == (*entries)[i].Unreadable);
    Check((*again)[i].Signature == (*entries)[i].Signature);
  }
  return 0;
}
