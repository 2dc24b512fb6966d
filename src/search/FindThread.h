#pragma once

#include "platform/files/Exception.h"
#include "platform/files/Thread.h"
#include "platform/store/StringList.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace pl {

class TFileFind;

// The language of the file search's out-of-resources message.
enum TLangType { ltFrench, ltEnglish };

// Failures of the file search.
class EFileFind : public Exception {
 public:
  using Exception::Exception;
};
// A start directory cannot be made the current directory.
class EFileFindChDir : public EFileFind {
 public:
  using EFileFind::EFileFind;
};
// Out of resources while recording a found file.
class EFileFindOutOfResources : public EFileFind {
 public:
  using EFileFind::EFileFind;
};

// The out-of-resources message: one for the whole process, set by every
// assignment of LangType on any search component (the latest wins).
QString FileFindOutOfResourcesMessage();
void SetFileFindMessageLanguage(TLangType lang);

// What one walk works from: copies taken when the search starts, so that
// nothing the caller does meanwhile reaches the walk.
struct TFindParams {
  quint16 AttrMask = 63;
  QStringList Patterns;
  QStringList StartDirs;  // normalised
  bool Recursive = true;
  bool MatchCaseSensitive = false;
  bool MatchEnabled = false;
  QString MatchString;
  // The current directory when the search started: a relative first start
  // directory is taken from there, a relative later one from the one before.
  QString BaseDir;
  // Give the result sorted and without duplicates, as a sorted found list
  // holds it, so that the main thread need not sort it.
  bool SortResult = false;
  // ... telling apart entries that differ only in letter case, as a found
  // list set to CaseSensitive does.
  bool SortCaseSensitive = false;
  // Recording more than this many files is running out of resources.
  std::size_t MaxFound = TStringList::MaxListSize;
  // Work the worker does before the walk (writing the files it then lists,
  // say), told when the search is stopped. What it throws ends the run as
  // a failure of the walk does.
  std::function<void(const std::atomic<bool>& cancelled)> Prelude;
};

// Tells a walk to stop, and returns only once that walk can no longer change
// the process's current directory: after this, a caller may move it away
// from a folder the walk was in (to delete that folder, say).
void CancelWalk(std::atomic<bool>& cancelled);

// What a walk gives back.
struct TFindOutcome {
  // Full paths, in walk order unless sorted; the found list takes them as
  // they are (a QStringList, shared, never copied).
  QStringList Files;
  bool Sorted = false;
  bool Cancelled = false;
  // The message of the failure that ended the run early; empty otherwise.
  QString Failure;
};

// The walk itself, on the calling thread: for each start directory, for each
// pattern, the directory's matching entries and then, when recursive, its
// subdirectories depth first, each in the order the system lists them.
//
// It lists through directory descriptors, so it neither depends on nor
// breaks from the process's current directory, which it still follows as the
// framework's walk does (the directory picker starts where a search left it).
// It never enters a directory it is already inside (a link back up), and
// leaves out names whose bytes are not valid UTF-8: no QString path would
// open the file it listed.
class TFindWalk {
 public:
  TFindWalk(const TFindParams& params, const std::atomic<bool>* cancel);
  // Raised on the walking thread each time a directory becomes current.
  std::function<void(const QString& directory)> OnEnterDirectory;
  // Never throws: a failure ends the run and is reported in the outcome.
  TFindOutcome Run();

 private:
  struct Impl;
  const TFindParams& params_;
  const std::atomic<bool>* cancel_;
};

// One search in flight, shared by the component and its worker.
struct TFindJob {
  TFindParams Params;
  TFindOutcome Outcome;
  std::atomic<bool> Cancelled{false};
  TFileFind* Owner = nullptr;  // read and written on the main thread only
};

// The worker of one search. It frees itself when its run ends; its end
// handler (set by the component) runs on the main thread by a blocking call.
class TFindThread : public TThread {
 public:
  explicit TFindThread(std::shared_ptr<TFindJob> job);
  void Terminate() override;
  // Runs on the main thread, by a blocking call, each time the walk makes a
  // directory current (set it before Start; unset costs nothing).
  std::function<void(const QString& directory)> OnEnterDirectory;

 protected:
  void Execute() override;

 private:
  std::shared_ptr<TFindJob> job_;
};

}  // namespace pl
