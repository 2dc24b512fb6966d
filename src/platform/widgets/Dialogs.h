#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

namespace pl {

// The title of the application: caption of simple message boxes and of the
// error box.
QString ApplicationTitle();

enum TModalResult {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes = 0x1, mbNo = 0x2, mbOK = 0x4, mbCancel = 0x8 };
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// A message box with the framework's German title and button captions
// ("Bestätigung", "Information", "&Ja", "&Nein", "Abbrechen", "OK").
// Returns the modal result of the button pressed.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
// A simple message box: caption = application title, one "OK" button.
void ShowMessage(const QString& text);
// The standard error box: caption = application title, stop icon, one OK button.
void ShowErrorBox(const QString& text);
// Shows a dialog modally and returns its result. Every modal window of the
// program goes through here, so that a test can act on it.
int ShowModal(QDialog* dialog);

// File dialogs with the framework's properties. Filter uses the
// "Description|*.ext|Description|*.ext" form.
class TOpenDialog : public QObject {
  Q_OBJECT
  // Published so that a settings store can keep them ("Save.InitialDir").
  Q_PROPERTY(QString Title MEMBER Title)
  Q_PROPERTY(QString Filter MEMBER Filter)
  Q_PROPERTY(QString DefaultExt MEMBER DefaultExt)
  Q_PROPERTY(QString FileName MEMBER FileName)
  Q_PROPERTY(QString InitialDir MEMBER InitialDir)
 public:
  enum Option { ofOverwritePrompt = 0x1, ofHideReadOnly = 0x2, ofFileMustExist = 0x4 };
  Q_DECLARE_FLAGS(Options, Option)

  explicit TOpenDialog(QObject* owner = nullptr);

  QString Title;
  QString Filter;
  QString DefaultExt;  // with or without the leading dot
  QString FileName;
  QString InitialDir;
  Options DialogOptions = ofHideReadOnly;

  // True when the user confirmed a file; FileName then holds it.
  bool Execute();

 protected:
  virtual bool IsSaveDialog() const { return false; }
  // Lets a subclass add to the dialog (a picture preview, say) before it runs.
  virtual void Prepare(QFileDialog* /*dialog*/) {}
  // The name that the dialog returns for what the user typed: the default
  // extension is added to a name that has none.
  QString WithDefaultExt(const QString& name) const;
};

class TSaveDialog : public TOpenDialog {
  Q_OBJECT
 public:
  explicit TSaveDialog(QObject* owner = nullptr) : TOpenDialog(owner) {}

 protected:
  bool IsSaveDialog() const override { return true; }
};

// Test hooks: queued answers for the next message boxes, file dialogs and
// modal windows; whatever is not queued is shown for real.
namespace DialogHooks {
void SetNextAnswer(int modalResult);
// The next file dialog returns this name as if the user had typed it;
// an empty name stands for Cancel.
void SetNextFileName(const QString& fileName);
// Runs on the next modal window once its event loop runs (to click, to close).
void SetNextModal(std::function<void(QDialog*)> script);
// Every message box text shown (or answered by a hook) since the last Reset.
QStringList Messages();
// The titles of those boxes, in the same order.
QStringList Titles();
void Reset();
}  // namespace DialogHooks

}  // namespace pl

Q_DECLARE_OPERATORS_FOR_FLAGS(pl::TOpenDialog::Options)
