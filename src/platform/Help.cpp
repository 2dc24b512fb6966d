/*
 * Stores the help file path for the whole program and a help topic on each widget as a dynamic
 * property.
 */
#include "platform/Help.h"

#include <QVariant>
#include <QWidget>

namespace pl {

namespace {
QString& helpFile() {
  static QString file;
  return file;
}
constexpr const char* kHelpContext = "plHelpContext";
}  // namespace

void SetHelpFile(const QString& path) { helpFile() = path; }
QString HelpFile() { return helpFile(); }

void HelpContext(int /*topic*/) {
  // Placeholder until the help window exists.
}

void SetHelpContext(QWidget* widget, int topic) { widget->setProperty(kHelpContext, topic); }

int HelpContextOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    // An unset property reads as 0, so a widget without a topic, or with topic 0, takes that of
    // its nearest ancestor.
    const int topic = w->property(kHelpContext).toInt();
    if (topic != 0) return topic;
  }
  return 0;
}

void InstallHelpKey() {}

}  // namespace pl
