#include "search/FileOp.h"

#include "platform/DirList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

namespace fs = std::filesystem;

namespace {

// The shell's name lists end at the first empty name.
QStringList NameList(const QString& text) {
  QStringList names;
  for (const QString& name : text.split(QLatin1Char(';'))) {
    if (name.isEmpty()) break;
    names << name;
  }
  return names;
}

// A name as a path; "dir/" names dir itself.
fs::path PathOf(const QString& name) {
  fs::path p = fs::path(QFile::encodeName(name).toStdString()).lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

bool LStat(const fs::path& p, struct stat& st) { return ::lstat(p.c_str(), &st) == 0; }

bool Exists(const fs::path& p) {
  struct stat st {};
  return LStat(p, st);
}

bool IsDirectory(const fs::path& p, bool followLinks) {
  struct stat st {};
  const int r = followLinks ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st);
  return r == 0 && S_ISDIR(st.st_mode);
}

bool HasWildcard(const QString& name) {
  const QString last = QFileInfo(name).fileName();
  return last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'));
}

// Removes the entry `name` of directory parentFd for good, and a directory
// with everything in it; a link is removed itself, never followed.
bool RemoveAt(int parentFd, const char* name) {
  struct stat st {};
  if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name, 0) == 0;
  const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  std::vector<std::string> children;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      children.emplace_back(e->d_name);
    }
  }
  bool ok = true;
  for (const std::string& child : children) ok = RemoveAt(::dirfd(dir), child.c_str()) && ok;
  ::closedir(dir);
  return ok && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

bool RemoveTree(const fs::path& path) {
  const fs::path full = fs::absolute(path).lexically_normal();
  fs::path base = full.filename();
  fs::path parent = full.parent_path();
  if (base.empty()) {  // "dir/" reads as "dir"
    base = parent.filename();
    parent = parent.parent_path();
  }
  // Never a root, and nothing that names a directory by "." or "..".
  if (base.empty() || base == "." || base == "..") return false;
  const int parentFd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return false;
  const bool ok = RemoveAt(parentFd, base.c_str());
  ::close(parentFd);
  return ok;
}

fs::path FreeName(const fs::path& target, bool isDirectory) {
  const fs::path parent = target.parent_path();
  const std::string stem = isDirectory ? target.filename().string() : target.stem().string();
  const std::string ext = isDirectory ? std::string() : target.extension().string();
  for (int n = 2;; ++n) {
    fs::path candidate = parent / (stem + " (" + std::to_string(n) + ")" + ext);
    if (!Exists(candidate)) return candidate;
  }
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// True when t is s or lies inside it.
bool InsideOf(const fs::path& s, const fs::path& t) {
  std::error_code ec;
  const fs::path cs = fs::weakly_canonical(s, ec);
  if (ec) return true;  // cannot tell: assume the worst
  const fs::path ct = fs::weakly_canonical(t, ec);
  if (ec) return true;
  auto si = cs.begin();
  auto ti = ct.begin();
  for (; si != cs.end(); ++si, ++ti) {
    if (ti == ct.end() || *si != *ti) return false;
  }
  return true;
}

// Qt 6.4 reports success and moves the file to "files" in the current
// directory when it cannot make the trash folder in a data folder that does
// not exist. So the data folder is made first, and a move that went astray
// anyway (a relative path back) is undone.
bool MoveToTrash(const fs::path& p) {
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  const QString name = QFile::decodeName(QByteArray::fromStdString(p.string()));
  QString inTrash;
  if (!QFile::moveToTrash(name, &inTrash)) return false;
  if (QDir::isAbsolutePath(inTrash)) return true;
  const QFileInfo moved(inTrash);
  ::rename(QFile::encodeName(inTrash).constData(), p.c_str());
  const QString infoDir = QDir::cleanPath(moved.path() + QStringLiteral("/../info"));
  QFile::remove(infoDir + QLatin1Char('/') + moved.fileName() + QStringLiteral(".trashinfo"));
  QDir().rmdir(infoDir);
  QDir().rmdir(moved.path());
  return false;
}

// Whether p is the current folder or one of its parents: deleting it would
// pull the ground from under the process (and from whatever "x/.." meant).
// Told by device and inode, from the current folder up to the root, so that
// neither links nor a current folder that is itself gone can mislead it.
bool HoldsCurrentFolder(const fs::path& p) {
  struct stat target {};
  if (::lstat(p.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) return false;
  int fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;  // no current folder to lose
  bool holds = false;
  for (;;) {
    struct stat here {};
    if (::fstat(fd, &here) != 0) break;
    if (here.st_dev == target.st_dev && here.st_ino == target.st_ino) {
      holds = true;
      break;
    }
    const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat parent {};
    const bool root = up < 0 || ::fstat(up, &parent) != 0 ||
                      (parent.st_dev == here.st_dev && parent.st_ino == here.st_ino);
    ::close(fd);
    fd = up;
    if (root) break;
  }
  if (fd >= 0) ::close(fd);
  return holds;
}

class Runner {
 public:
  explicit Runner(TFileOpFlags flags) : flags_(flags) {}

  bool Delete(const fs::path& p) const {
    if (HoldsCurrentFolder(p)) return false;
    if (flags_.Contains(fofAllowUndo)) return MoveToTrash(p);
    return RemoveTree(p);
  }

  // Puts s at t, by copy or by move.
  bool Place(const fs::path& s, fs::path t, bool move) const {
    struct stat st {};
    if (!LStat(s, st)) return false;
    const bool sourceIsDir = S_ISDIR(st.st_mode);
    bool replace = false;
    if (Exists(t)) {
      if (!SameFile(s, t) && sourceIsDir && IsDirectory(t, true)) return Merge(s, t, move);
      if (!SameFile(s, t) && !sourceIsDir && !IsDirectory(t, true) &&
          flags_.Contains(fofNoConfirmation) && !flags_.Contains(fofRenameOnCollision)) {
        replace = true;
      } else if (flags_.Contains(fofRenameOnCollision)) {
        t = FreeName(t, sourceIsDir);
      } else {
        return false;  // the shell would ask; no one is there to say yes
      }
    }
    if (sourceIsDir && InsideOf(s, t)) return false;
    std::error_code ec;
    if (t.has_parent_path()) fs::create_directories(t.parent_path(), ec);
    if (move) {
      if (::rename(s.c_str(), t.c_str()) == 0) return true;
      if (errno != EXDEV) return false;
    }
    if (replace && !S_ISREG(st.st_mode)) {
      if (!RemoveTree(t)) return false;
      replace = false;
    }
    if (!Copy(s, t, replace)) return false;
    return !move || RemoveTree(s);
  }

  bool Rename(const fs::path& s, fs::path t) const {
    struct stat st {};
    if (!LStat(s, st)) return false;
    if (Exists(t) && !SameFile(s, t)) {
      const bool bothFiles = !S_ISDIR(st.st_mode) && !IsDirectory(t, false);
      if (flags_.Contains(fofRenameOnCollision)) {
        t = FreeName(t, S_ISDIR(st.st_mode));
      } else if (!(bothFiles && flags_.Contains(fofNoConfirmation))) {
        return false;
      }
    }
    return ::rename(s.c_str(), t.c_str()) == 0;
  }

 private:
  bool Merge(const fs::path& s, const fs::path& t, bool move) const {
    std::error_code ec;
    std::vector<fs::path> children;
    for (fs::directory_iterator it(s, ec), end; !ec && it != end; it.increment(ec)) {
      children.push_back(it->path());
    }
    if (ec) return false;
    for (const fs::path& child : children) {
      if (!Place(child, t / child.filename(), move)) return false;
    }
    return !move || ::rmdir(s.c_str()) == 0;
  }

  // Copies s (file, link or folder tree) to t, which does not exist unless
  // `replace` allows a regular file there to be overwritten.
  bool Copy(const fs::path& s, const fs::path& t, bool replace) const {
    struct stat st {};
    if (!LStat(s, st)) return false;
    std::error_code ec;
    if (S_ISLNK(st.st_mode)) {
      fs::copy_symlink(s, t, ec);
      return !ec;
    }
    if (S_ISREG(st.st_mode)) {
      fs::copy_file(s, t, replace ? fs::copy_options::overwrite_existing : fs::copy_options::none,
                    ec);
      return !ec;
    }
    if (!S_ISDIR(st.st_mode)) return false;  // no copies of devices, fifos, sockets
    if (!fs::create_directory(t, s, ec) || ec) return false;
    std::vector<fs::path> children;
    for (fs::directory_iterator it(s, ec), end; !ec && it != end; it.increment(ec)) {
      children.push_back(it->path());
    }
    if (ec) return false;
    for (const fs::path& child : children) {
      if (!Copy(child, t / child.filename(), false)) return false;
    }
    return true;
  }

  TFileOpFlags flags_;
};

}  // namespace

int ShellFunction(TFileOp op) {
  switch (op) {
    case foCopy:
      return 2;
    case foDelete:
      return 3;
    case foMove:
      return 1;
    case foRename:
      return 4;
  }
  return 0;
}

quint32 ShellFlags(TFileOpFlags flags) {
  static constexpr quint32 kValues[] = {64, 2, 128, 1, 16, 512, 8, 4, 256};
  quint32 value = 0;
  for (int f = fofAllowUndo; f <= fofSimpleProgress; ++f) {
    if (flags.Contains(static_cast<TFileOpFlag>(f))) value |= kValues[f];
  }
  return value;
}

TFileOperation::TFileOperation(QObject* owner) : QObject(owner) {}

void TFileOperation::SetActive(bool value) {
  if (value) Execute();
}

bool TFileOperation::DeletePath(const QString& path) {
  operationAborted_ = false;
  if (path.isEmpty()) return false;
  const fs::path p = PathOf(path);
  if (!Exists(p)) return false;
  return Runner(flags_).Delete(p);
}

bool TFileOperation::Execute() {
  operationAborted_ = false;  // nothing here can be aborted by a user
  const QStringList from = NameList(filesFrom_);
  const QStringList to = NameList(filesTo_);
  if (from.isEmpty()) return false;

  // Sources, with a wildcard in a last part standing for what it matches.
  std::vector<fs::path> sources;
  bool expanded = false;
  for (const QString& name : from) {
    if (!HasWildcard(name)) {
      if (!Exists(PathOf(name))) return false;
      sources.push_back(PathOf(name));
      continue;
    }
    expanded = true;
    const QFileInfo info(name);
    const QString dir = info.path();
    quint16 attr = faAnyFile;
    if (flags_.Contains(fofFilesOnly)) attr &= static_cast<quint16>(~faDirectory);
    for (const TSearchRec& rec : ListDirectory(dir, info.fileName(), attr)) {
      if (rec.Name == QLatin1String(".") || rec.Name == QLatin1String("..")) continue;
      sources.push_back(PathOf(QDir(dir).filePath(rec.Name)));
    }
  }

  const Runner op(flags_);
  switch (operation_) {
    case foDelete:
      for (const fs::path& s : sources) {
        if (!op.Delete(s)) return false;
      }
      return true;

    case foRename:
      if (expanded || sources.size() != 1 || to.size() != 1) return false;
      return op.Rename(sources.front(), PathOf(to.front()));

    case foCopy:
    case foMove: {
      const bool move = operation_ == foMove;
      if (flags_.Contains(fofMultiDestFiles) && !expanded && to.size() == from.size()) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
          fs::path t = PathOf(to[static_cast<qsizetype>(i)]);
          if (IsDirectory(t, true)) t /= sources[i].filename();
          if (!op.Place(sources[i], t, move)) return false;
        }
        return true;
      }
      if (to.size() != 1) return false;
      const fs::path dest = PathOf(to.front());
      if (expanded || sources.size() > 1) {
        // Several sources go into one folder, made when missing.
        std::error_code ec;
        fs::create_directories(dest, ec);
        if (!IsDirectory(dest, true)) return false;
        for (const fs::path& s : sources) {
          if (!op.Place(s, dest / s.filename(), move)) return false;
        }
        return true;
      }
      const fs::path& s = sources.front();
      return op.Place(s, IsDirectory(dest, true) ? dest / s.filename() : dest, move);
    }
  }
  return false;
}

}  // namespace pl
