#pragma once

#include "design/MagnifierForm.h"
#include "platform/store/FormStorage.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace Ui {
class TGlyphMainForm;
}

namespace pl {

class TFavorites;
class TGlyphSourceController;
class TGlyphSpeedButton;
class TMRUManager;
class TPackForm;
class TSavePictureDialog;
class TSourceLikeness;
class TTmpForm;
class TViewMenu;
struct TOwnPicture;

// The current source in the main window's settings: its stored text under
// the key the search component's start folder has always had, so settings
// files of every version read the same.
class TSourceStoreLink : public TStorageLink {
 public:
  explicit TSourceStoreLink(TGlyphSourceController& sources);
  void LoadFromStorage(TFormStorage& storage) override;
  void SaveToStorage(TFormStorage& storage) override;

 private:
  static constexpr const char* kKey = "Find_StartDir";
  TGlyphSourceController& sources_;
};

// Where the main window keeps its settings, and what it does once they are
// restored.
struct TMainSettings {
  QString File;             // the settings file; empty: the program's own
  bool Kept = true;         // false: nothing is read or written
  bool OpensSource = true;  // the stored source opens (or one is asked for)
};

// The wait cursor for as long as it lives, when told to wait.
class TWaitCursor {
 public:
  explicit TWaitCursor(bool wait);
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

 private:
  bool wait_;
};

// The main window: the grid of 42 glyph buttons, the glyph menu and the
// commands around them. It draws what its source controller shows and
// forwards the clicks; the source logic lives there.
class TGlyphMainForm : public QWidget, private TStoredWindow {
  Q_OBJECT
 public:
  static constexpr int kButtons = 42;
  // The window around the classic grid of 25-pixel buttons, and the status
  // bar's first panel there.
  static constexpr QSize kClassicWindow{287, 289};
  static constexpr int kClassicSourcePanel = 210;

  explicit TGlyphMainForm(QWidget* parent = nullptr, const TMainSettings& settings = {});
  ~TGlyphMainForm() override;

  // The windows that the main routine creates after this one.
  void SetSideWindows(TTmpForm* tmpForm, TPackForm* packForm);
  // The favourites window, which this window destroys when it closes.
  void SetFavorites(std::unique_ptr<TFavorites> favorites);
  TFavorites* Favorites() const { return favorites_.get(); }

  // The source of the grid: what is shown, and the intents that change it.
  TGlyphSourceController& Sources() const { return *sources_; }
  // The magnifier, once it was opened.
  TMagnifierForm* Magnifier() const { return magnifier_; }
  // The side of the grid's buttons: 25, or more while the glyphs shown (or
  // the view's glyph size) need more.
  int GridSide() const { return gridSide_; }

  // The state of the window.
  bool GlyphsFlat() const { return glyphsFlat_; }
  bool GlyphsEnabled() const { return glyphsEnabled_; }
  const QString& MenuButtonName() const { return menuButtonName_; }
  int GlyphCount() const;
  int GlyphIndex() const;
  const QString& TmpFolder() const;
  void SetTmpFolder(const QString& path);
  // The source the window shows and stores.
  QString CurrentSource() const;

  // Handlers. The controls keep their designed names as objectNames: the
  // About button is "RxSpeedButton1"; the glyph menu's items are "cm1glyph"
  // to "cm4Glyph", "cmCopy", "SaveGlyph1", "AddtoSelection1", "AddtoPack1"
  // and "AddallGlypstoPack1".
  void FormCreate(const TMainSettings& settings);
  void FormClose();
  void FlatBtnClick(QObject* sender);
  void DisableBtnClick(QObject* sender);
  void HelpBtnClick(QObject* sender);
  void AboutBtnClick(QObject* sender);
  void ExitBtnClick(QObject* sender);
  void PackBtnClick(QObject* sender);
  void NextBtnClick(QObject* sender);
  void PrevBtnClick(QObject* sender);
  void SpeedButtonMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y);
  void cm1glyphClick(QObject* sender);
  void cm2GlyphClick(QObject* sender);
  void cm3GlyphClick(QObject* sender);
  void cm4GlyphClick(QObject* sender);
  void cmCopyClick(QObject* sender);
  void SaveGlyphClick(QObject* sender);
  void AddToSelectionClick(QObject* sender);
  void AddToPackClick(QObject* sender);
  void AddAllGlyphsToPackClick(QObject* sender);
  // "More Like This" ("MoreLikeThis1"): the grid shows the glyphs of the
  // source ranked by likeness to the menu's glyph; Esc goes back.
  void MoreLikeThisClick(QObject* sender);
  void PathBtnClick(QObject* sender);
  // Opens the magnifier (the view menu's "Magnifier", F9) beside this
  // window, or beside the list window open there.
  void MagnifierClick(QObject* sender);
  void FavmruClick(QObject* sender, const QString& recentName, const QString& caption,
                   int userData);
  void FavmruChange(QObject* sender);
  // Once the settings are restored: opens the source from the command line,
  // else the stored one, else asks for one.
  void OpenStoredSource(QObject* sender);

  // Marks the item of the recent-sources menu that names the current source.
  void UpdatePathsMenu();

  // The two halves of placing a side window beside this one: room is made
  // before it is shown, it is put in place after.
  void MakeRoomFor(QWidget* side);
  // A source named on the command line becomes the current source as if
  // chosen from the recent list, and joins that list. Given before the first
  // show, it is opened in place of the stored source when the settings are
  // restored; given later, at once. One that is missing or cannot be read is
  // reported in the error box, and the stored source opens as usual.
  void OpenSourceFromCommandLine(const QString& path);

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Typing filters the grid by name: text adds to the filter, Backspace
  // takes its last character off, Esc clears it. Esc first stops a "More
  // Like This" being built, or ends the ranking shown.
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The colour key of the glyph under the mouse stands in for the source's
  // text in the status bar while shown.
  void ShowColourKey(const QString& text);
  void HideColourKey();
  // The face the view menu chose, on the grid's buttons.
  void PutFace(const QColor& face);

 private:
  // SpeedButton1 to SpeedButton42 by number.
  TGlyphSpeedButton* GridButton(int number) const { return buttons_.at(number - 1); }
  void SetUpGrid();
  void SetUpCommandButtons();
  void SetUpComponents();
  void BuildGlyphMenu();
  void SetUpLikeness();
  // The cell (from 0) of a grid button; -1 for none.
  int CellOf(const TGlyphSpeedButton* button) const;
  // The magnifier's "More Like This", for the glyph it shows.
  void MoreLikeMagnified();
  // Esc for "More Like This": stops its building, else ends its ranking;
  // false when neither is there.
  bool EscapeLikeness();
  void ConnectDesignWindows();
  void ConnectCommands();
  // Puts the controller's page on the buttons: only the cells that changed.
  void DrawPage();
  // Sizes the grid for the largest glyph it holds (the pager's), as far as
  // the screen leaves room, and gives every button that glyph's scale.
  void FitGrid();
  // Lays the grid out with buttons of this side: the window grows by what
  // the grid grows, the command buttons and the status bar keep their
  // places to it, and side windows standing beside it follow.
  void SetGridSide(int side);
  // The side windows shown that stand right beside this window.
  std::vector<TSideWindow*> WindowsBeside() const;
  void ShowStatus(const QString& source, const QString& count);
  void ShowFilterStatus(const QString& filter, const QString& count);
  // A left press and move on a grid button far enough drags its glyph out.
  bool DragFromGrid(TGlyphSpeedButton* button, QEvent* event);
  // The grid button that the menu was opened for, or null.
  TGlyphSpeedButton* MenuButton() const;
  void SetMenuButtonCount(int count);
  // A glyph hint as its tooltip shows it: its line breaks are line feed and
  // carriage return, which would otherwise show as a stray blank.
  static QString DisplayHint(const QString& hint);
  // The own picture of a grid button's glyph drawn by its alpha channel (null
  // for a keyed one), apart from the face it is shown on; and the picture
  // handed to other programs: that, else the keyed strip.
  TOwnPicture OwnPicture(const TGlyphSpeedButton* button) const;
  QImage OwnImage(const TGlyphSpeedButton* button) const;
  // What the glyph of the menu's button is called: the base name that Save
  // Glyph proposes, or the text of its list item. Empty when it has none.
  QString MenuGlyphName(bool itemText);
  void SwitchMenuToPack(bool pack);
  // A grid button was pressed: the magnifier follows it.
  void GlyphPressed(QObject* sender);
  // Puts the glyph last pressed, in its face, on the magnifier.
  void ShowPressedGlyph();
  // Moves an open magnifier to the right of a list window just placed.
  void KeepMagnifierBeside(QWidget* list);
  // Opens the source the command line named, if one waits; false when none
  // waits or it cannot be opened (reported).
  bool OpenCommandLineSource();

  std::unique_ptr<::Ui::TGlyphMainForm> ui_;
  std::array<TGlyphSpeedButton*, kButtons> buttons_{};
  std::array<std::uint64_t, kButtons> drawn_{};  // the cell serial each button shows
  TGlyphSourceController* sources_;
  TSourceStoreLink sourceLink_;
  TSavePictureDialog* save_;
  TMRUManager* favmru_;
  QMenu* mru_;
  QMenu* pmNumGl_;
  TViewMenu* viewMenu_ = nullptr;
  QAction* cm1glyph_;
  QAction* cm2Glyph_;
  QAction* cm3Glyph_;
  QAction* cm4Glyph_;
  QAction* addToPack_;
  QAction* addAllToPack_;
  QAction* addToSelection_;
  QAction* cmCopy_;
  QAction* saveGlyph_;

  int gridSide_;
  bool glyphsFlat_ = false;
  bool glyphsEnabled_ = true;
  QString menuButtonName_;
  std::unique_ptr<TFavorites> favorites_;
  QString commandLineSource_;  // waiting for the first show
  QPointer<TTmpForm> tmpForm_;
  QPointer<TPackForm> packForm_;
  QPointer<TGlyphSpeedButton> pressed_;
  bool keyShown_ = false;
  QString keyText_;  // the colour key shown
  QString barText_;  // the status bar's text it stands in for
  QPointer<TMagnifierForm> magnifier_;
  QPoint pressedAt_;  // where the left button went down on a grid button
  bool dragReady_ = false;
  QAction* moreLike_ = nullptr;
  // Last: gone, with its worker, before the source controller it ranks.
  std::unique_ptr<TSourceLikeness> likeness_;
};

}  // namespace pl
