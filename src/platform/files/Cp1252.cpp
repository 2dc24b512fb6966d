/*
 * Decodes bytes to text, choosing one encoding for the whole input.
 */
#include "platform/files/Cp1252.h"

namespace pl {

QString DecodeUtf8OrCp1252(const QByteArray& bytes) {
  if (bytes.isValidUtf8()) return QString::fromUtf8(bytes);
  // Each byte yields exactly one UTF-16 unit, so the loop fills it all.
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* to = out.data();
  for (const char b : bytes) *to++ = QChar(Cp1252(uchar(b)));
  return out;
}

}  // namespace pl
