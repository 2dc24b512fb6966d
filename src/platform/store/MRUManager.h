#pragma once

#include "platform/files/Events.h"
#include "platform/store/FormStorage.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;

namespace pl {

// A list of recent entries, newest on top, shown as items of a menu and kept
// through a window's settings store.
//
// - Add: an entry equal to one present without regard to case moves that
//   one to the top; otherwise the new one goes on top and entries beyond the
//   capacity drop off the bottom.
// - Assign: the list becomes the first min(count, Capacity) entries of
//   another list in their order; entries equal without regard to case merge
//   into one at the place of the first, with the letter case of the last.
// - Every change raises OnChange, then rebuilds the items of RecentMenu: a
//   separator first when the menu holds other items, then one item per entry
//   (caption = the text before the first "|", hint = the text after it; the
//   whole text for both when it has none; the hint is the item's toolTip and
//   statusTip, data = the index). The menu is
//   enabled only while it holds items. Clicking an item raises OnClick with
//   the entry's full text.
// - Through IniStorage it saves to and loads from the section
//   "<window class>.<objectName>" as Item_0, Item_1, ...
class TMRUManager : public QObject, public TStorageLink {
  Q_OBJECT
 public:
  using TRecentEvent = std::function<void(QObject* sender, const QString& recentName,
                                          const QString& caption, int userData)>;

  explicit TMRUManager(QObject* owner = nullptr);
  ~TMRUManager() override;

  int Capacity() const { return capacity_; }
  void SetCapacity(int capacity);  // never below 1
  QMenu* RecentMenu() const { return menu_; }
  void SetRecentMenu(QMenu* menu);
  TFormStorage* IniStorage() const { return storage_; }
  void SetIniStorage(TFormStorage* storage);

  const QStringList& Strings() const { return items_; }
  int Count() const { return int(items_.size()); }
  void Add(const QString& entry);
  void Assign(const QStringList& entries);
  void Remove(const QString& entry);
  void Clear();

  TNotifyEvent OnChange;
  TRecentEvent OnClick;

  // The text before the first "|" and the text after it.
  static QString CaptionOf(const QString& entry);
  static QString HintOf(const QString& entry);
  // Whether an entry's menu item takes caption and hint from either side of
  // its first "|" (on at creation). A list of paths turns it off: "|" is a
  // character like any other in a path.
  bool SplitsCaptionAndHint() const { return splitCaptionHint_; }
  void SetSplitsCaptionAndHint(bool value);

  void LoadFromStorage(TFormStorage& storage) override;
  void SaveToStorage(TFormStorage& storage) override;

 private:
  bool splitCaptionHint_ = true;
  int IndexOf(const QString& entry) const;
  void Insert(const QString& entry);  // Add without the change
  void Changed();
  void RebuildMenu();
  void ClearMenu();

  QStringList items_;
  int capacity_ = 30;
  QPointer<QMenu> menu_;
  QList<QPointer<QAction>> made_;  // the menu items of the last rebuild
  QPointer<TFormStorage> storage_;
};

}  // namespace pl
