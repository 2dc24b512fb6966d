#pragma once

#include <QString>

namespace pl {

// Whether the user may do something with a path, as the system decides it
// for this process (not merely what the permission bits say: root, access
// control lists).

// The file may be read.
bool MayRead(const QString& path);
// The file or folder may be written (a folder takes new entries).
bool MayWrite(const QString& path);
// The folder may be listed and entered.
bool MayList(const QString& path);

}  // namespace pl
