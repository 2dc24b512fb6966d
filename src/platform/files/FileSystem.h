#pragma once

// What the files of the file-system layer share. Each concern has one file
// in src/platform/ with a fast path on the POSIX calls and a portable default
// on the standard library and Qt's files:
//
//   DirList      listing a directory, walking by held directories
//   FileRead     reading a file whole or piece by piece
//   SafeFile     writing a file whole or not at all, or directly
//   FileTree     removing a tree without following links
//   CurrentDir   the process's current directory
//   FileAccess   whether the user may read, write or list a path
//   FileStamp    whether a file changed
//
// Names go to the system and come from it through FileName.h, so that a name
// whose bytes are not valid UTF-8 names the same file both ways.
//
// PosixFs.h brings these files the system headers of the fast path.
//
// PL_PORTABLE_FS (the CMake option of that name) forces the portable default
// everywhere, as on a system without the POSIX calls, so that a test run can
// check it.

#include "platform/files/FileName.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_UNIX) && !defined(PL_PORTABLE_FS)
#define PL_POSIX_FS 1
#endif

namespace pl {

// The path the system takes for a name: its bytes on POSIX systems (escaped
// bytes given back, see FileName.h), its characters where the system's names
// are UTF-16.
inline std::filesystem::path FsPath(const QString& name) {
#ifdef Q_OS_WIN
  return std::filesystem::path(name.toStdWString());
#else
  return std::filesystem::path(EncodeFileName(name).toStdString());
#endif
}

inline QString FromFsPath(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
  return QString::fromStdWString(path.native());
#else
  return DecodeFileName(std::string_view(path.native()));
#endif
}

// The errno value of a failure reported as an error code, so that one error
// text serves both paths; EIO when the system's code has no such value.
inline int ErrorNumber(const std::error_code& error) {
  if (!error) return 0;
  const std::error_condition condition = error.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : EIO;
}

}  // namespace pl
