/*
 * Keeps a capped list of texts, newest first, and mirrors it into a menu. Edits alter the list and
 * then go through Changed, which calls OnChange before the menu is rebuilt, so a handler still
 * sees the old menu items. A rebuild takes out the items made last time and adds new ones, leaving
 * the menu's other items alone. Loading and saving use the section the storage gives for
 * objectName.
 */
#include "platform/store/MRUManager.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/store/IniFile.h"
#include "platform/widgets/Dialogs.h"

#include <QAction>
#include <QMenu>

namespace pl {

TMRUManager::TMRUManager(QObject* owner) : QObject(owner) {}

TMRUManager::~TMRUManager() {
  if (storage_) storage_->RemoveLink(this);
  ClearMenu();
}

void TMRUManager::SetCapacity(int capacity) {
  capacity_ = std::max(1, capacity);
  if (items_.size() > capacity_) {
    items_.resize(capacity_);
    Changed();
  }
}

void TMRUManager::SetRecentMenu(QMenu* menu) {
  if (menu == menu_) return;
  // Must run before menu_ changes, since ClearMenu takes the items out of the menu that menu_
  // points to.
  ClearMenu();
  menu_ = menu;
  RebuildMenu();
}

void TMRUManager::SetIniStorage(TFormStorage* storage) {
  if (storage_) storage_->RemoveLink(this);
  storage_ = storage;
  if (storage_) storage_->AddLink(this);
}

int TMRUManager::IndexOf(const QString& entry) const {
  for (int i = 0; i < items_.size(); ++i) {
    if (items_[i].compare(entry, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

void TMRUManager::Insert(const QString& entry) {
  const int at = IndexOf(entry);
  if (at >= 0) {
    // The entry already held keeps its spelling: with "A.txt" present, adding "a.txt" moves
    // "A.txt" to the top.
    items_.move(at, 0);
    return;
  }
  items_.prepend(entry);
  if (items_.size() > capacity_) items_.resize(capacity_);
}

void TMRUManager::Add(const QString& entry) {
  Insert(entry);
  Changed();
}

void TMRUManager::Assign(const QStringList& entries) {
  items_.clear();
  // The cut comes before merging: with capacity 3, "a", "A", "b", "c" gives "A", "b", and "c" is
  // not reached.
  const qsizetype n = std::min<qsizetype>(entries.size(), capacity_);
  for (qsizetype i = 0; i < n; ++i) {
    const int at = IndexOf(entries[i]);
    if (at >= 0) {
      items_[at] = entries[i];
    } else {
      items_.append(entries[i]);
    }
  }
  Changed();
}

void TMRUManager::Remove(const QString& entry) {
  const int at = IndexOf(entry);
  if (at < 0) return;
  items_.removeAt(at);
  Changed();
}

void TMRUManager::Clear() {
  items_.clear();
  Changed();
}

QString TMRUManager::CaptionOf(const QString& entry) {
  const qsizetype bar = entry.indexOf(QLatin1Char('|'));
  return bar < 0 ? entry : entry.left(bar);
}

QString TMRUManager::HintOf(const QString& entry) {
  const qsizetype bar = entry.indexOf(QLatin1Char('|'));
  // Only the first bar splits: "a|b|c" has the hint "b|c".
  return bar < 0 ? entry : entry.mid(bar + 1);
}

void TMRUManager::SetSplitsCaptionAndHint(bool value) {
  splitCaptionHint_ = value;
  RebuildMenu();
}

void TMRUManager::Changed() {
  if (OnChange) OnChange(this);
  RebuildMenu();
}

void TMRUManager::ClearMenu() {
  for (const QPointer<QAction>& action : std::as_const(made_)) {
    if (!action) continue;
    // Deletion comes later, so the item is taken out now; otherwise RebuildMenu would count it
    // among the menu's other items.
    if (menu_) menu_->removeAction(action);
    // The item may be the one whose click is being handled right now.
    action->deleteLater();
  }
  made_.clear();
}

void TMRUManager::RebuildMenu() {
  ClearMenu();
  if (!menu_) return;
  if (!items_.isEmpty()) {
    if (!menu_->actions().isEmpty()) made_ << menu_->addSeparator();
    for (int i = 0; i < items_.size(); ++i) {
      const QString entry = items_[i];
      const QString caption = splitCaptionHint_ ? CaptionOf(entry) : entry;
      const QString hint = splitCaptionHint_ ? HintOf(entry) : entry;
      // No accelerators: an "&" in a path is shown as it stands.
      QString text = caption;
      text.replace(QLatin1Char('&'), QLatin1String("&&"));
      QAction* action = menu_->addAction(text);
      action->setToolTip(hint);
      action->setStatusTip(hint);
      action->setData(i);
      // The texts are captured by value, so a click reports the entry shown even if the list has
      // changed since.
      ConnectGuarded(action, &QAction::triggered, this, [this, entry, caption] {
        if (OnClick) OnClick(this, entry, caption, 0);
      });
      made_ << action;
    }
  }
  menu_->setEnabled(!menu_->actions().isEmpty());
}

void TMRUManager::LoadFromStorage(TFormStorage& storage) {
  const QString section = storage.LinkSection(objectName());
  items_.clear();
  // Read bottom up and put each on top, so that the list ends in file order.
  for (int i = capacity_ - 1; i >= 0; --i) {
    const QString entry = storage.ReadString(section, QStringLiteral("Item_%1").arg(i), {});
    // Gaps are skipped. Of entries equal but for case, the lowest index sets the place and the
    // highest the spelling.
    if (!entry.isEmpty()) Insert(entry);
  }
  Changed();
}

void TMRUManager::SaveToStorage(TFormStorage& storage) {
  const QString section = storage.LinkSection(objectName());
  // Without this, saving 3 entries over 5 would leave Item_3 and Item_4 to be loaded again.
  storage.IniFile().EraseSection(section);
  for (int i = 0; i < items_.size(); ++i) {
    storage.WriteString(section, QStringLiteral("Item_%1").arg(i), items_[i]);
  }
}

}  // namespace pl
