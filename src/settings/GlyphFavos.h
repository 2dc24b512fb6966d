#pragma once

#include "platform/FormDialog.h"
#include "platform/FormStorage.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class Favorites;
}

namespace pl {

class TCheckListBox;
class TMRUManager;
class TOpenDialog;

// The favourites window: the user's glyph sources (directories and pack
// files), one of which carries the check that OK hands back in
// SelectedPath. The list and the checked entry are kept in the settings file
// and reloaded at every showing; the entry of the current source is checked
// then. OK also replaces the recent-sources list by the favourites. Every
// showing centres it on the screen; Esc does nothing.
//
// It knows its owner only through the hooks of SetOwner, which the main
// window sets at start-up.
class TFavorites : public TFormDialog, private TStoredWindow {
  Q_OBJECT
 public:
  explicit TFavorites(QWidget* owner = nullptr);
  ~TFavorites() override;

  // currentSource: the owner's current source (a directory or a pack path;
  // empty: none). favmru: the recent-sources list that OK replaces by the
  // favourites. updatePathsMenu: marks the current source in the owner's
  // recent-sources menu; OK calls it after replacing the list.
  void SetOwner(std::function<QString()> currentSource, TMRUManager* favmru,
                std::function<void()> updatePathsMenu);

  // The favourites, in list order; adding one already there changes nothing.
  QStringList Sources() const;
  void AddSource(const QString& source);

  // The list of favourites and the store, for tests.
  TCheckListBox* Tree() const { return tree_; }
  TFormStorage* Storage() const { return Store(); }
  TOpenDialog* LoadDlg() const { return loadDlg_; }

  void FormCreate(QObject* sender);
  // Once the list is restored: checks the entry of the owner's source.
  void CheckCurrentSource(QObject* sender);
  // Add Path (a directory from the picker) and Add Pack (a pack file): the
  // items "AddPath1" and "AddPack1" of the Add button's menu.
  void AddPathClick(QObject* sender);
  void AddPackClick(QObject* sender);
  // Removes the selected favourite after asking.
  void RemoveBtnClick(QObject* sender);
  // OK: the checked favourite becomes the choice.
  void CloseBtnClick(QObject* sender);

 private:
  std::unique_ptr<Ui::Favorites> ui_;
  TCheckListBox* tree_;
  TOpenDialog* loadDlg_;
  std::function<QString()> currentSource_;
  QPointer<TMRUManager> favmru_;
  std::function<void()> updatePathsMenu_;
};

}  // namespace pl
