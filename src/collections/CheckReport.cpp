/*
 * Fills a read-only text box with the given lines and puts an OK button below it; the text box is
 * the only place the report is kept, so Text reads it back from there.
 */
#include "collections/CheckReport.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pl {

TReportDialog::TReportDialog(QWidget* owner, const QString& title, const QStringList& lines)
    : TFormDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                  CentreOnShow),
      text_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("ReportDialog"));
  setWindowTitle(title);
  text_->setObjectName(QStringLiteral("Report"));
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Set as plain text, so that characters such as "<" in a line are shown as they are and not
  // taken for markup.
  text_->setPlainText(lines.join(QLatin1Char('\n')));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  resize(480, 260);
}

QString TReportDialog::Text() const { return text_->toPlainText(); }

}  // namespace pl
