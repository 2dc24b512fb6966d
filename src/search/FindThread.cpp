#include "search/FindThread.h"

#include "platform/files/CurrentDir.h"
#include "platform/files/DirList.h"
#include "platform/files/FileName.h"
#include "platform/files/FileRead.h"
#include "search/ContentPattern.h"

#include <QDir>

#include <cerrno>
#include <mutex>

namespace pl {

namespace {

std::atomic<int> g_messageLanguage{ltFrench};

// Every walk's change of the process's current directory goes through here,
// so that a walk that has been told to stop changes it no more once the
// check is passed: the walk that replaced it has the last word.
std::mutex g_chdirMutex;

}  // namespace

void CancelWalk(std::atomic<bool>& cancelled) {
  std::lock_guard lock(g_chdirMutex);
  cancelled.store(true);
}

QString FileFindOutOfResourcesMessage() {
  return g_messageLanguage.load() == ltEnglish ? QStringLiteral("Too much files")
                                               : QStringLiteral("Trop de fichiers");
}

void SetFileFindMessageLanguage(TLangType lang) { g_messageLanguage.store(lang); }

struct TFindWalk::Impl {
  const TFindParams& params;
  const std::atomic<bool>* cancel;
  const std::function<void(const QString&)>& onEnter;
  QStringList& files;
  std::unique_ptr<TContentPattern> content;
  quint16 droppable = 0;       // attributes that make the listing drop an entry
  std::vector<TDirId> inside;  // the directories the walk is in, outermost first

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

  void CheckCancel() const {
    if (Cancelled()) throw TMatchCancelled{};
  }

  // Makes dir the process's current directory; returns the error, 0 on success.
  int ChangeDir(const TDirHandle& dir) const {
    std::lock_guard lock(g_chdirMutex);
    CheckCancel();
    return ChangeCurrentDir(dir);
  }

  // A full list is the search's own out-of-resources failure, in its
  // language, not the list's.
  void Record(QString path) {
    if (std::size_t(files.size()) >= params.MaxFound) {
      throw EFileFindOutOfResources(FileFindOutOfResourcesMessage());
    }
    files.push_back(std::move(path));
  }

  // The walk in the current directory dir for one pattern. prefix is the
  // directory's full path followed by the separator. With readHere, dir is
  // open for reading and read by nothing else, and is listed itself.
  void SearchDir(const TDirHandle& dir, bool readHere, const QString& prefix,
                 const TFileMask& mask) {
    CheckCancel();
    if (onEnter) onEnter(prefix.size() > 1 ? prefix.chopped(1) : prefix);

    // One reading of the directory serves both listings: the entries that
    // match come first, the subdirectories are kept for afterwards.
    std::vector<QByteArray> subdirs;  // names as listed: the bytes to open them by
    {
      TDirReader reader = readHere ? TDirReader(dir, TDirReader::InPlace{}) : TDirReader(dir);
      const char* name = nullptr;
      TEntryType type = TEntryType::Unknown;
      while (reader.Next(name, type)) {
        CheckCancel();
        const std::string_view bytes(name);
        if (mask.Matches(bytes) &&
            !(droppable &&
              DroppedByMask(EntryAttributes(dir, name, type, droppable), params.AttrMask))) {
          // No room to spare: a found list may hold a million of them.
          QString path;
          path.reserve(prefix.size() + qsizetype(bytes.size()));
          path.append(prefix).append(DecodeFileName(bytes));
          if (!content) {
            Record(path);
          } else {
            TFileReader file(dir, name);
            if (content->MatchFile(file, path, true, cancel)) Record(path);
          }
        }
        // The listing of subdirectories ("*.*" with only the directory bit)
        // leaves out hidden ones and everything that is not a directory.
        if (params.Recursive && name[0] != '.' && type != TEntryType::Regular &&
            (EntryAttributes(dir, name, type, faDirectory) & faDirectory)) {
          subdirs.emplace_back(bytes.data(), qsizetype(bytes.size()));
        }
      }
    }

    const qsizetype prefixBytes = subdirs.empty() ? 0 : EncodeFileName(prefix).size();
    for (const QByteArray& subName : subdirs) {
      CheckCancel();
      // A folder whose full path the system cannot take cannot be current
      // by its path; stopping there also bounds how deep the walk recurses.
      if (prefixBytes + subName.size() >= kMaxPathBytes) throw OSError(ENAMETOOLONG);
      const TDirHandle sub = dir.OpenChild(subName);
      if (!sub.Valid()) throw OSError(sub.Error());
      TDirId id = sub.Id();
      // A link back to a directory the walk is already in would never end.
      if (std::find(inside.begin(), inside.end(), id) != inside.end()) continue;
      if (const int error = ChangeDir(sub)) throw OSError(error);
      inside.push_back(std::move(id));
      SearchDir(sub, sub.Readable(), prefix + DecodeFileName(subName) + QLatin1Char('/'), mask);
      inside.pop_back();
      // Back to the directory this one was entered from, as ".." would be
      // without links in the way.
      if (const int error = ChangeDir(dir)) throw OSError(error);
    }
  }

  void Walk() {
    if (params.MatchEnabled && !params.MatchString.isEmpty()) {
      content = std::make_unique<TContentPattern>(
          QLatin1Char('*') + params.MatchString + QLatin1Char('*'), params.MatchCaseSensitive);
    }
    droppable = kDroppingAttributes & ~params.AttrMask;
    std::vector<TFileMask> masks;
    for (const QString& p : params.Patterns) masks.emplace_back(p);

    QString current = params.BaseDir;
    for (const QString& startDir : params.StartDirs) {
      CheckCancel();
      // The full path as the system reports a current directory: absolute,
      // with "." and ".." taken out by their names. It is also the path
      // that is opened, so every entry's path names the entry listed.
      const QString full = QDir::cleanPath(QDir(current).absoluteFilePath(startDir));
      const TDirHandle dir = TDirHandle::Open(full);
      const int error = dir.Valid() ? ChangeDir(dir) : dir.Error();
      if (error) {
        throw EFileFindChDir(QStringLiteral("Cannot change to directory %1: %2")
                                 .arg(startDir, SystemErrorText(error)));
      }
      current = full;
      const QString prefix = full.endsWith(QLatin1Char('/')) ? full : full + QLatin1Char('/');
      const TDirId startId = dir.Id();
      for (const TFileMask& mask : masks) {
        inside.assign(1, startId);
        SearchDir(dir, false, prefix, mask);  // read afresh for every pattern
      }
    }
  }
};

TFindWalk::TFindWalk(const TFindParams& params, const std::atomic<bool>* cancel)
    : params_(params), cancel_(cancel) {}

TFindOutcome TFindWalk::Run() {
  TFindOutcome outcome;
  Impl impl{params_, cancel_, OnEnterDirectory, outcome.Files, nullptr, 0, {}};
  try {
    if (params_.Prelude) {
      static const std::atomic<bool> never{false};
      params_.Prelude(cancel_ ? *cancel_ : never);
    }
    impl.Walk();
  } catch (const TMatchCancelled&) {
    // The worker's end and failure are carried to the GUI thread as its outcome.
    outcome.Cancelled = true;
  } catch (const Exception& e) {
    outcome.Failure = e.Message();
  } catch (const std::bad_alloc&) {
    outcome.Failure = EOutOfMemory().Message();
  } catch (const std::exception& e) {
    outcome.Failure = QString::fromLocal8Bit(e.what());
  }
  if (!outcome.Cancelled && params_.SortResult) {
    try {
      SortUniqueByAnsiText(outcome.Files, params_.SortCaseSensitive);
      outcome.Sorted = true;
    } catch (const std::bad_alloc&) {
      // Not a failure: the main thread's sorted list sorts what is left unsorted.
    }
  }
  return outcome;
}

TFindThread::TFindThread(std::shared_ptr<TFindJob> job) : job_(std::move(job)) {}

void TFindThread::Terminate() {
  job_->Cancelled.store(true);
  TThread::Terminate();
}

void TFindThread::Execute() {
  TFindWalk walk(job_->Params, &job_->Cancelled);
  if (OnEnterDirectory) {
    walk.OnEnterDirectory = [this](const QString& directory) {
      if (job_->Cancelled.load()) return;
      Synchronize([this, &directory] { RunEventHandler([&] { OnEnterDirectory(directory); }); });
    };
  }
  job_->Outcome = walk.Run();
}

}  // namespace pl
