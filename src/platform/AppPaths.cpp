/*
 * Derives the help, settings and temporary paths from the executable's directory, falling back to
 * the user's configuration folder, which DataDir creates, when that directory is not writable.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace pl {

namespace {
QString WithSeparator(QString dir) {
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}
}  // namespace

QString ExeDir() { return WithSeparator(QCoreApplication::applicationDirPath()); }

QString HelpFilePath() { return ExeDir() + QStringLiteral("Pictolumina.hlp"); }

QString DataDir() {
  const QString exeDir = ExeDir();
  if (::access(QFile::encodeName(exeDir).constData(), W_OK) == 0) return exeDir;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QDir().mkpath(config);
  return WithSeparator(config);
}

QString SettingsFilePath() { return DataDir() + QStringLiteral("pl.ini"); }

QString SettingsSeedFor(const QString& fileName) {
  const QString own = ExeDir() + QStringLiteral("pl.ini");
  // With a writable executable directory both paths are equal, so the first test already returns
  // empty; the second rejects files other than the current settings file.
  if (fileName == own || fileName != SettingsFilePath()) return {};
  return own;
}

QString TmpDirPath() { return DataDir() + QStringLiteral("Tmp"); }

}  // namespace pl
