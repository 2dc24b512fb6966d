#pragma once

#include <QString>

#include <cstdint>

namespace pl {

// What tells whether a file changed since it was last looked at: its
// modification time (to the nanosecond where the system keeps it), its size
// and its identity. A file that cannot be looked at has the empty stamp.
struct TFileStamp {
  std::int64_t Time = 0;
  std::int64_t Size = -1;
  std::uint64_t Id = 0;
  bool operator==(const TFileStamp&) const = default;
};

// One status call: cheap enough for every glyph of a page.
TFileStamp FileStampOf(const QString& path);

}  // namespace pl
