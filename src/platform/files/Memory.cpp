/*
 * Sets glibc malloc's trim threshold for the whole process.
 */
#include "platform/files/Memory.h"

#include <algorithm>
#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pl {

void KeepFreedMemory(std::size_t bytes) {
#if defined(__GLIBC__)
  // mallopt takes an int: uncapped, 3 GiB would turn negative.
  mallopt(M_TRIM_THRESHOLD, int(std::min<std::size_t>(bytes, INT_MAX)));
#else
  (void)bytes;
#endif
}

}  // namespace pl
