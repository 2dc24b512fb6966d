#pragma once

#include "platform/FormDialog.h"

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;

namespace Ui {
class Favorites;
}

namespace pl {

class TCheckListBox;
class TFormStorage;
class TMRUManager;
class TOpenDialog;
class TRxSpeedButton;

// The favourites window: the user's glyph sources (directories and pack
// files), one of which carries the check that OK hands back in
// SelectedPath. The list and the checked entry are kept in the settings file
// and reloaded at every showing; the entry of the current source is checked
// then. OK also replaces the recent-sources list by the favourites. Every
// showing centres it on the screen; Esc does nothing.
//
// It knows its owner only through the hooks below, which the main window
// sets at start-up.
class TFavorites : public TFormDialog {
  Q_OBJECT
 public:
  explicit TFavorites(QWidget* owner = nullptr);
  ~TFavorites() override;

  // The owner's current source (a directory or a pack path; empty: none).
  std::function<QString()> CurrentSource;
  // The recent-sources list that OK replaces by the favourites.
  QPointer<TMRUManager> Favmru;
  // Marks the current source in the owner's recent-sources menu; OK calls it
  // after replacing the list.
  std::function<void()> UpdatePathsMenu;

  TCheckListBox* Tree;
  TRxSpeedButton* AddBtn;
  QMenu* PopupMenu1;
  QAction* AddPath1;
  QAction* AddPack1;
  QPushButton* BitBtn2;
  QPushButton* CloseBtn;
  TFormStorage* FormStorage1;
  TOpenDialog* LoadDlg;

  void FormCreate(QObject* sender);
  void FormStorage1RestorePlacement(QObject* sender);
  void AddBtnClick(QObject* sender);
  void AddPack1Click(QObject* sender);
  void BitBtn2Click(QObject* sender);
  void CloseBtnClick(QObject* sender);

 private:
  std::unique_ptr<Ui::Favorites> ui_;
};

}  // namespace pl
