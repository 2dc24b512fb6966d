#pragma once

// Installed icon themes as the desktop keeps them (an index.theme beside one
// folder per size and context): reading the index, choosing the folder of an
// icon for a size as desktops choose it, and listing a theme's own icons.
// No widgets, no drawing.

#include "platform/files/Exception.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace pl {

// A file that is no icon theme's index: "Not an icon theme: <path>".
class EInvalidTheme : public Exception {
 public:
  explicit EInvalidTheme(const QString& path);
};

// One folder of a theme, as its section of index.theme describes it.
struct TThemeDir {
  enum class TType { Fixed, Scalable, Threshold };
  QString Path;  // relative to the theme's folder, as listed in Directories
  QString Context;
  int Size = 0;
  int Scale = 1;
  TType Type = TType::Threshold;
  int MinSize = 0;
  int MaxSize = 0;
  int Threshold = 2;
};

// Whether icons of the folder serve the size as they are, and how far they
// are from it otherwise (0 when they serve it), for icons of a scale.
bool DirMatchesSize(const TThemeDir& dir, int size, int scale = 1);
int DirSizeDistance(const TThemeDir& dir, int size, int scale = 1);

// What index.theme says of a theme.
struct TThemeIndex {
  // The most folders a theme is taken to have: a list of thousands is cut
  // here, so that a hostile index cannot make the listing crawl.
  static constexpr int kMaxDirs = 1024;

  QString Name;  // the display name (the untranslated Name)
  QString Comment;
  QStringList Inherits;
  // The folders of Directories and ScaledDirectories that have a section
  // with a size and stay inside the theme's folder, in their order, each
  // once.
  std::vector<TThemeDir> Dirs;

  // Reads an index.theme; throws EFOpenError when it cannot be read, and
  // EInvalidTheme when it has no [Icon Theme] section.
  static TThemeIndex Read(const QString& indexPath);
  // The same from the file's text (tests, fuzzing).
  static TThemeIndex Parse(const QByteArray& text);
};

// One icon of a theme: its name (the file name without its extension), the
// context of the folder it was chosen from, the sizes the theme has it in
// (nominal sizes of its scale-1 folders, ascending; a scalable one counts
// with its nominal size) and the file chosen for the size asked.
struct TThemeIcon {
  QString Name;
  QString Context;
  QList<int> Sizes;
  bool Scalable = false;  // one of its folders is scalable
  QString File;
};

// A theme's own icons (none inherited) for one size: for every icon name,
// the file of the folder the desktop rules choose (a folder of that exact
// size first, then one that serves it, then the nearest), sorted by name.
struct TIconTheme {
  QString IndexPath;
  TThemeIndex Index;
  std::vector<TThemeIcon> Icons;

  // Lists the theme of an index.theme for icons of `size` pixels; throws
  // what reading its index throws. Folders that cannot be read list nothing;
  // directories and other entries that are no files are left out. Links are
  // listed unfollowed: one that leads nowhere or in a loop is an icon that
  // cannot be read, as a broken file is.
  static TIconTheme List(const QString& indexPath, int size);
};

// A theme installed in one of the standard places.
struct TInstalledTheme {
  QString IndexPath;
  QString Name;
  int IconCount = 0;  // icon names, whatever their sizes
};

// The folders icon themes are installed in, the first found first:
// $XDG_DATA_HOME/icons, ~/.icons, then each of $XDG_DATA_DIRS/icons.
QStringList IconThemeBaseDirs();
// The themes with an index.theme and at least one icon in those places, by
// display name; a theme folder found twice counts where it is found first.
std::vector<TInstalledTheme> InstalledThemes();

// The path of the index.theme of a theme given by its folder or its
// index.theme; empty when it is neither.
QString ThemeIndexPath(const QString& path);

}  // namespace pl
