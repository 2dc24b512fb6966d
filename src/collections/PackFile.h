#pragma once

// Pack files (".plk"): an ordered collection of named glyph bitmaps in one
// file, the system's own format. Every value but the image bytes is tagged:
//
//   count    tagged integer   number of glyph records
//   version  tagged integer   1 (read and ignored)
//   header   tagged string    "Pictolumina Packlib" (read and ignored)
//   count times:
//     name   tagged string    the glyph's display text, as bytes
//     size   tagged integer   number of image bytes, 0 or more
//     image  size raw bytes   a whole BMP file, "BM" first
//
// Tagged integer: 02 + int8 | 03 + int16 LE | 04 + int32 LE, the shortest
// form when writing, any form when reading. Tagged string: 06 + uint8 length
// | 0C + int32 LE length, then the bytes. Nothing follows the last record.

#include "platform/files/Bitmap.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QIODevice;

namespace pl {

struct TPackItem {
  QString Name;
  TBitmap Bitmap;
  // A glyph drawn by its alpha channel brings its own picture (ARGB32, its
  // alpha whole) for what is made of it besides packs (exports); null for
  // a strip with a colour key. Packs store Bitmap alone.
  QImage Picture{};
};

// Receives each glyph as it is read: the stored name and the decoded bitmap,
// which becomes the handler's.
using TPackHandler = std::function<void(const QString& name, TBitmap bitmap)>;

// Writes the items, in order, as a pack. The file is written beside the
// target and renamed over it when complete (TSafeFile), so a failure part-way
// leaves the pack that was there untouched. Throws EFCreateError naming the
// file when it cannot be written.
void WritePack(const QString& path, const std::vector<TPackItem>& items);

// Reads the pack and hands each glyph to the handler before it reads the
// next. Throws on the first failure; glyphs handed over before it stay with
// the caller:
//   EFOpenError       the file cannot be opened (names the file)
//   EReadError        the file ends early, or a length runs past its end
//   EInvalidProperty  a tag that the field does not accept; a negative length
//   EOutOfMemory      a negative image size
//   EInvalidGraphic   an image that is not a BMP file that decodes
// A failure of the reading names the pack (Exception::NameFile); what the
// handler throws goes on as it is.
void ReadPack(const QString& path, const TPackHandler& handler);

// Writes the records of a pack one by one, after the count, version and
// header, so that a caller that loads glyphs one at a time never holds them
// all. Throws when the device refuses the bytes: EWriteError, or a safe
// file's own failure (ThrowWriteError).
class TPackWriter {
 public:
  TPackWriter(QIODevice& out, int count);
  void Add(const QString& name, const TBitmap& bitmap);
  // image: the whole BMP file of a bitmap, as TBitmap::SaveToBytes() gives it.
  void Add(const QString& name, const QByteArray& image);
  int Added() const { return added_; }

 private:
  QIODevice& out_;
  int added_ = 0;
  QByteArray head_;
};

// The same as WritePack for count records that fill adds to the writer.
// Whatever fill throws ends the writing, and the old pack stays untouched;
// so it does when fill adds another number of records than count.
void WritePack(const QString& path, int count, const std::function<void(TPackWriter&)>& fill);

// The glyph count at the start of the pack; same failures as ReadPack.
int ReadPackCount(const QString& path);
// Reads what comes before the glyph records (count, version, header text)
// from the device's current position and returns the count; throws as
// ReadPack does. Tells a damaged header from a damaged first record.
int ReadPackHeader(QIODevice& in);

// The same on an open device (tests, fuzzing, tools). The device is read or
// written from its current position; nothing is closed.
void WritePack(QIODevice& out, std::span<const TPackItem> items);
// packName, when given, is named by the reading's failures.
void ReadPack(QIODevice& in, const TPackHandler& handler, const QString& packName = {});

class TPackValueReader;

// Reads the records of a pack one after the other as ReadPack does, and
// leaves the decoding of each image to the caller, who may then decode on
// other threads: Next and Decode together give what ReadPack hands over and
// throw what it throws, naming packName.
class TPackRecordReader {
 public:
  // Reads what comes before the records from the device's current position.
  TPackRecordReader(QIODevice& in, QString packName = {});
  ~TPackRecordReader();
  TPackRecordReader(const TPackRecordReader&) = delete;
  TPackRecordReader& operator=(const TPackRecordReader&) = delete;

  // The count the pack announces; 0 or less means no records.
  int Count() const { return count_; }
  // The next record's stored name and image bytes, not decoded; false when
  // every announced record has been read.
  bool Next(QString& name, QByteArray& image);
  // The bitmap of image bytes that Next gave. Safe on any thread.
  TBitmap Decode(const QByteArray& image) const;

 private:
  QString packName_;
  int count_ = 0;
  int read_ = 0;
  std::unique_ptr<TPackValueReader> reader_;
};

// Where one glyph record lies in a pack: its stored name and the place of its
// image bytes.
struct TPackRecord {
  QString Name;
  qint64 Offset = 0;  // of the image's first byte, from the start of the device
  qint32 Size = 0;
};

// Reads the names and the image places of every record without decoding an
// image: what a caller needs to pick the few glyphs it shows first. Checks
// what ReadPack checks before it decodes (the values, the lengths against
// the file's end, "BM" at the start of every image) and throws the same,
// naming packName; an image that begins with "BM" and still does not decode
// passes. The device is read from its current position, as ReadPack reads it.
std::vector<TPackRecord> ReadPackIndex(QIODevice& in, const QString& packName = {});
// The image bytes of a record that ReadPackIndex found on the same device.
// Throws EReadError when the device no longer holds them.
QByteArray ReadPackImage(QIODevice& in, const TPackRecord& record);

// Reads the images of records that ReadPackIndex found, taking the device's
// bytes in large pieces: records read in their order cost one call of the
// device for many of them. Throws EReadError when the device no longer holds
// an image.
class TPackImageReader {
 public:
  explicit TPackImageReader(QIODevice& in);
  QByteArray Read(const TPackRecord& record);

 private:
  QIODevice& in_;
  QByteArray window_;
  qint64 windowStart_ = 0;
};

// Names are bytes in the file. They are written as UTF-8; bytes that are not
// valid UTF-8 are read as Windows-1252, so packs written on Windows read right.
QByteArray EncodeNameBytes(const QString& name);
QString DecodeNameBytes(const QByteArray& bytes);

}  // namespace pl
