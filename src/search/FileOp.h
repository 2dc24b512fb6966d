#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

namespace pl {

enum TFileOp { foCopy, foDelete, foMove, foRename };

// The members of a set of flags, bit n for the n-th member (as the "Flags"
// property's word has them).
enum TFileOpFlag {
  fofAllowUndo = 0x001,
  fofConfirmMouse = 0x002,
  fofFilesOnly = 0x004,
  fofMultiDestFiles = 0x008,
  fofNoConfirmation = 0x010,
  fofNoConfirmMkDir = 0x020,
  fofRenameOnCollision = 0x040,
  fofSilent = 0x080,
  fofSimpleProgress = 0x100
};
Q_DECLARE_FLAGS(TFileOpFlags, TFileOpFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileOpFlags)

// Every member: the bits a word may set.
inline constexpr int kAllFileOpFlags = 0x1FF;

// The shell's values: FO_MOVE 1, FO_COPY 2, FO_DELETE 3, FO_RENAME 4.
int ShellFunction(TFileOp op);
// The OR of the shell flags (FOF_) of the members: [fofNoConfirmation,
// fofNoConfirmMkDir, fofSilent] gives 532.
quint32 ShellFlags(TFileOpFlags flags);

// One copy, move, rename or delete of files and folders, as the shell's file
// operation does it, in our own code. No window is ever shown: with no one to
// ask, what the shell would ask about is answered the safe way.
//
// - FilesFrom and FilesTo are ";"-separated; an empty name ends the list, as
//   the shell's NUL-separated lists end. A last part with "*" or "?" stands
//   for the matching entries of its folder (files only with fofFilesOnly).
//   A source that does not exist fails the run before anything is done.
// - Delete removes for good and never follows a link (the link goes, not
//   what it points to); with fofAllowUndo it moves to the trash instead. A
//   file system's root is never deleted, nor a name that is or holds the
//   current folder (".", "..", "x/.."): such a run fails.
// - Copy and move: one destination folder (created when missing) for
//   several sources, or one destination name for one source (into it when it
//   is a folder); with fofMultiDestFiles one destination per source. Folders
//   go with everything in them and merge into a folder of the same name.
//   An existing file is replaced only with fofNoConfirmation; with
//   fofRenameOnCollision the new one gets a free name ("name (2).ext");
//   otherwise that file fails. Nothing goes onto itself or into itself.
// - Rename: one source, one new name, the same rules for an existing name.
// - fofConfirmMouse, fofNoConfirmMkDir, fofSilent, fofSimpleProgress and
//   ProgressTitle concern the shell's windows and change nothing here.
class TFileOperation : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Active READ Active WRITE SetActive)
  Q_PROPERTY(QString FilesFrom READ FilesFrom WRITE SetFilesFrom)
  Q_PROPERTY(QString FilesTo READ FilesTo WRITE SetFilesTo)
  Q_PROPERTY(int Flags READ FlagsValue WRITE SetFlagsValue)
  Q_PROPERTY(pl::TFileOp Operation READ Operation WRITE SetOperation)
  Q_PROPERTY(bool OperationAborted READ OperationAborted WRITE SetOperationAborted)
  Q_PROPERTY(QString ProgressTitle READ ProgressTitle WRITE SetProgressTitle)

 public:
  explicit TFileOperation(QObject* owner = nullptr);

  // Always False; writing True runs Execute at once.
  bool Active() const { return false; }
  void SetActive(bool value);
  const QString& FilesFrom() const { return filesFrom_; }
  void SetFilesFrom(const QString& value) { filesFrom_ = value; }
  const QString& FilesTo() const { return filesTo_; }
  void SetFilesTo(const QString& value) { filesTo_ = value; }
  TFileOpFlags Flags() const { return flags_; }
  void SetFlags(TFileOpFlags value) { flags_ = value; }
  TFileOp Operation() const { return operation_; }
  void SetOperation(TFileOp value) { operation_ = value; }
  // Whether the user aborted part of the latest run; writing changes nothing.
  bool OperationAborted() const { return operationAborted_; }
  void SetOperationAborted(bool) {}
  const QString& ProgressTitle() const { return progressTitle_; }
  void SetProgressTitle(const QString& value) { progressTitle_ = value; }

  // Performs the operation; True when all of it succeeded. It stops at the
  // first failure. Nothing is thrown and nothing is shown.
  bool Execute();
  // Deletes exactly this one name as Execute deletes (with Flags), whatever
  // characters it holds: a ";" in it is part of the name, never a separator.
  bool DeletePath(const QString& path);

  int FlagsValue() const { return flags_.toInt(); }
  void SetFlagsValue(int value) { flags_ = TFileOpFlags::fromInt(value & kAllFileOpFlags); }

 private:
  TFileOp operation_ = foCopy;
  QString filesFrom_;
  QString filesTo_;
  TFileOpFlags flags_;
  bool operationAborted_ = false;
  QString progressTitle_;
};

}  // namespace pl
