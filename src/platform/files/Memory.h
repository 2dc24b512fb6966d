#pragma once

#include <cstddef>

namespace pl {

// Work in which one thread frees what another made (readers handing glyph
// files to a writer) makes the C library's allocator give the freed memory
// back to the system and fetch it again batch after batch: page faults and
// address-space flushes that cost a fifth of such a run. A brief process
// that does such work keeps up to `bytes` of what it freed for reuse
// instead. Where the allocator has no such setting, nothing changes.
void KeepFreedMemory(std::size_t bytes);

}  // namespace pl
