#include "browser/Glyphmain.h"

#include "platform/widgets/ErrorReport.h"

#include "browser/ViewMenu.h"
#include "collections/packs.h"
#include "collections/tmpsel.h"
#include "glyphview/GlyphImage.h"
#include "glyphview/GlyphScale.h"
#include "glyphview/ViewOptions.h"
#include "glyphwidgets/GlyphDrag.h"
#include "glyphwidgets/GlyphSpeedButton.h"
#include "glyphwidgets/SavePictureDialog.h"
#include "platform/files/AppPaths.h"
#include "platform/files/Bitmap.h"
#include "platform/files/TextCompare.h"
#include "platform/store/FormStorage.h"
#include "platform/store/MRUManager.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/Help.h"
#include "platform/widgets/Placement.h"
#include "platform/widgets/StatusBar.h"

#include "resources/Resources.h"
#include "search/FileFind.h"
#include "settings/About.h"
#include "settings/GlyphFavos.h"
#include "sources/GlyphSourceController.h"
#include "sources/SourceLikeness.h"

#include "ui_Glyphmain.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace pl {

namespace {

constexpr int kMainHelp = 2;       // the topic of the Help button
constexpr int kControlsHelp = 70;  // the topic of F1 over the window and its buttons

}  // namespace

// The flag is kept, so the destructor undoes just what was done here even if loading has ended
// meanwhile. Qt stacks override cursors, so nested waits must each restore once; with false
// nothing is pushed and nothing popped.
TWaitCursor::TWaitCursor(bool wait) : wait_(wait) {
  if (wait_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor() {
  if (wait_) QGuiApplication::restoreOverrideCursor();
}

TGlyphMainForm::TGlyphMainForm(QWidget* parent, const TMainSettings& settings)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      TStoredWindow(this, QStringLiteral("FormStorage1")),
      ui_(new ::Ui::TGlyphMainForm),
      sources_(new TGlyphSourceController(this)),
      sourceLink_(*sources_),
      save_(new TSavePictureDialog(this)),
      favmru_(new TMRUManager(this)),
      mru_(new QMenu(this)),
      pmNumGl_(new QMenu(this)),
      gridSide_(kClassicButtonSide) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("GlyphMainForm"));
  setFont(FormFont());
  setFixedSize(kClassicWindow);
  setWindowIcon(ApplicationIcon());
  SetHelpContext(this, kControlsHelp);
  SetUpGrid();
  SetUpCommandButtons();
  SetUpComponents();
  viewMenu_ = new TViewMenu(this, ui_->SBar, *sources_, Store());
  SetUpLikeness();
  ConnectDesignWindows();
  BuildGlyphMenu();
  ConnectCommands();
  // In the middle of the screen until a stored placement says otherwise.
  CenterOnScreen(this);
  FormCreate(settings);
}

void TGlyphMainForm::SetUpGrid() {
  for (int k = 1; k <= kButtons; ++k) {
    // Names count from 1 and the array from 0: SpeedButton1 becomes buttons_[0], SpeedButton42
    // buttons_[41]. The form must hold every one of these names, since the pointer is used at
    // once.
    auto* b = findChild<TGlyphSpeedButton*>(QStringLiteral("SpeedButton%1").arg(k));
    b->SetGroupIndex(1);
    b->SetAllowAllUp(false);
    // Sends the button's events through eventFilter first, where drags, colour keys and hints are
    // handled.
    b->installEventFilter(this);
    b->OnMouseDown = [this](QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y) {
      Guard([&] {
        // Runs for every mouse button, while the menu handler returns unless it was the right one.
        // Both share one guard, so an exception here also keeps the menu from opening.
        GlyphPressed(sender);
        SpeedButtonMouseDown(sender, button, shift, x, y);
      });
    };
    buttons_[k - 1] = b;
  }
  connect(sources_, &TGlyphSourceController::PageChanged, this, &TGlyphMainForm::DrawPage);
  connect(sources_, &TGlyphSourceController::StatusChanged, this, &TGlyphMainForm::ShowStatus);
  connect(sources_, &TGlyphSourceController::FilterStatusChanged, this,
          &TGlyphMainForm::ShowFilterStatus);
  connect(sources_, &TGlyphSourceController::NothingFound, this,
          [] { ShowMessage(QStringLiteral("No Glyphs Here!")); });
  ui_->SBar->SetPanelCount(2);
  // This is the width for the classic grid; SetGridSide adds the growth of the grid to it.
  ui_->SBar->SetPanelWidth(0, kClassicSourcePanel);
  ui_->SBar->SetPanelText(0, QStringLiteral("No Glyphs Here"));
  ui_->SBar->SetPanelWidth(1, 50);
  ui_->SBar->SetPanelAlignment(1, Qt::AlignHCenter);
}

void TGlyphMainForm::SetUpCommandButtons() {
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
}

void TGlyphMainForm::SetUpComponents() {
  save_->setObjectName(QStringLiteral("Save"));
  save_->Title = QStringLiteral("Save Glyph to File");
  save_->Filter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
  save_->DialogOptions =
      TOpenDialog::Options(TOpenDialog::ofOverwritePrompt) | TOpenDialog::ofHideReadOnly;

  // The window's placement and two of its values live in the settings file;
  // the file is named in FormCreate.
  Store()->SetOptions(TPlacementOptions(fpState) | fpPosition);
  // The source first, before the recent list's own section.
  Store()->AddLink(&sourceLink_);
  Store()->SetStoredProps({QStringLiteral("Save.InitialDir")});
  Store()->OnRestorePlacement = [this](QObject* sender) { OpenStoredSource(sender); };

  favmru_->setObjectName(QStringLiteral("Favmru"));
  favmru_->SetCapacity(30);
  favmru_->SetIniStorage(Store());
  // Its entries are paths, which may hold "|".
  favmru_->SetSplitsCaptionAndHint(false);
  favmru_->OnChange = [this](QObject* sender) { FavmruChange(sender); };
  favmru_->OnClick = [this](QObject* sender, const QString& recentName, const QString& caption,
                            int userData) { FavmruClick(sender, recentName, caption, userData); };
  mru_->setObjectName(QStringLiteral("MRU"));
  ui_->DropdownBtn->SetDropDownMenu(mru_);
}

void TGlyphMainForm::ConnectCommands() {
  // Passes the clicked button on as the sender, so handlers keep one signature and can also be
  // called directly, as OpenStoredSource does with PathBtnClick.
  auto click = [this](QAbstractButton* b, void (TGlyphMainForm::*handler)(QObject*)) {
    ConnectGuarded(b, &QAbstractButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
  };
  click(ui_->FlatBtn, &TGlyphMainForm::FlatBtnClick);
  click(ui_->DisableBtn, &TGlyphMainForm::DisableBtnClick);
  click(ui_->HelpBtn, &TGlyphMainForm::HelpBtnClick);
  click(ui_->RxSpeedButton1, &TGlyphMainForm::AboutBtnClick);
  click(ui_->ExitBtn, &TGlyphMainForm::ExitBtnClick);
  click(ui_->PackBtn, &TGlyphMainForm::PackBtnClick);
  click(ui_->NextBtn, &TGlyphMainForm::NextBtnClick);
  click(ui_->PrevBtn, &TGlyphMainForm::PrevBtnClick);
  click(ui_->PathBtn, &TGlyphMainForm::PathBtnClick);
}

TGlyphMainForm::~TGlyphMainForm() {
  // Destroyed while open: saved while the source's link still stands.
  Store()->FormDestroy();
}

int TGlyphMainForm::GlyphCount() const { return sources_->Pager().GlyphCount(); }
int TGlyphMainForm::GlyphIndex() const { return sources_->Pager().GlyphIndex(); }
const QString& TGlyphMainForm::TmpFolder() const { return sources_->TmpFolder(); }
void TGlyphMainForm::SetTmpFolder(const QString& path) { sources_->SetTmpFolder(path); }
QString TGlyphMainForm::CurrentSource() const { return sources_->CurrentSource(); }

// Either window may be null, and the users of both pointers test them. The view menu must exist
// already, as its options give the face colour.
void TGlyphMainForm::SetSideWindows(TTmpForm* tmpForm, TPackForm* packForm) {
  tmpForm_ = tmpForm;
  packForm_ = packForm;
  if (tmpForm_) {
    ConnectGuarded(
        tmpForm_.data(), &TTmpForm::SaveGlyphRequested, this,
        [this](const QString& text, const TBitmap& bitmap) { save_->SaveGlyph(text, bitmap); });
    tmpForm_->SetMockupFace(FaceColourOf(viewMenu_->Options()));
  }
  if (packForm_) {
    // Undoes the switch made by PackBtnClick: once the pack window has closed, the glyph menu
    // offers the selection again.
    ConnectGuarded(packForm_.data(), &TPackForm::Closed, this, [this] { SwitchMenuToPack(false); });
  }
}

// Takes ownership. Null is allowed and leaves the window without favourites, which PathBtnClick
// and OpenStoredSource check for.
void TGlyphMainForm::SetFavorites(std::unique_ptr<TFavorites> favorites) {
  favorites_ = std::move(favorites);
  if (!favorites_) return;
  // A callback rather than a value, so the favourites window can ask for the source that is
  // current at that moment.
  favorites_->SetOwner([this] { return CurrentSource(); });
  ConnectGuarded(favorites_.get(), &TFavorites::SourcesChosen, this,
                 [this](const QStringList& sources) {
                   favmru_->Assign(sources);
                   UpdatePathsMenu();
                 });
}

void TGlyphMainForm::FormCreate(const TMainSettings& settings) {
  Store()->SetIniFileName(settings.File.isEmpty() ? SettingsFilePath() : settings.File);
  Store()->SetActive(settings.Kept);
  if (!settings.OpensSource) Store()->OnRestorePlacement = {};
}

void TGlyphMainForm::FormClose() {
  sources_->Close();
  favorites_.reset();
}

void TGlyphMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The room for the grid counts the frame, which comes only now.
  if (!event->spontaneous()) WhenFramed(this, [this] { Guard([this] { FitGrid(); }); });
  // A source from the command line that the restore did not take: no
  // settings file, or none of this window's values applied.
  if (!event->spontaneous() && !commandLineSource_.isEmpty()) {
    // Opening empties commandLineSource_ first, so the same path is not opened again at a later
    // show, even if it failed.
    Guard([this] { OpenCommandLineSource(); });
  }
}

void TGlyphMainForm::closeEvent(QCloseEvent* event) {
  // The pack editor's unsaved glyphs are saved or given up before the
  // program ends; Cancel, a cancelled save and a failed one keep it running.
  bool mayClose = true;
  if (packForm_) {
    // Set before the call, so a query that ends in an exception counts as a refusal and the window
    // stays open.
    mayClose = false;
    Guard([&] { mayClose = packForm_->QueryUnsavedGlyphs(); });
  }
  if (!mayClose) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  if (!event->isAccepted()) return;
  // Its values are saved before its close handler removes "Tmp" and ends the
  // favourites window; the source saved is the pack, not its folder.
  Guard([this] { sources_->EndBrowsing(); });
  // Ending the browsing has its own guard, so a failure there does not keep the values from being
  // saved.
  Store()->SaveOnClose();
  Guard([this] { FormClose(); });
  emit Closed();
}

void TGlyphMainForm::DrawPage() {
  const TGlyphPager& pager = sources_->Pager();
  // A new page changes nearly every button: one repaint of the grid is
  // cheaper than the union of 42 button areas. Marked first, it holds each
  // button's own area as it is marked.
  ui_->Panel1->update(ui_->Panel1->childrenRect());
  for (int k = 0; k < kButtons; ++k) {
    TGlyphSpeedButton* b = buttons_[k];
    const TGlyphCell& cell = pager.Cells()[k];
    // The serial tells whether a button already shows this cell; an equal one leaves the button
    // alone. An image count picked in the glyph menu therefore survives a redraw of the same page
    // and goes when the cell gets a new serial.
    if (drawn_[k] != cell.Serial) {
      drawn_[k] = cell.Serial;
      b->SetColourKeyed(!cell.Alpha);
      b->SetBroken(cell.Failed);
      b->SetGlyph(cell.Glyph, cell.NumGlyphs, cell.First);
      b->SetHint(cell.Hint);
    }
    // Outside the serial test, because the visible count can change while a cell does not. With a
    // count of 10, buttons 0 to 9 are shown and 10 to 41 hidden.
    b->setVisible(k < pager.VisibleCount());
  }
  ui_->NextBtn->setEnabled(pager.NextEnabled());
  ui_->PrevBtn->setEnabled(pager.PrevEnabled());
  // The page may have brought a larger glyph. When the side comes out the same, SetGridSide
  // returns without moving anything.
  FitGrid();
}

// Overwrites a colour key shown in panel 0. HideColourKey notices the different text and leaves
// this one standing.
void TGlyphMainForm::ShowStatus(const QString& source, const QString& count) {
  ui_->SBar->SetHint(source);
  ui_->SBar->SetPanelText(0, source);
  ui_->SBar->SetPanelText(1, count);
}

void TGlyphMainForm::ShowFilterStatus(const QString& filter, const QString& count) {
  // The hint keeps naming the source.
  ui_->SBar->SetPanelText(0, filter);
  ui_->SBar->SetPanelText(1, count);
}

void TGlyphMainForm::keyPressEvent(QKeyEvent* event) {
  // Keys the focused control did not take; shortcuts and menus come first.
  const QString filter = sources_->NameFilter();
  QString text = filter;
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
    bool taken = false;
    Guard([&] { taken = EscapeLikeness(); });
    if (taken) {
      event->accept();
      return;
    }
    text.clear();
  } else if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
    text.chop(1);
  } else if (mods == Qt::NoModifier && !event->text().isEmpty() &&
             std::all_of(event->text().cbegin(), event->text().cend(),
                         [](QChar c) { return c.isPrint(); })) {
    text += event->text();
  } else {
    QWidget::keyPressEvent(event);
    return;
  }
  if (text == filter) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  Guard([&] {
    const TWaitCursor wait(sources_->Loading());
    sources_->SetNameFilter(text);
  });
}

// Both orders of the line-break pair end as one line feed: "a\n\rb" and "a\r\nb" each give "a" and
// "b" on two lines. A lone carriage return vanishes without a break.
QString TGlyphMainForm::DisplayHint(const QString& hint) {
  QString shown = hint;
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  shown.remove(QLatin1Char('\r'));
  return shown;
}

bool TGlyphMainForm::DragFromGrid(TGlyphSpeedButton* b, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      dragReady_ = press->button() == Qt::LeftButton;
      pressedAt_ = press->position().toPoint();
      return false;  // the button acts on the press as ever
    }
    case QEvent::MouseButtonRelease:
      dragReady_ = false;
      return false;
    case QEvent::MouseMove: {
      const auto* move = static_cast<QMouseEvent*>(event);
      if (!dragReady_ || !(move->buttons() & Qt::LeftButton) ||
          (move->position().toPoint() - pressedAt_).manhattanLength() <
              QApplication::startDragDistance()) {
        return false;
      }
      dragReady_ = false;
      if (b->Glyph().Empty()) return false;
      // The press becomes a drag, not a click: the button comes up unclicked.
      b->setDown(false);
      const int k = int(std::find(buttons_.begin(), buttons_.end(), b) - buttons_.begin());
      DragOut(b, GlyphMimeData(OwnImage(b), sources_->GlyphFile(k), sources_->GlyphText(k)),
              GlyphImage(b->Glyph().Image(), b->NumGlyphs(), 0, b->ColourKeyed()));
      return true;
    }
    default:
      return false;
  }
}

bool TGlyphMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (auto* b = qobject_cast<TGlyphSpeedButton*>(watched)) {
    // The drag test comes first, as a consumed move must not reach the button. Enter and Leave are
    // only observed and travel on.
    if (DragFromGrid(b, event)) return true;
    if (event->type() == QEvent::Enter) ShowColourKey(viewMenu_->ColourKeyFor(b));
    if (event->type() == QEvent::Leave) HideColourKey();
  }
  if (event->type() == QEvent::ToolTip) {
    if (auto* b = qobject_cast<TGlyphSpeedButton*>(watched)) {
      const auto* help = static_cast<QHelpEvent*>(event);
      QToolTip::showText(help->globalPos(), PlainToolTip(DisplayHint(b->Hint())), b);
      // Handled here, so Qt does not go on to show the button's own tooltip.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TGlyphMainForm::ShowColourKey(const QString& text) {
  if (text.isEmpty()) {
    HideColourKey();
    return;
  }
  // The bar's text is saved only when no key is shown. Otherwise a second key in a row would save
  // the first one as the text to restore.
  if (!keyShown_) barText_ = ui_->SBar->Panel(0).Text;
  keyShown_ = true;
  keyText_ = text;
  ui_->SBar->SetPanelText(0, text);
}

void TGlyphMainForm::HideColourKey() {
  if (!keyShown_) return;
  keyShown_ = false;
  // Unless the source changed meanwhile and wrote its own text.
  if (ui_->SBar->Panel(0).Text == keyText_) ui_->SBar->SetPanelText(0, barText_);
}

void TGlyphMainForm::PutFace(const QColor& face) {
  // Each palette is built from the parent's, not from the button's present one, so repeated
  // changes of face do not pile up.
  for (TGlyphSpeedButton* b : buttons_) {
    // The system's face is the one the button inherits.
    b->setPalette(face.isValid() ? FacePalette(face, b->parentWidget()->palette()) : QPalette());
  }
}

void TGlyphMainForm::FlatBtnClick(QObject*) {
  // From the last button to the first, hidden ones included, so that a page
  // filled later shows the same style.
  for (int k = kButtons; k >= 1; --k) {
    TGlyphSpeedButton* b = GridButton(k);
    b->SetFlat(!b->Flat());
    // Ends with the state of button 1, the last one visited. The caption then names what the next
    // click will do, so flat buttons give "Normal".
    glyphsFlat_ = b->Flat();
  }
  ui_->FlatBtn->setText(glyphsFlat_ ? QStringLiteral("&Normal") : QStringLiteral("&Flat"));
  ui_->FlatBtn->setToolTip(glyphsFlat_ ? QStringLiteral("Buttonstyle Normal")
                                       : QStringLiteral("Buttonstyle Flat"));
}

void TGlyphMainForm::DisableBtnClick(QObject*) {
  // Hidden buttons are switched too, so a fuller page later does not mix enabled and disabled
  // ones.
  for (int k = kButtons; k >= 1; --k) {
    TGlyphSpeedButton* b = GridButton(k);
    b->setEnabled(!b->isEnabled());
    glyphsEnabled_ = b->isEnabled();
  }
  ui_->DisableBtn->setText(glyphsEnabled_ ? QStringLiteral("&Disable") : QStringLiteral("&Enable"));
  ui_->DisableBtn->setToolTip(glyphsEnabled_ ? QStringLiteral("Disable all Buttons")
                                             : QStringLiteral("Enable all Buttons"));
}

void TGlyphMainForm::HelpBtnClick(QObject*) {
  SetHelpFile(HelpFilePath());
  HelpContext(kMainHelp);
}

void TGlyphMainForm::AboutBtnClick(QObject*) {
  // A fresh box at every click, gone when it closes.
  TAboutBox AboutBox(this);
  ShowModal(&AboutBox);
}

// Goes through closeEvent, so the question about unsaved glyphs and the saving of values apply
// here as well.
void TGlyphMainForm::ExitBtnClick(QObject*) { close(); }

void TGlyphMainForm::MakeRoomFor(QWidget* side) {
  // A side window never shown has no frame yet: it will get one like ours.
  // An open magnifier stands right of a list window: room for it as well.
  int sideWidth = OuterWidth(side, this);
  // The magnifier is left out when it is itself the window to be placed, or its width would count
  // twice. A list 200 wide with an open magnifier of 150 asks for 350.
  if (magnifier_ && side != magnifier_ && magnifier_->isVisible()) {
    sideWidth += OuterWidth(magnifier_, this);
  }
  MakeRoomRightOf(this, sideWidth);
}

void TGlyphMainForm::PackBtnClick(QObject*) {
  if (!packForm_) return;
  // Both list windows are placed at the same spot beside this one, so the selection window gives
  // way.
  if (tmpForm_ && tmpForm_->isVisible()) tmpForm_->close();
  // Room is made first because PlaceBeside goes by this window's position, which making room may
  // change.
  MakeRoomFor(packForm_);
  SwitchMenuToPack(true);
  packForm_->show();
  packForm_->PlaceBeside(this);
  KeepMagnifierBeside(packForm_);
}

// The two single-glyph items share the picture and the access key A, so just one of them is
// visible at a time. The menu's actions must exist, which is why BuildGlyphMenu calls this after
// creating them.
void TGlyphMainForm::SwitchMenuToPack(bool pack) {
  addToSelection_->setVisible(!pack);
  addToPack_->setVisible(pack);
  addAllToPack_->setVisible(pack);
}

// A pack still loading is waited for, with the wait cursor.
void TGlyphMainForm::NextBtnClick(QObject*) {
  // A named object, so the wait cursor lasts until the function ends and covers the call below; an
  // unnamed one would be gone before it.
  const TWaitCursor wait(sources_->Loading());
  sources_->Next();
}

void TGlyphMainForm::PrevBtnClick(QObject*) {
  const TWaitCursor wait(sources_->Loading());
  sources_->Prev();
}

}  // namespace pl
