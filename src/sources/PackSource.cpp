#include "sources/PackSource.h"

#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "platform/files/Bitmap.h"
#include "platform/files/BoundedQueue.h"
#include "platform/files/DirList.h"
#include "platform/files/Exception.h"
#include "platform/files/FileName.h"
#include "platform/files/SafeFile.h"
#include "platform/store/StringList.h"
#include "search/FileOp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <climits>
#include <limits>

namespace pl {

bool IsPackPath(const QString& path) {
  const qsizetype cut = LastSeparator(path);
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  return dot > cut && QStringView(path).mid(dot) == QLatin1String(".plk");
}

QString UnpackedFileName(const QString& storedName) {
  const QString part = StoredNameFilePart(storedName);
  return IsSafeFilePart(part) ? part : QString();
}

int UnpackGlyphs(const QString& pack, const QString& folder, const std::function<void()>& opened) {
  QFile file(pack);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(pack);
  if (opened) opened();
  const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  int read = 0;
  ReadPack(
      file,
      [&](const QString& name, const TBitmap& bitmap) {
        ++read;
        const QString fileName = UnpackedFileName(name);
        if (fileName.isEmpty()) return;
        // The bytes the glyph was stored with: its own pixel format, unchanged.
        WriteFileBytes(prefix + fileName, bitmap.SaveToBytes());
      },
      pack);
  return read;
}

namespace {

#if defined(NAME_MAX) && defined(PATH_MAX)
constexpr qsizetype kNameMax = NAME_MAX;
constexpr qsizetype kPathMax = PATH_MAX;
#else
constexpr qsizetype kNameMax = 255;
constexpr qsizetype kPathMax = 260;
#endif

}  // namespace

std::optional<TUnpackedList> PredictUnpackedList(const std::vector<TPackRecord>& records,
                                                 const QString& folder, const QString& pattern,
                                                 int first) {
  // The prefix of every path, as the search builds it from its start folder.
  const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
  const QString prefix = full.endsWith(QLatin1Char('/')) ? full : full + QLatin1Char('/');
  const qsizetype prefixBytes = EncodeFileName(prefix).size();
  const TFileMask mask(pattern);
  // The files by name, each holding the last record of its name.
  QHash<QString, int> files;
  files.reserve(qsizetype(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    const QString name = UnpackedFileName(records[i].Name);
    if (name.isEmpty()) continue;  // written nowhere
    const QByteArray bytes = EncodeFileName(name);
    if (bytes.size() > kNameMax || prefixBytes + bytes.size() >= kPathMax) return std::nullopt;
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (!mask.Matches(view)) continue;  // written, not listed
    files.insert(DecodeFileName(view), int(i));
  }
  std::vector<QString> paths;
  paths.reserve(size_t(files.size()));
  for (auto it = files.cbegin(); it != files.cend(); ++it) paths.push_back(prefix + it.key());
  SelectFirstByAnsiText(paths, size_t(std::max(first, 0)), true);
  TUnpackedList list;
  list.Files = int(paths.size());
  for (int k = 0; k < std::min(first, list.Files); ++k) {
    QString& path = paths[size_t(k)];
    const int record = files.value(path.mid(prefix.size()));
    list.First.emplace_back(std::move(path), record);
  }
  return list;
}

namespace {

// Records travel between the threads in batches: one hand-over per glyph
// would cost more than the glyph.
constexpr int kBatch = 32;

// The image bytes of the records from First on, read once and shared by the
// thread that decodes them and the one that writes them.
struct TBatch {
  int First = 0;
  std::vector<QByteArray> Images;
};
using TBatchQueue = TBoundedQueue<std::shared_ptr<const TBatch>>;

// Where a thread ended early: the record, and what it threw.
struct TFailure {
  int Record = std::numeric_limits<int>::max();
  std::exception_ptr Error;
  void Set(int record) {
    Record = record;
    Error = std::current_exception();
  }
};

}  // namespace

TPackUnpacker::TPackUnpacker(std::unique_ptr<QFile> pack, std::vector<TPackRecord> records,
                             QString folder)
    : pack_(std::move(pack)),
      packName_(pack_->fileName()),
      records_(std::move(records)),
      folder_(std::move(folder)) {}

TPackUnpacker::~TPackUnpacker() = default;

void TPackUnpacker::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
}

std::exception_ptr TPackUnpacker::Failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

bool TPackUnpacker::WriteFile(const QString& path, const QByteArray& bytes) {
  // Held while writing: Stop waits for a write under way.
  std::lock_guard lock(mutex_);
  if (stopped_) return false;
  WriteFileBytes(path, bytes);
  return true;
}

bool TPackUnpacker::RemoveFile(const QString& path) {
  std::lock_guard lock(mutex_);
  if (stopped_) return false;
  QFile::remove(path);
  return true;
}

void TPackUnpacker::Run(const std::atomic<bool>& cancelled) {
  const QString prefix = folder_.endsWith(QLatin1Char('/')) ? folder_ : folder_ + QLatin1Char('/');
  const auto stop = [&] { return cancelled.load(std::memory_order_relaxed); };
  // Three threads: one reads the images, one decodes them, and this one
  // writes the files, which is where the time goes. The writing does not
  // wait for the decoding: a glyph that does not decode is rare, and the
  // files written past it are put back afterwards as they were before it.
  const int count = int(records_.size());
  TBatchQueue toWrite(64);
  TBatchQueue toDecode(64);
  TFailure readFailure;
  TFailure decodeFailure;
  std::atomic<int> undecodable{std::numeric_limits<int>::max()};
  std::atomic<bool> writing{true};  // false once the writing failed

  const std::unique_ptr<QThread> reader(QThread::create([&] {
    TPackImageReader images(*pack_);
    for (int first = 0; first < count && !stop(); first += kBatch) {
      auto batch = std::make_shared<TBatch>();
      batch->First = first;
      for (int k = first; k < std::min(count, first + kBatch); ++k) {
        try {
          batch->Images.push_back(images.Read(records_[size_t(k)]));
        } catch (Exception& e) {
          // Carried to the GUI thread, naming the pack as ReadPack does.
          e.NameFile(packName_);
          readFailure.Set(k);
          break;
        }
      }
      if (!toDecode.Push(batch) || !toWrite.Push(batch) || readFailure.Error) break;
    }
    toDecode.Close();
    toWrite.Close();
  }));
  const std::unique_ptr<QThread> decoder(QThread::create([&] {
    while (const std::optional<std::shared_ptr<const TBatch>> batch = toDecode.Pop()) {
      if (stop() || !writing.load(std::memory_order_relaxed)) return;
      for (size_t j = 0; j < (*batch)->Images.size(); ++j) {
        const int k = (*batch)->First + int(j);
        try {
          TBitmap().LoadFromBytes((*batch)->Images[j]);  // as ReadPack decodes each
        } catch (Exception& e) {
          // Carried to the GUI thread, naming the pack as ReadPack does.
          e.NameFile(packName_);
          decodeFailure.Set(k);
          undecodable.store(k);
          toDecode.Close();
          return;
        }
      }
    }
  }));
  reader->start();
  decoder->start();

  TFailure writeFailure;
  int written = 0;  // records up to here had their file written, or tried
  while (const std::optional<std::shared_ptr<const TBatch>> batch = toWrite.Pop()) {
    bool going = true;
    for (size_t j = 0; going && j < (*batch)->Images.size(); ++j) {
      const int k = (*batch)->First + int(j);
      if (stop() || k >= undecodable.load(std::memory_order_relaxed)) {
        going = false;
        break;
      }
      written = k + 1;
      const QString name = UnpackedFileName(records_[size_t(k)].Name);
      try {
        if (!name.isEmpty() && !WriteFile(prefix + name, (*batch)->Images[j])) going = false;
      } catch (const Exception&) {
        // Carried to the GUI thread.
        writeFailure.Set(k);
        writing.store(false);
        going = false;
      }
    }
    if (!going) break;
  }
  toWrite.Close();
  toDecode.Close();
  reader->wait();
  decoder->wait();
  if (stop()) return;

  // The first record that failed, as reading them one by one meets it: its
  // image is read, then decoded, then written.
  const TFailure* first = &readFailure;
  if (decodeFailure.Record < first->Record) first = &decodeFailure;
  if (writeFailure.Record < first->Record) first = &writeFailure;
  if (!first->Error) return;
  std::exception_ptr failure = first->Error;
  if (first == &decodeFailure && written > first->Record) {
    try {
      PutBack(first->Record, written, prefix);
    } catch (const Exception&) {
      // Carried to the GUI thread in place of the glyph that did not decode:
      // the folder now holds files that the pack does not give.
      failure = std::current_exception();
    }
  }
  std::lock_guard lock(mutex_);
  if (!stopped_) failure_ = failure;
}

void TPackUnpacker::PutBack(int from, int to, const QString& prefix) {
  // Each file written from record `from` on goes back to the last glyph of
  // its name before it, or goes when there is none.
  QHash<QString, int> before;
  for (int k = 0; k < from; ++k) before.insert(UnpackedFileName(records_[size_t(k)].Name), k);
  QSet<QString> done;
  TPackImageReader images(*pack_);
  for (int k = from; k < to; ++k) {
    const QString name = UnpackedFileName(records_[size_t(k)].Name);
    if (name.isEmpty() || done.contains(name)) continue;
    done.insert(name);
    const auto it = before.constFind(name);
    const bool going = it == before.cend()
                           ? RemoveFile(prefix + name)
                           : WriteFile(prefix + name, images.Read(records_[size_t(*it)]));
    if (!going) return;
  }
}

TTmpFolder::TTmpFolder(QString path)
    : standard_(path), path_(std::move(path)), lock_(std::make_unique<TFolderLock>()) {}

TTmpFolder::~TTmpFolder() = default;

void TTmpFolder::SetPath(const QString& path) {
  lock_->Release();
  standard_ = path;
  path_ = path;
}

bool TTmpFolder::Held() const { return lock_->Held() && lock_->Folder() == path_; }

bool TTmpFolder::IsOwnFolder(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink() || !info.isDir()) return false;
  const QFileInfo mark(QDir(path).filePath(QLatin1String(kMark)));
  return mark.isFile() && !mark.isSymLink();
}

namespace {

bool MarkFolder(const QString& path) {
  QFile mark(QDir(path).filePath(QLatin1String(TTmpFolder::kMark)));
  return mark.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

}  // namespace

QString TTmpFolder::Renew(TFileOperation& remover) {
  Remove(remover);
  // The first of "Tmp", "Tmp2", ... that no other copy holds and that is
  // free or the program's own. Each name passed over is held or taken by
  // something that exists, so a free one comes.
  for (int n = 1;; ++n) {
    const QString folder = n == 1 ? standard_ : standard_ + QString::number(n);
    const TFolderLock::TResult lock = lock_->Lock(folder);
    if (lock == TFolderLock::TResult::HeldElsewhere) continue;
    // Left by a copy that ended without removing it: emptied as always. Only
    // under its lock: where no lock can be made, it may be another copy's.
    if (IsOwnFolder(folder)) {
      if (lock == TFolderLock::TResult::Failed) continue;
      Delete(folder, remover);
      // One that cannot be emptied is written over.
      if (IsOwnFolder(folder)) return path_ = folder;
    }
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink()) {
      // A failure to make it shows when the first glyph is written.
      if (QDir().mkpath(folder)) MarkFolder(folder);
      return path_ = folder;
    }
    // Someone else's folder, a link, or a file is in the way.
    lock_->Release();
  }
}

void TTmpFolder::Remove(TFileOperation& remover) {
  // A folder this copy never took (no large pack was opened) goes too when
  // nobody holds it: a copy that crashed left it.
  if (!Held() && lock_->Lock(path_) != TFolderLock::TResult::Locked) return;
  Delete(path_, remover);
  lock_->Release();
}

void TTmpFolder::Delete(const QString& folder, TFileOperation& remover) {
  if (!IsOwnFolder(folder)) return;
  // A search of the folder leaves the process in it, and the remover keeps
  // away from the current folder: step out first.
  const QString inside = QDir::cleanPath(folder);
  const QString current = QDir::cleanPath(QDir::currentPath());
  if (current == inside || current.startsWith(inside + QLatin1Char('/'))) {
    QDir::setCurrent(QFileInfo(inside).path());
  }
  // One name, whatever characters it holds: never split into several.
  remover.DeletePath(folder);
  QDir().rmdir(folder);  // nothing when it is gone already
}

}  // namespace pl
