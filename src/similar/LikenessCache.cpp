/*
 * Keeps computed signatures in a binary file from one run to the next. The file is a 16-byte
 * header (magic, version, signature length, entry count), entries of varying length, and an 8-byte
 * checksum over all that precedes it, with numbers in little-endian order. Parsing refuses the
 * whole file at the first mismatch, and reading turns a refusal into an empty list, so the caller
 * simply computes the signatures again.
 */
#include "similar/LikenessCache.h"

#include "platform/files/Exception.h"
#include "platform/files/FileRead.h"
#include "platform/files/FileStamp.h"
#include "platform/files/SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <cstring>

namespace pl {

namespace {

constexpr char kMagic[4] = {'P', 'L', 'L', 'K'};
constexpr qsizetype kHeader = 16;
// Key length, stamp size, stamp time, flag and signature: 2 + 8 + 8 + 1 + 64 = 83 bytes.
constexpr qsizetype kFixed = 2 + 8 + 8 + 1 + kSignatureBytes;  // an entry but its key
constexpr qsizetype kTrailer = 8;
// Far beyond a million entries; a larger file is not read at all.
constexpr std::int64_t kMaxFileBytes = std::int64_t(1) << 30;

std::uint64_t Fnv1a(const char* data, qsizetype size) {
  std::uint64_t h = 14695981039346656037ull;
  for (qsizetype i = 0; i < size; ++i) {
    // The cast keeps bytes above 127 from being sign-extended into the upper bits; the
    // multiplication below is meant to wrap at 64 bits.
    h ^= std::uint8_t(data[i]);
    h *= 1099511628211ull;
  }
  return h;
}

// T fixes the width of the field in the file, so callers name it outright.
template <class T>
void Put(QByteArray& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

// Does no bounds check: the caller must know that sizeof(T) bytes follow.
template <class T>
T Get(const char* at) {
  return qFromLittleEndian<T>(at);
}

}  // namespace

TLikenessStamp LikenessStampOf(const TFileStamp& stamp) { return {stamp.Size, stamp.Time}; }

namespace LikenessCache {

QString Folder() {
  return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
         QStringLiteral("/likeness");
}

QString FileFor(const QString& folder, const QString& storedPath, int glyphSize) {
  // The newline keeps path and size apart: without it "a1" at size 6 and "a" at size 16 would give
  // the same name. Hashing makes a name of fixed length without path separators.
  const QByteArray id = storedPath.toUtf8() + '\n' + QByteArray::number(glyphSize);
  return folder + QLatin1Char('/') +
         QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex()) +
         QStringLiteral(".sig");
}

QByteArray Serialise(const std::vector<TCachedSignature>& entries) {
  QByteArray out;
  out.reserve(kHeader + qsizetype(entries.size()) * (kFixed + 48) + kTrailer);
  out.append(kMagic, 4);
  Put<quint32>(out, kVersion);
  Put<quint32>(out, kSignatureBytes);
  const qsizetype countAt = out.size();
  // Holds the place of the count, which is known only after the loop, since entries may be
  // skipped.
  Put<quint32>(out, 0);
  quint32 count = 0;
  for (const TCachedSignature& e : entries) {
    const QByteArray key = e.Key.toUtf8();
    // An entry with too long a key is left out whole; it is not found next time and gets computed
    // again.
    if (key.size() > kMaxKeyBytes) continue;
    Put<quint16>(out, quint16(key.size()));
    out.append(key);
    Put<qint64>(out, e.Stamp.Size);
    Put<qint64>(out, e.Stamp.Time);
    out.append(char(e.Unreadable ? 1 : 0));
    out.append(reinterpret_cast<const char*>(e.Signature.Bytes.data()), kSignatureBytes);
    ++count;
  }
  // The count must be filled in before the checksum is taken, as the checksum covers the header
  // too.
  qToLittleEndian(count, out.data() + countAt);
  Put<quint64>(out, Fnv1a(out.constData(), out.size()));
  return out;
}

std::optional<std::vector<TCachedSignature>> Parse(const QByteArray& bytes) {
  const qsizetype size = bytes.size();
  // A shorter file would make the fixed offsets below read past its end.
  if (size < kHeader + kTrailer) return std::nullopt;
  const char* p = bytes.constData();
  if (std::memcmp(p, kMagic, 4) != 0 || Get<quint32>(p + 4) != kVersion ||
      Get<quint32>(p + 8) != quint32(kSignatureBytes)) {
    return std::nullopt;
  }
  const qsizetype end = size - kTrailer;
  if (Get<quint64>(p + end) != Fnv1a(p, end)) return std::nullopt;
  const quint32 count = Get<quint32>(p + 12);
  // Every entry takes kFixed bytes at least: a count beyond what the bytes
  // can hold is refused before anything is allocated for it.
  if (count > quint64(end - kHeader) / quint64(kFixed)) return std::nullopt;
  std::vector<TCachedSignature> entries;
  entries.reserve(count);
  qsizetype at = kHeader;
  for (quint32 i = 0; i < count; ++i) {
    if (end - at < kFixed) return std::nullopt;
    const qsizetype keyBytes = Get<quint16>(p + at);
    // The first check covered an entry with an empty key; this one adds the key. A 10-byte key
    // needs 10 + 81 = 91 bytes after the length field.
    if (end - at - 2 < keyBytes + kFixed - 2) return std::nullopt;
    TCachedSignature e;
    e.Key = QString::fromUtf8(p + at + 2, keyBytes);
    at += 2 + keyBytes;
    e.Stamp.Size = Get<qint64>(p + at);
    e.Stamp.Time = Get<qint64>(p + at + 8);
    // Past the key, the two stamp numbers take bytes 0 to 15, the flag is byte 16 and the
    // signature starts at 17.
    const char flags = p[at + 16];
    if (flags != 0 && flags != 1) return std::nullopt;
    e.Unreadable = flags == 1;
    std::memcpy(e.Signature.Bytes.data(), p + at + 17, kSignatureBytes);
    at += 17 + kSignatureBytes;
    entries.push_back(std::move(e));
  }
  // Bytes left over mean that the count and the entries disagree.
  if (at != end) return std::nullopt;
  return entries;
}

std::vector<TCachedSignature> Read(const QString& file) {
  const TFileStamp stamp = FileStampOf(file);
  // Checked on the stamp, before loading, so an oversized file never gets into memory.
  if (stamp.Size < 0 || stamp.Size > kMaxFileBytes) return {};
  QByteArray bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const Exception&) {
    // A cache that cannot be read is none: the source is built anew.
    return {};
  }
  return Parse(bytes).value_or(std::vector<TCachedSignature>{});
}

bool Write(const QString& file, const std::vector<TCachedSignature>& entries) {
  // Creates missing parent folders too, and does no harm when the folder is already there.
  QDir().mkpath(QFileInfo(file).absolutePath());
  try {
    SaveFileBytes(file, Serialise(entries));
  } catch (const Exception&) {
    // Not kept: the signatures are in memory all the same.
    return false;
  }
  return true;
}

}  // namespace LikenessCache

}  // namespace pl
