// Likeness benchmarks, each printing one figure:
//   bench_similar recall BREEZE             breeze's action icons drawn at both 16
//                                           and 22 pixels: the 22-pixel one asked
//                                           over every 16- and 22-pixel icon of the
//                                           theme, the nearest read again for a
//                                           close look as the program reads them;
//                                           recall@5 of its 16-pixel one (any
//                                           other theme with 16x16 and 22x22
//                                           folders is measured alike)
//   bench_similar cross BREEZE OTHER        breeze's 22-pixel action icons asked
//                                           over every icon of OTHER at 22 pixels;
//                                           recall@5 of OTHER's icon of that name
//   bench_similar query N                   one query for the 10 nearest over N
//                                           signatures; ms
//   bench_similar sum N                     a bare loop summing the same bytes; ms
//   bench_similar bytes N                   bytes held per entry for N signatures
//   bench_similar build DIR CACHE [THREADS] the signatures of DIR's files (listed
//                                           before the clock starts), none
//                                           cached (CACHE is removed first); ms
//   bench_similar reopen DIR CACHE          the same with CACHE as built; ms
//   bench_similar decode DIR                DIR's files decoded by bare QImage; ms
#include "platform/files/FileStamp.h"
#include "similar/GlyphSignature.h"
#include "similar/LikenessBuilder.h"
#include "similar/SignatureStore.h"
#include "themes/IconTheme.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

struct TPool {
  std::vector<pl::TGlyphSignature> Signatures;
  // Where each entry's picture is read again for a close look, as the
  // program reads the nearest of a query again.
  std::vector<std::pair<QString, int>> Files;
  QHash<QByteArray, int> ByContent;  // one entry per drawing: links and copies are one
  // Adds the icon's file (drawn at size); its entry, -1 when it does not read.
  int Add(const QString& file, int size) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray content = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    if (const auto it = ByContent.constFind(content); it != ByContent.cend()) return *it;
    try {
      Signatures.push_back(pl::SignatureOf(Read(file, size)));
    } catch (const pl::Exception&) {
      // Not part of the pool.
      return -1;
    }
    Files.emplace_back(file, size);
    ByContent.insert(content, int(Signatures.size()) - 1);
    return int(Signatures.size()) - 1;
  }
  static pl::TGlyph Read(const QString& file, int size) {
    pl::TGlyphReadOptions options;
    options.GlyphSize = size;
    return pl::LoadThemeIcon(file, options);
  }
  // Read once for all queries: the figure is the ranking's, and drawing
  // the same icons again for every query took eight seconds.
  std::optional<pl::TCloseLook> Look(int entry) const {
    if (const auto it = looks_.find(entry); it != looks_.end()) return it->second;
    return looks_[entry] = pl::LookerOf([this](int i) {
             const auto& [file, size] = Files[size_t(i)];
             return Read(file, size);
           })(entry);
  }

 private:
  mutable std::map<int, std::optional<pl::TCloseLook>> looks_;
};

// Whether the target is among the five nearest of the query as the store
// answers it (the query's own entry left out; entries as near as the target
// count before it).
bool InFirstFive(const pl::TSignatureStore& store, const TPool& pool, int query, int target,
                 int except) {
  const std::optional<pl::TCloseLook> asked = pool.Look(query);
  const pl::TGlyphSignature& q = pool.Signatures[size_t(query)];
  const std::vector<pl::TLikeness> nearest =
      asked ? store.Nearest(
                  q, *asked, [&](int entry) { return pool.Look(entry); }, 50, except)
            : store.Nearest(q, 50, except);
  const auto it = std::find_if(nearest.begin(), nearest.end(),
                               [&](const pl::TLikeness& l) { return l.Entry == target; });
  if (it == nearest.end()) return false;
  return std::count_if(nearest.begin(), nearest.end(), [&](const pl::TLikeness& l) {
           return l.Entry != target && l.Distance <= it->Distance;
         }) < 5;
}

pl::TSignatureStore StoreOf(const std::vector<pl::TGlyphSignature>& signatures, int count) {
  pl::TSignatureStore store;
  store.Reserve(count);
  for (int i = 0; i < count; ++i) store.Add(signatures[size_t(i)]);
  return store;
}

// Recall@5 of each pair's target when its query is asked over the pool.
double Recall(const TPool& pool, const std::set<std::pair<int, int>>& pairs) {
  const pl::TSignatureStore store = StoreOf(pool.Signatures, int(pool.Signatures.size()));
  int found = 0;
  for (const auto& [query, target] : pairs) found += InFirstFive(store, pool, query, target, query);
  return pairs.empty() ? 0 : double(found) / double(pairs.size());
}

// Drawn for that size: in a folder named by it (breeze's actions/16) or in
// one of a folder named so (16x16/actions, as most other themes have it).
bool InFolderOfSize(const QString& file, int size) {
  const QDir folder = QFileInfo(file).dir();
  const QString square = QStringLiteral("%1x%1").arg(size);
  return folder.dirName() == QString::number(size) || folder.dirName() == square ||
         QFileInfo(folder.path()).dir().dirName() == square;
}

int RecallBreeze(const QString& index) {
  TPool pool;
  std::map<QString, int> drawn[2];  // action icons drawn at 16 and at 22 (no links)
  for (const int size : {16, 22}) {
    for (const pl::TThemeIcon& icon : pl::TIconTheme::List(index, size).Icons) {
      if (!InFolderOfSize(icon.File, size)) continue;
      const int entry = pool.Add(icon.File, size);
      if (entry >= 0 && icon.Context == QLatin1String("Actions") &&
          !QFileInfo(icon.File).isSymLink())
        drawn[size == 22][icon.Name] = entry;
    }
  }
  std::set<std::pair<int, int>> pairs;
  for (const auto& [name, at22] : drawn[1]) {
    const auto at16 = drawn[0].find(name);
    if (at16 != drawn[0].end() && at16->second != at22) pairs.insert({at22, at16->second});
  }
  std::printf("%zu icons, %zu pairs: recall@5 %.3f\n", pool.Signatures.size(), pairs.size(),
              Recall(pool, pairs));
  return pairs.empty() ? 1 : 0;
}

int RecallCross(const QString& breeze, const QString& other) {
  TPool pool;
  std::map<QString, int> theirs;
  for (const pl::TThemeIcon& icon : pl::TIconTheme::List(other, 22).Icons) {
    const int entry = pool.Add(icon.File, 22);
    if (entry >= 0) theirs[icon.Name] = entry;
  }
  const int poolSize = int(pool.Signatures.size());
  std::set<std::pair<int, int>> pairs;
  for (const pl::TThemeIcon& icon : pl::TIconTheme::List(breeze, 22).Icons) {
    const auto it = theirs.find(icon.Name);
    if (it == theirs.end() || icon.Context != QLatin1String("Actions") ||
        !InFolderOfSize(icon.File, 22))
      continue;
    try {
      pool.Signatures.push_back(pl::SignatureOf(TPool::Read(icon.File, 22)));
    } catch (const pl::Exception&) {
      // Left out.
      continue;
    }
    pool.Files.emplace_back(icon.File, 22);
    pairs.insert({int(pool.Signatures.size()) - 1, it->second});
  }
  // Only the other theme's icons are the pool.
  const pl::TSignatureStore store = StoreOf(pool.Signatures, poolSize);
  int found = 0;
  for (const auto& [query, target] : pairs) found += InFirstFive(store, pool, query, target, -1);
  std::printf("%d icons, %zu names: recall@5 %.3f\n", poolSize, pairs.size(),
              pairs.empty() ? 0.0 : double(found) / double(pairs.size()));
  return pairs.empty() ? 1 : 0;
}

pl::TSignatureStore RandomStore(int n) {
  pl::TSignatureStore store;
  store.Reserve(n);
  std::mt19937 random(7);
  pl::TGlyphSignature s;
  for (int i = 0; i < n; ++i) {
    for (auto& b : s.Bytes) b = std::uint8_t(random() % 64);
    store.Add(s);
  }
  return store;
}

QStringList Files(const QString& dir) {
  QStringList files;
  for (const QString& name : QDir(dir).entryList(QDir::Files, QDir::Name))
    files << QDir(dir).filePath(name);
  return files;
}

pl::TLikenessResult BuildFolder(const QStringList& files, const QString& cache, int threads) {
  pl::TLikenessSource source;
  source.Count = int(files.size());
  source.Key = [&](int i) { return files.at(i); };
  source.Stamp = [&](int i) { return pl::LikenessStampOf(pl::FileStampOf(files[i])); };
  source.Read = [&](int i) { return pl::LoadGlyph(files.at(i), {}); };
  return pl::TLikenessBuilder(cache, threads).Build(source);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const QString command = args.value(1);
  QElapsedTimer clock;
  if (command == QLatin1String("recall") && args.size() == 3) return RecallBreeze(args[2]);
  if (command == QLatin1String("cross") && args.size() == 4) return RecallCross(args[2], args[3]);
  if ((command == QLatin1String("query") || command == QLatin1String("sum") ||
       command == QLatin1String("bytes")) &&
      args.size() == 3) {
    const int n = args[2].toInt();
    const pl::TSignatureStore store = RandomStore(n);
    if (command == QLatin1String("bytes")) {
      std::printf("%d signatures: %.2f bytes per entry\n", n, double(store.BytesHeld()) / n);
      return 0;
    }
    const pl::TGlyphSignature q = store.Signature(n / 2);
    if (command == QLatin1String("query")) {
      store.Nearest(q, 10);  // as a query after the first, the array was read once
      clock.start();
      const auto nearest = store.Nearest(q, 10, n / 2);
      std::printf("%d signatures: 10 nearest in %.3f ms (%d)\n", n, clock.nsecsElapsed() / 1e6,
                  nearest.empty() ? -1 : nearest.front().Distance);
      return 0;
    }
    // The same bytes, summed as 64-bit words: one read of the array.
    std::vector<unsigned char> bytes(size_t(n) * pl::kSignatureBytes);
    for (int i = 0; i < n; ++i) {
      const auto s = store.Signature(i);
      std::copy(s.Bytes.begin(), s.Bytes.end(), bytes.begin() + ptrdiff_t(i) * pl::kSignatureBytes);
    }
    const auto sum = [&] {
      std::uint64_t total = 0;
      const auto* words = reinterpret_cast<const std::uint64_t*>(bytes.data());
      for (size_t i = 0; i < bytes.size() / 8; ++i) total += words[i];
      return total;
    };
    volatile std::uint64_t keep = sum();
    clock.start();
    keep = sum();
    std::printf("%d signatures: summed in %.3f ms (%llu)\n", n, clock.nsecsElapsed() / 1e6,
                static_cast<unsigned long long>(keep));
    return 0;
  }
  if (command == QLatin1String("build") && args.size() >= 4) {
    QFile::remove(args[3]);
    const QStringList files = Files(args[2]);
    clock.start();
    const pl::TLikenessResult result = BuildFolder(files, args[3], args.value(4).toInt());
    std::printf("%d glyphs built in %.3f ms (%d read)\n", result.Store.Count(),
                clock.nsecsElapsed() / 1e6, result.Computed);
    return result.Computed == int(files.size()) ? 0 : 1;
  }
  if (command == QLatin1String("reopen") && args.size() == 4) {
    const QStringList files = Files(args[2]);
    clock.start();
    const pl::TLikenessResult result = BuildFolder(files, args[3], 0);
    std::printf("%d glyphs reopened in %.3f ms (%d read)\n", result.Store.Count(),
                clock.nsecsElapsed() / 1e6, result.Computed);
    return result.Reused == int(files.size()) ? 0 : 1;
  }
  if (command == QLatin1String("decode") && args.size() == 3) {
    const QStringList files = Files(args[2]);
    clock.start();
    qint64 pixels = 0;
    for (const QString& file : files) pixels += QImage(file).width();
    std::printf("decoded in %.3f ms (%lld)\n", clock.nsecsElapsed() / 1e6,
                static_cast<long long>(pixels));
    return 0;
  }
  std::fputs("usage: see the head of bench_similar.cpp\n", stderr);
  return 2;
}
