#include "platform/widgets/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>

namespace pl {

namespace {
TUrlOpener& CurrentOpener() {
  static TUrlOpener current;
  return current;
}
}  // namespace

TUrlOpener SetUrlOpener(TUrlOpener opener) {
  TUrlOpener before = std::move(CurrentOpener());
  CurrentOpener() = std::move(opener);
  return before;
}

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  setOpenExternalLinks(false);
  // Clicking a link takes no focus from the dialog's default button, and the
  // label offers no "Copy Link" menu.
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  connect(this, &QLabel::linkActivated, this, &TLinkLabel::Open);
}

void TLinkLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  ShowLink();
}

void TLinkLabel::ShowLink() {
  // The colour goes into the markup: a link takes it from there, not from the
  // label's palette.
  const QString colour = visited_ ? QStringLiteral("#800080") : QStringLiteral("#0000ff");
  setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
              .arg(jump_.toHtmlEscaped(), colour, caption_.toHtmlEscaped()));
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
  const bool left = event->button() == Qt::LeftButton;
  if (left && !visited_) {
    visited_ = true;
    ShowLink();
  }
  QLabel::mousePressEvent(event);
  if (left) event->accept();  // the release comes here, on the link or not
}

void TLinkLabel::SetJump(const QString& jump) {
  jump_ = jump;
  ShowLink();
}

void TLinkLabel::Open(const QString& link) const {
  if (jumpMode_ != jmApplication || link.isEmpty()) return;
  const QUrl url = QUrl::fromUserInput(link);
  // The desktop's answer is ignored.
  if (CurrentOpener()) {
    CurrentOpener()(url);
  } else {
    QDesktopServices::openUrl(url);
  }
}

}  // namespace pl
