#pragma once

#include <QLabel>
#include <QUrl>

#include <functional>

namespace pl {

// How a link is handed to the desktop; the result says whether it opened.
using TUrlOpener = std::function<bool(const QUrl& url)>;
// Replaces the opener (QDesktopServices::openUrl) and returns the one before;
// an empty opener restores the desktop's.
TUrlOpener SetUrlOpener(TUrlOpener opener);

// A link label: blue and underlined, a hand over it. A left click hands Jump
// to the desktop's default action for it (a "mailto:" address opens the mail
// program, a web address the browser); whether that works is not reported.
// From the press of the left button on, the text is purple, for as long as
// the label lives.
class TLMDSimpleLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString Jump READ Jump WRITE SetJump)
 public:
  enum TJumpMode { jmNone, jmApplication };
  Q_ENUM(TJumpMode)

  explicit TLMDSimpleLabel(QWidget* parent = nullptr);

  QString Jump() const { return jump_; }
  void SetJump(const QString& jump) { jump_ = jump; }

  TJumpMode JumpMode() const { return jumpMode_; }
  void SetJumpMode(TJumpMode mode) { jumpMode_ = mode; }

  // Whether the left button has been pressed on the label (its text purple).
  bool Visited() const { return visited_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetTextColour(const QColor& colour);

  QString jump_;
  TJumpMode jumpMode_ = jmApplication;
  bool visited_ = false;
  bool pressed_ = false;
};

}  // namespace pl
