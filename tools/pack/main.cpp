// pictolumina-pack: lists, verifies, extracts and creates pack files from the
// command line, with the same format code and naming rules as the program.

#include "platform/BoundedQueue.h"
#include "BuildInfo.h"
#include "Check.h"
#include "collections/GlyphName.h"
#include "collections/PackFile.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/OrderedWork.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kMisuse = 2;

constexpr char kUsage[] =
    "Usage: pictolumina-pack COMMAND ARGUMENT...\n"
    "\n"
    "Lists, checks, unpacks and builds Pictolumina pack files (.plk).\n"
    "\n"
    "Commands:\n"
    "  list PACK           One line per glyph, in pack order:\n"
    "                        INDEX<TAB>WIDTHxHEIGHT<TAB>IMAGES<TAB>BYTES<TAB>NAME\n"
    "                      then \"N glyphs\". IMAGES is the number of button images\n"
    "                      in the strip (width div height, 1 to 4), BYTES the size\n"
    "                      of the stored BMP file, NAME the stored name.\n"
    "  verify PACK         Reads every glyph and decodes its image; prints \"N glyphs\".\n"
    "  check PACK|DIR      Checks that the glyphs of a pack, or the *.bmp files of a\n"
    "                      folder, fit together in one toolbar; prints one line per\n"
    "                      finding and exits with 1 when there is one.\n"
    "  extract PACK DIR    Writes every glyph into DIR as a BMP file named by the part\n"
    "                      of its stored name after the last \"\\\" or \"/\"; a later\n"
    "                      glyph of the same name overwrites an earlier one.\n"
    "  create PACK FILE.bmp...\n"
    "                      Builds the pack that the pack editor saves after these\n"
    "                      files were added to it: each named two blanks, the file\n"
    "                      name before its first \".\" with A-Z lowered, and \".bmp\",\n"
    "                      sorted by that name without regard to case. PACK must end\n"
    "                      in \".plk\"; an existing pack is replaced only when the new\n"
    "                      one is complete.\n"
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
     "Usage: pictolumina-pack check PACK|DIR\n"
     "\n"
     "Checks that the glyphs of PACK, or the *.bmp files of the folder DIR, fit\n"
     "together in one toolbar, and prints one line per finding, naming the\n"
     "glyphs involved: a strip whose width is not a multiple of its height,\n"
     "heights that differ within the set, a colour key (the bottom-left pixel)\n"
     "found nowhere else in the first image, identical images under different\n"
     "names, and names that are equal without regard to case.\n"
     "\n"
     "Exit status: 0 when nothing was found, 1 when something was (or the pack\n"
     "cannot be read), 2 on wrong usage.\n"},
    {"extract",
     "Usage: pictolumina-pack extract PACK DIR\n"
     "\n"
     "Writes every glyph of PACK into DIR, made when missing, as a BMP file\n"
     "named by the part of its stored name after the last \"\\\" or \"/\", in pack\n"
     "order: a later glyph of the same name overwrites an earlier one. A name\n"
     "that would land outside DIR is refused. Prints \"N glyphs\".\n"
     "\n"
     "Exit status: 0 when every glyph was written, 1 when reading or writing\n"
     "failed (the files written before stay), 2 on wrong usage.\n"},
    {"create",
     "Usage: pictolumina-pack create PACK FILE.bmp...\n"
     "\n"
     "Builds the pack that the pack editor saves after these files were added\n"
     "to it: each glyph is named two blanks, the file name before its first \".\"\n"
     "with A-Z lowered, and \".bmp\", sorted by that name without regard to case.\n"
     "Two files that give the same name are refused. PACK must end in \".plk\";\n"
     "an existing pack is replaced only when the new one is complete. Prints\n"
     "\"N glyphs\".\n"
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

void Out(const QByteArray& text) { std::fwrite(text.constData(), 1, size_t(text.size()), stdout); }

void Err(const QString& text) {
  std::fflush(stdout);  // what was read comes before the error
  // Written whole: a stored name in the message may hold a NUL.
  const QByteArray line = "pictolumina-pack: " + text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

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

// Reading, decoding and naming run on a thread of their own while this one
// creates the files, which is where the time goes; the files are written in pack
// order all the same, so a later glyph of a name overwrites an earlier one.
// (QThreads, not std::threads: Qt frees what it keeps for its own threads,
// not for foreign ones.)
int Extract(const QString& pack, const QString& dir) {
  // A folder that cannot be made shows when the first glyph cannot be written.
  QDir().mkpath(dir);
  const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');

  struct TGlyph {
    QString path;      // where it goes
    QByteArray image;  // the BMP file; the decoded picture stays with the reader
  };
  struct TStop {};  // ends the reading when the writing has failed
  pl::TBoundedQueue<std::vector<TGlyph>> queue(4);
  std::exception_ptr readError;
  const std::unique_ptr<QThread> reader(QThread::create([&] {
    std::vector<TGlyph> batch;
    int index = 0;
    try {
      pl::ReadPack(pack, [&](const QString& name, const pl::TBitmap& bitmap) {
        ++index;
        const QString part = pl::StoredNameFilePart(name);
        if (!pl::IsSafeFilePart(part)) {
          throw ToolError(QStringLiteral("%1: glyph %2 is named \"%3\", which names no file in %4")
                              .arg(pack)
                              .arg(index)
                              .arg(name, dir));
        }
        batch.push_back({prefix + part, bitmap.SaveToBytes()});
        if (batch.size() == kBatch && !queue.Push(std::exchange(batch, {}))) throw TStop();
      });
    } catch (const TStop&) {
    } catch (...) {
      readError = std::current_exception();
    }
    if (!batch.empty()) queue.Push(std::move(batch));
    queue.Close();
  }));
  reader->start();

  int count = 0;
  std::exception_ptr writeError;
  while (std::optional<std::vector<TGlyph>> batch = queue.Pop()) {
    try {
      for (const TGlyph& glyph : *batch) {
        pl::WriteFileBytes(glyph.path, glyph.image);
        ++count;
      }
    } catch (...) {
      writeError = std::current_exception();
      queue.Close();
      break;
    }
  }
  reader->wait();
  // A glyph that cannot be written comes before any later read failure.
  if (writeError || readError)
    return ReportFailure(pack, writeError ? writeError : readError, count);
  Out(CountLine(count));
  return kOk;
}

int Create(const QString& pack, const QStringList& files) {
  QStringList names;
  names.reserve(files.size());
  for (const QString& file : files) {
    names << pl::GlyphItemText(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
  }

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

  // Each glyph is loaded as it is written and let go after it, so memory
  // stays flat however many files there are; a file that does not load
  // ends the writing and no pack is written. Reading and decoding the files
  // is what takes the time: two threads read and decode batches of them,
  // each taking the next batch as it is free, while this one writes them in
  // the pack's order. The pack holds each file's own bytes, whoever decoded
  // it.
  // Only the bytes cross to the writer: the decoded picture, needed only to
  // refuse a file that does not load, is let go on the thread that made it.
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
        pl::TBitmap bitmap;
        bitmap.LoadFromFile(files[order[k]]);
        file.bytes = bitmap.SaveToBytes();
      } catch (...) {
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
      pl::RunOrdered<TBatch>((n + kBatch - 1) / kBatch, 2, 8, read,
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
    Err(Describe(loading >= 0 ? files[loading] : pack, e));
    return kFailed;
  }
  Out(CountLine(int(order.size())));
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt's image reader comments on damaged files; the tool's own errors say enough.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // Qt's own BMP reader is all the tool needs: no scan for image plugins,
  // which would cost more than decoding a thousand glyphs.
  QCoreApplication::setLibraryPaths({});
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

  int rc = kMisuse;
  if (command == QLatin1String("list") || command == QLatin1String("verify")) {
    if (args.size() != 1) return Misuse(command + QStringLiteral(" takes one pack file"));
    rc = command == QLatin1String("list") ? List(args[0]) : Verify(args[0]);
  } else if (command == QLatin1String("check")) {
    if (args.size() != 1) return Misuse(QStringLiteral("check takes a pack file or a folder"));
    rc = pl::pack::Check(args[0]);
  } else if (command == QLatin1String("extract")) {
    if (args.size() != 2) return Misuse(QStringLiteral("extract takes a pack file and a folder"));
    rc = Extract(args[0], args[1]);
  } else if (command == QLatin1String("create")) {
    if (args.isEmpty()) return Misuse(QStringLiteral("create takes a pack file and BMP files"));
    // A pack named like its inputs would be one slip away from replacing a glyph.
    if (!QFileInfo(args[0]).fileName().endsWith(QLatin1String(".plk"))) {
      return Misuse(QStringLiteral("%1: a pack file must end in .plk").arg(args[0]));
    }
    rc = Create(args[0], args.mid(1));
  } else {
    return Misuse(QStringLiteral("unknown command \"%1\"").arg(command));
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("pictolumina-pack: cannot write the output\n", stderr);
    return kFailed;
  }
  return rc;
}
