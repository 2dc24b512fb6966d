/*
 * Turns the program's arguments into one action with its source or error text, and checks a named
 * source against the file system. ParseCommandLine reports wrong usage in its result and does not
 * ask whether the source exists. CheckCommandLineSource does ask, and throws when the source
 * cannot be used. Qt's options are recognised only to be stepped over, so that their values are
 * not taken for sources.
 */
#include "browser/CommandLine.h"

#include "BuildInfo.h"
#include "fonts/InstalledFonts.h"
#include "platform/files/Exception.h"
#include "platform/files/FileAccess.h"
#include "sources/PackSource.h"
#include "themes/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pl {

namespace {

// Options that Qt's application object takes out of the command line itself.
// Those with a value take the next argument, or "=VALUE" in the same one.
bool IsQtOption(const QString& name, bool* takesValue) {
  // Names stand here without dashes or "=VALUE", and the match is case-sensitive.
  static const QStringList withValue = {
      QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
      QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
      QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
      QStringLiteral("qwindowicon"),     QStringLiteral("qwindowtitle"),
      QStringLiteral("display"),         QStringLiteral("session"),
      QStringLiteral("style"),           QStringLiteral("stylesheet")};
  static const QStringList flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                    QStringLiteral("nograb"), QStringLiteral("dograb"),
                                    QStringLiteral("sync")};
  *takesValue = withValue.contains(name);
  // takesValue is set on every path, false for an unknown name too.
  return *takesValue || flags.contains(name);
}

// A "file:" URL without a path gives an empty string, which ParseCommandLine then refuses as an
// empty name.
QString LocalPath(const QString& arg) {
  if (arg.startsWith(QLatin1String("file:"))) return QUrl(arg).toLocalFile();
  return arg;
}

TCommandLine Misused(const QString& error) {
  TCommandLine line;
  line.Action = TCommandLine::Misuse;
  line.Error = error;
  return line;
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& args) {
  QStringList sources;
  bool options = true;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // An empty argument and a lone "-" are too short for an option and count as sources, as does
    // everything after "--".
    if (!options || arg.size() < 2 || !arg.startsWith(QLatin1Char('-'))) {
      sources << LocalPath(arg);
      continue;
    }
    if (arg == QLatin1String("--")) {
      options = false;
    } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
      // Returns at once, so what follows is not looked at: "--help --bogus" shows the help, while
      // "--bogus --help" is misuse.
      return {TCommandLine::ShowHelp, {}, {}};
    } else if (arg == QLatin1String("--version")) {
      return {TCommandLine::ShowVersion, {}, {}};
    } else {
      // Qt reads its options with one dash or two.
      QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
      // "-style=fusion" gives equals 5 and the name "style"; without "=" it is -1 and the name
      // stays whole.
      const qsizetype equals = name.indexOf(QLatin1Char('='));
      if (equals >= 0) name.truncate(equals);
      bool takesValue = false;
      // A flag given a value is refused as well: "-sync=1" is a known name but takes none.
      if (!IsQtOption(name, &takesValue) || (equals >= 0 && !takesValue)) {
        return Misused(QStringLiteral("unknown option '%1'").arg(arg));
      }
      // The increment runs only when the value is a separate argument. In "-style fusion icons" i
      // goes from 0 to 1 here and the loop moves it to 2, leaving "icons" as the source. The value
      // is skipped whatever it looks like, even "--help".
      if (takesValue && equals < 0 && ++i == args.size()) {
        return Misused(QStringLiteral("option '%1' needs a value").arg(arg));
      }
    }
  }
  // Counted after the loop, so a bad option anywhere is reported before a surplus source.
  if (sources.size() > 1) return Misused(QStringLiteral("only one source can be given"));
  TCommandLine line;
  if (!sources.isEmpty()) {
    // An empty Source means that none was given, so an empty argument must not pass for one.
    if (sources[0].isEmpty()) return Misused(QStringLiteral("the source is an empty name"));
    // With /work/a as the current directory, "../icons/" becomes "/work/icons".
    line.Source = QDir::cleanPath(QFileInfo(sources[0]).absoluteFilePath());
  }
  return line;
}

QString UsageLine() { return QStringLiteral("Usage: pictolumina [OPTION]... [SOURCE]"); }

QString CommandLineHelp() {
  return UsageLine() + QStringLiteral(
                           "\n"
                           "Shows the button glyphs of a folder of BMP glyph strips, of a\n"
                           "Pictolumina pack (.plk), of an installed icon theme or of an icon\n"
                           "font (.ttf, .otf), on real toolbar buttons.\n"
                           "\n"
                           "SOURCE, a folder, a pack, an icon theme (its folder or its\n"
                           "index.theme) or a font file, becomes the current source and joins\n"
                           "the recent sources; without it the program opens the source of its\n"
                           "last run.\n"
                           "\n"
                           "Options:\n"
                           "  -h, --help     Shows this help and ends.\n"
                           "      --version  Shows the version and ends.\n"
                           "Qt's own options (-platform NAME, -style NAME, ...) are passed to Qt.\n"
                           "\n"
                           "Exit status: 0, or 2 on wrong usage.\n");
}

QString VersionText() {
  // Both values go in with one call, so a "%2" inside the first would not be replaced.
  return QStringLiteral("Pictolumina %1 (build %2)")
      .arg(QStringLiteral(PL_VERSION), QStringLiteral(PL_BUILD_ID));
}

QString CheckCommandLineSource(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists())
    throw Exception(QStringLiteral("There is no folder or pack \"%1\".").arg(path));
  // An icon theme is kept as its index.theme, whether its folder or the
  // index is given.
  QString theme = ThemeIndexPath(path);
  // Tested before the plain folder, since a theme's folder would pass that test too and be
  // returned without its index.
  if (!theme.isEmpty()) {
    if (!MayRead(theme)) {
      throw Exception(QStringLiteral("The icon theme \"%1\" cannot be read.").arg(theme));
    }
    return theme;
  }
  if (info.isDir()) {
    if (!MayList(path)) {
      throw Exception(QStringLiteral("The folder \"%1\" cannot be read.").arg(path));
    }
    return path;
  }
  if (info.isFile() && IsFontPath(path)) {
    if (!MayRead(path)) {
      throw Exception(QStringLiteral("The font \"%1\" cannot be read.").arg(path));
    }
    return path;
  }
  // Folders have returned by now; this also stops things that exist but are not regular files,
  // such as a device.
  if (!info.isFile() || !IsPackPath(path)) {
    throw Exception(
        QStringLiteral("\"%1\" is neither a folder, a pack (.plk) nor a font (.ttf, .otf).")
            .arg(path));
  }
  if (!MayRead(path)) {
    throw Exception(QStringLiteral("The pack \"%1\" cannot be read.").arg(path));
  }
  return path;
}

}  // namespace pl
