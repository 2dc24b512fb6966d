#pragma once

// File names as the program carries them. The system's names are bytes (on
// POSIX systems) that need not be valid UTF-8; a QString holds each of them
// by an escape that gives back every byte: valid UTF-8 reads as usual, and
// each byte that is not part of valid UTF-8 becomes a lone low surrogate
// U+DC80 + byte. Every call of the file-system layer that hands a name to the
// system or takes one from it goes through these two; where a name is shown,
// DisplayFileName puts U+FFFD in place of each escaped byte.
//
// Qt's own file classes (QFile, QFileInfo, QDir, ...) know nothing of the
// escape: a name that holds escaped bytes must not go to them.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

namespace pl {

// The bytes the system knows a name by.
QByteArray EncodeFileName(const QString& name);
// A name as the system gives it, bytes to text; EncodeFileName gives the
// bytes back.
QString DecodeFileName(std::string_view bytes);
inline QString DecodeFileName(const QByteArray& bytes) {
  return DecodeFileName(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Whether a name holds bytes that are not valid UTF-8.
bool HasEscapedBytes(const QString& name);
// The name as it is shown: U+FFFD for each escaped byte.
QString DisplayFileName(const QString& name);

// Where the last folder separator of `path` stands ("/", and "\\" on
// Windows), or -1. Without asking the file system, for lists that look at
// every name.
qsizetype LastSeparator(QStringView path);
// The part of `path` after its last folder separator: the file name.
QStringView FileNamePart(QStringView path);

}  // namespace pl
