/*
 * Builds the exceptions of the platform layer with their fixed German texts. The stream and file
 * errors go through EStreamError, the others straight to Exception.
 */
#include "platform/Exception.h"

namespace pl {

// The UTF-8 copy is taken from message_, as the parameter has been moved from by then; so message_
// must be declared before utf8_.
Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()) {}

void Exception::NameFile(const QString& fileName) {
  // A text that already names the file, as that of EFOpenError does, gets no second mention.
  if (message_.contains(fileName)) return;
  fileName_ = fileName;
}

EReadError::EReadError() : EStreamError(QStringLiteral("Stream-Read-Fehler")) {}

EWriteError::EWriteError() : EStreamError(QStringLiteral("Stream-Write-Fehler")) {}

EFOpenError::EFOpenError(const QString& fileName)
    : EStreamError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(fileName)) {}

EFCreateError::EFCreateError(const QString& fileName)
    : EStreamError(QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(fileName)) {}

EInvalidProperty::EInvalidProperty() : Exception(QStringLiteral("Ungültiger Eigenschaftswert")) {}

EInvalidGraphic::EInvalidGraphic() : Exception(QStringLiteral("Bitmap ist ungültig")) {}

EOutOfMemory::EOutOfMemory() : Exception(QStringLiteral("Zu wenig Arbeitsspeicher")) {}

}  // namespace pl
