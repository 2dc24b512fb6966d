// A library preloaded into the real program by the end-to-end tests. It
// changes nothing in the program: it only writes, several times a second, what
// a user sees (windows, named controls, their texts and places) as JSON to the
// file named by PL_PROBE_OUT, so that a test can look at the screen the way a
// user does and find where to click.
//
// The program's own classes are not exported to a preloaded library, so
// controls are recognised by their class name and read through Qt's API and
// properties; only the status bar is read through the inline accessors of its
// header, which are compiled into this library.
#include "platform/widgets/StatusBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool IsClass(const QWidget* w, const char* name) {
  return qstrcmp(w->metaObject()->className(), name) == 0;
}

// The rows of a list: text, check state where the model has one, and where
// the row is on the screen (its left edge, its centre and its height).
QJsonArray Rows(const QAbstractItemView* view) {
  QJsonArray rows;
  const QAbstractItemModel* model = view->model();
  if (!model) return rows;
  for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
    const QModelIndex index = model->index(r, 0, view->rootIndex());
    QJsonObject row;
    row["text"] = index.data(Qt::DisplayRole).toString();
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) row["checked"] = check.toInt() == Qt::Checked;
    row["selected"] = view->selectionModel() && view->selectionModel()->isSelected(index);
    const QRect rect = view->visualRect(index);
    const QPoint left = view->viewport()->mapToGlobal(QPoint(rect.left(), rect.center().y()));
    const QPoint centre = view->viewport()->mapToGlobal(rect.center());
    row["lx"] = left.x();
    row["cx"] = centre.x();
    row["cy"] = centre.y();
    row["h"] = rect.height();
    row["shown"] = view->viewport()->rect().intersects(rect);
    rows.append(row);
  }
  return rows;
}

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
  // Tooltips that show text as it stands are markup made from that text.
  if (!w->toolTip().isEmpty()) {
    const QString tip = w->toolTip();
    o["hint"] = Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
  }
  if (auto* l = qobject_cast<QLabel*>(w)) o["text"] = l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) o["text"] = e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) o["text"] = e->toPlainText();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    o["text"] = b->text();
    o["checked"] = b->isChecked();
  }
  if (IsClass(w, "pl::TCheckListBox")) o["checkedIndex"] = w->property("CheckedIndex").toInt();
  if (auto* view = qobject_cast<QAbstractItemView*>(w)) o["items"] = Rows(view);
  if (IsClass(w, "pl::TGlyphSpeedButton")) {
    // The face behind the glyph, whether it shows the broken-picture mark,
    // its style and down state, and the size of its strip.
    o["face"] = w->palette().color(QPalette::Button).name();
    o["broken"] = w->property("Broken").toBool();
    o["flat"] = w->property("Flat").toBool();
    o["down"] = w->property("Down").toBool();
    const QSize image = w->property("ImageSize").toSize();
    o["image"] = QJsonArray{image.width(), image.height()};
  }
  if (IsClass(w, "pl::TStatusBar")) {
    const auto* bar = static_cast<const pl::TStatusBar*>(w);
    QJsonArray panels;
    for (int i = 0; i < bar->PanelCount(); ++i) panels.append(bar->Panel(i).Text);
    o["panels"] = panels;
  }
  if (auto* m = qobject_cast<QMenu*>(w)) {
    QJsonArray items;
    for (QAction* a : m->actions()) {
      QJsonObject item;
      item["text"] = a->text();
      item["hint"] = a->toolTip();
      item["visible"] = a->isVisible();
      item["enabled"] = a->isEnabled();
      item["separator"] = a->isSeparator();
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
    // Mapped and drawn: only then does a click at its place reach it.
    win["exposed"] = top->windowHandle() && top->windowHandle()->isExposed();
    win["wid"] = static_cast<qint64>(top->winId());
    if (auto* box = qobject_cast<QMessageBox*>(top)) win["text"] = box->text();
    QJsonArray children;
    for (QWidget* c : top->findChildren<QWidget*>()) {
      // Named controls, and the unnamed buttons of dialogs (message boxes,
      // file dialogs), which a user clicks by their captions.
      const bool named =
          !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_"));
      if (!named && !qobject_cast<QAbstractButton*>(c)) continue;
      children.append(Describe(c));
    }
    win["children"] = children;
    windows.append(win);
  }
  // What the program put on the clipboard: its text, and its picture's size
  // and the colours of its pixels that are not transparent.
  QJsonObject clipboard;
  if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
    clipboard["text"] = data->text();
    if (data->hasImage()) {
      const QImage image =
          qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
      clipboard["image"] = QJsonArray{image.width(), image.height()};
      QStringList colours;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          const QString colour = QColor(p).name();
          if (qAlpha(p) > 0 && !colours.contains(colour)) colours << colour;
        }
      }
      clipboard["colours"] = QJsonArray::fromStringList(colours);
    }
  }
  QSaveFile f(out);
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(QJsonDocument(QJsonObject{{"windows", windows}, {"clipboard", clipboard}})
              .toJson(QJsonDocument::Compact));
  f.commit();
}

void Start() {
  if (qEnvironmentVariableIsEmpty("PL_PROBE_OUT")) return;
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, Dump);
  timer->start(100);
  Dump();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
