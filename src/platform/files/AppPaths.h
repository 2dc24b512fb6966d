#pragma once

#include <QString>
#include <QStringList>

namespace pl {

// Where the program finds its files, all by the executable's own path.
//
// A portable copy (the build tree, or a folder holding the executable and
// "Pictolumina.hlp") keeps everything beside the executable. An installed
// copy (bin/ with the help document in ../share/pictolumina/) never writes
// beside its executable, whoever runs it: its settings go to the user's
// configuration folder and its unpacking folder to the user's cache.

// The executable's directory with a trailing separator.
QString ExeDir();
// "Pictolumina.hlp": beside the executable, else where an installed copy
// keeps its shared files.
QString HelpFilePath();
// The directory that holds "pl.ini", with a trailing separator: the
// executable's directory when the user may write there and the copy is not
// an installed one, else the user's own configuration folder.
QString DataDir();
// DataDir() + "pl.ini"
QString SettingsFilePath();
// The file read in place of a settings file that does not exist yet: the
// "pl.ini" beside a read-only executable's folder when fileName is the
// settings file in the user's configuration folder, so that the settings a
// copy comes with are its starting settings; empty otherwise.
QString StartingSettingsFor(const QString& fileName);
// "Tmp" beside the executable where DataDir() is that directory, else in the
// user's cache folder; without a trailing separator.
QString TmpDirPath();

// Where the desktop keeps data shared by programs, the user's first:
// $XDG_DATA_HOME (else ~/.local/share), then each of $XDG_DATA_DIRS (else
// /usr/local/share and /usr/share), in their order.
QString XdgDataHome();
QStringList XdgDataDirs();

}  // namespace pl
