// pictolumina-pack: lists, verifies, extracts and creates pack files from the
// command line, with the same format code and naming rules as the program.

#include "BuildInfo.h"
#include "Check.h"
#include "Font.h"
#include "Report.h"
#include "Similar.h"
#include "Theme.h"
#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "fonts/InstalledFonts.h"
#include "platform/files/Bitmap.h"
#include "platform/files/BoundedQueue.h"
#include "platform/files/Exception.h"
#include "platform/files/FileRead.h"
#include "platform/files/Memory.h"
#include "platform/files/OrderedWork.h"
#include "platform/store/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kMisuse = 2;

constexpr char kUsage[] =
    "Usage: pictolumina-pack COMMAND ARGUMENT...\n"
    "\n"
    "Lists, checks, unpacks and builds Pictolumina pack files (.plk), and finds\n"
    "the glyphs that look alike.\n"
    "\n"
    "Commands:\n"
    "  list PACK           One line per glyph, in pack order:\n"
    "                        INDEX<TAB>WIDTHxHEIGHT<TAB>IMAGES<TAB>BYTES<TAB>NAME\n"
    "                      then \"N glyphs\". IMAGES is the number of button images\n"
    "                      in the strip (width div height, 1 to 4), BYTES the size\n"
    "                      of the stored BMP file, NAME the stored name.\n"
    "  verify PACK         Reads every glyph and decodes its image; prints \"N glyphs\".\n"
    "  check [--formats LIST] [--size N] [--context NAME] PACK|DIR|THEME|FONT\n"
    "                      Checks that the glyphs of a pack, the glyph files of a\n"
    "                      folder (*.bmp, and the formats LIST names: png, svg, ico,\n"
    "                      xpm, gif or all), the icons of an icon theme at size N, or\n"
    "                      the glyphs of a font file (.ttf, .otf) at size N, fit\n"
    "                      together in one toolbar; prints one line per finding\n"
    "                      and exits with 1 when there is one, or when there are no\n"
    "                      glyphs.\n"
    "  extract PACK DIR    Writes every glyph into DIR as a BMP file named by the part\n"
    "                      of its stored name after the last \"\\\" or \"/\", without\n"
    "                      the blanks around it; a later glyph of the same name\n"
    "                      overwrites an earlier one.\n"
    "  create PACK FILE.bmp...\n"
    "                      Builds the pack that the pack editor saves after these\n"
    "                      files were added to it: each named two blanks, the file\n"
    "                      name before its first \".\" with A-Z lowered, and \".bmp\",\n"
    "                      sorted by that name without regard to case. PACK must end\n"
    "                      in \".plk\"; an existing pack is replaced only when the new\n"
    "                      one is complete.\n"
    "  create [--size N] [--context NAME] PACK THEME\n"
    "                      The same with the icons of an icon theme at size N.\n"
    "  create [--size N] PACK FONT\n"
    "                      The same with the glyphs of a font file at size N.\n"
    "  help COMMAND        Shows the help of a command (also: COMMAND --help).\n"
    "\n"
    "Options:\n"
    "  -h, --help          Shows this help.\n"
    "      --version       Shows the version.\n"
    "\n"
    "Exit status: 0 on success, 1 on a failure (the message names the file, and\n"
    "the glyph where one is concerned), 2 on wrong usage.\n";

// The help of each command: pictolumina-pack help COMMAND, or COMMAND --help.
struct TCommandHelp {
  const char* name;
  const char* text;
};
constexpr TCommandHelp kCommandHelp[] = {
    {"list",
     "Usage: pictolumina-pack list PACK\n"
     "\n"
     "Prints one line per glyph of PACK, in pack order:\n"
     "  INDEX<TAB>WIDTHxHEIGHT<TAB>IMAGES<TAB>BYTES<TAB>NAME\n"
     "then \"N glyphs\". INDEX counts from 1; IMAGES is the number of button\n"
     "images in the strip (width div height, 1 to 4); BYTES is the size of the\n"
     "stored BMP file; NAME is the stored name.\n"
     "\n"
     "Exit status: 0 when every glyph was read, 1 when the pack cannot be read\n"
     "(the lines before the failure are printed), 2 on wrong usage.\n"},
    {"verify",
     "Usage: pictolumina-pack verify PACK\n"
     "\n"
     "Reads every glyph of PACK and decodes its image; prints \"N glyphs\".\n"
     "\n"
     "Exit status: 0 when every glyph was read and decoded, 1 when one was not\n"
     "(the message names the pack and the glyph), 2 on wrong usage.\n"},
    {"check",
     "Usage: pictolumina-pack check [--formats LIST] [--size N] [--near D] PACK|DIR\n"
     "       pictolumina-pack check [--size N] [--context NAME] [--near D] THEME\n"
     "       pictolumina-pack check [--size N] [--near D] FONT\n"
     "\n"
     "Checks that the glyphs of PACK, the glyph files of the folder DIR, the\n"
     "icons of the icon theme THEME (its folder or its index.theme), or the\n"
     "glyphs of the font file FONT (.ttf, .otf) fit together in one toolbar, and prints one line "
     "per finding, naming the\n"
     "glyphs involved: a strip whose width is not a multiple of its height,\n"
     "heights that differ within the set, a colour key (the bottom-left pixel)\n"
     "found nowhere else in the first image, identical images under different\n"
     "names, names that are equal without regard to case, and glyphs that look\n"
     "alike (the same shape recoloured, keyed by another colour, shifted or\n"
     "drawn at a close size; glyphs joined by any such pair are one finding).\n"
     "Each glyph file is\n"
     "read as the program shows it: a picture drawn by its own transparency\n"
     "has no colour key, an SVG file is drawn at the glyph size.\n"
     "\n"
     "Options (for a folder; a pack holds BMP glyphs only):\n"
     "  --formats LIST  The formats checked besides BMP, separated by commas:\n"
     "                  png, svg, ico, xpm, gif, or all. Without it, *.bmp only.\n"
     "  --size N        The glyph size of SVG and ICO files: 16 (the default),\n"
     "                  22, 24, 32 or 48; for a theme, the size its icons are\n"
     "                  taken at, from the folder the desktop would take them\n"
     "                  from (that size, else a scalable one, else the nearest);\n"
     "                  for a font, the size its glyphs are drawn at.\n"
     "  --context NAME  For a theme: only the icons of the context whose name\n"
     "                  begins with NAME (actions, places, ...).\n"
     "  --near D        Two glyphs look alike when their likeness distance (see\n"
     "                  similar) is under D: 100 by default, 0 checks nothing.\n"
     "\n"
     "Exit status: 0 when nothing was found, 1 when something was (or the pack\n"
     "cannot be read, or the folder holds no glyph file of those formats, or the\n"
     "theme no icon, or the font is no usable font), 2 on wrong usage.\n"},
    {"similar",
     "Usage: pictolumina-pack similar [--formats LIST] [--size N] SOURCE GLYPH [-n N]\n"
     "       pictolumina-pack similar [--size N] [--context NAME] THEME GLYPH [-n N]\n"
     "       pictolumina-pack similar [--size N] FONT GLYPH [-n N]\n"
     "\n"
     "Prints the N glyphs of SOURCE (a pack, the glyph files of a folder, the\n"
     "icons of an icon theme or the glyphs of a font, read as check reads them)\n"
     "that look most like GLYPH, most alike first, one per line:\n"
     "  DISTANCE<TAB>NAME\n"
     "GLYPH is a name in SOURCE (a stored name, a file name, an icon name, a\n"
     "glyph name; for a\n"
     "pack also without its blanks and extension), which is then not listed\n"
     "itself, or else a glyph file. Likeness is by shape alone (the colour key\n"
     "or the transparency), whatever the colours, the size drawn at or a shift;\n"
     "DISTANCE is 0 for the same shape. N is 10 by default.\n"
     "\n"
     "Options as for check.\n"
     "\n"
     "Exit status: 0 when the glyphs were listed, 1 when SOURCE or GLYPH cannot\n"
     "be read, 2 on wrong usage.\n"},
    {"extract",
     "Usage: pictolumina-pack extract PACK DIR\n"
     "\n"
     "Writes every glyph of PACK into DIR, made when missing, as a BMP file\n"
     "named by the part of its stored name after the last \"\\\" or \"/\", without\n"
     "the blanks around it (\"  arrow.bmp\" gives arrow.bmp), in pack order: a\n"
     "later glyph of the same name overwrites an earlier one. A name that would\n"
     "land outside DIR, or names no file, is refused. Prints \"N glyphs\".\n"
     "\n"
     "Exit status: 0 when every glyph was written, 1 when reading or writing\n"
     "failed (the files written before stay), 2 on wrong usage.\n"},
    {"create",
     "Usage: pictolumina-pack create PACK FILE.bmp...\n"
     "       pictolumina-pack create [--size N] [--context NAME] PACK THEME\n"
     "       pictolumina-pack create [--size N] PACK FONT\n"
     "\n"
     "Builds the pack that the pack editor saves after these files were added\n"
     "to it: each glyph is named two blanks, the file name before its first \".\"\n"
     "with A-Z lowered, and \".bmp\", sorted by that name without regard to case.\n"
     "Files whose names would meet that way (\"arrow.left.bmp\", \"arrow.right.bmp\")\n"
     "keep their names up to the last \".\" instead. Two files that still give the\n"
     "same name are refused. PACK must end in \".plk\";\n"
     "an existing pack is replaced only when the new one is complete. Prints\n"
     "\"N glyphs\".\n"
     "\n"
     "Given an icon theme (its folder or its index.theme), the pack holds its\n"
     "own icons at size N (16 by default; 22, 24, 32 or 48), from the folder the\n"
     "desktop would take them from, only those of the context whose name begins\n"
     "with NAME when --context is given: each named by its icon name as the\n"
     "grid names it, an icon with transparency keyed as the pack editor keys\n"
     "it.\n"
     "\n"
     "Given a font file (.ttf, .otf), the pack holds every glyph of it that a\n"
     "character reaches and that draws something, drawn in black at size N\n"
     "(16 by default) and keyed as the pack editor keys it, each named by the\n"
     "font's glyph name (else its code point, \"U+F101\") as the grid names it.\n"
     "\n"
     "Exit status: 0 when the pack was written, 1 when a file could not be read\n"
     "or the pack not written (the old pack stays), 2 on wrong usage.\n"},
};

const char* CommandHelp(const QString& command) {
  for (const TCommandHelp& help : kCommandHelp) {
    if (command == QLatin1String(help.name)) return help.text;
  }
  return nullptr;
}

// A failure of the tool's own, with a message that names what failed.
class ToolError : public pl::Exception {
 public:
  using pl::Exception::Exception;
};

using pl::pack::Err;
using pl::pack::Out;

int Misuse(const QString& text) {
  Err(text);
  std::fputs("Try 'pictolumina-pack --help'.\n", stderr);
  return kMisuse;
}

// The framework's open and create errors name their file already; any other
// message is prefixed with the file it concerns.
QString Describe(const QString& file, const pl::Exception& e) {
  if (dynamic_cast<const pl::EFOpenError*>(&e) || dynamic_cast<const pl::EFCreateError*>(&e) ||
      dynamic_cast<const ToolError*>(&e)) {
    return e.Message();
  }
  return file + QStringLiteral(": ") + e.Message();
}

QByteArray CountLine(int glyphs) { return QByteArray::number(glyphs) + " glyphs\n"; }

// Where in the pack a failure before any glyph lies: a header that does not
// read, or else the first record.
bool HeaderFails(const QString& pack) {
  QFile file(pack);
  if (!file.open(QIODevice::ReadOnly)) return true;
  try {
    pl::ReadPackHeader(file);
  } catch (const pl::Exception&) {
    // Its failure is the answer.
    return true;
  }
  return false;
}

// Reports a failure of the reading or writing of a pack: the pack, the
// record it happened at (its header, or the glyph by number), the failure,
// and the number of glyphs that were done before it.
int ReportFailure(const QString& pack, const std::exception_ptr& error, int done) {
  try {
    std::rethrow_exception(error);
  } catch (const pl::Exception& e) {
    // The tool's report: standard error and the exit status.
    if (dynamic_cast<const pl::EFOpenError*>(&e) || dynamic_cast<const ToolError*>(&e)) {
      Err(e.Message());  // names the pack, or the pack and the glyph, already
    } else {
      const QString record = done == 0 && HeaderFails(pack)
                                 ? QStringLiteral("header")
                                 : QStringLiteral("glyph %1").arg(done + 1);
      Err(QStringLiteral("%1, %2: %3 (after %4 glyphs)").arg(pack, record, e.Message()).arg(done));
    }
  }
  return kFailed;
}

// Reads the pack through the handler; on a failure reports it with the
// number of glyphs read before it.
int ReadAll(
    const QString& pack,
    const std::function<void(int index, const QString& name, const pl::TBitmap& bitmap)>& each,
    int* count) {
  *count = 0;
  try {
    pl::ReadPack(pack, [&](const QString& name, const pl::TBitmap& bitmap) {
      each(*count + 1, name, bitmap);
      ++*count;
    });
  } catch (const pl::Exception&) {
    // The tool's report: standard error and the exit status.
    return ReportFailure(pack, std::current_exception(), *count);
  }
  return kOk;
}

int List(const QString& pack) {
  int count = 0;
  const int rc = ReadAll(
      pack,
      [](int index, const QString& name, const pl::TBitmap& bitmap) {
        Out(QByteArray::number(index) + '\t' + QByteArray::number(bitmap.Width()) + 'x' +
            QByteArray::number(bitmap.Height()) + '\t' +
            QByteArray::number(pl::ImageCount(bitmap)) + '\t' +
            QByteArray::number(bitmap.SaveToBytes().size()) + '\t' + name.toUtf8() + '\n');
      },
      &count);
  if (rc == kOk) Out(CountLine(count));
  return rc;
}

int Verify(const QString& pack) {
  int count = 0;
  const int rc = ReadAll(
      pack, [](int, const QString&, const pl::TBitmap&) {}, &count);
  if (rc == kOk) Out(CountLine(count));
  return rc;
}

// Glyphs travel between threads in batches: one hand-over per glyph would
// cost more than the glyph.
constexpr size_t kBatch = 64;
// How many batches the workers may run ahead of the writing.
constexpr size_t kAhead = 8;

// Threads that decode and name the glyphs that extract writes: one more
// than the cores, so a worker that the system holds back, on a machine busy
// with other work, leaves the others enough to keep the writing fed. A few
// are enough: the writing is what takes the time.
size_t Workers() { return size_t(std::clamp(QThread::idealThreadCount() + 1, 2, 4)); }

// Threads that read the glyph files that create writes: as many as there
// are cores. Reading a file is a few system calls and, since the headers
// spare most files their decoding, little else: a thread more only adds
// switching between them, on a busy machine as on an idle one.
size_t Readers() { return size_t(std::clamp(QThread::idealThreadCount(), 2, 4)); }

// A glyph file to write, and the number of its record in the pack.
struct TFileJob {
  int record = 0;
  QString path;
  QByteArray bytes;
};

// Writes files on threads of their own: creating files is where unpacking
// spends its time, and much of it runs side by side in the system. Files of
// one name (without regard to case, for file systems that ignore it) go to
// one thread in the order given, so a later one overwrites an earlier one as
// it would one after the other. After a failure no file of a later record is
// begun, and every record before it is written. (QThreads, not std::threads:
// Qt frees what it keeps for its own threads, not for foreign ones.)
class TFileWriters {
 public:
  explicit TFileWriters(size_t threads) {
    for (size_t t = 0; t < threads; ++t) {
      queues_.push_back(std::make_unique<pl::TBoundedQueue<std::vector<TFileJob>>>(kAhead));
      threads_.emplace_back(QThread::create([this, t] { Run(*queues_[t]); }));
      threads_.back()->start();
    }
  }
  ~TFileWriters() { Finish(); }
  TFileWriters(const TFileWriters&) = delete;
  TFileWriters& operator=(const TFileWriters&) = delete;

  // Jobs in the order of their records, after those given before.
  void Write(std::vector<TFileJob> jobs) {
    std::vector<std::vector<TFileJob>> parts(queues_.size());
    for (TFileJob& job : jobs) {
      parts[qHash(job.path.toCaseFolded()) % parts.size()].push_back(std::move(job));
    }
    for (size_t t = 0; t < parts.size(); ++t) {
      if (!parts[t].empty()) queues_[t]->Push(std::move(parts[t]));
    }
  }
  bool Failed() const { return failedAt_ != kNone; }
  // Waits for the files given so far. The failure at the lowest record, and
  // that record in *record; nothing when every file was written.
  std::exception_ptr Finish(int* record = nullptr) {
    for (const auto& queue : queues_) queue->Close();
    for (const auto& thread : threads_) thread->wait();
    if (record) *record = failedAt_;
    return error_;
  }

 private:
  static constexpr int kNone = std::numeric_limits<int>::max();

  void Run(pl::TBoundedQueue<std::vector<TFileJob>>& queue) {
    // Drains its queue after a failure too, so the one filling it never waits.
    while (std::optional<std::vector<TFileJob>> jobs = queue.Pop()) {
      for (const TFileJob& job : *jobs) {
        if (job.record > failedAt_) break;
        try {
          pl::WriteFileBytes(job.path, job.bytes);
        } catch (...) {
          // Carried to the writing thread, which reports the first.
          const std::lock_guard lock(mutex_);
          if (job.record < failedAt_) {
            failedAt_ = job.record;
            error_ = std::current_exception();
          }
        }
      }
    }
  }

  std::vector<std::unique_ptr<pl::TBoundedQueue<std::vector<TFileJob>>>> queues_;
  std::vector<std::unique_ptr<QThread>> threads_;
  std::atomic<int> failedAt_{kNone};
  std::mutex mutex_;  // guards error_ and the lowering of failedAt_
  std::exception_ptr error_;
};

// The pack is read in its order, one batch after the other, while the
// workers decode and name the glyphs of their batches side by side and the
// writers create the files. A failure stops everything at its record, as
// reading and writing the pack glyph by glyph would.
int Extract(const QString& pack, const QString& dir) {
  // A folder that cannot be made shows when the first glyph cannot be written.
  QDir().mkpath(dir);
  const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');

  QFile file(pack);
  std::optional<pl::TPackRecordReader> records;
  try {
    if (!file.open(QIODevice::ReadOnly)) throw pl::EFOpenError(pack);
    records.emplace(file, pack);
  } catch (const pl::Exception&) {
    // The tool's report: standard error and the exit status.
    return ReportFailure(pack, std::current_exception(), 0);
  }

  struct TBatch {
    std::vector<TFileJob> glyphs;
    std::exception_ptr error;  // at the record after the glyphs
  };
  std::mutex reading;
  std::condition_variable turnTaken;
  size_t turn = 0;     // the batch whose records are read next
  bool ended = false;  // every record read, or the reading failed
  const auto make = [&](size_t b) {
    std::vector<std::pair<QString, QByteArray>> raw;
    TBatch batch;
    {
      std::unique_lock lock(reading);
      turnTaken.wait(lock, [&] { return turn == b; });
      try {
        QString name;
        QByteArray image;
        while (!ended && raw.size() < kBatch) {
          if (!records->Next(name, image)) {
            ended = true;
          } else {
            raw.emplace_back(std::move(name), std::move(image));
          }
        }
      } catch (...) {
        // Carried to the writing thread, which reports the first.
        batch.error = std::current_exception();
        ended = true;
      }
      ++turn;
      turnTaken.notify_all();
    }
    batch.glyphs.reserve(raw.size());
    for (size_t k = 0; k < raw.size(); ++k) {
      const int record = int(b * kBatch + k + 1);
      try {
        records->Decode(raw[k].second);  // refuses an image that does not load
        const QString part = pl::ExtractedFileName(raw[k].first);
        if (!pl::IsSafeFilePart(part)) {
          throw ToolError(QStringLiteral("%1: glyph %2 is named \"%3\", which names no file in %4")
                              .arg(pack)
                              .arg(record)
                              .arg(raw[k].first, dir));
        }
        batch.glyphs.push_back({record, prefix + part, std::move(raw[k].second)});
      } catch (...) {
        // Carried to the writing thread; it comes before a later record's.
        batch.error = std::current_exception();
        break;
      }
    }
    return batch;
  };

  // Two writers: creating files in one folder takes turns in the system,
  // and a second one does the rest of its work meanwhile.
  TFileWriters writers(2);
  int given = 0;
  std::exception_ptr readError;
  const size_t batches = (size_t(std::max(records->Count(), 0)) + kBatch - 1) / kBatch;
  pl::RunOrdered<TBatch>(batches, Workers(), kAhead, make, [&](size_t, TBatch& batch) {
    given += int(batch.glyphs.size());
    writers.Write(std::move(batch.glyphs));
    readError = batch.error;
    return !readError && !writers.Failed();
  });
  // A glyph that cannot be written comes before the failure that ended the reading.
  int failedAt = 0;
  std::exception_ptr error = writers.Finish(&failedAt);
  if (!error && readError) {
    error = readError;
    failedAt = given + 1;
  }
  if (error) return ReportFailure(pack, error, failedAt - 1);
  Out(CountLine(given));
  return kOk;
}

int Create(const QString& pack, const QStringList& files) {
  QStringList fileNames;
  fileNames.reserve(files.size());
  for (const QString& file : files) fileNames << file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
  // Named as the program names the glyphs of a folder that holds them all.
  const pl::TGlyphNames glyphNames(fileNames);
  QStringList names;
  names.reserve(files.size());
  for (const QString& name : fileNames) names << glyphNames.ItemText(name);

  // The pack editor refuses a glyph whose text its list holds already.
  QHash<QString, qsizetype> seen;
  seen.reserve(names.size());
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString key = names[i].toCaseFolded();
    const auto it = seen.constFind(key);
    if (it == seen.cend()) {
      seen.insert(key, i);
      continue;
    }
    // It loads each glyph before it looks the text up, so a file up to the
    // second one that does not load is the error that comes first.
    for (qsizetype j = 0; j <= i; ++j) {
      try {
        pl::TBitmap().LoadFromFile(files[j]);
      } catch (const pl::Exception& e) {
        // The tool's report: standard error and the exit status.
        Err(Describe(files[j], e));
        return kFailed;
      }
    }
    Err(QStringLiteral("%1: gives the name \"%2\", which %3 gives already")
            .arg(files[i], names[i], files[*it]));
    return kFailed;
  }

  // The list's order: display texts without regard to case in the locale's
  // collation, as the pack editor sorts. The texts are unique by now, so each
  // sorted one leads back to its file.
  std::vector<QString> sorted(names.cbegin(), names.cend());
  pl::SortByAnsiText(sorted);
  std::vector<qsizetype> order;
  order.reserve(sorted.size());
  for (const QString& name : sorted) order.push_back(seen.value(name.toCaseFolded()));

  // Each glyph is read as it is written and let go after it, so memory
  // stays flat however many files there are; a file that does not load
  // ends the writing and no pack is written. Reading the files is what takes
  // the time: the workers read batches of them, each taking the next batch
  // as it is free, while this one writes them in the pack's order. The pack
  // holds each file's own bytes. A file whose headers do not show that it
  // decodes is decoded, only to refuse it when it does not; the picture is
  // let go on the thread that made it.
  struct TFile {
    QByteArray bytes;
    std::exception_ptr error;
  };
  using TBatch = std::vector<TFile>;
  const size_t n = order.size();
  const auto read = [&](size_t b) {
    TBatch batch;
    for (size_t k = b * kBatch; k < std::min((b + 1) * kBatch, n); ++k) {
      TFile file;
      try {
        file.bytes = pl::ReadFileBytes(files[order[k]]);
        // A file is decoded only when its headers do not show that it would.
        if (!pl::BmpDecodesByHeader(file.bytes)) pl::TBitmap().LoadFromBytes(file.bytes);
      } catch (...) {
        // Carried to the writing thread, which reports the first.
        file.error = std::current_exception();
      }
      batch.push_back(std::move(file));
      if (batch.back().error) break;
    }
    return batch;
  };

  qsizetype loading = -1;
  try {
    pl::WritePack(pack, int(n), [&](pl::TPackWriter& out) {
      pl::RunOrdered<TBatch>((n + kBatch - 1) / kBatch, Readers(), kAhead, read,
                             [&](size_t b, const TBatch& batch) {
                               for (size_t j = 0; j < batch.size(); ++j) {
                                 loading = order[b * kBatch + j];
                                 const TFile& file = batch[j];
                                 if (file.error) std::rethrow_exception(file.error);
                                 out.Add(names[loading], file.bytes);
                               }
                               loading = -1;
                               return true;
                             });
    });
  } catch (const pl::Exception& e) {
    // The tool's report: standard error and the exit status.
    Err(Describe(loading >= 0 ? files[loading] : pack, e));
    return kFailed;
  }
  Out(CountLine(int(order.size())));
  return kOk;
}

QString WrongCount(const QString& option, const QString& value) {
  return QStringLiteral("%1 takes a whole number, not \"%2\"").arg(option, value);
}

QString WrongSize(const QString& value) {
  return QStringLiteral("the size is one of 16, 22, 24, 32 and 48, not \"%1\"").arg(value);
}

// An SVG glyph may hold text, and drawing text takes the fonts of a GUI
// application: one on the platform without a screen, which shows no window.
class TOffscreenGui {
 public:
  explicit TOffscreenGui(char* program)
      : argv_{program, platform_, offscreen_, nullptr}, app_(argc_, argv_) {}

 private:
  int argc_ = 3;
  char platform_[10] = "-platform";
  char offscreen_[10] = "offscreen";
  char* argv_[4];
  QGuiApplication app_;
};

// A command's arguments: the options of these names in their order, each
// with its value (after it, or after "="), and the rest; or what is wrong.
struct TArguments {
  std::vector<std::pair<QString, QString>> Options;
  QStringList Rest;
  QString Wrong;
};

TArguments ParseArguments(const QStringList& args, std::initializer_list<const char*> names) {
  TArguments out;
  for (qsizetype i = 0; i < args.size(); ++i) {
    QString option = args[i];
    std::optional<QString> value;
    if (const qsizetype equals = option.indexOf(QLatin1Char('='));
        option.startsWith(QLatin1String("--")) && equals > 0) {
      value = option.mid(equals + 1);
      option.truncate(equals);
    }
    if (std::none_of(names.begin(), names.end(),
                     [&](const char* name) { return option == QLatin1String(name); })) {
      out.Rest << args[i];
      continue;
    }
    if (!value) {
      if (i + 1 == args.size()) {
        out.Wrong = option + QStringLiteral(" takes a value");
        return out;
      }
      value = args[++i];
    }
    out.Options.emplace_back(option, *value);
  }
  return out;
}

// The options that check and similar share (--formats, --size, --context)
// and the whole number each takes besides (--near, -n), at least `least`,
// into options, theme and count. Empty, or what is wrong with them.
QString TakeGlyphOptions(const TArguments& parsed, QLatin1String countOption, int least, int& count,
                         pl::TGlyphReadOptions& options, pl::pack::TThemeInput& theme) {
  for (const auto& [option, value] : parsed.Options) {
    if (option == countOption) {
      bool number = false;
      count = value.toInt(&number);
      if (!number || count < least) return WrongCount(option, value);
    } else if (option == QLatin1String("--context")) {
      theme.Context = value;
    } else if (option == QLatin1String("--formats")) {
      const std::optional<pl::TGlyphFormats> formats = pl::pack::ParseFormatList(value);
      if (!formats) return QStringLiteral("unknown format in \"%1\"").arg(value);
      options.Formats = *formats;
    } else {
      options.GlyphSize = value.toInt();
      if (!pl::IsGlyphSize(options.GlyphSize)) return WrongSize(value);
    }
  }
  return {};
}

// check [--formats LIST] [--size N] [--context NAME] PACK|DIR|THEME. Calls
// noPlugins unless the formats need plugins.
int RunCheck(const QStringList& args, char* program, const std::function<void()>& noPlugins) {
  pl::TGlyphReadOptions options;
  pl::pack::TThemeInput theme;
  int near = pl::pack::kDefaultNear;
  const TArguments parsed = ParseArguments(args, {"--formats", "--size", "--context", "--near"});
  if (!parsed.Wrong.isEmpty()) return Misuse(parsed.Wrong);
  const QStringList& targets = parsed.Rest;
  const QString wrong = TakeGlyphOptions(parsed, QLatin1String("--near"), 0, near, options, theme);
  if (!wrong.isEmpty()) return Misuse(wrong);
  if (targets.size() != 1) {
    return Misuse(QStringLiteral("check takes a pack file, a folder, an icon theme or a font"));
  }
  if (pl::IsFontPath(targets[0])) {
    if (!theme.Context.isEmpty()) return Misuse(QStringLiteral("--context is for an icon theme"));
    // Drawing a font's glyphs takes the GUI application.
    TOffscreenGui gui(program);
    return pl::pack::CheckFont({targets[0], options.GlyphSize}, near);
  }
  theme.Index = pl::ThemeIndexPath(targets[0]);
  theme.Size = options.GlyphSize;
  if (theme.Index.isEmpty() && !theme.Context.isEmpty()) {
    return Misuse(QStringLiteral("--context is for an icon theme"));
  }
  constexpr pl::TGlyphFormats kPlugins =
      pl::TGlyphFormat::Gif | pl::TGlyphFormat::Ico | pl::TGlyphFormat::Svg;
  if (!theme.Index.isEmpty()) {
    // A theme's SVG icons take the GUI application, and with it its platform plugin.
    TOffscreenGui gui(program);
    return pl::pack::CheckTheme(theme, near);
  }
  if (!(options.Formats & kPlugins)) noPlugins();
  std::optional<TOffscreenGui> gui;
  if (options.Formats & pl::TGlyphFormat::Svg) gui.emplace(program);
  return pl::pack::Check(targets[0], options, near);
}

// similar [--formats LIST] [--size N] [--context NAME] SOURCE GLYPH [-n N].
// Calls noPlugins unless the formats need plugins.
int RunSimilar(const QStringList& args, char* program, const std::function<void()>& noPlugins) {
  pl::TGlyphReadOptions options;
  pl::pack::TThemeInput theme;
  int n = 10;
  const TArguments parsed = ParseArguments(args, {"--formats", "--size", "--context", "-n"});
  if (!parsed.Wrong.isEmpty()) return Misuse(parsed.Wrong);
  const QStringList& rest = parsed.Rest;
  const QString wrong = TakeGlyphOptions(parsed, QLatin1String("-n"), 1, n, options, theme);
  if (!wrong.isEmpty()) return Misuse(wrong);
  if (rest.size() != 2) {
    return Misuse(
        QStringLiteral("similar takes a pack, a folder, an icon theme or a font, and a glyph"));
  }
  if (pl::IsFontPath(rest[0])) {
    if (!theme.Context.isEmpty()) return Misuse(QStringLiteral("--context is for an icon theme"));
    // Drawing a font's glyphs takes the GUI application.
    TOffscreenGui gui(program);
    pl::pack::TLikenessSet set;
    if (!pl::pack::ReadFontLikenessSet({rest[0], options.GlyphSize}, set)) return kFailed;
    return pl::pack::Similar(set, rest[1], options, n);
  }
  theme.Index = pl::ThemeIndexPath(rest[0]);
  theme.Size = options.GlyphSize;
  if (theme.Index.isEmpty() && !theme.Context.isEmpty()) {
    return Misuse(QStringLiteral("--context is for an icon theme"));
  }
  constexpr pl::TGlyphFormats kPlugins =
      pl::TGlyphFormat::Gif | pl::TGlyphFormat::Ico | pl::TGlyphFormat::Svg;
  std::optional<TOffscreenGui> gui;
  if (!theme.Index.isEmpty() || (options.Formats & pl::TGlyphFormat::Svg)) {
    gui.emplace(program);
  } else if (!(options.Formats & kPlugins) && !rest[1].endsWith(QLatin1String(".svg")) &&
             !rest[1].endsWith(QLatin1String(".ico")) && !rest[1].endsWith(QLatin1String(".gif"))) {
    noPlugins();
  }
  pl::pack::TLikenessSet set;
  if (!pl::pack::ReadLikenessSet(rest[0], options, theme, set)) return kFailed;
  return pl::pack::Similar(set, rest[1], options, n);
}

// create [--size N] [--context NAME] PACK THEME, or create PACK FILE.bmp....
// Calls noPlugins for files.
int RunCreate(const QStringList& args, char* program, const std::function<void()>& noPlugins) {
  pl::pack::TThemeInput theme;
  const TArguments parsed = ParseArguments(args, {"--size", "--context"});
  if (!parsed.Wrong.isEmpty()) return Misuse(parsed.Wrong);
  const QStringList& rest = parsed.Rest;
  const bool themeOptions = !parsed.Options.empty();
  for (const auto& [option, value] : parsed.Options) {
    if (option == QLatin1String("--size")) {
      theme.Size = value.toInt();
      if (!pl::IsGlyphSize(theme.Size)) return Misuse(WrongSize(value));
    } else {
      theme.Context = value;
    }
  }
  if (rest.isEmpty()) {
    return Misuse(
        QStringLiteral("create takes a pack file and BMP files, an icon theme or a font"));
  }
  // A pack named like its inputs would be one slip away from replacing a glyph.
  if (!QFileInfo(rest[0]).fileName().endsWith(QLatin1String(".plk"))) {
    return Misuse(QStringLiteral("%1: a pack file must end in .plk").arg(rest[0]));
  }
  if (rest.size() == 2 && pl::IsFontPath(rest[1])) {
    if (!theme.Context.isEmpty()) return Misuse(QStringLiteral("--context is for an icon theme"));
    TOffscreenGui gui(program);
    return pl::pack::CreateFromFont(rest[0], {rest[1], theme.Size});
  }
  if (rest.size() == 2) theme.Index = pl::ThemeIndexPath(rest[1]);
  if (theme.Index.isEmpty()) {
    if (themeOptions) {
      return Misuse(QStringLiteral("--size and --context are for an icon theme or a font"));
    }
    noPlugins();
    return Create(rest[0], rest.mid(1));
  }
  TOffscreenGui gui(program);
  return pl::pack::CreateFromTheme(rest[0], theme);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's image reader comments on damaged files; the tool's own errors say enough.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // The workers of create and extract make what the writing frees.
  pl::KeepFreedMemory(size_t(64) << 20);
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  QStringList args;
  for (int i = 1; i < argc; ++i) args << QFile::decodeName(argv[i]);
  if (args.isEmpty()) return Misuse(QStringLiteral("no command given"));
  const QString command = args.takeFirst();
  if (command == QLatin1String("-h") || command == QLatin1String("--help")) {
    Out(kUsage);
    return kOk;
  }
  if (command == QLatin1String("--version")) {
    Out(QByteArrayLiteral("pictolumina-pack (Pictolumina " PL_VERSION ", build " PL_BUILD_ID
                          ")\n"));
    return kOk;
  }
  if (command == QLatin1String("help")) {
    if (args.isEmpty()) {
      Out(kUsage);
      return kOk;
    }
    if (args.size() != 1) return Misuse(QStringLiteral("help takes one command"));
    const char* help = CommandHelp(args[0]);
    if (!help) return Misuse(QStringLiteral("unknown command \"%1\"").arg(args[0]));
    Out(help);
    return kOk;
  }
  if (const char* help = CommandHelp(command);
      help && (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))) {
    Out(help);
    return kOk;
  }

  // Qt's own readers of BMP, PNG and XPM files are all the tool needs but
  // for check's GIF and ICO glyphs, and its SVG glyphs' GUI application: no
  // scan for plugins otherwise, which would cost more than decoding a
  // thousand glyphs.
  const auto noImagePlugins = [] { QCoreApplication::setLibraryPaths({}); };
  int rc = kMisuse;
  if (command != QLatin1String("check") && command != QLatin1String("create") &&
      command != QLatin1String("similar"))
    noImagePlugins();
  if (command == QLatin1String("list") || command == QLatin1String("verify")) {
    if (args.size() != 1) return Misuse(command + QStringLiteral(" takes one pack file"));
    rc = command == QLatin1String("list") ? List(args[0]) : Verify(args[0]);
  } else if (command == QLatin1String("check")) {
    rc = RunCheck(args, argv[0], noImagePlugins);
  } else if (command == QLatin1String("extract")) {
    if (args.size() != 2) return Misuse(QStringLiteral("extract takes a pack file and a folder"));
    rc = Extract(args[0], args[1]);
  } else if (command == QLatin1String("create")) {
    rc = RunCreate(args, argv[0], noImagePlugins);
  } else if (command == QLatin1String("similar")) {
    rc = RunSimilar(args, argv[0], noImagePlugins);
  } else {
    return Misuse(QStringLiteral("unknown command \"%1\"").arg(command));
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("pictolumina-pack: cannot write the output\n", stderr);
    return kFailed;
  }
  return rc;
}
