#include "sources/GlyphSourceController.h"

#include "collections/PackFile.h"
#include "platform/AppPaths.h"
#include "platform/TextCompare.h"
#include "search/FileFind.h"
#include "search/FileOp.h"

#include <QDir>
#include <QScopeGuard>

namespace pl {

TGlyphSourceController::TGlyphSourceController(QObject* parent)
    : QObject(parent),
      find_(new TFileFind(this)),
      delete_(new TFileOperation(this)),
      tmp_(TmpDirPath()) {
  find_->setObjectName(QStringLiteral("Find"));
  find_->SetFilePattern(QStringLiteral("*.bmp"));
  find_->SetMatchCaseSensitive(false);
  find_->SetMatchEnabled(false);
  find_->SetRecursive(false);
  find_->SetThreadPriority(tpHighest);
  // A source is one folder or pack, whatever its name holds.
  find_->SetSplitStartDir(false);
  // "A.bmp" and "a.bmp" are two glyphs where the file system tells them apart.
  find_->FoundFiles().SetCaseSensitive(true);
  find_->OnTerminated = [this](QObject*) { FindTerminated(); };

  delete_->setObjectName(QStringLiteral("Delete"));
  delete_->SetOperation(foDelete);
  delete_->SetFlags({fofNoConfirmation, fofNoConfirmMkDir, fofSilent});
}

TGlyphSourceController::~TGlyphSourceController() = default;

QString TGlyphSourceController::CurrentSource() const {
  QString dir = find_->StartDir();
  if (packBrowsing_ && !packPath_.isEmpty() && dir == TmpFolder()) return packPath_;
  return dir;
}

void TGlyphSourceController::StopSearch() { find_->StopSearch(); }

void TGlyphSourceController::StartDirectorySearch(const QString& path) {
  packBrowsing_ = false;
  find_->SetStartDir(path);
  // A search still running is stopped by this one and never reports.
  find_->StartSearch();
}

void TGlyphSourceController::SearchStartDir() { find_->StartSearch(); }

void TGlyphSourceController::OpenChosen(const QString& path) {
  if (IsPackPath(path)) {
    find_->SetStartDir(path);
    OpenPack(path);
  } else {
    StartDirectorySearch(path);
  }
}

void TGlyphSourceController::OpenRecent(const QString& entry) {
  find_->SetStartDir(entry);
  const QString source = find_->StartDir();  // as the search component normalises it
  if (IsPackPath(source)) {
    OpenPack(source);
  } else {
    StartDirectorySearch(source);
  }
}

void TGlyphSourceController::OpenPack(const QString& path) {
  // The pack is the source from now on, whatever comes of it.
  StopSearch();
  if (ReadPackCount(path) <= TGlyphPager::kButtons) {
    ShowPackGlyphs(path);
  } else {
    ExtractPack(path);
  }
}

void TGlyphSourceController::ShowPackGlyphs(const QString& path) {
  // The glyphs read before a failure stay on the grid.
  const auto drawn = qScopeGuard([this] { emit PageChanged(); });
  pager_.ClearForDirectShow();
  int k = 0;
  ReadPack(path, [&](const QString& name, const TBitmap& glyph) {
    pager_.ShowPackGlyph(k, name, glyph);
    ++k;
  });
  emit StatusChanged(LowerAZ(path), QStringLiteral("%1 Pictures").arg(k));
}

void TGlyphSourceController::ExtractPack(const QString& path) {
  // The folder is about to be emptied and refilled: a page of its files may
  // stay on the grid, but no later page may come from the next pack's files.
  const QString tmpPrefix = QDir::cleanPath(TmpFolder()) + QLatin1Char('/');
  const QStringList& entries = pager_.Entries();
  if (!entries.isEmpty() && entries.first().startsWith(tmpPrefix)) {
    pager_.ForgetEntries();
    emit PageChanged();
  }
  // A failure to make the folder shows when the first glyph cannot be written.
  const QString folder = tmp_.Renew(*delete_);
  UnpackGlyphs(path, folder, [&] {
    packPath_ = path;
    packBrowsing_ = true;
  });
  find_->SetStartDir(folder);
  find_->StartSearch();
}

void TGlyphSourceController::FindTerminated() {
  if (packBrowsing_) find_->SetStartDir(packPath_);
  TStringList& found = find_->FoundFiles();
  found.SetSorted(true);
  pager_.Reset(found.ToStringList());
  emit PageChanged();
  const QString source = LowerAZ(find_->StartDir());
  emit StatusChanged(source, QStringLiteral("%1 Glyphs").arg(pager_.GlyphCount()));
  if (pager_.GlyphCount() == 0) {
    emit NothingFound();
    find_->SetStartDir(QString());
  }
  pager_.FillFirstPage();
  emit PageChanged();
}

void TGlyphSourceController::ShowFound(const QStringList& entries) {
  pager_.Reset(entries);
  pager_.FillFirstPage();
  emit PageChanged();
}

void TGlyphSourceController::SetReadOptions(const TGlyphReadOptions& options) {
  find_->SetFilePattern(options.SearchMask());
  pager_.SetReadOptions(options);
}

void TGlyphSourceController::Next() {
  pager_.Next();
  emit PageChanged();
}

void TGlyphSourceController::Prev() {
  pager_.Prev();
  emit PageChanged();
}

void TGlyphSourceController::Close() {
  // Closed while the folder of an unpacked pack is searched: the pack is the
  // source that is stored, and the search, whose folder goes now, reports to
  // nobody.
  if (CurrentSource() != find_->StartDir()) find_->SetStartDir(CurrentSource());
  StopSearch();
  RemoveTmpFolder();
}

void TGlyphSourceController::RemoveTmpFolder() { tmp_.Remove(*delete_); }

}  // namespace pl
