#include "collections/PackFile.h"

#include "platform/files/Cp1252.h"
#include "platform/files/Exception.h"
#include "platform/files/SafeFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

namespace pl {

namespace {

enum : char {
  kTagInt8 = 0x02,
  kTagInt16 = 0x03,
  kTagInt32 = 0x04,
  kTagString8 = 0x06,
  kTagString32 = 0x0C,
};

constexpr qint32 kVersion = 1;
constexpr char kHeader[] = "Pictolumina Packlib";

}  // namespace

// Reads the tagged values of a pack. Every length is checked against what the
// device still holds before anything is allocated for it, so a hostile file
// costs no more memory than its own size.
//
// Windowed, it takes a random-access device's bytes in large pieces and reads
// the values from them, so that a value costs no call of the device and
// passing over an image costs nothing. It may then have read past the last
// value it gave.
class TPackValueReader {
 public:
  explicit TPackValueReader(QIODevice& in, bool windowed = false)
      : in_(in),
        size_(in.isSequential() ? -1 : in.size()),
        windowed_(windowed && size_ >= 0),
        windowStart_(windowed_ ? in.pos() : 0) {}

  // The place of the next value.
  qint64 Pos() const { return windowed_ ? windowStart_ + at_ : in_.pos(); }

  qint32 ReadInteger() {
    switch (ReadTag()) {
      case kTagInt8: {
        qint8 v;
        ReadExact(reinterpret_cast<char*>(&v), 1);
        return v;
      }
      case kTagInt16: {
        std::array<char, 2> b;
        ReadExact(b.data(), b.size());
        return qFromLittleEndian<qint16>(b.data());
      }
      case kTagInt32: {
        std::array<char, 4> b;
        ReadExact(b.data(), b.size());
        return qFromLittleEndian<qint32>(b.data());
      }
      default:
        throw EInvalidProperty();
    }
  }

  QByteArray ReadString() { return ReadBytes(ReadStringLength()); }

  qint64 ReadStringLength() {
    switch (ReadTag()) {
      case kTagString8: {
        quint8 n;
        ReadExact(reinterpret_cast<char*>(&n), 1);
        return n;
      }
      case kTagString32: {
        std::array<char, 4> b;
        ReadExact(b.data(), b.size());
        const qint32 n = qFromLittleEndian<qint32>(b.data());
        if (n < 0) throw EInvalidProperty();
        return n;
      }
      default:
        throw EInvalidProperty();
    }
  }

  // Passes over n bytes (checked against the end, as ReadBytes does) and
  // gives the first two of them.
  QByteArray SkipBytes(qint64 n) {
    if (size_ < 0) {
      QByteArray bytes = ReadBytes(n);
      bytes.truncate(2);
      return bytes;
    }
    if (n > size_ - Pos()) throw EReadError();
    QByteArray head(std::min<qint64>(n, 2), Qt::Uninitialized);
    ReadExact(head.data(), head.size());
    const qint64 rest = n - head.size();
    if (rest == 0) return head;
    if (windowed_) {
      if (rest <= window_.size() - at_) {
        at_ += rest;
      } else {
        windowStart_ += at_ + rest;
        at_ = 0;
        window_.clear();
      }
    } else if (!in_.seek(in_.pos() + rest)) {
      throw EReadError();
    }
    return head;
  }

  QByteArray ReadBytes(qint64 n) {
    if (size_ >= 0) {
      if (n > size_ - Pos()) throw EReadError();
      QByteArray out(n, Qt::Uninitialized);
      ReadExact(out.data(), n);
      return out;
    }
    // A pipe cannot tell how much follows: grow only with what arrives.
    QByteArray out;
    while (out.size() < n) {
      const qsizetype at = out.size();
      out.resize(at + std::min<qint64>(n - at, qint64{64} * 1024));
      ReadExact(out.data() + at, out.size() - at);
    }
    return out;
  }

 private:
  char ReadTag() {
    char tag;
    ReadExact(&tag, 1);
    return tag;
  }

  void ReadExact(char* to, qint64 n) {
    if (windowed_) {
      while (n > 0) {
        if (at_ == window_.size()) Refill();
        const qint64 take = std::min<qint64>(n, window_.size() - at_);
        std::memcpy(to, window_.constData() + at_, size_t(take));
        at_ += take;
        to += take;
        n -= take;
      }
      return;
    }
    while (n > 0) {
      const qint64 got = in_.read(to, n);
      if (got <= 0) throw EReadError();  // end of file, or the device failed
      to += got;
      n -= got;
    }
  }

  // The window's next piece, from the place of the next value on.
  void Refill() {
    windowStart_ += at_;
    at_ = 0;
    window_.resize(kWindow);
    if (!in_.seek(windowStart_)) throw EReadError();
    const qint64 got = in_.read(window_.data(), kWindow);
    window_.resize(std::max<qint64>(got, 0));
    if (got <= 0) throw EReadError();  // end of file, or the device failed
  }

  static constexpr qint64 kWindow = qint64{256} * 1024;
  QIODevice& in_;
  const qint64 size_;  // -1 for a sequential device
  const bool windowed_;
  QByteArray window_;
  qint64 windowStart_ = 0;  // the device's place of the window's first byte
  qint64 at_ = 0;           // the next value's place in the window
};

namespace {

void AppendInteger(QByteArray& out, qint32 v) {
  if (v >= -128 && v <= 127) {
    out.append(kTagInt8);
    out.append(char(v));
  } else if (v >= -32768 && v <= 32767) {
    char b[2];
    qToLittleEndian<qint16>(qint16(v), b);
    out.append(kTagInt16);
    out.append(b, 2);
  } else {
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(kTagInt32);
    out.append(b, 4);
  }
}

void AppendString(QByteArray& out, const QByteArray& s) {
  if (s.size() <= 255) {
    out.append(kTagString8);
    out.append(char(quint8(s.size())));
  } else {
    char b[4];
    qToLittleEndian<qint32>(qint32(s.size()), b);
    out.append(kTagString32);
    out.append(b, 4);
  }
  out.append(s);
}

// Counts and sizes are 32-bit in the file.
qint32 FileInteger(qsizetype n) {
  if (n > std::numeric_limits<qint32>::max()) throw EWriteError();
  return qint32(n);
}

void Write(QIODevice& out, const QByteArray& bytes) {
  if (out.write(bytes) != bytes.size()) ThrowWriteError(out);
}

}  // namespace

QByteArray EncodeNameBytes(const QString& name) { return name.toUtf8(); }

QString DecodeNameBytes(const QByteArray& bytes) { return DecodeUtf8OrCp1252(bytes); }

TPackWriter::TPackWriter(QIODevice& out, int count) : out_(out) {
  AppendInteger(head_, count);
  AppendInteger(head_, kVersion);
  AppendString(head_, QByteArray(kHeader));
  Write(out_, head_);
}

void TPackWriter::Add(const QString& name, const TBitmap& bitmap) {
  Add(name, bitmap.SaveToBytes());
}

void TPackWriter::Add(const QString& name, const QByteArray& image) {
  head_.clear();
  AppendString(head_, EncodeNameBytes(name));
  AppendInteger(head_, FileInteger(image.size()));
  Write(out_, head_);
  Write(out_, image);
  ++added_;
}

void WritePack(QIODevice& out, std::span<const TPackItem> items) {
  TPackWriter writer(out, FileInteger(qsizetype(items.size())));
  for (const TPackItem& item : items) writer.Add(item.Name, item.Bitmap);
}

void WritePack(const QString& path, int count, const std::function<void(TPackWriter&)>& fill) {
  // A new file beside the target, synced and renamed over it by Commit();
  // until then the old pack stays whole, and the new file goes when writing
  // throws. Its writeback starts while the glyphs are still coming.
  TSafeFile file(path);
  TPackWriter writer(file, count);
  fill(writer);
  if (writer.Added() != count) throw EWriteError();  // the count would lie
  file.Commit();
}

void WritePack(const QString& path, const std::vector<TPackItem>& items) {
  WritePack(path, FileInteger(qsizetype(items.size())), [&](TPackWriter& writer) {
    for (const TPackItem& item : items) writer.Add(item.Name, item.Bitmap);
  });
}

namespace {

// Runs a step of reading a pack; its failure names the pack.
template <class F>
auto NamingPack(const QString& packName, F&& read) {
  try {
    return read();
  } catch (Exception& e) {
    // Thrown on, naming the pack.
    e.NameFile(packName);
    throw;
  }
}

}  // namespace

int ReadPackHeader(QIODevice& in) {
  TPackValueReader reader(in);
  const qint32 count = reader.ReadInteger();
  reader.ReadInteger();  // version: not compared with anything
  reader.ReadString();   // header text: likewise
  return count;
}

TPackRecordReader::TPackRecordReader(QIODevice& in, QString packName)
    : packName_(std::move(packName)),
      count_(NamingPack(packName_, [&] { return ReadPackHeader(in); })),
      reader_(std::make_unique<TPackValueReader>(in)) {}

TPackRecordReader::~TPackRecordReader() = default;

bool TPackRecordReader::Next(QString& name, QByteArray& image) {
  if (read_ >= count_) return false;
  NamingPack(packName_, [&] {
    name = DecodeNameBytes(reader_->ReadString());
    const qint32 size = reader_->ReadInteger();
    if (size < 0) throw EOutOfMemory();  // no buffer can have a negative size
    image = reader_->ReadBytes(size);
  });
  ++read_;
  return true;
}

TBitmap TPackRecordReader::Decode(const QByteArray& image) const {
  TBitmap bitmap;
  NamingPack(packName_, [&] { bitmap.LoadFromBytes(image); });
  return bitmap;
}

void ReadPack(QIODevice& in, const TPackHandler& handler, const QString& packName) {
  TPackRecordReader records(in, packName);
  QString name;
  QByteArray image;
  while (records.Next(name, image)) handler(name, records.Decode(image));
}

std::vector<TPackRecord> ReadPackIndex(QIODevice& in, const QString& packName) {
  return NamingPack(packName, [&] {
    const qint32 count = ReadPackHeader(in);
    TPackValueReader reader(in, true);
    std::vector<TPackRecord> records;
    // Never more than the file can hold: a record takes four bytes at least.
    if (!in.isSequential()) {
      records.reserve(size_t(std::clamp<qint64>(count, 0, (in.size() - in.pos()) / 4)));
    }
    for (qint32 i = 0; i < count; ++i) {
      TPackRecord record;
      record.Name = DecodeNameBytes(reader.ReadString());
      record.Size = reader.ReadInteger();
      if (record.Size < 0) throw EOutOfMemory();  // as ReadPack: no buffer for it
      record.Offset = reader.Pos();
      const QByteArray head = reader.SkipBytes(record.Size);
      // The image check that needs no decoding: LoadFromBytes refuses the same.
      if (record.Size > 0 && !head.startsWith("BM")) throw EInvalidGraphic();
      records.push_back(std::move(record));
    }
    return records;
  });
}

QByteArray ReadPackImage(QIODevice& in, const TPackRecord& record) {
  if (record.Size < 0 || !in.seek(record.Offset)) throw EReadError();
  return TPackValueReader(in).ReadBytes(record.Size);
}

TPackImageReader::TPackImageReader(QIODevice& in) : in_(in) {}

QByteArray TPackImageReader::Read(const TPackRecord& record) {
  constexpr qint64 kWindow = qint64{1024} * 1024;
  const qint64 end = record.Offset + record.Size;
  if (record.Size < 0) throw EReadError();
  if (record.Offset < windowStart_ || end > windowStart_ + window_.size()) {
    if (record.Size > kWindow) return ReadPackImage(in_, record);
    if (!in_.seek(record.Offset)) throw EReadError();
    window_.resize(kWindow);
    const qint64 got = in_.read(window_.data(), kWindow);
    window_.resize(std::max<qint64>(got, 0));
    windowStart_ = record.Offset;
    if (got < record.Size) throw EReadError();
  }
  return window_.mid(record.Offset - windowStart_, record.Size);
}

void ReadPack(const QString& path, const TPackHandler& handler) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(path);
  ReadPack(file, handler, path);
}

int ReadPackCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(path);
  return NamingPack(path, [&] { return TPackValueReader(file).ReadInteger(); });
}

}  // namespace pl
