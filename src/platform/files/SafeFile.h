#pragma once

// Writing files so that a full disk or an unwritable file never empties or
// cuts one, and never fails without saying so.
//
// Two ways, both checked at every step:
// - TSafeFile / SaveFileBytes replace a file whole or not at all: for what
//   the user keeps (the settings file, a saved glyph, a saved pack);
// - WriteFileBytes writes a throw-away file directly (an unpacked glyph):
//   no sync, but a failure removes what it wrote.
// Failures throw EFCreateError naming the file, with the system's reason.
//
// The fast path uses the POSIX calls; building with PL_PORTABLE_FS (and on
// systems without them) uses Qt's files behind the same interface (see
// FileSystem.h).

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace pl {

// A file that replaces its target whole or not at all. The bytes go to a new
// file in the target's folder (unique name, created exclusively, with the
// mode of any new file; a replaced file's permission bits are kept). Commit()
// writes out what is buffered, syncs it to the disk when it replaces a file,
// closes it and only then renames it over the target. A failure at any step leaves the target as it
// was, byte for byte, removes the new file and throws EFCreateError naming
// the target; so does destroying it without Commit() (minus the throwing).
//
// The target is refused when it is a folder, or a file that exists but may
// not be written. A symbolic link is followed to the file it names, so the
// link stays a link.
//
// As a write-only QIODevice it takes the bytes of a streaming writer: a write
// that fails returns -1, and ThrowWriteError() then throws the failure. When
// it replaces a file, a large file's writeback to the disk starts as it is
// written, so that the sync at the end has little left to wait for.
class TSafeFile : public QIODevice {
  Q_OBJECT
 public:
  // Creates the new file; throws EFCreateError when it cannot.
  explicit TSafeFile(const QString& fileName);
  ~TSafeFile() override;
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  // The target, as given.
  QString FileName() const { return fileName_; }
  // Replaces the target; throws EFCreateError (and leaves the target) when a
  // write failed before or any step of it fails.
  void Commit();
  // Throws the failure that made a write return -1.
  [[noreturn]] void ThrowFailure() const;

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  class TImpl;
  QString fileName_;
  std::unique_ptr<TImpl> impl_;
};

// The whole file in one safe replacement (TSafeFile).
void SaveFileBytes(const QString& fileName, const QByteArray& data);

// A throw-away file written directly, created or truncated; nothing is
// synced. A failure removes the file and throws EFCreateError naming it.
// Unpacking writes glyph files by the thousand, so this takes the fewest
// system calls.
void WriteFileBytes(const QString& fileName, const QByteArray& data);

// Throws the failure of a device that refused bytes: a safe file's
// EFCreateError naming its target, EWriteError for any other device.
[[noreturn]] void ThrowWriteError(const QIODevice& device);

// Test hooks: faults that the writes above meet as a file system would give
// them, in this process, until Reset().
namespace SafeFileHooks {
enum class TStep { Create, Write, Sync, Close, Rename };
// The step fails with the errno value error. Write fails once afterBytes more
// bytes have been written (in all files), as a disk that fills up: the write
// that reaches the limit takes the bytes up to it.
void FailAt(TStep step, int error, qint64 afterBytes = 0);
void Reset();
}  // namespace SafeFileHooks

}  // namespace pl
