#pragma once

// The cache file of a source's signatures, so that a source opened again
// needs only the glyphs that changed: one file per source in the user's
// cache folder, named from a hash of the source's stored path and glyph
// size. It is outside input like any file: a cache that does not read whole
// and sound is no cache (the source is built anew), never a crash.
//
// Layout (little-endian): "PLLK", version, signature bytes, entry count;
// each entry: key length (u16) and key (UTF-8), stamp size and time (i64),
// flags (u8, 1: unreadable), signature; then an FNV-1a hash of all before.

#include "similar/GlyphSignature.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pl {

struct TFileStamp;

// What tells that an entry changed: the size and modification time of the
// file it is read from (for a pack's glyph, the pack's).
struct TLikenessStamp {
  std::int64_t Size = -1;
  std::int64_t Time = 0;
  bool operator==(const TLikenessStamp&) const = default;
};
TLikenessStamp LikenessStampOf(const TFileStamp& stamp);

struct TCachedSignature {
  QString Key;
  TLikenessStamp Stamp;
  bool Unreadable = false;
  TGlyphSignature Signature;
};

namespace LikenessCache {

inline constexpr std::uint32_t kVersion = 1;
// The longest key kept; a longer one is not cached.
inline constexpr int kMaxKeyBytes = 0xffff;

// The user's cache folder for signatures (QStandardPaths::CacheLocation +
// "/likeness").
QString Folder();
// The cache file of a source in folder.
QString FileFor(const QString& folder, const QString& storedPath, int glyphSize);

QByteArray Serialise(const std::vector<TCachedSignature>& entries);
// Nothing unless the bytes are a whole cache of this version.
std::optional<std::vector<TCachedSignature>> Parse(const QByteArray& bytes);

// The cache in file; empty when there is none or it does not read.
std::vector<TCachedSignature> Read(const QString& file);
// Replaces file whole (its folder made when missing). False when it could
// not be written (a full disk, an unwritable folder): the cache is then
// simply not kept, which costs the next opening time and nothing else.
bool Write(const QString& file, const std::vector<TCachedSignature>& entries);

}  // namespace LikenessCache

}  // namespace pl
