#pragma once

#include "platform/files/Events.h"
#include "platform/files/Thread.h"
#include "platform/store/StringList.h"
#include "search/FindThread.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace pl {

class TBrkApart;

// The framework's file attribute kinds, bit n for the n-th member (as the
// "FileType" property's byte has them: [ftNormal] is 64).
enum TFileAttr {
  ftReadOnly = 0x01,
  ftHidden = 0x02,
  ftSystem = 0x04,
  ftVolumeID = 0x08,
  ftDirectory = 0x10,
  ftArchive = 0x20,
  ftNormal = 0x40
};
Q_DECLARE_FLAGS(TFileType, TFileAttr)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileType)

// Every member: the bits a byte may set.
inline constexpr int kAllFileAttrs = 0x7F;

// The attribute mask of a set: the OR of its members' listing attributes
// (read-only 1, hidden 2, system 4, volume 8, directory 16, archive 32; ftNormal all 63).
quint16 AttributeMask(TFileType type);

// Normalises one start directory: a trailing separator goes (one only),
// except on a root ("/"; on Windows also "\" and a drive root such as "D:\").
QString NormalizeStartDir(const QString& dir);

using TChangeDirectoryEvent = std::function<void(QObject* sender, const QString& directoryName)>;

// Lists the files of one or more start directories whose names match a list
// of wildcard patterns, on a worker thread; optionally descends into
// subdirectories and keeps only files whose text contains MatchString. The
// result arrives through OnTerminated, raised on the main thread, and is
// read from FoundFiles: full paths, in the order of the walk.
//
// The worker works on its own copies of the properties and collects into a
// list of its own, which goes into FoundFiles on the main thread just before
// OnTerminated is raised. So the caller may change the properties while a
// search runs, and:
// - StartSearch while a search runs stops that search and starts a new one;
//   the one stopped never reports, the new one does (the last choice wins).
// - Destroying the component stops its search, which then never reports,
//   and waits for its worker, so that no walk of its own goes on.
// OnTerminated is raised exactly once for every search that is neither
// stopped so nor cut short by the application's end.
class TFileFind : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString FilePattern READ FilePattern WRITE SetFilePattern)
  Q_PROPERTY(int FileType READ FileTypeValue WRITE SetFileTypeValue)
  Q_PROPERTY(pl::TLangType LangType READ LangType WRITE SetLangType)
  Q_PROPERTY(bool MatchCaseSensitive READ MatchCaseSensitive WRITE SetMatchCaseSensitive)
  Q_PROPERTY(bool MatchEnabled READ MatchEnabled WRITE SetMatchEnabled)
  Q_PROPERTY(QString MatchString READ MatchString WRITE SetMatchString)
  Q_PROPERTY(bool Recursive READ Recursive WRITE SetRecursive)
  Q_PROPERTY(QString StartDir READ StartDir WRITE SetStartDir)
  Q_PROPERTY(pl::TThreadPriority ThreadPriority READ ThreadPriority WRITE SetThreadPriority)
  // Declared defaults: a store leaves out a property that holds its default.
  Q_CLASSINFO("default:FileType", "64")
  Q_CLASSINFO("default:LangType", "0")
  Q_CLASSINFO("default:Recursive", "true")

 public:
  explicit TFileFind(QObject* owner);
  ~TFileFind() override;

  // The patterns joined with ";"; writing splits at ";" (empty pieces dropped).
  QString FilePattern() const;
  void SetFilePattern(const QString& value);
  TFileType FileType() const { return fileType_; }
  void SetFileType(TFileType value);
  TLangType LangType() const { return langType_; }
  void SetLangType(TLangType value);
  bool MatchCaseSensitive() const { return matchCaseSensitive_; }
  void SetMatchCaseSensitive(bool value) { matchCaseSensitive_ = value; }
  bool MatchEnabled() const { return matchEnabled_; }
  void SetMatchEnabled(bool value) { matchEnabled_ = value; }
  const QString& MatchString() const { return matchString_; }
  void SetMatchString(const QString& value) { matchString_ = value; }
  bool Recursive() const { return recursive_; }
  void SetRecursive(bool value) { recursive_ = value; }
  // The normalised start directories joined with ";"; writing splits at ";"
  // (empty pieces dropped) and normalises each.
  QString StartDir() const;
  void SetStartDir(const QString& value);
  // With SplitStartDir off, StartDir is one directory whatever it holds: a
  // ";" in a folder's name does not make two start directories of it. On at
  // creation.
  bool SplitStartDir() const { return splitStartDir_; }
  void SetSplitStartDir(bool value) { splitStartDir_ = value; }
  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority value) { threadPriority_ = value; }

  // The attribute mask of FileType (63 at creation).
  quint16 AttrMask() const { return attrMask_; }
  // The full paths of the files the last search found. The component only
  // clears and fills it; the sorted flag is the caller's.
  TStringList& FoundFiles() { return found_; }
  const TStringList& FoundFiles() const { return found_; }

  // Starts a search over the start directories and patterns as they are now
  // and returns at once; the result comes with OnTerminated.
  void StartSearch();
  // True from StartSearch until OnTerminated has been raised.
  bool Searching() const { return static_cast<bool>(job_); }
  // Stops the running search, which then never reports. Once it returns, the
  // search changes the process's current directory no more.
  void StopSearch();
  // Work for the worker of the next search (that one only) to do before it
  // walks; see TFindParams::Prelude.
  void SetPrelude(std::function<void(const std::atomic<bool>& cancelled)> prelude) {
    prelude_ = std::move(prelude);
  }
  // Blocks until the running search has reported (OnTerminated has run),
  // running only the worker's calls meanwhile; returns at once when idle.
  void WaitForSearch();
  // Why the last search that reported ended early (empty when it ran to its
  // end): failures end a run without being shown, this tells them apart.
  const QString& LastError() const { return lastError_; }

  // Raised on the main thread once per search, whatever ended it.
  TNotifyEvent OnTerminated;
  // Raised on the main thread, by a blocking call from the worker, each time
  // the walk makes a directory current (each start directory and each
  // subdirectory it enters), with that directory's full path.
  TChangeDirectoryEvent OnChangeDirectory;

  int FileTypeValue() const { return fileType_.toInt(); }
  void SetFileTypeValue(int value) { SetFileType(TFileType::fromInt(value & kAllFileAttrs)); }

 private:
  void DirectoryEntered(const QString& directory);
  void SearchEnded(TFindJob& job);

  TStringList patterns_;
  TStringList found_;
  TFileType fileType_;
  quint16 attrMask_ = 0;
  TLangType langType_ = ltFrench;
  bool matchCaseSensitive_ = false;
  bool matchEnabled_ = false;
  QString matchString_;
  TThreadPriority threadPriority_ = tpIdle;
  bool recursive_ = true;
  TStringList startDirs_;
  bool splitStartDir_ = true;
  TBrkApart* splitter_;
  std::shared_ptr<TFindJob> job_;  // the search in flight
  QPointer<TFindThread> worker_;   // the last search's worker, until it frees itself
  QString lastError_;
  std::function<void(const std::atomic<bool>&)> prelude_;
};

}  // namespace pl
