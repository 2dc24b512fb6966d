/*
 * A sorted list with one radio mark, split between a model that holds the texts and the checked
 * row, a delegate that paints mark and text, and a view that takes the user's input. Changes to
 * the entries run through the model, which moves the checked row along with them. Clicks on a mark
 * and the space bar meet in UserChecks, which sets the check and then raises the event; setting
 * the check from code raises none. Painting and hit testing share IndicatorRect, so a mark is
 * clicked where it is drawn.
 */
#include "platform/widgets/CheckListBox.h"

#include "platform/widgets/ErrorReport.h"

#include "platform/files/Exception.h"
#include "platform/files/TextCompare.h"
#include "platform/widgets/Dialogs.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace pl {

// Holds the texts in sort order and the check as a single row number, so two entries can't be
// checked at once. Insert relies on that order: whatever fills the items must sort them by the
// same comparison.
class TCheckListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  QStringList items;
  int checked = -1;

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : int(items.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= items.size()) return {};
    switch (role) {
      case Qt::DisplayRole:
        return items[index.row()];
      case Qt::CheckStateRole:
        return index.row() == checked ? Qt::Checked : Qt::Unchecked;
      default:
        return {};
    }
  }

  // The entries are not user-checkable to Qt, so the stock delegate doesn't toggle a mark by
  // itself; the check changes through the list's own handlers.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
  }

  // After the entries that sort equal, so that a new one comes last of them.
  int Insert(const QString& text) {
    const auto it = std::upper_bound(
        items.cbegin(), items.cend(), text,
        [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
    const int row = int(it - items.cbegin());
    beginInsertRows({}, row, row);
    items.insert(row, text);
    // The check moves with its entry: with row 2 checked, an insert at row 1 makes it 3. With
    // nothing checked, -1 is below any row and stays. Done before endInsertRows, so that views
    // told of the new row already read the right mark.
    if (checked >= row) ++checked;
    endInsertRows();
    return row;
  }

  // Expects a valid row; TCheckListBox::Delete tests the range before calling.
  void Remove(int row) {
    beginRemoveRows({}, row, row);
    items.removeAt(row);
    if (checked == row) {
      checked = -1;
    } else if (checked > row) {
      --checked;
    }
    endRemoveRows();
  }

  void Reset(QStringList list) {
    // Stable, so that entries comparing equal keep the order they were given in, as they do when
    // inserted one by one.
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
    beginResetModel();
    items = std::move(list);
    checked = -1;
    endResetModel();
  }

  void SetChecked(int row) {
    const int old = checked;
    checked = row;
    // Both rows need a repaint, the one losing the mark and the one gaining it; -1 stands for no
    // row and is skipped.
    for (int r : {old, row}) {
      if (r >= 0) emit dataChanged(index(r), index(r), {Qt::CheckStateRole});
    }
  }
};

namespace {

// A square mark, centred in the row's height and two pixels from its left edge. It shrinks to fit
// the row but not below 6 pixels: a style width of 13 in a row 16 high stays 13 and starts 1 pixel
// down, while a row 5 high still gets 6.
QRect IndicatorRect(const QRect& row, const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  const int want = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget);
  const int side = std::max(6, std::min(want, row.height() - 2));
  return QRect(row.left() + 2, row.top() + (row.height() - side) / 2, side, side);
}

class RadioDelegate : public QStyledItemDelegate {
 public:
  explicit RadioDelegate(TCheckListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    QStyleOptionButton radio;
    radio.rect = IndicatorRect(option.rect, widget);
    radio.state = (option.state & QStyle::State_Enabled) | QStyle::State_Enabled;
    radio.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                         : QStyle::State_Off;
    // The mark as on an ordinary radio button, whatever the list's background.
    radio.palette = QApplication::palette(widget);
    style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, painter, widget);

    // The highlight covers the text, not the mark: selection and check are
    // two things.
    item.rect.setLeft(radio.rect.right() + 4);
    // The model reports a check state, so the option comes with a check box of its own; left in,
    // the style would draw it beside the radio mark.
    item.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    item.checkState = Qt::Unchecked;
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(list_->ItemHeight());
    // Room for the mark beside the text. At height 16 this adds 22 pixels, while the text part
    // starts at 19 at the latest.
    size.setWidth(size.width() + list_->ItemHeight() + 6);
    return size;
  }

 private:
  TCheckListBox* list_;
};

}  // namespace

// Model and delegate are children of the list and are deleted with it.
TCheckListBox::TCheckListBox(QWidget* parent)
    : QListView(parent), model_(new TCheckListModel(this)) {
  setModel(model_);
  setItemDelegate(new RadioDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  // Entries are paths: the end of a long one says more than its middle.
  setTextElideMode(Qt::ElideMiddle);
}

TCheckListBox::~TCheckListBox() = default;

QStringList TCheckListBox::Items() const { return model_->items; }

void TCheckListBox::SetItems(const QStringList& items) { model_->Reset(items); }

int TCheckListBox::Count() const { return int(model_->items.size()); }

// An index out of range gives an empty string, not an exception, unlike Delete.
QString TCheckListBox::Strings(int index) const { return model_->items.value(index); }

int TCheckListBox::Add(const QString& text) { return model_->Insert(text); }

void TCheckListBox::Delete(int index) {
  if (index < 0 || index >= Count()) throw EInvalidProperty();
  model_->Remove(index);
}

void TCheckListBox::Clear() { model_->Reset({}); }

// Searches from the top, since this comparison is Qt's case folding and not the locale order the
// entries are sorted by; a binary search could miss a match.
int TCheckListBox::IndexOf(const QString& text) const {
  for (int i = 0; i < model_->items.size(); ++i) {
    if (model_->items[i].compare(text, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

int TCheckListBox::CheckedIndex() const { return model_->checked; }

void TCheckListBox::SetCheckedIndex(int index) {
  // Tested before the range, so on an empty list even an index of 5 is ignored. With three
  // entries, -1 checks entry 0 and 3 throws.
  if (Count() == 0) return;
  if (index < 0) index = 0;
  if (index >= Count()) throw EInvalidProperty();
  model_->SetChecked(index);
}

// Reads the selection, not the view's current index, which can stay on an entry after the
// selection is cleared.
int TCheckListBox::ItemIndex() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TCheckListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) {
    selectionModel()->clearSelection();
    return;
  }
  setCurrentIndex(model_->index(index));
}

void TCheckListBox::SetItemHeight(int height) {
  itemHeight_ = std::max(1, height);
  // Row heights come from the delegate's sizeHint, so the view has to lay its rows out again.
  scheduleDelayedItemsLayout();
}

QRect TCheckListBox::CheckRect(int index) const {
  return IndicatorRect(visualRect(model_->index(index)), this);
}

// The check is set first, so the handler already reads the new CheckedIndex. It is called even if
// the entry was checked before.
void TCheckListBox::UserChecks(int index) {
  SetCheckedIndex(index);
  if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::mousePressEvent(QMouseEvent* event) {
  const QModelIndex hit = indexAt(event->position().toPoint());
  // The base class moves the highlight first; a click on a mark therefore selects the entry as
  // well, and the handler finds it in ItemIndex.
  QListView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && hit.isValid() &&
      CheckRect(hit.row()).contains(event->position().toPoint())) {
    Guard([&] { UserChecks(hit.row()); });
  }
}

void TCheckListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    if (ItemIndex() >= 0) Guard([this] { UserChecks(ItemIndex()); });
    // Taken even with nothing highlighted, so that the space doesn't reach the base class as a key
    // of its own.
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace pl
