/*
 * Picks the text of the error box by the exception's dynamic type: the program's own message with
 * any file name, a fixed out-of-memory message, or what() read in the local encoding.
 */
#include "platform/widgets/ErrorReport.h"

#include "platform/files/Exception.h"
#include "platform/widgets/Dialogs.h"

#include <new>

namespace pl {

void ReportException(const std::exception& e) {
  if (auto* ours = dynamic_cast<const Exception*>(&e)) {
    ShowErrorBox(ours->FileName().isEmpty()
                     ? ours->Message()
                     : ours->Message() + QLatin1Char('\n') + ours->FileName());
  } else if (dynamic_cast<const std::bad_alloc*>(&e)) {
    ShowErrorBox(EOutOfMemory().Message());
  } else {
    ShowErrorBox(QString::fromLocal8Bit(e.what()));
  }
}

}  // namespace pl
