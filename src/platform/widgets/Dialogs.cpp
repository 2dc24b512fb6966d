/*
 * Shows message boxes, file dialogs and other modal dialogs, and lets queued answers stand in for
 * the user. Message boxes go through RunBox, which logs text and title and then either takes a
 * queued answer or builds the box. File dialogs take a queued name in the same way before a real
 * one is built. What is really shown ends in ShowModal, which can run a queued script on it. The
 * queues and logs are one shared state that lasts until Reset, and each queue is used up in the
 * order it was filled.
 */
#include "platform/widgets/Dialogs.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/Exception.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>

namespace pl {

namespace {

// Answers, file names and scripts are queues, one entry used per box or dialog. Messages and
// titles grow together, so equal positions belong to the same box.
struct Hooks {
  std::deque<int> answers;
  std::deque<QString> fileNames;
  std::deque<std::function<void(QDialog*)>> modals;
  QStringList messages;
  QStringList titles;
};

// Built on first use, so the queues can be filled at any time without depending on the order in
// which static objects are set up.
Hooks& hooks() {
  static Hooks h;
  return h;
}

QString TitleFor(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QStringLiteral("Warnung");
    case TMsgDlgType::mtError:
      return QStringLiteral("Fehler");
    case TMsgDlgType::mtInformation:
      return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
      return QStringLiteral("Bestätigung");
    case TMsgDlgType::mtCustom:
      break;
  }
  return ApplicationTitle();
}

QMessageBox::Icon IconFor(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
      return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
      return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

// Shows a box with our own captions; answers from the hook queue first.
int RunBox(const QString& title, const QString& text, QMessageBox::Icon icon,
           TMsgDlgButtons buttons) {
  Hooks& h = hooks();
  // Logged before the queue is looked at, so answered and shown boxes both leave a trace, with the
  // text as passed in and its line breaks untouched.
  h.messages << text;
  h.titles << title;
  if (!h.answers.empty()) {
    const int answer = h.answers.front();
    h.answers.pop_front();
    // The queued number is returned as it is, even if no button of this box would give it.
    return answer;
  }
  // Texts break their lines with line feed + carriage return, as on Windows;
  // the box shows each such pair as one line break.
  QString shown = text;
  // Both orders of the pair occur. Two Windows line ends in a row also come out right: in
  // "\r\n\r\n" the first pass joins the inner pair, the second the rest, leaving two breaks.
  shown.replace(QLatin1String("\n\r"), QLatin1String("\n"))
      .replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QMessageBox box(icon, title, shown, QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  struct Choice {
    TMsgDlgBtn flag;
    const char* caption;
    QMessageBox::ButtonRole role;
    int result;
  };
  // The order matters: the first button that was asked for becomes the default. Yes, No and Cancel
  // together give Yes, OK and Cancel give OK.
  static const Choice choices[] = {
      {mbYes, "&Ja", QMessageBox::YesRole, mrYes},
      {mbNo, "&Nein", QMessageBox::NoRole, mrNo},
      {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
      {mbCancel, "Abbrechen", QMessageBox::RejectRole, mrCancel},
  };
  QHash<QAbstractButton*, int> results;
  QPushButton* first = nullptr;
  for (const Choice& c : choices) {
    if (!buttons.testFlag(c.flag)) continue;
    QPushButton* b = box.addButton(QString::fromUtf8(c.caption), c.role);
    results.insert(b, c.result);
    if (!first) first = b;
    if (c.flag == mbCancel) box.setEscapeButton(b);
  }
  if (first) box.setDefaultButton(first);
  ShowModal(&box);
  // The fallback covers a box that closed without a click on one of these buttons, for instance
  // when a script ends it: Cancel if that was offered, else mrNone.
  return results.value(box.clickedButton(), buttons.testFlag(mbCancel) ? mrCancel : mrNone);
}

// "Bitmaps (*.bmp)|*.bmp|All (*.*)|*.*" -> "Bitmaps (*.bmp);;All (*.*)"
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Parts are taken in pairs, description then patterns; a last part without a partner is dropped,
  // so an empty filter gives an empty result. "Images|*.bmp;*.png" becomes "Images (*.bmp *.png)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString desc = parts[i];
    // Qt reads the patterns from the parentheses; keep the description and
    // state the patterns once.
    const int paren = desc.indexOf(QLatin1Char('('));
    if (paren >= 0) desc = desc.left(paren).trimmed();
    // Both values go in with one call, so a "%2" inside a description is not taken for a
    // placeholder.
    out << QStringLiteral("%1 (%2)").arg(desc, patterns);
  }
  return out.join(QStringLiteral(";;"));
}

}  // namespace

QString ApplicationTitle() { return QStringLiteral("Pictolumina 2.0"); }

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return RunBox(TitleFor(type), text, IconFor(type), buttons);
}

void ShowMessage(const QString& text) {
  RunBox(ApplicationTitle(), text, QMessageBox::NoIcon, mbOK);
}

void ShowErrorBox(const QString& text) {
  RunBox(ApplicationTitle(), text, QMessageBox::Critical, mbOK);
}

// The script is queued as a zero timer because exec blocks: it fires once the dialog's loop runs.
// The dialog is the timer's context, so the script is dropped if the dialog dies first.
int ShowModal(QDialog* dialog) {
  Hooks& h = hooks();
  if (!h.modals.empty()) {
    auto script = std::move(h.modals.front());
    // Removed before the dialog runs, so that a modal window opened from within the script takes
    // the next script and not this one again.
    h.modals.pop_front();
    QTimer::singleShot(0, dialog, [dialog, script = std::move(script)] { Guard(script, dialog); });
  }
  return dialog->exec();
}

TOpenDialog::TOpenDialog(QObject* owner) : QObject(owner) {}

// With DefaultExt "bmp" or ".bmp", "photo" becomes "photo.bmp", while "photo.v2" counts as having
// an extension and stays.
QString TOpenDialog::WithDefaultExt(const QString& name) const {
  if (name.isEmpty() || DefaultExt.isEmpty()) return name;
  if (!QFileInfo(name).suffix().isEmpty()) return name;
  QString ext = DefaultExt;
  if (!ext.startsWith(QLatin1Char('.'))) ext.prepend(QLatin1Char('.'));
  return name + ext;
}

// FileName changes only on success; after a cancel it still holds the earlier name. A queued name
// skips the dialog altogether, Prepare included.
bool TOpenDialog::Execute() {
  Hooks& h = hooks();
  if (!h.fileNames.empty()) {
    const QString answer = h.fileNames.front();
    h.fileNames.pop_front();
    if (answer.isEmpty()) return false;
    FileName = WithDefaultExt(answer);
    return true;
  }
  QFileDialog dialog(QApplication::activeWindow(), Title, InitialDir, QtFilter(Filter));
  // Qt's own dialog is a widget that Prepare can extend and a script can act on; a native one
  // would offer neither. Set ahead of the other properties, as Qt asks for.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save dialog must accept a name that doesn't exist yet, whatever ofFileMustExist says.
  dialog.setFileMode(IsSaveDialog() || !DialogOptions.testFlag(ofFileMustExist)
                         ? QFileDialog::AnyFile
                         : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !DialogOptions.testFlag(ofOverwritePrompt));
  QString ext = DefaultExt;
  if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
  dialog.setDefaultSuffix(ext);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  Prepare(&dialog);
  if (ShowModal(&dialog) != QDialog::Accepted) return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return false;
  FileName = files.first();
  return true;
}

namespace DialogHooks {
void SetNextAnswer(int modalResult) { hooks().answers.push_back(modalResult); }
void SetNextFileName(const QString& fileName) { hooks().fileNames.push_back(fileName); }
void SetNextModal(std::function<void(QDialog*)> script) {
  hooks().modals.push_back(std::move(script));
}
QStringList Messages() { return hooks().messages; }
QStringList Titles() { return hooks().titles; }
// Drops unused answers as well as the logs, so that nothing left over answers a later box.
void Reset() {
  Hooks& h = hooks();
  h.answers.clear();
  h.fileNames.clear();
  h.modals.clear();
  h.messages.clear();
  h.titles.clear();
}
}  // namespace DialogHooks

}  // namespace pl
