#include "platform/widgets/Application.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/Thread.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Placement.h"

#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <iterator>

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
    // The last net for what Qt delivers: reported in the one error box.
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
  // What Qt's escaping would write, in one pass: every glyph of a page sets
  // a tip as the page is drawn. A line break becomes one.
  struct TEntity {
    char16_t Char;
    QLatin1String Text;
  };
  static constexpr TEntity kEntities[] = {{u'<', QLatin1String("&lt;")},
                                          {u'>', QLatin1String("&gt;")},
                                          {u'&', QLatin1String("&amp;")},
                                          {u'"', QLatin1String("&quot;")},
                                          {u'\n', QLatin1String("<br/>")}};
  const QLatin1String open("<p style='white-space:pre'>");
  const QLatin1String close("</p>");
  QString html;
  html.reserve(open.size() + text.size() + text.size() / 2 + close.size());
  html += open;
  for (const QChar c : text) {
    const auto* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                      [c](const TEntity& e) { return e.Char == c.unicode(); });
    if (entity != std::end(kEntities)) {
      html += entity->Text;
    } else {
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
    // A window larger than the screen keeps its caption on it.
    KeepOnScreen(window);
  }
}

}  // namespace pl
