#include "themes/IconTheme.h"

#include "platform/files/AppPaths.h"
#include "platform/files/DirList.h"
#include "platform/files/FileName.h"
#include "platform/files/FileRead.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <iterator>
#include <map>
#include <string_view>

namespace pl {

EInvalidTheme::EInvalidTheme(const QString& path)
    : Exception(QStringLiteral("Not an icon theme: ") + path) {}

// In 64 bits: an index may give any int.
bool DirMatchesSize(const TThemeDir& dir, int size, int scale) {
  if (dir.Scale != scale) return false;
  const long long n = size;
  switch (dir.Type) {
    case TThemeDir::TType::Fixed:
      return dir.Size == size;
    case TThemeDir::TType::Scalable:
      return dir.MinSize <= n && n <= dir.MaxSize;
    case TThemeDir::TType::Threshold:
      return 0LL + dir.Size - dir.Threshold <= n && n <= 0LL + dir.Size + dir.Threshold;
  }
  return false;
}

int DirSizeDistance(const TThemeDir& dir, int size, int scale) {
  const long long wanted = static_cast<long long>(size) * scale;
  const auto scaled = [&](long long n) { return n * dir.Scale; };
  long long distance = 0;
  switch (dir.Type) {
    case TThemeDir::TType::Fixed:
      distance = scaled(dir.Size) - wanted;
      break;
    case TThemeDir::TType::Scalable:
      if (wanted < scaled(dir.MinSize)) distance = scaled(dir.MinSize) - wanted;
      if (wanted > scaled(dir.MaxSize)) distance = wanted - scaled(dir.MaxSize);
      break;
    case TThemeDir::TType::Threshold:
      if (wanted < scaled(0LL + dir.Size - dir.Threshold)) distance = scaled(dir.MinSize) - wanted;
      if (wanted > scaled(0LL + dir.Size + dir.Threshold)) distance = wanted - scaled(dir.MaxSize);
      break;
  }
  return static_cast<int>(std::min<long long>(std::llabs(distance), INT_MAX));
}

namespace {

using TSection = QHash<QString, QString>;

// Key files as desktops write them: [Section] lines, Key=Value lines, "#"
// comments; translated keys (Name[de]) are kept under their whole key.
std::map<QString, TSection> ParseKeyFile(const QByteArray& text) {
  std::map<QString, TSection> sections;
  TSection* current = nullptr;
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      current = &sections[QString::fromUtf8(line.mid(1, line.size() - 2))];
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    if (!current || eq <= 0) continue;
    const QString key = QString::fromUtf8(line.left(eq).trimmed());
    // The first of a key counts, as desktops read it.
    if (!current->contains(key))
      current->insert(key, QString::fromUtf8(line.mid(eq + 1).trimmed()));
  }
  return sections;
}

int ToInt(const TSection& section, const QString& key, int fallback) {
  bool ok = false;
  const int value = section.value(key).toInt(&ok);
  return ok ? value : fallback;
}

QStringList ListOf(const QString& value) {
  QStringList items;
  for (const QString& item : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString trimmed = item.trimmed();
    if (!trimmed.isEmpty()) items << trimmed;
  }
  return items;
}

// A folder of the theme named in its index: relative, and never above it.
bool InsideTheme(const QString& path) {
  if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
    return false;
  for (const QStringView part : QStringView(path).split(QLatin1Char('/'))) {
    if (part == QLatin1String("..")) return false;
  }
  return true;
}

// Icon files by the extensions the desktop rules give, in their order of
// preference.
int ExtensionRank(std::string_view name) {
  if (name.ends_with(".png")) return 0;
  if (name.ends_with(".svg")) return 1;
  if (name.ends_with(".xpm")) return 2;
  return -1;
}

}  // namespace

TThemeIndex TThemeIndex::Parse(const QByteArray& text) {
  const std::map<QString, TSection> sections = ParseKeyFile(text);
  const auto theme = sections.find(QStringLiteral("Icon Theme"));
  if (theme == sections.end()) throw EInvalidTheme(QString());
  TThemeIndex index;
  index.Name = theme->second.value(QStringLiteral("Name"));
  index.Comment = theme->second.value(QStringLiteral("Comment"));
  index.Inherits = ListOf(theme->second.value(QStringLiteral("Inherits")));
  QStringList dirs = ListOf(theme->second.value(QStringLiteral("Directories")));
  dirs += ListOf(theme->second.value(QStringLiteral("ScaledDirectories")));
  QSet<QString> seen;
  for (const QString& path : std::as_const(dirs)) {
    if (int(index.Dirs.size()) == kMaxDirs) break;
    if (seen.contains(path) || !InsideTheme(path)) continue;
    const auto section = sections.find(path);
    if (section == sections.end()) continue;
    const TSection& keys = section->second;
    TThemeDir dir;
    dir.Path = path;
    dir.Size = ToInt(keys, QStringLiteral("Size"), 0);
    if (dir.Size <= 0) continue;  // a folder without a size serves no size
    dir.Scale = std::max(1, ToInt(keys, QStringLiteral("Scale"), 1));
    dir.Context = keys.value(QStringLiteral("Context"));
    const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Threshold"));
    dir.Type = type == QLatin1String("Fixed")      ? TThemeDir::TType::Fixed
               : type == QLatin1String("Scalable") ? TThemeDir::TType::Scalable
                                                   : TThemeDir::TType::Threshold;
    dir.MinSize = ToInt(keys, QStringLiteral("MinSize"), dir.Size);
    dir.MaxSize = ToInt(keys, QStringLiteral("MaxSize"), dir.Size);
    dir.Threshold = ToInt(keys, QStringLiteral("Threshold"), 2);
    seen.insert(path);
    index.Dirs.push_back(dir);
  }
  return index;
}

TThemeIndex TThemeIndex::Read(const QString& indexPath) {
  try {
    return Parse(ReadFileBytes(indexPath));
  } catch (const EInvalidTheme&) {
    // Named here, where the path is known.
    throw EInvalidTheme(indexPath);
  }
}

TIconTheme TIconTheme::List(const QString& indexPath, int size) {
  TIconTheme theme;
  theme.IndexPath = indexPath;
  theme.Index = TThemeIndex::Read(indexPath);
  const QString root = QFileInfo(indexPath).absolutePath() + QLatin1Char('/');

  // Every icon file of every folder (index into Dirs); its path is made only
  // for the file chosen.
  struct TFound {
    QString FileName;  // the icon's name and four characters: ".png", ".svg", ".xpm"
    int Dir = -1;
    int Rank = 0;
    QStringView Name() const { return QStringView(FileName).chopped(4); }
  };
  // The folders are listed by two threads, every other one each: the
  // listing waits on the system most of its time.
  const auto list = [&](size_t from) {
    std::vector<TFound> found;
    found.reserve(2048);
    for (size_t d = from; d < theme.Index.Dirs.size(); d += 2) {
      const TThemeDir& dir = theme.Index.Dirs[d];
      if (dir.Scale != 1) continue;  // the grid draws at scale 1
      const TDirHandle handle = TDirHandle::Open(root + dir.Path);
      if (!handle.Valid()) continue;
      TDirReader reader =
          handle.Readable() ? TDirReader(handle, TDirReader::InPlace{}) : TDirReader(handle);
      const char* name = nullptr;
      TEntryType type = TEntryType::Unknown;
      while (reader.Next(name, type)) {
        const std::string_view bytes(name);
        const int rank = ExtensionRank(bytes);
        if (rank < 0 || bytes.size() <= 4) continue;  // no icon, or no name before ".png"
        // Files and links, as the listing tells them: a link is not followed
        // (a theme holds thousands, and following each would cost more than
        // the rest of the listing); one that leads nowhere shows as broken,
        // as in a folder.
        if (type == TEntryType::Unknown)
          type =
              EntryAttributes(handle, name, type, faDirectory | faSysFile | faArchive) & faArchive
                  ? TEntryType::Regular
                  : TEntryType::Other;
        if (type != TEntryType::Regular && type != TEntryType::Link) continue;
        found.push_back({DecodeFileName(bytes), int(d), rank});
      }
    }
    return found;
  };
  std::future<std::vector<TFound>> odd = std::async(std::launch::async, list, size_t(1));
  std::vector<TFound> found = list(0);
  std::vector<TFound> others = odd.get();
  found.insert(found.end(), std::make_move_iterator(others.begin()),
               std::make_move_iterator(others.end()));
  // By name, then by the order of Directories, the preferred extension first.
  std::sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
    if (const int c = a.Name().compare(b.Name()); c != 0) return c < 0;
    return a.Dir != b.Dir ? a.Dir < b.Dir : a.Rank < b.Rank;
  });

  // Each folder's path once: an icon's file is that and its file name.
  std::vector<QString> prefixes;
  prefixes.reserve(theme.Index.Dirs.size());
  for (const TThemeDir& dir : theme.Index.Dirs)
    prefixes.push_back(root + dir.Path + QLatin1Char('/'));
  theme.Icons.reserve(found.size());
  for (size_t first = 0; first < found.size();) {
    const QStringView name = found[first].Name();
    size_t end = first + 1;
    while (end < found.size() && found[end].Name() == name) ++end;
    // The exact size first, then a folder that serves the size, then the
    // nearest; the order of Directories decides among equals.
    const TFound* best = nullptr;
    int bestClass = 3;
    int bestDistance = INT_MAX;
    TThemeIcon icon;
    icon.Name = name.toString();
    icon.Sizes.reserve(qsizetype(end - first));
    for (size_t k = first; k < end; ++k) {
      const TFound& f = found[k];
      if (k > first && f.Dir == found[k - 1].Dir) continue;  // one file per folder
      const TThemeDir& dir = theme.Index.Dirs[size_t(f.Dir)];
      if (!icon.Sizes.contains(dir.Size)) icon.Sizes << dir.Size;
      if (dir.Type == TThemeDir::TType::Scalable) icon.Scalable = true;
      const int cls = dir.Size == size && dir.Type != TThemeDir::TType::Scalable ? 0
                      : DirMatchesSize(dir, size)                                ? 1
                                                                                 : 2;
      const int distance = cls == 2 ? DirSizeDistance(dir, size) : 0;
      if (cls < bestClass || (cls == bestClass && distance < bestDistance)) {
        best = &f;
        bestClass = cls;
        bestDistance = distance;
      }
    }
    std::sort(icon.Sizes.begin(), icon.Sizes.end());
    const TThemeDir& chosen = theme.Index.Dirs[size_t(best->Dir)];
    icon.Context = chosen.Context;
    icon.File = prefixes[size_t(best->Dir)] + best->FileName;
    theme.Icons.push_back(std::move(icon));
    first = end;
  }
  return theme;
}

QStringList IconThemeBaseDirs() {
  QStringList dirs;
  dirs << XdgDataHome() + QStringLiteral("/icons") << QDir::homePath() + QStringLiteral("/.icons");
  for (const QString& dir : XdgDataDirs()) dirs << dir + QStringLiteral("/icons");
  dirs.removeDuplicates();
  return dirs;
}

std::vector<TInstalledTheme> InstalledThemes() {
  std::vector<TInstalledTheme> themes;
  QSet<QString> names;  // theme folder names found already
  for (const QString& base : IconThemeBaseDirs()) {
    const QStringList folders = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
      if (names.contains(folder)) continue;
      const QString index = base + QLatin1Char('/') + folder + QStringLiteral("/index.theme");
      if (!QFileInfo(index).isFile()) continue;
      names.insert(folder);
      TIconTheme theme;
      try {
        theme = TIconTheme::List(index, 22);
      } catch (const Exception&) {
        // Not a theme after all (a cursor theme, a broken index): not offered.
        continue;
      }
      if (theme.Icons.empty()) continue;
      const QString name = theme.Index.Name.isEmpty() ? folder : theme.Index.Name;
      themes.push_back({index, name, int(theme.Icons.size())});
    }
  }
  std::sort(themes.begin(), themes.end(), [](const TInstalledTheme& a, const TInstalledTheme& b) {
    return QString::localeAwareCompare(a.Name, b.Name) < 0;
  });
  return themes;
}

QString ThemeIndexPath(const QString& path) {
  const QFileInfo info(path);
  if (info.isFile() && info.fileName() == QLatin1String("index.theme")) return path;
  if (info.isDir()) {
    QString index = QDir(path).filePath(QStringLiteral("index.theme"));
    if (QFileInfo(index).isFile()) return index;
  }
  return {};
}

}  // namespace pl
