#include "sources/GlyphSourceController.h"

#include "collections/PackFile.h"
#include "platform/files/AppPaths.h"
#include "platform/files/DirList.h"
#include "platform/files/Exception.h"
#include "platform/files/TextCompare.h"
#include "search/FileFind.h"
#include "search/FileOp.h"
#include "sources/PageCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace pl {

TGlyphSourceController::TGlyphSourceController(QObject* parent)
    : QObject(parent),
      find_(new TFileFind(this)),
      delete_(new TFileOperation(this)),
      pages_(std::make_unique<TPageCache>()),
      tmp_(TmpDirPath()) {
  pager_.SetPageLoader([this](const std::shared_ptr<const TGlyphSourceKind>& kind,
                              const QStringList& entries, int first,
                              int count) { return pages_->Take(kind, entries, first, count); });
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
  // Sorted from the first search on, as every search ends with it sorted:
  // so the search's worker sorts it, not the GUI thread.
  find_->FoundFiles().SetSorted(true);
  find_->OnTerminated = [this](QObject*) { FindTerminated(); };

  delete_->setObjectName(QStringLiteral("Delete"));
  delete_->SetOperation(foDelete);
  delete_->SetFlags({fofNoConfirmation, fofNoConfirmMkDir, fofSilent});
}

TGlyphSourceController::~TGlyphSourceController() = default;

void TGlyphSourceController::StopUnpacking() {
  // Once it has stopped, no file lands in the folder.
  if (unpacker_) std::exchange(unpacker_, nullptr)->Stop();
  before_ = TGlyphPager();
}

void TGlyphSourceController::StopSearch() {
  StopUnpacking();
  find_->StopSearch();
}

void TGlyphSourceController::RestoreSource(const QString& stored) {
  source_ = TGlyphSource::Of(stored);
}

void TGlyphSourceController::Open(const TGlyphSource& source) {
  // A copy: source may be the current one, which opening changes.
  TGlyphSource chosen = source;
  chosen.Unpacked.clear();
  // The source from now on, whatever comes of opening it.
  source_ = chosen;
  chosen.Kind->Open(*this, chosen.Path);
}

void TGlyphSourceController::OpenPack(const QString& path) {
  TGlyphSource pack;
  pack.Kind = PackKind();
  pack.Path = path;
  Open(pack);
}

void TGlyphSourceController::SearchFolder(const QString& folder) {
  StopUnpacking();
  find_->SetStartDir(folder);
  // A search still running is stopped by this one and never reports.
  find_->StartSearch();
}

void TGlyphSourceController::BrowsePack(const QString& path) {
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
  pages_->Clear();
  UseSourceKind();
  pager_.ClearForDirectShow();
  int k = 0;
  ReadPack(path, [&](const QString& name, const TBitmap& glyph) {
    pager_.ShowPackGlyph(k, name, glyph);
    ++k;
  });
  AnnounceStatus(LowerAZ(path), QStringLiteral("%1 Pictures").arg(k));
}

void TGlyphSourceController::ExtractPack(const QString& path) {
  // The folder is about to be emptied and refilled: a page of its files may
  // stay on the grid, but no later page may come from the next pack's files.
  const QString tmpPrefix = QDir::cleanPath(TmpFolder()) + QLatin1Char('/');
  const QStringList& entries = pager_.Entries();
  pages_->Clear();
  if (!entries.isEmpty() && entries.first().startsWith(tmpPrefix)) {
    pager_.ForgetEntries();
    emit PageChanged();
  }
  // A failure to make the folder shows when the first glyph cannot be written.
  const QString folder = tmp_.Renew(*delete_);
  if (UnpackInBackground(path, folder)) return;
  UnpackGlyphs(path, folder, [&] { source_.Unpacked = folder; });
  SearchFolder(folder);
}

bool TGlyphSourceController::UnpackInBackground(const QString& path, const QString& folder) {
  if (!TTmpFolder::IsOwnFolder(folder)) return false;  // not made: the first write says so
  auto pack = std::make_unique<QFile>(path);
  if (!pack->open(QIODevice::ReadOnly)) return false;
  std::vector<TPackRecord> records;
  try {
    records = ReadPackIndex(*pack, path);
  } catch (const Exception&) {
    // The fast way only: the plain unpacking meets the same failure at the
    // glyph where it lies, and reports it.
    return false;
  }
  source_.Unpacked = folder;
  before_ = pager_;
  // The first page first: the worker would only slow it down.
  PreviewFirstPage(*pack, records, folder);
  auto unpacker = std::make_shared<TPackUnpacker>(std::move(pack), std::move(records), folder);
  unpacker_ = unpacker;
  find_->SetStartDir(folder);
  find_->SetPrelude([unpacker](const std::atomic<bool>& cancelled) {
    unpacker->Run(cancelled);
    // A failure ends the run before the folder is searched.
    if (const std::exception_ptr failure = unpacker->Failure()) std::rethrow_exception(failure);
  });
  find_->StartSearch();
  return true;
}

void TGlyphSourceController::PreviewFirstPage(QFile& pack, const std::vector<TPackRecord>& records,
                                              const QString& folder) {
  // Only where the search's list can be told from the pack alone: its
  // usual pattern and attributes, a list that tells case twins apart, and
  // an empty folder where letter case counts.
  const QString pattern = find_->FilePattern();
  if (pattern.contains(QLatin1Char(';')) || find_->AttrMask() != faAnyFile ||
      !find_->FoundFiles().CaseSensitive() ||
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                             QDir::NoDotAndDotDot) !=
          QStringList{QLatin1String(TTmpFolder::kMark)} ||
      QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(TTmpFolder::kMark).toUpper()))) {
    return;
  }
  const std::optional<TUnpackedList> list =
      PredictUnpackedList(records, folder, pattern, TGlyphPager::kButtons);
  if (!list || list->Files == 0) return;
  std::vector<TPreviewGlyph> page;
  try {
    for (const auto& [file, record] : list->First) {
      page.push_back(
          {file, TGlyphPager::DecodeGlyph(ReadPackImage(pack, records[size_t(record)]))});
    }
  } catch (const Exception&) {
    // The preview only: the unpacking meets the same failure and reports it.
    return;
  }
  UseSourceKind();
  pager_.ShowPreview(page, list->Files);
  emit PageChanged();
}

bool TGlyphSourceController::FinishLoading() {
  if (!unpacker_) return true;
  const std::shared_ptr<TPackUnpacker> unpacker = unpacker_;
  find_->WaitForSearch();
  return !unpacker->Failure();
}

void TGlyphSourceController::FindTerminated() {
  if (const std::shared_ptr<TPackUnpacker> unpacker = std::exchange(unpacker_, nullptr)) {
    const TGlyphPager before = std::exchange(before_, TGlyphPager());
    if (const std::exception_ptr failure = unpacker->Failure()) {
      // As when unpacking fails before the search: the grid shows what it
      // showed before, and the failure is reported.
      pager_.RestoreFrom(before);
      emit PageChanged();
      std::rethrow_exception(failure);
    }
  }
  TStringList& found = find_->FoundFiles();
  found.SetSorted(true);
  ShowListed(found.ToStringList());
}

void TGlyphSourceController::ShowListed(const QStringList& entries,
                                        std::shared_ptr<const TGlyphSourceKind> reader) {
  const QString source = source_.StatusText();
  UseSourceKind(std::move(reader));
  if (pager_.Previewing() && pager_.CompletePreview(entries)) {
    // The page shown is the list's first page: only the count and the
    // paging are new.
    emit PageChanged();
    AnnounceStatus(source, QStringLiteral("%1 Glyphs").arg(pager_.GlyphCount()));
    ReadAheadLater();
    return;
  }
  pager_.Reset(entries);
  emit PageChanged();
  AnnounceStatus(source, QStringLiteral("%1 Glyphs").arg(pager_.GlyphCount()));
  if (pager_.GlyphCount() == 0) {
    emit NothingFound();
    source_ = TGlyphSource();
  }
  pager_.FillFirstPage();
  emit PageChanged();
  ReadAheadLater();
}

void TGlyphSourceController::ShowFound(const QStringList& entries) {
  UseSourceKind();
  pager_.Reset(entries);
  pager_.FillFirstPage();
  emit PageChanged();
  ReadAheadLater();
}

void TGlyphSourceController::UseSourceKind(std::shared_ptr<const TGlyphSourceKind> reader) {
  // A source listed anew is shown as it is: a ranking of its old list ends.
  ranked_ = false;
  unranked_ = TGlyphPager();
  pager_.SetKind(reader ? std::move(reader) : source_.Kind);
}

void TGlyphSourceController::ShowRanked(const QString& title, const QStringList& ranked,
                                        std::shared_ptr<const TGlyphSourceKind> reader) {
  if (!FinishLoading()) return;  // the failure is reported, the grid is as before
  if (!ranked_) unranked_ = pager_;
  ranked_ = true;
  rankTitle_ = title;
  pager_.SetKind(reader ? std::move(reader) : source_.Kind);
  pager_.Reset(ranked);
  pager_.FillFirstPage();
  backwards_ = false;
  emit PageChanged();
  AnnounceFiltered();
  ReadAheadLater();
}

void TGlyphSourceController::EndRanking() {
  if (!ranked_) return;
  ranked_ = false;
  pager_.RestoreFrom(std::exchange(unranked_, TGlyphPager()));
  backwards_ = false;
  emit PageChanged();
  AnnounceFiltered();
  ReadAheadLater();
}

void TGlyphSourceController::AnnounceFiltered() {
  const QString& text = NameFilter();
  if (!text.isEmpty()) {
    const auto [filter, count] =
        TNameFilter::StatusTexts(text, pager_.FilteredCount(), pager_.WholeCount());
    emit FilterStatusChanged(filter, count);
  } else if (ranked_) {
    emit FilterStatusChanged(rankTitle_, QStringLiteral("%1 Glyphs").arg(pager_.GlyphCount()));
  } else {
    emit StatusChanged(statusSource_, statusCount_);
  }
}

void TGlyphSourceController::AnnounceStatus(const QString& source, const QString& count) {
  statusSource_ = source;
  statusCount_ = count;
  announced_ = true;
  emit StatusChanged(source, count);
}

void TGlyphSourceController::SetNameFilter(const QString& text) {
  if (text == NameFilter()) return;
  if (!FinishLoading()) return;  // the failure is reported, the grid is as before
  if (!announced_) return;       // no source yet: nothing to filter
  pager_.SetNameFilter(TNameFilter(text));
  emit PageChanged();
  AnnounceFiltered();
  ReadAheadLater();
}

QString TGlyphSourceController::GlyphFile(int k) const {
  if (k < 0 || k >= pager_.VisibleCount()) return {};
  const QString& path = pager_.Cells()[size_t(k)].Path;
  if (path.isEmpty() || !pager_.Kind()->EntriesAreFiles()) return {};
  const QString tmpPrefix = QDir::cleanPath(TmpFolder()) + QLatin1Char('/');
  if (path.startsWith(tmpPrefix)) return {};
  return path;
}

QString TGlyphSourceController::GlyphText(int k) const {
  if (k < 0 || k >= pager_.VisibleCount()) return {};
  const QString& entry = pager_.Cells()[size_t(k)].Path;
  return entry.isEmpty() ? QString() : pager_.Kind()->EntryText(entry);
}

QString TGlyphSourceController::GlyphBaseName(int k) {
  if (!FinishLoading()) return {};
  const QString name = pager_.CellName(k);
  return name.isEmpty() ? name : pager_.Names().BaseName(name);
}

QString TGlyphSourceController::GlyphItemText(int k) {
  if (!FinishLoading()) return {};
  const QString name = pager_.CellName(k);
  return name.isEmpty() ? name : pager_.Names().ItemText(name);
}

QString TGlyphSourceController::EntryItemText(const QString& entry) const {
  return pager_.Names().ItemText(pager_.Kind()->EntryName(entry).toString());
}

QString TGlyphSourceController::DescribeEntry(const QString& entry) const {
  return pager_.Kind()->Describe(entry);
}

TGlyph TGlyphSourceController::ReadEntry(const QString& entry) const {
  return pager_.Kind()->ReadGlyph(entry, pager_.ReadOptions());
}

void TGlyphSourceController::SetReadOptions(const TGlyphReadOptions& options) {
  const bool recolour = options.CurrentColour != pager_.ReadOptions().CurrentColour;
  find_->SetFilePattern(options.SearchMask());
  pager_.SetReadOptions(options);
  pages_->SetReadOptions(options);
  // An SVG may draw in currentColor, a symbolic glyph is drawn in the text
  // colour.
  const bool svg = options.Formats.testFlag(TGlyphFormat::Svg);
  if (recolour && pager_.ReloadCells([svg](const TGlyphCell& cell) {
        return cell.Own.Symbolic || (svg && FormatOfFile(cell.Path) == TGlyphFormat::Svg);
      })) {
    emit PageChanged();
    ReadAheadLater();
  }
}

bool TGlyphSourceController::Searching() const { return find_->Searching(); }

void TGlyphSourceController::ReadOptionsChanged(const TGlyphReadOptions& before) {
  if (!source_.Empty() && source_.Kind->ListsAnew(before, pager_.ReadOptions())) Open(source_);
}

void TGlyphSourceController::Next() {
  if (!FinishLoading()) return;  // the failure is reported, the grid is as before
  pager_.Next();
  backwards_ = false;
  emit PageChanged();
  ReadAheadLater();
}

void TGlyphSourceController::Prev() {
  if (!FinishLoading()) return;
  pager_.Prev();
  backwards_ = true;
  emit PageChanged();
  ReadAheadLater();
}

namespace {

// The event that starts the reading ahead once the page is painted.
const QEvent::Type kReadAhead = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

void TGlyphSourceController::ReadAheadLater() {
  if (readAheadPosted_) return;
  readAheadPosted_ = true;
  // Below the priority of the window's repaint: the page is painted first.
  QCoreApplication::postEvent(this, new QEvent(kReadAhead), Qt::LowEventPriority - 1);
}

bool TGlyphSourceController::event(QEvent* e) {
  if (e->type() != kReadAhead) return QObject::event(e);
  readAheadPosted_ = false;
  ReadAhead();
  return true;
}

void TGlyphSourceController::WaitForReadingAhead() {
  // What is posted is begun first.
  if (readAheadPosted_) QCoreApplication::sendPostedEvents(this, kReadAhead);
  pages_->WaitForReading();
}

std::vector<int> TGlyphSourceController::PagesHeld() const { return pages_->PagesHeld(); }

void TGlyphSourceController::ReadAhead() {
  const QStringList& entries = pager_.Entries();
  const int count = pager_.GlyphCount();
  if (entries.isEmpty() || count == 0) {
    pages_->Clear();
    return;
  }
  // Next fills from GlyphIndex on; Prev goes a whole page back from the
  // first entry shown.
  const int first = pager_.GlyphIndex() - pager_.VisibleCount();
  // The page drawn from what was read ahead shows what its files hold now.
  const std::vector<int> changed = pages_->ChangedSinceRead(entries, first, pager_.VisibleCount());
  for (const int k : changed) pager_.ReloadCell(k);
  if (!changed.empty()) emit PageChanged();
  const int next = pager_.GlyphIndex();
  const auto after = [&](int from) -> std::optional<TPageCache::TPage> {
    if (from >= count) return std::nullopt;
    return TPageCache::TPage{from, std::min(TGlyphPager::kButtons, count - from)};
  };
  const auto before = [&](int to) -> std::optional<TPageCache::TPage> {
    if (to < TGlyphPager::kButtons) return std::nullopt;
    return TPageCache::TPage{to - TGlyphPager::kButtons, TGlyphPager::kButtons};
  };
  // Two pages the way the user pages, the nearer first: while one is drawn
  // the worker reads the one after it, so quick clicks do not wait for it.
  // The page the user comes from is kept.
  std::vector<std::optional<TPageCache::TPage>> wanted;
  // On the first page there is no way back, whatever the last change was.
  if (backwards_ && first > 0) {
    wanted = {before(first), before(first - TGlyphPager::kButtons), after(next)};
  } else {
    wanted = {after(next), after(next + TGlyphPager::kButtons), before(first)};
  }
  std::vector<TPageCache::TPage> ahead;
  for (const auto& page : wanted) {
    if (page) ahead.push_back(*page);
  }
  pages_->Prefetch(pager_.Kind(), entries, {first, pager_.VisibleCount()}, ahead);
}

void TGlyphSourceController::Close() {
  EndBrowsing();
  RemoveTmpFolder();
}

void TGlyphSourceController::EndBrowsing() {
  // Closed while the folder of an unpacked pack is searched: the search,
  // whose folder goes now, reports to nobody.
  // A pack still loading is given up: the grid goes back to what it showed
  // before, as when its unpacking fails.
  if (Loading()) {
    pager_.RestoreFrom(before_);
    emit PageChanged();
  }
  StopSearch();
}

void TGlyphSourceController::RemoveTmpFolder() { tmp_.Remove(*delete_); }

}  // namespace pl
