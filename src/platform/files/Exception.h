#pragma once

#include <QString>

#include <exception>
#include <string>

namespace pl {

// Every failure of the program is an exception derived from this class. The
// application object catches what an event handler throws and shows the
// message in the standard error box; nothing else catches.
class Exception : public std::exception {
 public:
  explicit Exception(QString message);
  const QString& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }
  // The file that the failure concerns, when the message does not name it
  // already: "Stream-Read-Fehler" alone does not say which of the user's
  // files was broken. The error box shows it on a line of its own.
  const QString& FileName() const noexcept { return fileName_; }
  void NameFile(const QString& fileName);

 private:
  QString message_;
  std::string utf8_;
  QString fileName_;
};

// The framework's failures, with the framework's (German) texts.

// Stream errors: reading past the end, writing failed, opening or creating a file.
class EStreamError : public Exception {
 public:
  using Exception::Exception;
};

// "Stream-Read-Fehler": a stream ended before the value being read.
class EReadError : public EStreamError {
 public:
  EReadError();
};

// "Stream-Write-Fehler": a write did not complete.
class EWriteError : public EStreamError {
 public:
  EWriteError();
};

// "Datei <name> kann nicht geöffnet werden."
class EFOpenError : public EStreamError {
 public:
  explicit EFOpenError(const QString& fileName);
};

// "Datei <name> kann nicht erstellt werden.", with the system's reason after
// it when there is one ("... werden. No space left on device").
class EFCreateError : public EStreamError {
 public:
  explicit EFCreateError(const QString& fileName);
  EFCreateError(const QString& fileName, const QString& reason);
  // The reason is the system's text for an errno value.
  EFCreateError(const QString& fileName, int error);
};

// "Ungültiger Eigenschaftswert": a stored value of the wrong kind.
class EInvalidProperty : public Exception {
 public:
  EInvalidProperty();
};

// "Bitmap ist ungültig"
class EInvalidGraphic : public Exception {
 public:
  EInvalidGraphic();
};

// "Zu wenig Arbeitsspeicher"
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory();
};

// The framework's out-of-resources failure (handles, list capacity).
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// A call into the operating system failed; the message describes the failure.
class EOSError : public Exception {
 public:
  using Exception::Exception;
};

// The framework's failure of a system call with the error number code: the
// code and the system's own words, then what it concerned (a path) when
// given.
EOSError OSError(int code, const QString& about = {});

// The system's text for an errno value ("No space left on device").
QString SystemErrorText(int error);

}  // namespace pl
