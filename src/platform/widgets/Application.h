#pragma once

#include <QApplication>
#include <QFont>
#include <QString>

namespace pl {

// The application object. It carries the title of the taskbar entry and is
// the last place where an exception that escaped an event handler is caught:
// it is shown in the standard error box and the event loop goes on. The
// same box takes what a handler throws when a worker runs it on the main
// thread (SetApplicationExceptionHandler), for as long as the object lives.
class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  QString Title() const { return title_; }
  void SetTitle(const QString& title);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
};

// Menus roll open (left to right, top to bottom) where the platform can
// animate them: Qt animates none unless its general effects are on as well.
void EnableMenuAnimation();

// Ends the application's event loop once the event being handled now is
// done with, boxes and all. A window's close is handled in steps (the
// window's own handler, then its settings store, which saves and may show
// the error box); a quit queued from the first step would run inside the
// box's own event loop and end the program before the box is answered.
void QuitAfterThisEvent();

// The font of every window: the platform's sans serif, 11 pixels high (the
// 8-point dialog font at 96 pixels per inch), so that captions fit the
// controls whose sizes are given in pixels.
QFont FormFont();

// A tooltip that shows text as it stands: a file named "<b>big.bmp" would
// otherwise turn the tooltip into rich text. Line feeds break lines, blanks
// are kept.
QString PlainToolTip(const QString& text);

// Moves a window, frame included, into the middle of its screen's free area.
void CenterOnScreen(QWidget* window);

}  // namespace pl
