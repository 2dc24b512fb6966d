/*
 * Runs file searches on a worker thread and brings their results back to the main one. StartSearch
 * copies the properties into a shared job, which the walk fills; SearchEnded then moves the
 * outcome into the found list and raises OnTerminated. The component, the thread and the callbacks
 * each hold the job, so the component may let go of it while a walk is still running. One splitter
 * serves both ";"-joined properties as scratch space.
 */
#include "search/FileFind.h"

#include "platform/files/DirList.h"
#include "search/Brkapart.h"

#include <QCoreApplication>
#include <QDir>

namespace pl {

namespace {

#ifdef Q_OS_WIN
constexpr char16_t kSeparator = u'\\';
#else
constexpr char16_t kSeparator = u'/';
#endif

bool IsRoot(const QString& dir) {
#ifdef Q_OS_WIN
  if (dir.size() == 3 && dir[1] == QLatin1Char(':') && dir[2] == kSeparator) return true;
#endif
  return dir.size() == 1 && dir[0] == kSeparator;
}

}  // namespace

quint16 AttributeMask(TFileType type) {
  static constexpr struct {
    TFileAttr member;
    quint16 attributes;
  } kValues[] = {{ftReadOnly, faReadOnly}, {ftHidden, faHidden},       {ftSystem, faSysFile},
                 {ftVolumeID, faVolumeID}, {ftDirectory, faDirectory}, {ftArchive, faArchive},
                 {ftNormal, faAnyFile}};
  // Read-only and archive together give 1 | 32 = 33; an empty set gives 0.
  quint16 mask = 0;
  for (const auto& v : kValues) {
    if (type.testFlag(v.member)) mask |= v.attributes;
  }
  return mask;
}

QString NormalizeStartDir(const QString& dir) {
  if (IsRoot(dir) || !dir.endsWith(kSeparator)) return dir;
  return dir.chopped(1);
}

TFileFind::TFileFind(QObject* owner) : QObject(owner), splitter_(new TBrkApart(this)) {
  splitter_->SetBreakString(QStringLiteral(";"));
  splitter_->SetAllowEmptyString(false);
  // Through the setters, as the component is created: mask 63, French message.
  SetFileType({ftNormal});
  SetLangType(ltFrench);
}

TFileFind::~TFileFind() {
  // Cancelled first, so the wait lasts only until the walk notices, and the worker finds no owner
  // left to report to.
  StopSearch();
  if (worker_) worker_->WaitFor();
}

QString TFileFind::FilePattern() const {
  splitter_->SetStringList(patterns_);
  splitter_->Combine();
  return splitter_->BaseString();
}

void TFileFind::SetFilePattern(const QString& value) {
  splitter_->SetBaseString(value);
  splitter_->BreakApart();
  patterns_.Clear();
  patterns_.AddStrings(splitter_->StringList());
}

void TFileFind::SetFileType(TFileType value) {
  if (value == fileType_) return;
  fileType_ = value;
  attrMask_ = AttributeMask(value);
}

void TFileFind::SetLangType(TLangType value) {
  langType_ = value;
  SetFileFindMessageLanguage(value);
}

QString TFileFind::StartDir() const {
  splitter_->SetStringList(startDirs_);
  splitter_->Combine();
  return splitter_->BaseString();
}

void TFileFind::SetStartDir(const QString& value) {
  if (!splitStartDir_) {
    startDirs_.Clear();
    if (!value.isEmpty()) startDirs_.Add(NormalizeStartDir(value));
    return;
  }
  splitter_->SetBaseString(value);
  splitter_->BreakApart();
  startDirs_.Clear();
  std::vector<QString> dirs;
  for (const QString& piece : splitter_->StringList()) dirs.push_back(NormalizeStartDir(piece));
  startDirs_.AddStrings(std::move(dirs));
}

void TFileFind::StopSearch() {
  if (!job_) return;
  // The callbacks test the owner as well as the flag, so a call already on its way reports to
  // nobody. The reset below drops only this reference; the worker keeps the job alive until it is
  // done.
  job_->Owner = nullptr;
  CancelWalk(job_->Cancelled);
  job_.reset();
}

void TFileFind::StartSearch() {
  StopSearch();

  auto job = std::make_shared<TFindJob>();
  TFindParams& p = job->Params;
  p.AttrMask = attrMask_;
  p.Patterns = patterns_.ToStringList();
  p.StartDirs = startDirs_.ToStringList();
  p.Recursive = recursive_;
  p.MatchCaseSensitive = matchCaseSensitive_;
  p.MatchEnabled = matchEnabled_;
  p.MatchString = matchString_;
  // Relative start directories are resolved against this. It is read after StopSearch, when the
  // previous walk can no longer change it.
  p.BaseDir = QDir::currentPath();
  p.SortResult = found_.Sorted();
  p.SortCaseSensitive = found_.CaseSensitive();
  p.Prelude = std::exchange(prelude_, nullptr);
  job->Owner = this;
  job_ = job;

  if (!QCoreApplication::instance()) {
    // No event loop to report through: the search runs here and now.
    job->Outcome = TFindWalk(job->Params, &job->Cancelled).Run();
    SearchEnded(*job);
    return;
  }
  auto* thread = new TFindThread(job);
  thread->SetFreeOnTerminate(true);
  thread->SetPriority(threadPriority_);
  thread->OnTerminate = [job](TThread*) {
    if (!job->Cancelled.load() && job->Owner) job->Owner->SearchEnded(*job);
  };
  // Hooked up only when a handler is set at this moment, which otherwise spares the worker a
  // blocking call per directory; one set later is not heard until the next search.
  if (OnChangeDirectory) {
    thread->OnEnterDirectory = [job](const QString& directory) {
      if (!job->Cancelled.load() && job->Owner) job->Owner->DirectoryEntered(directory);
    };
  }
  worker_ = thread;
  thread->Start();
}

void TFileFind::WaitForSearch() {
  if (job_ && worker_) worker_->WaitFor();
}

void TFileFind::DirectoryEntered(const QString& directory) {
  // A copy: the handler may destroy the component, and the event with it.
  if (TChangeDirectoryEvent handler = OnChangeDirectory) handler(this, directory);
}

void TFileFind::SearchEnded(TFindJob& job) {
  // Idle before the handler runs, so that it may start the next search; the caller's own reference
  // keeps the job alive meanwhile.
  job_.reset();
  job.Owner = nullptr;
  lastError_ = job.Outcome.Failure;
  found_.Clear();
  // The caller may have switched sorting while the search ran, so the list's flag counts now as
  // well as the job's.
  if (found_.Sorted() && job.Outcome.Sorted) {
    found_.AddPresorted(std::move(job.Outcome.Files));
  } else {
    found_.AddStrings(std::move(job.Outcome.Files));
  }
  if (TNotifyEvent handler = OnTerminated) handler(this);
}

}  // namespace pl
