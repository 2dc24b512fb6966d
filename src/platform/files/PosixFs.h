#pragma once

// The system headers of the file-system layer's fast path, for the files of
// this layer only (not for its users: they bring the POSIX names and macros
// with them). On the portable default it is FileSystem.h alone.

#include "platform/files/FileSystem.h"

#ifdef PL_POSIX_FS
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef O_PATH
#define O_PATH O_RDONLY  // a descriptor that only names the directory
#endif
#endif
