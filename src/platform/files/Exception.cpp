/*
 * Turns failures into message texts that the base constructor keeps twice, as a QString and as the
 * UTF-8 bytes behind what(). Errno values become words in SystemErrorText, which serves both
 * EFCreateError and OSError. NameFile adds a file name after construction and leaves the message
 * as it was.
 */
#include "platform/files/Exception.h"

#include <system_error>

namespace pl {

// utf8_ reads the member because the parameter is already moved from; message_ must stay declared
// before utf8_.
Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()) {}

void Exception::NameFile(const QString& fileName) {
  // An empty name counts as contained, so it never replaces a name set earlier.
  if (message_.contains(fileName)) return;
  fileName_ = fileName;
}

EReadError::EReadError() : EStreamError(QStringLiteral("Stream-Read-Fehler")) {}

EWriteError::EWriteError() : EStreamError(QStringLiteral("Stream-Write-Fehler")) {}

EFOpenError::EFOpenError(const QString& fileName)
    : EStreamError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(fileName)) {}

namespace {
QString CannotCreate(const QString& fileName) {
  return QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(fileName);
}
}  // namespace

EFCreateError::EFCreateError(const QString& fileName) : EStreamError(CannotCreate(fileName)) {}

EFCreateError::EFCreateError(const QString& fileName, const QString& reason)
    : EStreamError(reason.isEmpty() ? CannotCreate(fileName)
                                    : CannotCreate(fileName) + QLatin1Char(' ') + reason) {}

EFCreateError::EFCreateError(const QString& fileName, int error)
    : EFCreateError(fileName, SystemErrorText(error)) {}

QString SystemErrorText(int error) {
  // std::error_code takes the thread-safe form of strerror.
  return error == 0 ? QString()
                    : QString::fromLocal8Bit(std::generic_category().message(error).c_str());
}

EOSError OSError(int code, const QString& about) {
  QString words = SystemErrorText(code);
  if (!about.isEmpty()) words += QStringLiteral(": ") + about;
  // The words go in last, so a "%1" inside a path stays as it is. Code 2 with "/a" ends in the
  // system's text and ": /a".
  return EOSError(QStringLiteral("Systemfehler. Code: %1.\n%2").arg(code).arg(words));
}

EInvalidProperty::EInvalidProperty() : Exception(QStringLiteral("Ungültiger Eigenschaftswert")) {}

EInvalidGraphic::EInvalidGraphic() : Exception(QStringLiteral("Bitmap ist ungültig")) {}

EOutOfMemory::EOutOfMemory() : Exception(QStringLiteral("Zu wenig Arbeitsspeicher")) {}

}  // namespace pl
