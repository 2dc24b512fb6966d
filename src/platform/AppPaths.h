#pragma once

#include <QString>

namespace pl {

// Where the program finds its files, all by the executable's own path.

// The executable's directory with a trailing separator.
QString ExeDir();
// "Pictolumina.hlp" beside the executable.
QString HelpFilePath();
// The directory that holds "pl.ini" and "Tmp", with a trailing separator: the
// executable's directory when the user may write there (a portable copy, the
// build tree), else the user's own configuration folder.
QString DataDir();
// DataDir() + "pl.ini"
QString SettingsFilePath();
// DataDir() + "Tmp", without a trailing separator.
QString TmpDirPath();

}  // namespace pl
