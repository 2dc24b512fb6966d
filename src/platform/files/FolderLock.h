#pragma once

#include <QString>

#include <memory>

namespace pl {

// A lock that one running process holds on a folder, as long as it lives:
// the file "<folder>.lock" beside the folder. The system lets it go when the
// process ends, also when it crashes, so a lock that nobody holds any more
// never keeps another copy out.
//
// The fast path locks the file itself (flock), which the system releases
// with the process; the portable one is QLockFile, which takes a lock whose
// process has gone for free.
class TFolderLock {
 public:
  enum class TResult {
    Locked,         // this process holds the folder now
    HeldElsewhere,  // another running process (or another lock here) holds it
    Failed,         // the lock file cannot be made or opened
  };

  TFolderLock();
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

  // Takes the lock of folder, letting go of any lock held before.
  TResult Lock(const QString& folder);
  // Lets go of the lock and removes its file; nothing when none is held.
  void Release();
  bool Held() const;
  // The folder whose lock is held; empty when none is.
  const QString& Folder() const { return folder_; }

  // The lock file of a folder.
  static QString LockFileOf(const QString& folder);

 private:
  class TImpl;
  std::unique_ptr<TImpl> impl_;
  QString folder_;
};

}  // namespace pl
