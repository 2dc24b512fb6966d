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
// The file read in place of a settings file that does not exist yet: the
// "pl.ini" beside a read-only executable's folder when fileName is the
// settings file in the user's configuration folder, so that the settings a
// copy comes with are its starting settings; empty otherwise.
QString SettingsSeedFor(const QString& fileName);
// DataDir() + "Tmp", without a trailing separator.
QString TmpDirPath();

}  // namespace pl
