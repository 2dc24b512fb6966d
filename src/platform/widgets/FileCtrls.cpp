/*
 * Keeps a folder list, a file list, a path label and a volume box on the same directory. The
 * folder list leads: a double click, Enter or a chosen volume ends in its SetDirectory, which
 * enters the folder first and only then refills itself, the file list and the label. Its
 * DirectoryChanged signal then moves the volume box to the volume that holds the new directory.
 * The boxes hold each other by QPointer, so a partner may be absent or destroyed earlier. A folder
 * that cannot be entered raises an exception, which the guarded handlers report.
 */
#include "platform/widgets/FileCtrls.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/CurrentDir.h"
#include "platform/files/DirList.h"
#include "platform/files/Exception.h"
#include "platform/store/StringList.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Dialogs.h"

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pl {

namespace {

// Each line of the folder list carries its full path and its depth, so opening and indenting need
// not parse the text shown.
constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 8;

const QChar kSep = QLatin1Char('/');

// In the order of sorted lists, equal names as listed; each name's
// collation key is made once.
void SortNames(QStringList& names) {
  std::vector<QString> sorted(names.begin(), names.end());
  SortByAnsiText(sorted);
  names = QStringList(sorted.begin(), sorted.end());
}

// The patterns of a mask, ";" between them, each matched as a directory
// listing matches.
std::vector<TFileMask> SplitMask(const QString& mask) {
  // "*.txt; *.md" gives the patterns "*.txt" and "*.md", the blank trimmed off. An empty mask
  // gives no patterns, and MatchesAny then refuses every name.
  std::vector<TFileMask> patterns;
  for (const QString& part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    patterns.emplace_back(part.trimmed());
  }
  return patterns;
}

bool MatchesAny(const std::vector<TFileMask>& patterns, const QString& name) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const TFileMask& pattern) { return pattern.Matches(name); });
}

// Folders of a line are indented by their level.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shifted = option;
    // Only the left edge moves: a line of level 3 starts 3 * 8 = 24 pixels further in, and its
    // right edge stays.
    shifted.rect.setLeft(option.rect.left() + kIndent * index.data(kLevelRole).toInt());
    QStyledItemDelegate::paint(painter, shifted, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(size.width() + kIndent * index.data(kLevelRole).toInt());
    size.setHeight(16);
    return size;
  }
};

}  // namespace

bool MatchesMask(const QString& name, const QString& mask) {
  return MatchesAny(SplitMask(mask), name);
}

QString MinimizeName(const QString& path, const QFontMetrics& metrics, int maxWidth) {
  if (metrics.horizontalAdvance(path) <= maxWidth || !path.startsWith(kSep)) return path;
  const QStringList parts = path.mid(1).split(kSep, Qt::SkipEmptyParts);
  if (parts.size() < 2) return path;
  const QString root(kSep);
  const QString dots = QStringLiteral("...") + kSep;
  // One more leading folder goes each round: "/usr/share/doc/qt" is tried as "/.../share/doc/qt",
  // "/.../doc/qt" and "/.../qt". The last form is returned even when it is still too wide.
  for (int drop = 1; drop < parts.size(); ++drop) {
    QString candidate = root + dots + parts.mid(drop).join(kSep);
    if (metrics.horizontalAdvance(candidate) <= maxWidth) return candidate;
  }
  return root + dots + parts.last();
}

// --- TDirectoryListBox ------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new IndentDelegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  ConnectGuarded(this, &QListWidget::itemDoubleClicked, this,
                 [this](QListWidgetItem* item) { OpenItem(row(item)); });
  dir_ = QDir::currentPath();
  // The working directory can be removed while the process runs; the root is then shown instead.
  if (dir_.isEmpty() || !QDir(dir_).exists()) dir_ = QDir::rootPath();
  dir_ = QDir::cleanPath(dir_);
  Fill();
}

QString TDirectoryListBox::PathOf(int row) const {
  // item() gives null for a row outside the list; the empty path that results makes OpenItem do
  // nothing.
  const QListWidgetItem* it = item(row);
  return it ? it->data(kPathRole).toString() : QString();
}

void TDirectoryListBox::OpenItem(int row) {
  const QString path = PathOf(row);
  if (!path.isEmpty()) SetDirectory(path);
}

void TDirectoryListBox::SetDirectory(const QString& path) {
  // A relative path counts from the directory shown: in "/usr/share", "../lib" becomes "/usr/lib".
  // Fill needs the cleaned form, as it cuts the path at its separators.
  const QString target = QDir::cleanPath(QDir(dir_).absoluteFilePath(path));
  // The one step that reports failure comes before any member changes, so a throw here leaves
  // list, label and partners as they were. The signal and OnChange come last and find them all up
  // to date.
  if (const int error = ChangeCurrentDir(target)) throw OSError(error, target);
  dir_ = target;
  Fill();
  if (fileList_) fileList_->SetDirectory(dir_);
  UpdateLabel();
  emit DirectoryChanged(dir_);
  if (OnChange) OnChange(this);
}

void TDirectoryListBox::Fill() {
  clear();
  QStyle* s = style();
  // The path, level by level.
  QStringList levels;
  // Walks up from the directory to the root, putting each parent in front: "/usr/share" gives "/",
  // "/usr", "/usr/share". A cut at 0 or below means no parent but the root, which also ends the
  // loop.
  QString walk = dir_;
  while (true) {
    levels.prepend(walk);
    if (walk == QDir::rootPath()) break;
    const qsizetype cut = walk.lastIndexOf(kSep);
    walk = cut <= 0 ? QDir::rootPath() : walk.left(cut);
  }
  int level = 0;
  for (const QString& path : std::as_const(levels)) {
    const QString name = path == QDir::rootPath() ? path : path.mid(path.lastIndexOf(kSep) + 1);
    auto* it = new QListWidgetItem(
        s->standardIcon(level == 0 ? QStyle::SP_DriveHDIcon : QStyle::SP_DirOpenIcon), name, this);
    it->setData(kPathRole, path);
    it->setData(kLevelRole, level++);
  }
  // Taken before the sub-folders are added: the last line so far is the open directory, which
  // becomes the selected one.
  const int current = count() - 1;
  // Then the folders inside it.
  QStringList subs = QDir(dir_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  SortNames(subs);
  const QIcon closed = s->standardIcon(QStyle::SP_DirClosedIcon);
  // The root already ends in the separator; a second one would give "//usr".
  const QString base = dir_.endsWith(kSep) ? dir_ : dir_ + kSep;
  for (const QString& name : std::as_const(subs)) {
    auto* it = new QListWidgetItem(closed, name, this);
    it->setData(kPathRole, base + name);
    it->setData(kLevelRole, level);
  }
  setCurrentRow(current);
}

void TDirectoryListBox::SetFileList(TFileListBox* list) {
  fileList_ = list;
  if (fileList_) fileList_->SetDirectory(dir_);
}

void TDirectoryListBox::SetDirLabel(QLabel* label) {
  label_ = label;
  if (label_) label_->setTextFormat(Qt::PlainText);  // a folder's name, never markup
  UpdateLabel();
}

void TDirectoryListBox::UpdateLabel() {
  if (!label_) return;
  // Measured in the label's font but against this box's width, which is why resizeEvent calls here
  // too. The tool tip keeps the whole path.
  label_->setText(MinimizeName(dir_, label_->fontMetrics(), width()));
  label_->setToolTip(PlainToolTip(dir_));
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
    event->accept();
    // An event override is called by Qt directly, not through ConnectGuarded, so it needs its own
    // Guard.
    Guard([this] { OpenItem(currentRow()); });
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  UpdateLabel();
}

// --- TFileListBox -----------------------------------------------------------

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void TFileListBox::SetMask(const QString& mask) {
  mask_ = mask;
  Refill();
}

void TFileListBox::SetDirectory(const QString& dir) {
  dir_ = dir;
  Refill();
}

void TFileListBox::Refill() {
  clear();
  // An empty path would make QDir read the process's working directory.
  if (dir_.isEmpty()) return;
  QStringList names = QDir(dir_).entryList(QDir::Files, QDir::Unsorted);
  const std::vector<TFileMask> patterns = SplitMask(mask_);
  // A name stays if at least one pattern takes it, so one that fits two patterns is still listed
  // once.
  names.removeIf([&](const QString& n) { return !MatchesAny(patterns, n); });
  SortNames(names);
  addItems(names);
}

// --- TDriveComboBox ---------------------------------------------------------

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {
  Refresh();
  ConnectGuarded(this, &QComboBox::activated, this, [this](int index) { Chosen(index); });
}

void TDriveComboBox::Refresh() {
  clear();
  QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
  std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
    return a.rootPath() < b.rootPath();
  });
  QStringList seen;
  const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
  for (const QStorageInfo& v : std::as_const(volumes)) {
    if (!v.isValid() || !v.isReady() || seen.contains(v.rootPath())) continue;
    seen << v.rootPath();
    QString text = v.rootPath();
    if (!v.displayName().isEmpty() && v.displayName() != v.rootPath()) {
      text += QStringLiteral(" [%1]").arg(v.displayName());
    }
    addItem(icon, text, v.rootPath());
  }
  // With the root always present, Follow finds a volume for every absolute path.
  if (!seen.contains(QDir::rootPath())) insertItem(0, icon, QDir::rootPath(), QDir::rootPath());
  if (dirList_) Follow(dirList_->Directory());
}

QString TDriveComboBox::Drive() const { return currentData().toString(); }

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
  if (dirList_) disconnect(dirList_, nullptr, this, nullptr);
  dirList_ = list;
  if (!dirList_) return;
  connect(dirList_, &TDirectoryListBox::DirectoryChanged, this, &TDriveComboBox::Follow);
  Follow(dirList_->Directory());
}

void TDriveComboBox::Follow(const QString& dir) {
  // The volume whose root is the longest leading part of the path.
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < count(); ++i) {
    const QString root = itemData(i).toString();
    // The separator is added before comparing, so "/mnt/data" does not hold "/mnt/database"; that
    // path goes to "/mnt" if it is a volume, else to "/".
    const bool holds = dir == root || root == QDir::rootPath() ||
                       dir.startsWith(root.endsWith(kSep) ? root : root + kSep);
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  setCurrentIndex(best);
  // Remembered for Chosen to go back to. Setting the index in code does not emit activated, so
  // this does not lead back into Chosen.
  shown_ = best;
}

void TDriveComboBox::Chosen(int index) {
  if (!dirList_) return;
  // A drive that cannot be opened: the box keeps showing where the list is.
  auto keep = qScopeGuard([this] { setCurrentIndex(shown_); });
  // The box already shows the new choice here. On success DirectoryChanged has run Follow, which
  // updates shown_; on a throw the guard restores the old index before the error box appears.
  dirList_->SetDirectory(itemData(index).toString());
  keep.dismiss();
}

}  // namespace pl
