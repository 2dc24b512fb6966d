#include "platform/files/AppPaths.h"

#include "platform/files/FileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The installed layout's shared files, relative to the executable's
// directory; the build sets it from its install directories.
#ifndef PL_INSTALLED_DATA_DIR
#define PL_INSTALLED_DATA_DIR "../share/pictolumina"
#endif

namespace pl {

namespace {

const QString kHelpFile = QStringLiteral("Pictolumina.hlp");

QString WithSeparator(QString dir) {
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString InstalledDataDir() {
  return WithSeparator(QDir::cleanPath(ExeDir() + QStringLiteral(PL_INSTALLED_DATA_DIR)));
}

// Installed: no help document beside the executable, but one in the shared
// files. Root may write into bin/ too, so writability alone cannot tell.
bool IsInstalledCopy() {
  return !QFileInfo::exists(ExeDir() + kHelpFile) &&
         QFileInfo::exists(InstalledDataDir() + kHelpFile);
}

// Whether pl.ini and Tmp belong beside the executable.
bool KeepsFilesBesideExe() { return !IsInstalledCopy() && MayWrite(ExeDir()); }

QString UserLocation(QStandardPaths::StandardLocation location) {
  const QString dir = QStandardPaths::writableLocation(location);
  QDir().mkpath(dir);
  return WithSeparator(dir);
}

}  // namespace

QString ExeDir() { return WithSeparator(QCoreApplication::applicationDirPath()); }

QString HelpFilePath() { return (IsInstalledCopy() ? InstalledDataDir() : ExeDir()) + kHelpFile; }

QString DataDir() {
  if (KeepsFilesBesideExe()) return ExeDir();
  return UserLocation(QStandardPaths::AppConfigLocation);
}

QString SettingsFilePath() { return DataDir() + QStringLiteral("pl.ini"); }

QString StartingSettingsFor(const QString& fileName) {
  QString own = ExeDir() + QStringLiteral("pl.ini");
  if (fileName == own || fileName != SettingsFilePath()) return {};
  return own;
}

QString TmpDirPath() {
  // Unpacked glyphs are a cache: never in the configuration folder.
  const QString dir =
      KeepsFilesBesideExe() ? ExeDir() : UserLocation(QStandardPaths::CacheLocation);
  return dir + QStringLiteral("Tmp");
}

QString XdgDataHome() {
  const QString home = qEnvironmentVariable("XDG_DATA_HOME");
  return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

QStringList XdgDataDirs() {
  QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
  QStringList out;
  for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
    out << QDir::cleanPath(dir);
  return out;
}

}  // namespace pl
