#pragma once

// The program's command line, "pictolumina [OPTION]... [SOURCE]", read
// before the application object exists: --help and --version answer without
// a display.

#include <QString>
#include <QStringList>

namespace pl {

struct TCommandLine {
  enum TAction { Run, ShowHelp, ShowVersion, Misuse };
  TAction Action = Run;
  // Run: the folder or pack given, made absolute against the current
  // directory; empty when none was given.
  QString Source;
  // Misuse: what is wrong, in a few words.
  QString Error;
};

// Parses the arguments that follow the program's name. Qt's own options
// (-platform NAME, -style NAME, -session ID, ...) are left for Qt; "--" ends
// the options; a "file:" URL names a local file.
TCommandLine ParseCommandLine(const QStringList& args);

// "Usage: pictolumina [OPTION]... [SOURCE]"
QString UsageLine();
// What --help prints.
QString CommandLineHelp();
// What --version prints: the name, the version and the build.
QString VersionText();

// A source given on the command line is an existing folder that can be
// listed, an existing ".plk" file that can be read, an icon theme (its
// folder or its index.theme), or an existing font file (.ttf, .otf) that can
// be read. Returns it as it is, a theme as its
// index.theme; throws an Exception whose text names the path otherwise.
QString CheckCommandLineSource(const QString& path);

}  // namespace pl
