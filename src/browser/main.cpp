#include "platform/Dialogs.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pictolumina"));
  QMainWindow window;
  window.setWindowTitle(pl::ApplicationTitle());
  window.show();
  return QApplication::exec();
}
