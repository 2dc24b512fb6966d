#pragma once

// What the pack tool writes: its results on stdout, its failures on stderr.

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace pl::pack {

inline void Out(const QByteArray& text) {
  std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

inline void Err(const QString& text) {
  std::fflush(stdout);  // what was read comes before the error
  // Written whole: a stored name in the message may hold a NUL.
  const QByteArray line = "pictolumina-pack: " + text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

}  // namespace pl::pack
