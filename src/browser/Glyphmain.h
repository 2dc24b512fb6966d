#pragma once

#include "browser/GlyphGrid.h"
#include "browser/PackSource.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QIcon;
class QMenu;

namespace Ui {
class TGlyphMainForm;
}

namespace pl {

class TFavorites;
class TFileFind;
class TFileOperation;
class TFormStorage;
class TGlyphSpeedButton;
class TMRUManager;
class TPackForm;
class TSavePictureDialog;
class TTmpForm;

// The main window: the grid of 42 glyph buttons, its paging, the menu of a
// glyph and the commands around them.
class TGlyphMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TGlyphMainForm(QWidget* parent = nullptr);
  ~TGlyphMainForm() override;

  // The windows that the main routine creates after this one.
  void SetSideWindows(TTmpForm* tmpForm, TPackForm* packForm);
  // The favourites window, which this window destroys when it closes.
  void SetFavorites(std::unique_ptr<TFavorites> favorites);
  TFavorites* Favorites() const { return favorites_.get(); }

  // Components.
  TFileFind* Find = nullptr;
  TSavePictureDialog* Save = nullptr;
  TFormStorage* FormStorage1 = nullptr;
  TFileOperation* Delete = nullptr;
  TMRUManager* Favmru = nullptr;
  QMenu* MRU = nullptr;
  QMenu* PMNumGl = nullptr;
  QAction* CmNumGlyphs = nullptr;
  QAction* cm1glyph = nullptr;
  QAction* cm2Glyph = nullptr;
  QAction* cm3Glyph = nullptr;
  QAction* cm4Glyph = nullptr;
  QAction* AddtoPack1 = nullptr;
  QAction* AddallGlypstoPack1 = nullptr;
  QAction* AddtoSelection1 = nullptr;
  QAction* cmCopy = nullptr;
  QAction* SaveGlyph1 = nullptr;

  // The state of the window.
  bool GlyphsFlat = false;
  bool GlyphsEnabled = true;
  QString MenuButtonName;
  QString PackPath;
  bool PackBrowsing = false;
  // Where large packs are unpacked for browsing: "Tmp" in the program's data
  // folder (see AppPaths), or a folder of the program's own beside it when a
  // foreign "Tmp" is in the way.
  const QString& TmpFolder() const { return tmp_.Path(); }
  void SetTmpFolder(const QString& path) { tmp_.SetPath(path); }

  TGlyphGrid& Grid() { return *grid_; }
  int GlyphCount() const { return grid_->GlyphCount(); }
  int GlyphIndex() const { return grid_->GlyphIndex(); }
  // SpeedButton1 to SpeedButton42 by number.
  TGlyphSpeedButton* GridButton(int number) const { return grid_->Buttons().at(number - 1); }

  // Handlers.
  void FormCreate();
  void FormClose();
  void FlatBtnClick(QObject* sender);
  void DisableBtnClick(QObject* sender);
  void HelpBtnClick(QObject* sender);
  void RxSpeedButton1Click(QObject* sender);
  void ExitBtnClick(QObject* sender);
  void PackBtnClick(QObject* sender);
  void FindTerminated(QObject* sender);
  void NextBtnClick(QObject* sender);
  void PrevBtnClick(QObject* sender);
  void SpeedButtonMouseDown(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                            int x, int y);
  void cm1glyphClick(QObject* sender);
  void cm2GlyphClick(QObject* sender);
  void cm3GlyphClick(QObject* sender);
  void cm4GlyphClick(QObject* sender);
  void cmCopyClick(QObject* sender);
  void SaveGlyph1Click(QObject* sender);
  void AddtoSelection1Click(QObject* sender);
  void AddtoPack1Click(QObject* sender);
  void AddallGlypstoPack1Click(QObject* sender);
  void PathBtnClick(QObject* sender);
  void FavmruClick(QObject* sender, const QString& recentName, const QString& caption,
                   int userData);
  void FavmruChange(QObject* sender);
  void FormStorage1RestorePlacement(QObject* sender);

  // Marks the item of the recent-sources menu that names the current source.
  void UpdatePathsMenu();
  // The pack routines, on the full path of a pack file: OpenPack shows a pack
  // of one page directly (ShowPackGlyphs) and unpacks a larger one into the
  // "Tmp" folder, which is then searched (ExtractPack).
  void OpenPack(const QString& path);
  void ShowPackGlyphs(const QString& path);
  void ExtractPack(const QString& path);
  // The source the window shows and stores: StartDir, except while the
  // folder of an unpacked pack is being searched, when it is that pack.
  QString CurrentSource() const;

  // The two halves of placing a side window beside this one: room is made
  // before it is shown, it is put in place after.
  void MakeRoomFor(QWidget* side);
  void PlaceBeside(QWidget* side);
  // A source named on the command line becomes the current source as if
  // chosen from the recent list, and joins that list. Given before the first
  // show, it is opened in place of the stored source when the settings are
  // restored; given later, at once. One that is missing or cannot be read is
  // reported in the error box, and the stored source opens as usual.
  void OpenSourceFromCommandLine(const QString& path);
  // Deletes the "Tmp" folder with everything in it, silently, when it exists
  // and is the program's own; a folder that cannot be deleted stays and
  // nothing is reported.
  void RemoveTmpFolder();

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The grid button that the menu was opened for, or null.
  TGlyphSpeedButton* MenuButton() const;
  void SetMenuButtonCount(int count);
  // A glyph hint as its tooltip shows it: its line breaks are line feed and
  // carriage return, which would otherwise show as a stray blank.
  static QString DisplayHint(const QString& hint);
  // The hint of a button up to its first "." or line break: the glyph's name.
  static QString BaseName(const TGlyphSpeedButton* button);
  void SwitchMenuToPack(bool pack);
  // A search of path as a directory source: ends the browsing of a pack.
  void StartDirectorySearch(const QString& path);
  // Every search of the window starts here: a new search replaces the one
  // running, whose end then never reports.
  void StartFindSearch();
  // The source changes without a search: the search still running is
  // stopped, so that it neither puts its glyphs on the grid nor goes on in a
  // folder about to be deleted.
  void SupersedeRunningSearch();
  // Opens the source the command line named, if one waits; false when none
  // waits or it cannot be opened (reported).
  bool OpenCommandLineSource();

  std::unique_ptr<::Ui::TGlyphMainForm> ui_;
  std::unique_ptr<TGlyphGrid> grid_;
  std::unique_ptr<TFavorites> favorites_;
  TTmpFolder tmp_;
  QString commandLineSource_;  // waiting for the first show
  QPointer<TTmpForm> tmpForm_;
  QPointer<TPackForm> packForm_;
};

}  // namespace pl
