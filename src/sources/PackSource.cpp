#include "sources/PackSource.h"

#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "platform/Bitmap.h"
#include "platform/BoundedQueue.h"
#include "platform/DirList.h"
#include "platform/Exception.h"
#include "platform/SafeFile.h"
#include "platform/StringList.h"
#include "search/FileOp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QHash>
#include <QThread>

#include <algorithm>
#include <climits>

namespace pl {

bool IsPackPath(const QString& path) {
  qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
  cut = std::max(cut, path.lastIndexOf(QLatin1Char('\\')));
#endif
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
      [&](const QString& name, TBitmap bitmap) {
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
  const qsizetype prefixBytes = QFile::encodeName(prefix).size();
  const TFileMask mask(pattern);
  // The files by name, each holding the last record of its name.
  QHash<QString, int> files;
  files.reserve(qsizetype(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    const QString name = UnpackedFileName(records[i].Name);
    if (name.isEmpty()) continue;  // written nowhere
    const QByteArray bytes = QFile::encodeName(name);
    if (bytes.size() > kNameMax || prefixBytes + bytes.size() >= kPathMax) return std::nullopt;
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (!mask.Matches(view) || !IsFaithfulName(view)) continue;  // written, not listed
    files.insert(QString::fromUtf8(bytes), int(i));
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

// Records travel from the reading thread to the writing one in batches: one
// hand-over per glyph would cost more than the glyph.
constexpr size_t kBatch = 64;

struct TUnpackedGlyph {
  QString Name;  // the file's name, empty for a record that gives none
  QByteArray Bytes;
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

void TPackUnpacker::Run(const std::atomic<bool>& cancelled) {
  const QString prefix = folder_.endsWith(QLatin1Char('/')) ? folder_ : folder_ + QLatin1Char('/');
  const auto stop = [&] { return cancelled.load(std::memory_order_relaxed); };
  // Reading and decoding run on a thread of their own while this one writes
  // the files, which is where the time goes. Each record is decoded before
  // its file is written, as ReadPack hands over only what decodes.
  TBoundedQueue<std::vector<TUnpackedGlyph>> queue(4);
  std::exception_ptr readFailure;
  const std::unique_ptr<QThread> reader(QThread::create([&] {
    std::vector<TUnpackedGlyph> batch;
    try {
      for (const TPackRecord& record : records_) {
        if (stop()) break;
        TUnpackedGlyph glyph;
        glyph.Bytes = ReadPackImage(*pack_, record);
        TBitmap().LoadFromBytes(glyph.Bytes);  // what does not decode ends the reading
        glyph.Name = UnpackedFileName(record.Name);
        batch.push_back(std::move(glyph));
        if (batch.size() == kBatch && !queue.Push(std::exchange(batch, {}))) break;
      }
    } catch (Exception& e) {
      e.NameFile(packName_);  // as ReadPack names the pack
      readFailure = std::current_exception();
    } catch (...) {
      readFailure = std::current_exception();
    }
    if (!batch.empty()) queue.Push(std::move(batch));
    queue.Close();
  }));
  reader->start();

  std::exception_ptr writeFailure;
  bool writing = true;
  while (std::optional<std::vector<TUnpackedGlyph>> batch = queue.Pop()) {
    try {
      for (const TUnpackedGlyph& glyph : *batch) {
        if (stop() || (!glyph.Name.isEmpty() && !WriteFile(prefix + glyph.Name, glyph.Bytes))) {
          writing = false;
          break;
        }
      }
    } catch (...) {
      writeFailure = std::current_exception();
      writing = false;
    }
    if (!writing) {
      queue.Close();
      break;
    }
  }
  reader->wait();
  std::lock_guard lock(mutex_);
  if (stopped_ || stop()) return;
  // A glyph that cannot be written comes before any later reading failure.
  failure_ = writeFailure ? writeFailure : readFailure;
}

TTmpFolder::TTmpFolder(QString path) : standard_(path), path_(std::move(path)) {}

void TTmpFolder::SetPath(const QString& path) {
  standard_ = path;
  path_ = path;
}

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
  // Back to the standard folder when it is free or the program's own.
  path_ = standard_;
  const QFileInfo standard(standard_);
  if (!standard.exists() && !standard.isSymLink()) {
    if (QDir().mkpath(standard_) && MarkFolder(standard_)) return path_;
  }
  if (IsOwnFolder(standard_)) return path_;  // could not be emptied: written over
  // A folder of someone else's, a link, or a file is in the way.
  QTemporaryDir own(standard_ + QStringLiteral("-XXXXXX"));
  if (!own.isValid()) return path_;
  own.setAutoRemove(false);
  path_ = own.path();
  MarkFolder(path_);
  return path_;
}

void TTmpFolder::Remove(TFileOperation& remover) {
  if (!IsOwnFolder(path_)) return;
  // A search of the folder leaves the process in it, and the remover keeps
  // away from the current folder: step out first.
  const QString inside = QDir::cleanPath(path_);
  const QString current = QDir::cleanPath(QDir::currentPath());
  if (current == inside || current.startsWith(inside + QLatin1Char('/'))) {
    QDir::setCurrent(QFileInfo(inside).path());
  }
  // One name, whatever characters it holds: never split into several.
  remover.DeletePath(path_);
  QDir().rmdir(path_);  // nothing when it is gone already
}

}  // namespace pl
