// A library preloaded into the real program by the end-to-end tests. It
// changes nothing in the program: it only writes, several times a second, what
// a user sees (windows, named controls, their texts and places) as JSON to the
// file named by PL_PROBE_OUT, so that a test can look at the screen the way a
// user does and find where to click.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSaveFile>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

namespace {

QJsonObject Describe(QWidget* w) {
  QJsonObject o;
  o["class"] = QString::fromLatin1(w->metaObject()->className());
  o["name"] = w->objectName();
  o["visible"] = w->isVisible();
  o["enabled"] = w->isEnabled();
  const QPoint g = w->mapToGlobal(QPoint(0, 0));
  o["x"] = g.x();
  o["y"] = g.y();
  o["w"] = w->width();
  o["h"] = w->height();
  if (!w->toolTip().isEmpty()) o["hint"] = w->toolTip();
  if (auto* l = qobject_cast<QLabel*>(w)) o["text"] = l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    o["text"] = b->text();
    o["checked"] = b->isChecked();
  }
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    QJsonArray items;
    for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
    o["items"] = items;
  }
  if (auto* m = qobject_cast<QMenu*>(w)) {
    QJsonArray items;
    for (QAction* a : m->actions()) {
      QJsonObject item;
      item["text"] = a->text();
      item["visible"] = a->isVisible();
      item["checked"] = a->isChecked();
      const QRect r = m->actionGeometry(a);
      const QPoint c = m->mapToGlobal(r.center());
      item["cx"] = c.x();
      item["cy"] = c.y();
      items.append(item);
    }
    o["actions"] = items;
  }
  return o;
}

void Dump() {
  static const QString out = qEnvironmentVariable("PL_PROBE_OUT");
  QJsonArray windows;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    QJsonObject win = Describe(top);
    win["title"] = top->windowTitle();
    win["modal"] = top == QApplication::activeModalWidget();
    win["active"] = top == QApplication::activeWindow();
    QJsonArray children;
    for (QWidget* c : top->findChildren<QWidget*>()) {
      if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_"))) continue;
      children.append(Describe(c));
    }
    win["children"] = children;
    windows.append(win);
  }
  QSaveFile f(out);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(QJsonDocument(QJsonObject{{"windows", windows}}).toJson(QJsonDocument::Compact));
  f.commit();
}

void Start() {
  if (qEnvironmentVariableIsEmpty("PL_PROBE_OUT")) return;
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, Dump);
  timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
