#include "browser/Glyphmain.h"

#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Dialogs.h"
#include "platform/FormStorage.h"
#include "platform/GlyphSpeedButton.h"
#include "platform/Help.h"
#include "platform/MRUManager.h"
#include "platform/SavePictureDialog.h"
#include "platform/StatusBar.h"
#include "platform/TextCompare.h"
#include "platform/WindowFrame.h"

#include "resources/Resources.h"
#include "search/FileFind.h"
#include "search/FileOp.h"
#include "settings/About.h"
#include "settings/GlyphFavos.h"

#include "ui_Glyphmain.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QToolTip>
#include <QWindow>

namespace pl {

namespace {

constexpr int kMainHelp = 2;       // the topic of the Help button
constexpr int kControlsHelp = 70;  // the topic of F1 over the window and its buttons

}  // namespace

TGlyphMainForm::TGlyphMainForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(new ::Ui::TGlyphMainForm) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("GlyphMainForm"));
  setFont(FormFont());
  setFixedSize(287, 289);
  setWindowIcon(ApplicationIcon());
  SetHelpContext(this, kControlsHelp);

  TGlyphGrid::TButtons buttons{};
  for (int k = 1; k <= TGlyphGrid::kButtons; ++k) {
    auto* b = findChild<TGlyphSpeedButton*>(QStringLiteral("SpeedButton%1").arg(k));
    b->SetGroupIndex(1);
    b->SetAllowAllUp(false);
    b->installEventFilter(this);
    b->OnMouseDown = [this](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y) {
      Guard([&] { SpeedButtonMouseDown(sender, button, shift, x, y); });
    };
    buttons[k - 1] = b;
  }
  grid_ = std::make_unique<TGlyphGrid>(buttons, ui_->NextBtn, ui_->PrevBtn);

  // Pictures and help topics of the command buttons.
  ui_->RxSpeedButton1->setIcon(Picture("about"));
  ui_->NextBtn->setIcon(Picture("next"));
  ui_->PrevBtn->setIcon(Picture("prev"));
  ui_->FlatBtn->setIcon(Picture("flat"));
  ui_->DisableBtn->setIcon(Picture("disable"));
  ui_->HelpBtn->setIcon(Picture("help"));
  ui_->ExitBtn->setIcon(Picture("exit"));
  ui_->PackBtn->setIcon(Picture("packs"));
  ui_->PathBtn->setIcon(Picture("path"));
  for (QWidget* w : {static_cast<QWidget*>(ui_->HelpBtn), static_cast<QWidget*>(ui_->ExitBtn),
                     static_cast<QWidget*>(ui_->NextBtn), static_cast<QWidget*>(ui_->PrevBtn),
                     static_cast<QWidget*>(ui_->FlatBtn), static_cast<QWidget*>(ui_->DisableBtn)}) {
    SetHelpContext(w, kControlsHelp);
  }

  ui_->SBar->SetPanelCount(2);
  ui_->SBar->SetPanelWidth(0, 210);
  ui_->SBar->SetPanelText(0, QStringLiteral("No Glyphs Here"));
  ui_->SBar->SetPanelWidth(1, 50);
  ui_->SBar->SetPanelAlignment(1, Qt::AlignHCenter);

  // Non-visual components.
  Find = new TFileFind(this);
  Find->setObjectName(QStringLiteral("Find"));
  Find->SetFilePattern(QStringLiteral("*.bmp"));
  Find->SetMatchCaseSensitive(false);
  Find->SetMatchEnabled(false);
  Find->SetRecursive(false);
  Find->SetThreadPriority(tpHighest);
  // A source is one folder or pack, whatever its name holds.
  Find->SetSplitStartDir(false);
  // "A.bmp" and "a.bmp" are two glyphs where the file system tells them apart.
  Find->FoundFiles().SetCaseSensitive(true);
  Find->OnTerminated = [this](QObject* sender) { Guard([&] { FindTerminated(sender); }); };

  Delete = new TFileOperation(this);
  Delete->setObjectName(QStringLiteral("Delete"));
  Delete->SetOperation(foDelete);
  Delete->SetFlags({fofNoConfirmation, fofNoConfirmMkDir, fofSilent});
  tmp_.SetPath(TmpDirPath());

  Save = new TSavePictureDialog(this);
  Save->setObjectName(QStringLiteral("Save"));
  Save->Title = QStringLiteral("Save Glyph to File");
  Save->Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
  Save->DialogOptions =
      TOpenDialog::Options(TOpenDialog::ofOverwritePrompt) | TOpenDialog::ofHideReadOnly;

  // The window's placement and two of its values live in the settings file;
  // the file is named in FormCreate.
  FormStorage1 = new TFormStorage(this);
  FormStorage1->setObjectName(QStringLiteral("FormStorage1"));
  FormStorage1->SetOptions(TPlacementOptions(fpState) | fpPosition);
  FormStorage1->SetStoredProps(
      {QStringLiteral("Find.StartDir"), QStringLiteral("Save.InitialDir")});
  FormStorage1->OnRestorePlacement = [this](QObject* sender) {
    FormStorage1RestorePlacement(sender);
  };

  Favmru = new TMRUManager(this);
  Favmru->setObjectName(QStringLiteral("Favmru"));
  Favmru->SetCapacity(30);
  Favmru->SetIniStorage(FormStorage1);
  // Its entries are paths, which may hold "|".
  Favmru->SetSplitsCaptionAndHint(false);
  Favmru->OnChange = [this](QObject* sender) { FavmruChange(sender); };
  Favmru->OnClick = [this](QObject* sender, const QString& recentName, const QString& caption,
                           int userData) { FavmruClick(sender, recentName, caption, userData); };

  MRU = new QMenu(this);
  MRU->setObjectName(QStringLiteral("MRU"));
  ui_->DropdownBtn->SetDropDownMenu(MRU);

  // The glyph menu; its pictures come from the image list in this order:
  // 0 copy, 1 save, 2 image count, 3 add, 4 add all.
  const std::array<QIcon, 5> List = {Picture("copy"), Picture("save"), Picture("numglyphs"),
                                     Picture("add"), Picture("addall")};
  PMNumGl = new QMenu(this);
  PMNumGl->setObjectName(QStringLiteral("PMNumGl"));
  auto item = [this](const char* name, const QString& caption, const QIcon& icon = {}) {
    QAction* a = PMNumGl->addAction(icon, caption);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  auto on = [this](QAction* a, void (TGlyphMainForm::*handler)(QObject*)) {
    connect(a, &QAction::triggered, this,
            [this, a, handler] { Guard([&] { (this->*handler)(a); }); });
  };
  CmNumGlyphs = item("CmNumGlyphs", QStringLiteral("Num Glyphs:"), List[2]);
  cm1glyph = item("cm1glyph", QStringLiteral(" 1"));
  cm2Glyph = item("cm2Glyph", QStringLiteral(" 2"));
  cm3Glyph = item("cm3Glyph", QStringLiteral(" 3"));
  cm4Glyph = item("cm4Glyph", QStringLiteral(" 4"));
  for (QAction* a : {cm1glyph, cm2Glyph, cm3Glyph, cm4Glyph}) a->setCheckable(true);
  PMNumGl->addSeparator()->setObjectName(QStringLiteral("N2"));
  AddtoPack1 = item("AddtoPack1", QStringLiteral("&Add to Pack"), List[3]);
  AddallGlypstoPack1 =
      item("AddallGlypstoPack1", QStringLiteral("A&dd all Glyphs to Pack"), List[4]);
  AddtoSelection1 = item("AddtoSelection1", QStringLiteral("&Add to Selection"), List[3]);
  PMNumGl->addSeparator()->setObjectName(QStringLiteral("cmBreak2"));
  cmCopy = item("cmCopy", QStringLiteral("&Copy Glyph"), List[0]);
  PMNumGl->addSeparator()->setObjectName(QStringLiteral("N1"));
  SaveGlyph1 = item("SaveGlyph1", QStringLiteral("&Save Glyph"), List[1]);
  SwitchMenuToPack(false);
  on(cm1glyph, &TGlyphMainForm::cm1glyphClick);
  on(cm2Glyph, &TGlyphMainForm::cm2GlyphClick);
  on(cm3Glyph, &TGlyphMainForm::cm3GlyphClick);
  on(cm4Glyph, &TGlyphMainForm::cm4GlyphClick);
  on(AddtoPack1, &TGlyphMainForm::AddtoPack1Click);
  on(AddallGlypstoPack1, &TGlyphMainForm::AddallGlypstoPack1Click);
  on(AddtoSelection1, &TGlyphMainForm::AddtoSelection1Click);
  on(cmCopy, &TGlyphMainForm::cmCopyClick);
  on(SaveGlyph1, &TGlyphMainForm::SaveGlyph1Click);

  auto click = [this](QAbstractButton* b, void (TGlyphMainForm::*handler)(QObject*)) {
    connect(b, &QAbstractButton::clicked, this,
            [this, b, handler] { Guard([&] { (this->*handler)(b); }); });
  };
  click(ui_->FlatBtn, &TGlyphMainForm::FlatBtnClick);
  click(ui_->DisableBtn, &TGlyphMainForm::DisableBtnClick);
  click(ui_->HelpBtn, &TGlyphMainForm::HelpBtnClick);
  click(ui_->RxSpeedButton1, &TGlyphMainForm::RxSpeedButton1Click);
  click(ui_->ExitBtn, &TGlyphMainForm::ExitBtnClick);
  click(ui_->PackBtn, &TGlyphMainForm::PackBtnClick);
  click(ui_->NextBtn, &TGlyphMainForm::NextBtnClick);
  click(ui_->PrevBtn, &TGlyphMainForm::PrevBtnClick);
  click(ui_->PathBtn, &TGlyphMainForm::PathBtnClick);

  // In the middle of the screen until a stored placement says otherwise.
  CenterOnScreen(this);

  FormCreate();
}

TGlyphMainForm::~TGlyphMainForm() {
  // Saved while every control still exists, when the window goes while open.
  FormStorage1->FormDestroy();
}

void TGlyphMainForm::SetSideWindows(TTmpForm* tmpForm, TPackForm* packForm) {
  tmpForm_ = tmpForm;
  packForm_ = packForm;
  if (tmpForm_) tmpForm_->Save = Save;
  if (packForm_) {
    packForm_->OnFormClose = [this](QObject*) { SwitchMenuToPack(false); };
  }
}

void TGlyphMainForm::SetFavorites(std::unique_ptr<TFavorites> favorites) {
  favorites_ = std::move(favorites);
  if (!favorites_) return;
  favorites_->Favmru = Favmru;
  favorites_->CurrentSource = [this] { return CurrentSource(); };
  favorites_->UpdatePathsMenu = [this] { UpdatePathsMenu(); };
}

void TGlyphMainForm::FormCreate() {
  PackBrowsing = false;
  FormStorage1->SetIniFileName(SettingsFilePath());
}

void TGlyphMainForm::FormClose() {
  // Closed while the folder of an unpacked pack is searched: the pack is the
  // source that is stored, and the search, whose folder goes now, reports to
  // nobody.
  if (CurrentSource() != Find->StartDir()) Find->SetStartDir(CurrentSource());
  SupersedeRunningSearch();
  RemoveTmpFolder();
  favorites_.reset();
}

void TGlyphMainForm::RemoveTmpFolder() { tmp_.Remove(*Delete); }

void TGlyphMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A source from the command line that the restore did not take: no
  // settings file, or none of this window's values applied.
  if (!event->spontaneous() && !commandLineSource_.isEmpty()) {
    Guard([this] { OpenCommandLineSource(); });
  }
}

void TGlyphMainForm::closeEvent(QCloseEvent* event) {
  // The pack editor's unsaved glyphs are saved or given up before the
  // program ends; Cancel, a cancelled save and a failed one keep it running.
  bool mayClose = true;
  if (packForm_) {
    mayClose = false;
    Guard([&] { mayClose = packForm_->QueryUnsavedGlyphs(); });
  }
  if (!mayClose) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  if (!event->isAccepted()) return;
  Guard([this] { FormClose(); });
  emit Closed();
}

QString TGlyphMainForm::DisplayHint(const QString& hint) {
  QString shown = hint;
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  shown.remove(QLatin1Char('\r'));
  return shown;
}

bool TGlyphMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    if (auto* b = qobject_cast<TGlyphSpeedButton*>(watched)) {
      const auto* help = static_cast<QHelpEvent*>(event);
      QToolTip::showText(help->globalPos(), PlainToolTip(DisplayHint(b->Hint())), b);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TGlyphMainForm::FlatBtnClick(QObject*) {
  // From the last button to the first, hidden ones included, so that a page
  // filled later shows the same style.
  for (int k = TGlyphGrid::kButtons; k >= 1; --k) {
    TGlyphSpeedButton* b = GridButton(k);
    b->SetFlat(!b->Flat());
    GlyphsFlat = b->Flat();
  }
  ui_->FlatBtn->setText(GlyphsFlat ? QStringLiteral("&Normal") : QStringLiteral("&Flat"));
  ui_->FlatBtn->setToolTip(GlyphsFlat ? QStringLiteral("Buttonstyle Normal")
                                      : QStringLiteral("Buttonstyle Flat"));
}

void TGlyphMainForm::DisableBtnClick(QObject*) {
  for (int k = TGlyphGrid::kButtons; k >= 1; --k) {
    TGlyphSpeedButton* b = GridButton(k);
    b->setEnabled(!b->isEnabled());
    GlyphsEnabled = b->isEnabled();
  }
  ui_->DisableBtn->setText(GlyphsEnabled ? QStringLiteral("&Disable") : QStringLiteral("&Enable"));
  ui_->DisableBtn->setToolTip(GlyphsEnabled ? QStringLiteral("Disable all Buttons")
                                            : QStringLiteral("Enable all Buttons"));
}

void TGlyphMainForm::HelpBtnClick(QObject*) {
  SetHelpFile(HelpFilePath());
  HelpContext(kMainHelp);
}

void TGlyphMainForm::RxSpeedButton1Click(QObject*) {
  // A fresh box at every click, gone when it closes.
  TAboutBox AboutBox(this);
  ShowModal(&AboutBox);
}

void TGlyphMainForm::ExitBtnClick(QObject*) { close(); }

void TGlyphMainForm::MakeRoomFor(QWidget* side) {
  const QScreen* s = screen();
  if (!s) return;
  const QRect screenRect = s->geometry();
  const int screenRight = screenRect.x() + screenRect.width();
  const QRect me = frameGeometry();
  // A side window never shown has no frame yet: it will get one like ours.
  const int sideWidth = OuterWidth(side, this);
  if (me.left() + me.width() + sideWidth >= screenRight) {
    move(screenRight - me.width() - sideWidth - 10, me.top());
  }
}

void TGlyphMainForm::PlaceBeside(QWidget* side) {
  auto place = [this, side] {
    const QRect me = frameGeometry();
    // The side window's outer height matches this window's; its frame may
    // differ (a tool window's caption is smaller), so its client area takes
    // up the difference.
    const int sideFrameExtra = side->frameGeometry().height() - side->height();
    side->setFixedHeight(me.height() - sideFrameExtra);
    if (QWindow* handle = side->windowHandle())
      handle->setFramePosition(me.topRight() + QPoint(1, 0));
    side->move(me.left() + me.width(), me.top());
  };
  place();
  // Shown for the first time, it has no frame until the window manager gives
  // it one: placed by its outer size once it has.
  WhenFramed(side, place);
}

void TGlyphMainForm::PackBtnClick(QObject*) {
  if (!packForm_) return;
  if (tmpForm_ && tmpForm_->isVisible()) tmpForm_->close();
  MakeRoomFor(packForm_);
  SwitchMenuToPack(true);
  packForm_->show();
  PlaceBeside(packForm_);
}

void TGlyphMainForm::SwitchMenuToPack(bool pack) {
  AddtoSelection1->setVisible(!pack);
  AddtoPack1->setVisible(pack);
  AddallGlypstoPack1->setVisible(pack);
}

void TGlyphMainForm::FindTerminated(QObject*) {
  if (PackBrowsing) Find->SetStartDir(PackPath);
  TStringList& found = Find->FoundFiles();
  found.SetSorted(true);
  grid_->Reset(found.ToStringList());
  const QString source = LowerAZ(Find->StartDir());
  ui_->SBar->SetHint(source);
  ui_->SBar->SetPanelText(0, source);
  ui_->SBar->SetPanelText(1, QStringLiteral("%1 Glyphs").arg(grid_->GlyphCount()));
  if (grid_->GlyphCount() == 0) {
    ShowMessage(QStringLiteral("No Glyphs Here!"));
    Find->SetStartDir(QString());
  }
  grid_->FillFirstPage();
}

void TGlyphMainForm::NextBtnClick(QObject*) { grid_->NextBtnClick(); }

void TGlyphMainForm::PrevBtnClick(QObject*) { grid_->PrevBtnClick(); }

}  // namespace pl
