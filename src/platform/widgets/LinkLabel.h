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

// A link label: its caption a link, blue and underlined, a hand over it. A
// left click on it hands Jump to the desktop's default action for it (a
// "mailto:" address opens the mail program, a web address the browser);
// whether that works is not reported. From the press of the left button on,
// the link is purple, for as long as the label lives.
class TLinkLabel : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString Jump READ Jump WRITE SetJump)
 public:
  enum TJumpMode { jmNone, jmApplication };
  Q_ENUM(TJumpMode)

  explicit TLinkLabel(QWidget* parent = nullptr);

  // The text shown, as it stands (the label's own text is its markup).
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);

  QString Jump() const { return jump_; }
  void SetJump(const QString& jump);

  TJumpMode JumpMode() const { return jumpMode_; }
  void SetJumpMode(TJumpMode mode) { jumpMode_ = mode; }

  // Whether the left button has been pressed on the label (its link purple).
  bool Visited() const { return visited_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowLink();
  void Open(const QString& link) const;

  QString caption_;
  QString jump_;
  TJumpMode jumpMode_ = jmApplication;
  bool visited_ = false;
};

}  // namespace pl
