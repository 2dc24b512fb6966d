#pragma once

// What the main window needs of a pack as a source of glyphs, apart from its
// windows: which paths are packs, and the unpacking of a large pack into a
// folder that is then searched like a directory of glyph files.

#include "collections/PackFile.h"
#include "platform/files/FolderLock.h"

#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class QFile;

namespace pl {

// A path is a pack when the extension of its last component (from its last
// "." on) is exactly ".plk"; letter case counts, so "x.PLK" is a directory.
bool IsPackPath(const QString& path);

// The name under which a glyph of the given stored name is unpacked: the part
// after its last "\" or "/", leading blanks kept. Empty when that part cannot
// name a file inside the folder ("", ".", "..", or one holding a NUL), which
// would land on the folder itself or outside it.
QString UnpackedFileName(const QString& storedName);

// Writes every glyph of the pack into folder as a BMP file named by
// UnpackedFileName, in pack order, each written and let go before the next is
// read; a later glyph of a name overwrites an earlier one, and a glyph whose
// name gives no file is left out. opened runs once the pack is open for
// reading. Throws what reading the pack or writing a file throws (the pack's
// errors, EFCreateError, EWriteError); the files written before stay. Returns
// the number of glyphs read.
int UnpackGlyphs(const QString& pack, const QString& folder, const std::function<void()>& opened);

// The start of the found list that a search for pattern in folder gives once
// these records are unpacked there by UnpackGlyphs, worked out before a file
// is written: how many files it lists, and its first `first` entries in the
// order of a sorted found list that tells case twins apart, each with the
// record whose bytes its file holds (the last one of its name). It holds for
// a folder that is empty but for the program's mark, on a file system that
// tells letter case apart, searched without dropping entries by their
// attributes. Nothing when a name would make the writing fail (too long for
// the system), which the unpacking itself must then report.
struct TUnpackedList {
  int Files = 0;
  std::vector<std::pair<QString, int>> First;  // full path, record index
};
std::optional<TUnpackedList> PredictUnpackedList(const std::vector<TPackRecord>& records,
                                                 const QString& folder, const QString& pattern,
                                                 int first);

// UnpackGlyphs on a worker, for a pack whose index was read already: writes
// each record's file in pack order and decodes each image, and what fails
// and what stays written are as with UnpackGlyphs. It reads the pack through
// the file given, which is its own from then on (a pack replaced meanwhile
// is still read as it was indexed).
class TPackUnpacker {
 public:
  TPackUnpacker(std::unique_ptr<QFile> pack, std::vector<TPackRecord> records, QString folder);
  ~TPackUnpacker();

  // On the worker. Never throws: what fails is kept for Failure(). Ends
  // early, writing nothing more, once cancelled or stopped.
  void Run(const std::atomic<bool>& cancelled);
  // From any thread: once it returns, no file is written any more (so the
  // folder may go).
  void Stop();
  // What ended the run early, once Run is over; null when all was written
  // (or the run was stopped).
  std::exception_ptr Failure() const;

 private:
  // A write, or a removal, unless stopped; false when stopped.
  bool WriteFile(const QString& path, const QByteArray& bytes);
  bool RemoveFile(const QString& path);
  // After a glyph that does not decode: the files written for records
  // `from` to `to` - 1 back as the records before `from` left them.
  void PutBack(int from, int to, const QString& prefix);

  std::unique_ptr<QFile> pack_;
  QString packName_;
  std::vector<TPackRecord> records_;
  QString folder_;
  mutable std::mutex mutex_;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

class TFileOperation;

// The folder into which large packs are unpacked for browsing: "Tmp" in the
// program's data folder. Each running copy of the program holds a lock on
// the folder it uses (TFolderLock, "Tmp.lock" beside it); a copy that finds
// "Tmp" held by another uses "Tmp2", "Tmp3", ... and never empties nor
// removes a folder that another running copy holds. The program marks the
// folder it makes, and deletes only a folder with its mark: a folder of that
// name that the user made (or a link or a file named so) is never deleted
// nor written into, and the next name is taken instead. A marked folder that
// nobody holds (its copy crashed) is emptied and used again.
class TTmpFolder {
 public:
  // The hidden file that marks a folder as the program's own.
  static constexpr char kMark[] = ".pictolumina-tmp";

  explicit TTmpFolder(QString path = {});
  ~TTmpFolder();
  TTmpFolder(const TTmpFolder&) = delete;
  TTmpFolder& operator=(const TTmpFolder&) = delete;

  // The folder in use: the standard one until another copy, or a folder
  // not the program's, made this copy take another.
  const QString& Path() const { return path_; }
  // Sets the standard folder (tests keep theirs elsewhere).
  void SetPath(const QString& path);

  // Makes an empty folder of the program's own for the next pack, locked by
  // this copy, and returns its path: the folder in use is deleted first. When
  // no folder can be made, returns the path all the same; writing the first
  // glyph then fails and says so.
  QString Renew(TFileOperation& remover);
  // Deletes the folder in use, silently, when it is the program's own and no
  // other running copy holds it, and lets go of its lock; a folder that
  // cannot be deleted stays.
  void Remove(TFileOperation& remover);
  // Whether this copy holds the lock of the folder in use.
  bool Held() const;

  // Whether path is a real folder (not a link) that carries the mark.
  static bool IsOwnFolder(const QString& path);

 private:
  // Deletes a folder of the program's own with everything in it.
  static void Delete(const QString& folder, TFileOperation& remover);

  QString standard_;
  QString path_;
  std::unique_ptr<TFolderLock> lock_;
};

}  // namespace pl
