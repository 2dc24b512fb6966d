/*
 * Copies, moves, renames and deletes files and folder trees through std::filesystem. Execute
 * splits the two name lists, checks or expands the sources into paths, works out the targets and
 * hands the paths one at a time to a Runner, which holds the flags. For copies and moves, Place
 * settles what to do about an existing target, and it and Merge call each other down through
 * folders that exist on both sides. A false result travels straight up and ends the run; what was
 * done before it stays done.
 */
#include "search/FileOp.h"

#include "platform/files/CurrentDir.h"
#include "platform/files/DirList.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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
  fs::path p = FsPath(name).lexically_normal();
  // "a/b/" has no file name and becomes "a/b"; the root has no relative part either and is left
  // alone.
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
  return p;
}

// The type of the entry at p itself (a link is a link); false when there is
// none or it cannot be told.
bool LStat(const fs::path& p, fs::file_type& type) {
  std::error_code ec;
  type = fs::symlink_status(p, ec).type();
  return !ec;
}

// A link whose target is missing still counts as existing, since it occupies the name.
bool Exists(const fs::path& p) {
  fs::file_type type;
  return LStat(p, type);
}

bool IsDirectory(const fs::path& p, bool followLinks) {
  std::error_code ec;
  const fs::file_status st = followLinks ? fs::status(p, ec) : fs::symlink_status(p, ec);
  return !ec && st.type() == fs::file_type::directory;
}

bool HasWildcard(const QString& name) {
  const QString last = QFileInfo(name).fileName();
  return last.contains(QLatin1Char('*')) || last.contains(QLatin1Char('?'));
}

// Counts up from 2 until a name is free: "a.txt" gives "a (2).txt". A folder's name is not split
// at a dot, so "v1.2" gives "v1.2 (2)", not "v1 (2).2".
fs::path FreeName(const fs::path& target, bool isDirectory) {
  const fs::path parent = target.parent_path();
  const std::string stem = isDirectory ? target.filename().string() : target.stem().string();
  const std::string ext = isDirectory ? std::string() : target.extension().string();
  for (int n = 2;; ++n) {
    std::string name = stem;
    name.append(" (").append(std::to_string(n)).append(")").append(ext);
    fs::path candidate = parent / name;
    if (!Exists(candidate)) return candidate;
  }
}

// Follows links, so a file and a link to it are the same; an error, as when one is missing, counts
// as different.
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
  // Compared part by part, so "/a/bc" is not inside "/a/b", as a comparison of plain text would
  // have it.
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
  const QString name = FromFsPath(p);
  QString inTrash;
  if (!QFile::moveToTrash(name, &inTrash)) return false;
  if (QDir::isAbsolutePath(inTrash)) return true;
  const QFileInfo moved(inTrash);
  std::error_code ec;
  fs::rename(FsPath(inTrash), p, ec);
  const QString infoDir = QDir::cleanPath(moved.path() + QStringLiteral("/../info"));
  QFile::remove(infoDir + QLatin1Char('/') + moved.fileName() + QStringLiteral(".trashinfo"));
  // rmdir takes away only empty folders, so other files in them are kept.
  QDir().rmdir(infoDir);
  QDir().rmdir(moved.path());
  return false;
}

class Runner {
 public:
  explicit Runner(TFileOpFlags flags) : flags_(flags) {}

  bool Delete(const fs::path& p) const {
    if (HoldsCurrentDir(p)) return false;
    if (flags_.testFlag(fofAllowUndo)) return MoveToTrash(p);
    return RemoveTree(p);
  }

  // Puts s at t, by copy or by move.
  bool Place(const fs::path& s, fs::path t, bool move) const {
    fs::file_type type;
    if (!LStat(s, type)) return false;
    const bool sourceIsDir = type == fs::file_type::directory;
    bool replace = false;
    if (Exists(t)) {
      // Two folders merge whatever the flags say; the flags are applied to the entries inside, one
      // by one.
      if (!SameFile(s, t) && sourceIsDir && IsDirectory(t, true)) return Merge(s, t, move);
      if (!SameFile(s, t) && !sourceIsDir && !IsDirectory(t, true) &&
          flags_.testFlag(fofNoConfirmation) && !flags_.testFlag(fofRenameOnCollision)) {
        replace = true;
      } else if (flags_.testFlag(fofRenameOnCollision)) {
        // Also the way for an entry placed onto itself: a copy of "a.txt" to "a.txt" becomes "a
        // (2).txt".
        t = FreeName(t, sourceIsDir);
      } else {
        return false;  // the shell would ask; no one is there to say yes
      }
    }
    // A folder copied below itself would list its own copy among its children and never finish.
    // Checked before any folder is made.
    if (sourceIsDir && InsideOf(s, t)) return false;
    std::error_code ec;
    // A failure here is not looked at, because the rename or copy that follows then fails itself.
    if (t.has_parent_path()) fs::create_directories(t.parent_path(), ec);
    if (move) {
      fs::rename(s, t, ec);
      if (!ec) return true;
      // Only a move between file systems goes on to copy and remove; any other error ends it here.
      if (ec != std::errc::cross_device_link) return false;
    }
    if (replace && type != fs::file_type::regular) {
      if (!RemoveTree(t)) return false;
      replace = false;
    }
    if (!Copy(s, t, replace)) return false;
    // The source goes only after the whole copy has succeeded.
    return !move || RemoveTree(s);
  }

  bool Rename(const fs::path& s, fs::path t) const {
    fs::file_type type;
    if (!LStat(s, type)) return false;
    const bool sourceIsDir = type == fs::file_type::directory;
    // The same file under both names is let through, so "a.txt" can become "A.txt" where the file
    // system ignores case.
    if (Exists(t) && !SameFile(s, t)) {
      const bool bothFiles = !sourceIsDir && !IsDirectory(t, false);
      if (flags_.testFlag(fofRenameOnCollision)) {
        t = FreeName(t, sourceIsDir);
      } else if (!(bothFiles && flags_.testFlag(fofNoConfirmation))) {
        return false;
      }
    }
    std::error_code ec;
    fs::rename(s, t, ec);
    return !ec;
  }

 private:
  bool Merge(const fs::path& s, const fs::path& t, bool move) const {
    std::error_code ec;
    std::vector<fs::path> children;
    // Listed in full first, because placing the children by move empties the folder being read.
    for (fs::directory_iterator it(s, ec), end; !ec && it != end; it.increment(ec)) {
      children.push_back(it->path());
    }
    if (ec) return false;
    for (const fs::path& child : children) {
      if (!Place(child, t / child.filename(), move)) return false;
    }
    // fs::remove takes only an empty folder, so an entry that turned up in the meantime makes the
    // move fail and is not lost.
    return !move || (fs::remove(s, ec) && !ec);
  }

  // Copies s (file, link or folder tree) to t, which does not exist unless
  // `replace` allows a regular file there to be overwritten.
  bool Copy(const fs::path& s, const fs::path& t, bool replace) const {
    fs::file_type type;
    if (!LStat(s, type)) return false;
    std::error_code ec;
    if (type == fs::file_type::symlink) {
      fs::copy_symlink(s, t, ec);
      return !ec;
    }
    if (type == fs::file_type::regular) {
      fs::copy_file(s, t, replace ? fs::copy_options::overwrite_existing : fs::copy_options::none,
                    ec);
      return !ec;
    }
    if (type != fs::file_type::directory) return false;  // no copies of devices, fifos, sockets
    // The new folder takes its attributes from s. create_directory returns false without an error
    // when t is already a folder, and that fails too.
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

// The enum's order is not the shell's numbering, so a cast would not do: foCopy is 0 here and 2
// there.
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
  static constexpr struct {
    TFileOpFlag member;
    quint32 shell;
  } kValues[] = {{fofAllowUndo, 64},        {fofConfirmMouse, 2},    {fofFilesOnly, 128},
                 {fofMultiDestFiles, 1},    {fofNoConfirmation, 16}, {fofNoConfirmMkDir, 512},
                 {fofRenameOnCollision, 8}, {fofSilent, 4},          {fofSimpleProgress, 256}};
  quint32 value = 0;
  for (const auto& v : kValues) {
    if (flags.testFlag(v.member)) value |= v.shell;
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
  // Goes past the name lists and the wildcard search, so "*" is a plain character here too, and
  // Operation plays no part.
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
    // Set by the pattern itself, not by the number of matches: "*.txt" still needs a destination
    // folder when it finds one file, or none.
    expanded = true;
    const QFileInfo info(name);
    const QString dir = info.path();
    quint16 attr = faAnyFile;
    // Taking out the directory bit, 16, turns the mask from 63 into 47.
    if (flags_.testFlag(fofFilesOnly)) attr &= static_cast<quint16>(~faDirectory);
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
      // Without wildcards each name gave exactly one source, so index i pairs the two lists. If
      // the counts differ, the rules for a single destination below apply.
      if (flags_.testFlag(fofMultiDestFiles) && !expanded && to.size() == from.size()) {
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
      // No wildcard, at least one name and no more than one source: there is exactly one here.
      const fs::path& s = sources.front();
      return op.Place(s, IsDirectory(dest, true) ? dest / s.filename() : dest, move);
    }
  }
  return false;
}

}  // namespace pl
