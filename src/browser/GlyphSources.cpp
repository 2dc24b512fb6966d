// The choice and opening of the grid's source: the Path button with the
// favourites window, the recent-sources drop-down, the source stored from the
// last run, and packs, shown directly or unpacked into the "Tmp" folder.
#include "browser/Glyphmain.h"

#include "browser/CommandLine.h"
#include "browser/PackSource.h"
#include "collections/PackFile.h"
#include "platform/CheckListBox.h"
#include "platform/Dialogs.h"
#include "platform/MRUManager.h"
#include "platform/StatusBar.h"
#include "platform/TextCompare.h"
#include "search/FileFind.h"
#include "settings/Global.h"
#include "settings/GlyphFavos.h"

#include "ui_Glyphmain.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <exception>
#include <utility>

namespace pl {

namespace {

// Runs body, then after whatever body did, also when it threw; what body
// threw goes on once after is done.
template <class Body, class After>
void ThenAlways(Body&& body, After&& after) {
  std::exception_ptr failure;
  try {
    body();
  } catch (...) {
    failure = std::current_exception();
  }
  after();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

QString TGlyphMainForm::CurrentSource() const {
  const QString dir = Find->StartDir();
  if (PackBrowsing && !PackPath.isEmpty() && dir == TmpFolder()) return PackPath;
  return dir;
}

void TGlyphMainForm::StartFindSearch() {
  // A search still running is stopped by this one and never reports.
  Find->StartSearch();
}

void TGlyphMainForm::StartDirectorySearch(const QString& path) {
  PackBrowsing = false;
  Find->SetStartDir(path);
  StartFindSearch();
}

void TGlyphMainForm::SupersedeRunningSearch() { Find->StopSearch(); }

void TGlyphMainForm::PathBtnClick(QObject*) {
  SelectedPath.clear();
  if (favorites_) ShowModal(favorites_.get());
  const QString chosen = SelectedPath;
  if (LowerAZ(chosen) == LowerAZ(CurrentSource())) return;  // nothing new (or nothing at all)
  if (chosen.isEmpty()) {
    ShowMessage(QStringLiteral("Please select a Directory"));
    UpdatePathsMenu();
  } else if (IsPackPath(chosen)) {
    Find->SetStartDir(chosen);
    // A pack that fails is the source all the same, and its item is marked.
    ThenAlways([&] { OpenPack(chosen); }, [this] { UpdatePathsMenu(); });
  } else {
    StartDirectorySearch(chosen);
    UpdatePathsMenu();
  }
}

void TGlyphMainForm::FavmruClick(QObject*, const QString& recentName, const QString&, int) {
  Find->SetStartDir(recentName);
  const QString source = Find->StartDir();  // as the search component normalises it
  ThenAlways(
      [&] {
        if (IsPackPath(source)) {
          OpenPack(source);
        } else {
          StartDirectorySearch(source);
        }
      },
      [this] { UpdatePathsMenu(); });
}

void TGlyphMainForm::FavmruChange(QObject*) { UpdatePathsMenu(); }

void TGlyphMainForm::UpdatePathsMenu() {
  const QString source = CurrentSource();
  for (QAction* item : MRU->actions()) {
    if (item->isSeparator()) continue;
    const bool mark = !source.isEmpty() && SameTextAZ(item->toolTip(), source);
    // Only the marked item is checkable, so the others draw no empty box.
    item->setCheckable(mark);
    item->setChecked(mark);
  }
}

void TGlyphMainForm::OpenSourceFromCommandLine(const QString& path) {
  commandLineSource_ = path;
  if (FormStorage1->Restored()) OpenCommandLineSource();
}

bool TGlyphMainForm::OpenCommandLineSource() {
  const QString path = std::exchange(commandLineSource_, QString());
  if (path.isEmpty()) return false;
  QString source;
  Guard([&] { source = CheckCommandLineSource(path); });
  if (source.isEmpty()) return false;
  Favmru->SetRecentMenu(MRU);
  Favmru->Add(source);
  FavmruClick(Favmru, source, TMRUManager::CaptionOf(source), 0);
  return true;
}

void TGlyphMainForm::FormStorage1RestorePlacement(QObject*) {
  // A source from the command line wins over the stored one, which is then
  // not opened at all.
  if (OpenCommandLineSource()) return;
  const QString stored = Find->StartDir();
  if (IsPackPath(stored)) {
    if (favorites_) favorites_->Tree->Add(stored);
    Favmru->SetRecentMenu(MRU);
    UpdatePathsMenu();
    OpenPack(stored);
  } else if (!stored.isEmpty()) {
    Favmru->SetRecentMenu(MRU);
    UpdatePathsMenu();
    StartFindSearch();
  } else {
    MessageDlg(QStringLiteral(" No Directorys stored!\n\rSelect your Glyph Dir(s) now!"),
               TMsgDlgType::mtInformation, mbYes);
    // The drop-down gets its items whatever the choice gave, a pack that
    // failed included.
    ThenAlways([this] { PathBtnClick(this); },
               [this] {
                 Favmru->SetRecentMenu(MRU);
                 if (favorites_) Favmru->Assign(favorites_->Tree->Items());
                 UpdatePathsMenu();
               });
  }
}

void TGlyphMainForm::OpenPack(const QString& path) {
  // The pack is the source from now on, whatever comes of it.
  SupersedeRunningSearch();
  if (ReadPackCount(path) <= TGlyphGrid::kButtons) {
    ShowPackGlyphs(path);
  } else {
    ExtractPack(path);
  }
}

void TGlyphMainForm::ShowPackGlyphs(const QString& path) {
  grid_->ClearForDirectShow();
  int k = 0;
  ReadPack(path, [&](const QString& name, TBitmap glyph) {
    grid_->ShowPackGlyph(k, name, glyph);
    ++k;
  });
  const QString source = LowerAZ(path);
  ui_->SBar->SetHint(source);
  ui_->SBar->SetPanelText(0, source);
  ui_->SBar->SetPanelText(1, QStringLiteral("%1 Pictures").arg(k));
}

void TGlyphMainForm::ExtractPack(const QString& path) {
  // The folder is about to be emptied and refilled: a page of its files may
  // stay on the grid, but no later page may come from the next pack's files.
  const QString tmpPrefix = QDir::cleanPath(TmpFolder()) + QLatin1Char('/');
  const QStringList& entries = grid_->Entries();
  if (!entries.isEmpty() && entries.first().startsWith(tmpPrefix)) grid_->ForgetEntries();

  // A failure to make the folder shows when the first glyph cannot be written.
  const QString folder = tmp_.Renew(*Delete);
  UnpackGlyphs(path, folder, [&] {
    PackPath = path;
    PackBrowsing = true;
  });
  Find->SetStartDir(folder);
  StartFindSearch();
}

}  // namespace pl
