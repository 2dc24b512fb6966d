#include "settings/About.h"

#include "platform/widgets/Application.h"
#include "platform/widgets/Bevel.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ShadowLabel.h"
#include "resources/Resources.h"
#include "ui_About.h"

#include <QGuiApplication>
#include <QScreen>

namespace pl {

namespace {

// The maker of the program, as the links show and open it.
const char* const kMakerMail = "norwick@example.com";
const char* const kMakerName = "Norwick Studio";
const char* const kMakerWeb = "https://norwick.example.com/";

QFont PixelFont(const QString& family, int pixels, bool bold, bool italic) {
  QFont font(family);
  font.setStyleHint(QFont::TypeWriter);  // a monospaced face where Courier New is missing
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// Keeps a label's centre where the layout puts it while making it wide
// enough for its text in whatever face stands in for the designed one.
void FitCentred(QLabel* label) {
  label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  const int need = label->sizeHint().width();
  if (need <= label->width()) return;
  QRect r = label->geometry();
  const int centre = r.left() + r.width() / 2;
  r.setLeft(centre - need / 2);
  r.setWidth(need);
  label->setGeometry(r);
}

// Gives a left-aligned label the width of its text, from its left edge on.
void FitLeft(QLabel* label) {
  label->resize(label->sizeHint().width(), std::max(label->height(), label->sizeHint().height()));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner)
    : TFormDialog(owner,
                  Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint,
                  KeepPlace),
      ui_(std::make_unique<Ui::AboutBox>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("AboutBox"));
  setFont(FormFont());
  setFixedSize(298, 277);

  QPalette silver = ui_->Panel1->palette();
  silver.setColor(QPalette::Window, QColor(192, 192, 192));
  ui_->Panel1->setPalette(silver);

  ui_->ProgramIcon->setPixmap(ApplicationIcon().pixmap(32, 32));
  ui_->Image1->setPixmap(SecondIcon().pixmap(32, 32));

  // The layout keeps the designed names; here the controls go by their role.
  TShadowLabel* title = ui_->RxLabel1;
  TLinkLabel* mailLink = ui_->LMDSimpleLabel1;
  TLinkLabel* webLink = ui_->LMDSimpleLabel2;

  const QString courier = QStringLiteral("Courier New");
  ui_->Label1->setFont(PixelFont(courier, 15, true, true));
  title->setFont(PixelFont(courier, 29, true, false));
  title->SetShadowSize(2);
  title->SetShadowPos(TShadowLabel::spLeftBottom);
  ui_->Label2->setFont(PixelFont(courier, 13, true, true));
  ui_->Bevel1->SetShape(TBevel::bsBottomLine);

  QPalette red = ui_->Label3->palette();
  red.setColor(QPalette::WindowText, QColor(255, 0, 0));
  ui_->Label3->setPalette(red);

  mailLink->SetCaption(QString::fromLatin1(kMakerMail));
  mailLink->SetJump(QStringLiteral("mailto:") + QString::fromLatin1(kMakerMail));
  mailLink->SetJumpMode(TLinkLabel::jmApplication);
  webLink->SetCaption(QString::fromLatin1(kMakerName));
  webLink->SetJump(QString::fromLatin1(kMakerWeb));
  webLink->SetJumpMode(TLinkLabel::jmApplication);

  for (QLabel* label :
       std::initializer_list<QLabel*>{ui_->Label1, title, ui_->Label2, ui_->Label3, webLink}) {
    FitCentred(label);
  }
  for (QLabel* label : std::initializer_list<QLabel*>{ui_->Label4, ui_->Label5, mailLink}) {
    FitLeft(label);
  }
  // The mail address follows its caption on one line; when the stand-in
  // face makes that line too long for the panel, the line is centred.
  QLabel* caption = ui_->Label4;
  const int gap = 5;
  if (mailLink->x() < caption->geometry().right() + gap ||
      mailLink->geometry().right() > ui_->Panel1->contentsRect().right()) {
    const int line = caption->width() + gap + mailLink->width();
    const int left =
        std::max(ui_->Panel1->contentsRect().left(), (ui_->Panel1->width() - line) / 2);
    caption->move(left, caption->y());
    mailLink->move(left + caption->width() + gap, mailLink->y());
  }

  QPushButton* enoughNow = ui_->BitBtn1;
  enoughNow->setIcon(Picture("ok"));
  enoughNow->setDefault(true);
  connect(enoughNow, &QPushButton::clicked, this, &QDialog::accept);

  // Centred on the screen, whoever owns it.
  QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

TAboutBox::~TAboutBox() = default;

}  // namespace pl
