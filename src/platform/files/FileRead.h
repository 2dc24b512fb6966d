#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace pl {

class TDirHandle;

// A whole file as bytes, with the framework's errors: EFOpenError or
// EReadError. Glyph files come by the thousand, so the fast path takes the
// fewest system calls: open, size, read, close (QFile costs three more
// status calls per file). (Its counterpart WriteFileBytes is in SafeFile.h.)
QByteArray ReadFileBytes(const QString& fileName);

// A regular file opened for reading piece by piece. Anything else (a
// folder, a device, a fifo) is not opened: a device might never end, and a
// fifo is never waited on.
class TFileReader {
 public:
  // The file at a path, relative to the current directory unless absolute.
  explicit TFileReader(const QString& fileName);
  // The entry `name` (its bytes as listed) of a held directory.
  TFileReader(const TDirHandle& dir, const char* name);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  bool IsOpen() const;
  // Up to size bytes into data: how many, 0 at the end, -1 when the read failed.
  qint64 Read(char* data, qint64 size);

 private:
  class TImpl;
  std::unique_ptr<TImpl> impl_;
};

}  // namespace pl
