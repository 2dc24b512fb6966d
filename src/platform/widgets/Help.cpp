#include "platform/widgets/Help.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/Exception.h"
#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace pl {

namespace {

QString& helpFile() {
  static QString file;
  return file;
}
constexpr const char* kHelpContext = "plHelpContext";

// The program's help viewer: the document with Contents, Back and Forward.
class THelpWindow : public QWidget {
 public:
  THelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing the help never keeps the program alive nor ends it.
    setAttribute(Qt::WA_QuitOnClose, false);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("Browser"));
    browser_->setOpenExternalLinks(true);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    contents->setObjectName(QStringLiteral("ContentsBtn"));
    back->setObjectName(QStringLiteral("BackBtn"));
    forward->setObjectName(QStringLiteral("ForwardBtn"));
    for (QPushButton* b : {contents, back, forward}) {
      b->setAutoDefault(false);
      b->setFocusPolicy(Qt::TabFocus);
    }
    back->setEnabled(false);
    forward->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(contents, &QPushButton::clicked, this, [this] {
      QUrl url = browser_->source();
      url.setFragment(QString());
      browser_->setSource(url);
    });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
      const QString title = browser_->documentTitle();
      setWindowTitle(title.isEmpty() ? ApplicationTitle() : title);
    });

    resize(560, 560);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      // Beside, not over, a main window in the middle of the screen.
      const QRect area = screen->availableGeometry();
      move(area.right() - width() - 40, area.top() + 60);
    }
  }

  void ShowTopic(const QString& file, int topic) {
    // Shown first, so that the document is laid out at its width when the
    // browser scrolls to the anchor.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    url.setFragment(QStringLiteral("topic%1").arg(topic));
    if (browser_->source().adjusted(QUrl::RemoveFragment) != url.adjusted(QUrl::RemoveFragment)) {
      browser_->clearHistory();
    }
    browser_->setSource(url, QTextDocument::HtmlResource);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {
      close();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  QTextBrowser* browser_;
};

QPointer<THelpWindow>& window() {
  static QPointer<THelpWindow> w;
  return w;
}

// The window goes with the application object, before Qt's own teardown.
void DeleteHelpWindow() { delete window().data(); }

// Catches F1 on its way to the focused widget.
class THelpKey : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    if (HelpFile().isEmpty()) return false;
    const int topic = HelpContextOf(static_cast<QWidget*>(receiver));
    if (topic == 0) return false;
    Guard(HelpContext, topic);
    return true;
  }
};

}  // namespace

void SetHelpFile(const QString& path) { helpFile() = path; }
QString HelpFile() { return helpFile(); }

void HelpContext(int topic) {
  const QString file = HelpFile();
  if (file.isEmpty()) return;
  const QFileInfo info(file);
  if (!info.isFile() || !info.isReadable()) throw EFOpenError(file);
  if (!window()) {
    window() = new THelpWindow;
    static bool registered = false;
    if (!registered) {
      qAddPostRoutine(DeleteHelpWindow);
      registered = true;
    }
  }
  window()->ShowTopic(file, topic);
}

void SetHelpContext(QWidget* widget, int topic) { widget->setProperty(kHelpContext, topic); }

int HelpContextOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const int topic = w->property(kHelpContext).toInt();
    if (topic != 0) return topic;
    // A window of its own (a dialog whose parent is the main window, say)
    // does not take the topic of the window it was opened from.
    if (w->isWindow()) break;
  }
  return 0;
}

void InstallHelpKey() {
  static QPointer<THelpKey> filter;
  if (filter || !qApp) return;
  filter = new THelpKey(qApp);
  qApp->installEventFilter(filter);
}

QWidget* HelpWindow() { return window().data(); }

}  // namespace pl
