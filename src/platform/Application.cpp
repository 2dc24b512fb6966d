#include "platform/Application.h"

#include "platform/ErrorReport.h"

#include "platform/Dialogs.h"
#include "platform/Thread.h"

#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

namespace pl {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  SetTitle(ApplicationTitle());
  SetApplicationExceptionHandler([](const std::exception& e) { ReportException(e); });
}

// No error box without the application object: back to the log.
TApplication::~TApplication() { SetApplicationExceptionHandler(nullptr); }

void TApplication::SetTitle(const QString& title) {
  title_ = title;
  // Not the display name: Qt would append it to every window caption.
  setApplicationName(title);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ReportException(e);
  }
  return false;
}

void EnableMenuAnimation() {
  QApplication::setEffectEnabled(Qt::UI_General);
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu);
}

void QuitAfterThisEvent() {
  // A deferred delete runs only once control is back in the event loop it
  // was asked from, never in the loop of a box shown meanwhile.
  // exit(), not quit(): Qt's quit asks every window to close again, and the
  // pack editor would ask about the glyphs the user has just given up.
  auto* marker = new QObject(qApp);
  QObject::connect(marker, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
  marker->deleteLater();
}

QFont FormFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(11);
  return font;
}

QString PlainToolTip(const QString& text) {
  if (text.isEmpty()) return text;
  // One pass: every glyph of a page sets one as the page is drawn.
  const QLatin1String open("<p style='white-space:pre'>");
  const QLatin1String close("</p>");
  QString html;
  html.reserve(open.size() + text.size() + text.size() / 2 + close.size());
  html += open;
  for (const QChar c : text) {
    switch (c.unicode()) {
      case u'<':
        html += QLatin1String("&lt;");
        break;
      case u'>':
        html += QLatin1String("&gt;");
        break;
      case u'&':
        html += QLatin1String("&amp;");
        break;
      case u'"':
        html += QLatin1String("&quot;");
        break;
      case u'\n':
        html += QLatin1String("<br/>");
        break;
      default:
        html += c;
    }
  }
  html += close;
  return html;
}

void CenterOnScreen(QWidget* window) {
  if (const QScreen* screen = window->screen()) {
    const QRect area = screen->availableGeometry();
    window->move(area.center() -
                 QPoint(window->frameGeometry().width() / 2, window->frameGeometry().height() / 2));
  }
}

}  // namespace pl
