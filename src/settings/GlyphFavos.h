#pragma once

#include "platform/store/FormStorage.h"
#include "platform/widgets/FormDialog.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class Favorites;
}

namespace pl {

class TCheckListBox;
class TOpenDialog;

// The favourites window: the user's glyph sources (directories, pack files,
// icon themes and font files), one of which carries the check that OK hands back in
// SelectedPath. The list and the checked entry are kept in the settings file
// and reloaded at every showing; the entry of the current source is checked
// then. OK also replaces the recent-sources list by the favourites. Every
// showing centres it on the screen; Esc does nothing.
//
// It knows its owner only through SetOwner, which the main window calls at
// start-up, and the signal it sends.
class TFavorites : public TFormDialog, private TStoredWindow {
  Q_OBJECT
 public:
  explicit TFavorites(QWidget* owner = nullptr);
  ~TFavorites() override;

  // currentSource: the owner's current source (a directory or a pack path;
  // empty: none), whose entry is checked at every showing.
  void SetOwner(std::function<QString()> currentSource);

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
  // Add Theme ("AddTheme1"): an installed icon theme, kept as its
  // index.theme.
  void AddThemeClick(QObject* sender);
  // Add Font ("AddFont1"): a font file, installed or picked.
  void AddFontClick(QObject* sender);
  // Removes the selected favourite after asking.
  void RemoveBtnClick(QObject* sender);
  // OK: the checked favourite becomes the choice.
  void CloseBtnClick(QObject* sender);

 signals:
  // OK with a favourite checked, once SelectedPath holds it: the owner's
  // recent-sources list becomes the favourites.
  void SourcesChosen(const QStringList& sources);

 private:
  std::unique_ptr<Ui::Favorites> ui_;
  TCheckListBox* tree_;
  TOpenDialog* loadDlg_;
  std::function<QString()> currentSource_;
};

}  // namespace pl
