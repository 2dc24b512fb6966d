#pragma once

#include <QString>

class QWidget;

namespace pl {

// The application's help: a help file shown at numbered topics in the
// program's own help window. The help file is an HTML document with one
// anchor per topic, named "topic" followed by the number ("topic70").

// Sets the application-wide help file (stays set after the call).
void SetHelpFile(const QString& path);
QString HelpFile();
// Opens the help file at a topic; does nothing while no help file is set.
// Throws EFOpenError when the help file cannot be read. A topic that the
// file has no anchor for shows the file from its start.
void HelpContext(int topic);
// The topic that F1 opens over this widget (0: ask its parent).
void SetHelpContext(QWidget* widget, int topic);
int HelpContextOf(const QWidget* widget);
// Makes F1 open the help context of the focused widget (or its window),
// once a help file has been set. Call once after the application exists.
void InstallHelpKey();

// The help window, once a topic has been opened (else nullptr). It is one
// window for the whole program, kept until the application object goes.
QWidget* HelpWindow();

}  // namespace pl
