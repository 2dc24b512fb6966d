#pragma once

#include "platform/files/Events.h"

#include <QListView>
#include <QStringList>

namespace pl {

class TCheckListModel;

// A sorted list whose entries each carry a radio mark. The highlighted entry
// (the selection) and the checked entry are kept apart: at most one entry is
// checked, by a click on its mark or the space bar on the highlighted entry,
// and clicking the checked entry's mark again leaves it checked.
//
// Entries stay sorted without regard to case in the locale's order; equal
// entries may stand side by side (a new one after those present). The check
// stays with its entry when others come or go; a new entry arrives unchecked
// and removing the checked entry leaves none checked.
//
// CheckedIndex is the index of the checked entry or -1; setting it below 0
// checks the first entry, setting it on an empty list does nothing, and an
// index past the end raises EInvalidProperty. Setting Items sorts them and
// clears the check.
class TCheckListBox : public QListView {
  Q_OBJECT
  Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
  Q_PROPERTY(int CheckedIndex READ CheckedIndex WRITE SetCheckedIndex)
  Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
  Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)

 public:
  explicit TCheckListBox(QWidget* parent = nullptr);
  ~TCheckListBox() override;

  QStringList Items() const;
  void SetItems(const QStringList& items);
  int Count() const;
  QString Strings(int index) const;
  int Add(const QString& text);  // returns the index it was sorted in at
  void Delete(int index);
  void Clear();
  // The first entry equal to the text without regard to case, or -1.
  int IndexOf(const QString& text) const;

  int CheckedIndex() const;
  void SetCheckedIndex(int index);
  bool Checked(int index) const { return index == CheckedIndex(); }

  // The highlighted entry, or -1.
  int ItemIndex() const;
  void SetItemIndex(int index);

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int height);

  // Raised when the user checks an entry.
  TNotifyEvent OnClickCheck;

  // Where an entry's radio mark is drawn and clicked, in viewport coordinates.
  QRect CheckRect(int index) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UserChecks(int index);

  TCheckListModel* model_;
  int itemHeight_ = 16;
};

}  // namespace pl
