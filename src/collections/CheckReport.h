#pragma once

#include "platform/widgets/FormDialog.h"

#include <QStringList>

class QPlainTextEdit;

namespace pl {

// A plain box that shows lines of text to read and copy, with an OK button:
// the report of the consistency check.
class TReportDialog : public TFormDialog {
  Q_OBJECT
 public:
  TReportDialog(QWidget* owner, const QString& title, const QStringList& lines);
  QString Text() const;

 private:
  QPlainTextEdit* text_;
};

}  // namespace pl
