// The choice of the grid's source in the main window: the Path button with
// the favourites window, the recent-sources drop-down, the source stored from
// the last run and the one named on the command line. The source controller
// opens what is chosen.
#include "browser/Glyphmain.h"

#include "platform/widgets/ErrorReport.h"

#include "browser/CommandLine.h"
#include "platform/files/TextCompare.h"
#include "platform/store/MRUManager.h"
#include "platform/widgets/CheckListBox.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/StatusBar.h"
#include "settings/Global.h"
#include "settings/GlyphFavos.h"
#include "sources/GlyphSourceController.h"

#include "ui_Glyphmain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QScopeGuard>

#include <utility>

namespace pl {

void TGlyphMainForm::PathBtnClick(QObject*) {
  SelectedPath.clear();
  if (favorites_) ShowModal(favorites_.get());
  const QString chosen = SelectedPath;
  if (LowerAZ(chosen) == LowerAZ(CurrentSource())) return;  // nothing new (or nothing at all)
  // A pack that fails is the source all the same, and its item is marked.
  const auto marked = qScopeGuard([this] { UpdatePathsMenu(); });
  if (chosen.isEmpty()) {
    ShowMessage(QStringLiteral("Please select a Directory"));
  } else {
    sources_->Open(chosen);
  }
}

void TGlyphMainForm::FavmruClick(QObject*, const QString& recentName, const QString&, int) {
  const auto marked = qScopeGuard([this] { UpdatePathsMenu(); });
  sources_->Open(recentName);
}

void TGlyphMainForm::FavmruChange(QObject*) { UpdatePathsMenu(); }

void TGlyphMainForm::UpdatePathsMenu() {
  const QString source = CurrentSource();
  for (QAction* item : mru_->actions()) {
    if (item->isSeparator()) continue;
    const bool mark = !source.isEmpty() && SameTextAZ(item->toolTip(), source);
    // Only the marked item is checkable, so the others draw no empty box.
    item->setCheckable(mark);
    item->setChecked(mark);
  }
}

void TGlyphMainForm::OpenSourceFromCommandLine(const QString& path) {
  commandLineSource_ = path;
  if (Store()->Restored()) OpenCommandLineSource();
}

bool TGlyphMainForm::OpenCommandLineSource() {
  const QString path = std::exchange(commandLineSource_, QString());
  if (path.isEmpty()) return false;
  QString source;
  Guard([&] { source = CheckCommandLineSource(path); });
  if (source.isEmpty()) return false;
  favmru_->SetRecentMenu(mru_);
  favmru_->Add(source);
  FavmruClick(favmru_, source, TMRUManager::CaptionOf(source), 0);
  return true;
}

void TGlyphMainForm::OpenStoredSource(QObject*) {
  // A source from the command line wins over the stored one, which is then
  // not opened at all.
  if (OpenCommandLineSource()) return;
  const TGlyphSource stored = sources_->Source();
  if (!stored.Empty()) {
    // A pack kept as the source joins the favourites.
    if (stored.IsPack() && favorites_) favorites_->AddSource(stored.Path);
    favmru_->SetRecentMenu(mru_);
    UpdatePathsMenu();
    sources_->Open(stored);
  } else {
    MessageDlg(QStringLiteral(" No Directorys stored!\n\rSelect your Glyph Dir(s) now!"),
               TMsgDlgType::mtInformation, mbYes);
    // The drop-down gets its items whatever the choice gave, a pack that
    // failed included.
    const auto offered = qScopeGuard([this] {
      favmru_->SetRecentMenu(mru_);
      if (favorites_) favmru_->Assign(favorites_->Sources());
      UpdatePathsMenu();
    });
    PathBtnClick(this);
  }
}

TSourceStoreLink::TSourceStoreLink(TGlyphSourceController& sources) : sources_(sources) {}

void TSourceStoreLink::LoadFromStorage(TFormStorage& storage) {
  sources_.RestoreSource(
      storage.ReadString(storage.FormSection(), QLatin1String(kKey), sources_.CurrentSource()));
}

void TSourceStoreLink::SaveToStorage(TFormStorage& storage) {
  storage.WriteString(storage.FormSection(), QLatin1String(kKey),
                      sources_.Source().StoredText());
}

}  // namespace pl
