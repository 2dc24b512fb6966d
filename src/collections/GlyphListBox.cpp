/*
 * Keeps glyphs sorted by CompareGlyphText and shows each as a row with its picture and text. The
 * model holds the items and hands image and height to the delegate through two roles of its own,
 * from which the delegate sizes and paints the row. Changes to the model go out as row or reset
 * signals, which also reach the list box's ItemsChanged. A drag takes the selected row's picture
 * from the model as image data. The binary searches rely on the sort order, so both Add and Assign
 * keep it.
 */
#include "collections/GlyphListBox.h"

#include "collections/GlyphName.h"
#include "glyphwidgets/GlyphDrag.h"

#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace pl {

namespace {

constexpr int kBitmapRole = Qt::UserRole + 1;
constexpr int kBitmapHeightRole = Qt::UserRole + 2;
const QColor kSilver(192, 192, 192);

class TGlyphItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {option.rect.width(), TGlyphListBox::ItemHeight(index.data(kBitmapHeightRole).toInt())};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& pal = option.palette;
    p->fillRect(r, selected ? pal.color(QPalette::Highlight) : kSilver);
    const QImage image = index.data(kBitmapRole).value<QImage>();
    // The text starts 8 pixels in, plus the image's width. In a row starting at 0, a strip 16 wide
    // covers 2 to 17 and the text begins at 24.
    int textLeft = r.left() + 8;
    if (!image.isNull()) {
      // Opaque and unscaled: the list shows the strip exactly as stored.
      p->drawImage(QPoint(r.left() + 2, r.top() + 2), image);
      textLeft += image.width();
    }
    p->setFont(option.font);
    p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // A strip wider than the row would make the width negative, hence the limit at 0.
    const QRect textRect(textLeft, r.top() + 2, std::max(0, r.right() - textLeft), r.height() - 2);
    p->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString());
  }
};

bool TextLess(const QString& a, const QString& b) { return CompareGlyphText(a, b) < 0; }

}  // namespace

// lower_bound stops at the first item not less than the text, which may be a greater one, so
// equality is tested as well. Among duplicates the first is found; -1 means none.
int TGlyphListModel::IndexOf(const QString& text) const {
  const auto it =
      std::lower_bound(items_.begin(), items_.end(), text,
                       [](const TItem& item, const QString& t) { return TextLess(item.Text, t); });
  if (it == items_.end() || CompareGlyphText(it->Text, text) != 0) return -1;
  return static_cast<int>(it - items_.begin());
}

// upper_bound places the new item behind those of equal text, so duplicates keep the order they
// were added in. Adding a second "bee" to "ant", "bee", "cat" gives row 2.
int TGlyphListModel::Add(const QString& text, const TBitmap& bitmap, const TOwnPicture& picture) {
  const auto it =
      std::upper_bound(items_.begin(), items_.end(), text,
                       [](const QString& t, const TItem& item) { return TextLess(t, item.Text); });
  const int row = static_cast<int>(it - items_.begin());
  beginInsertRows({}, row, row);
  items_.insert(it, TItem{text, bitmap, picture});
  endInsertRows();
  return row;
}

// The stable sort gives the order that adding the items one by one to an empty list would, with a
// single reset in place of a signal for each row.
void TGlyphListModel::Assign(std::vector<TItem> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const TItem& a, const TItem& b) { return TextLess(a.Text, b.Text); });
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
}

void TGlyphListModel::Delete(int index) {
  // An index out of range is ignored, so the -1 of a failed IndexOf can be passed in.
  if (index < 0 || index >= Count()) return;
  beginRemoveRows({}, index, index);
  items_.erase(items_.begin() + index);
  endRemoveRows();
}

void TGlyphListModel::Clear() {
  beginResetModel();
  items_.clear();
  endResetModel();
}

int TGlyphListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Count();
}

QVariant TGlyphListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= Count()) return {};
  const TItem& item = items_[index.row()];
  if (role == Qt::DisplayRole) return item.Text;
  if (role == kBitmapRole) return item.Bitmap.Image();
  if (role == kBitmapHeightRole) return item.Bitmap.Height();
  return {};
}

TGlyphListBox::TGlyphListBox(QWidget* parent) : QListView(parent), model_(this) {
  setModel(&model_);
  setItemDelegate(new TGlyphItemDelegate(this));
  // Rows grow with tall glyphs, so their sizes are not uniform; batches keep
  // a list of thousands quick to lay out.
  setLayoutMode(QListView::Batched);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, kSilver);
  setPalette(pal);
  // Connected after setModel, so the view's own handling of a change runs before ItemsChanged.
  connect(&model_, &QAbstractItemModel::rowsInserted, this, &TGlyphListBox::ItemsChanged);
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, &TGlyphListBox::ItemsChanged);
  connect(&model_, &QAbstractItemModel::modelReset, this, &TGlyphListBox::ItemsChanged);
}

Qt::ItemFlags TGlyphListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractListModel::flags(index);
  if (index.isValid()) f |= Qt::ItemIsDragEnabled;
  return f;
}

QStringList TGlyphListModel::mimeTypes() const {
  return {QStringLiteral("application/x-qt-image")};
}

QMimeData* TGlyphListModel::mimeData(const QModelIndexList& indexes) const {
  for (const QModelIndex& index : indexes) {
    if (!index.isValid() || index.row() >= Count()) continue;
    // Only the first valid row is packed, which suits single selection. release hands ownership to
    // the caller, as Qt expects of mimeData.
    return GlyphMimeData(Item(index.row()).Image(), {}).release();
  }
  return nullptr;
}

void TGlyphListBox::startDrag(Qt::DropActions) {
  const int i = ItemIndex();
  if (i < 0) return;
  const QImage picture = model_.Item(i).Image();
  DragOut(this, std::unique_ptr<QMimeData>(model_.mimeData({model_.index(i)})), picture);
}

int TGlyphListBox::ItemIndex() const {
  const QModelIndex current = currentIndex();
  // Qt keeps the current index when the selection is cleared, so a current row counts only if it
  // is selected too.
  if (!current.isValid() || !selectionModel()->isSelected(current)) return -1;
  return current.row();
}

void TGlyphListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) {
    // Both are cleared, so that ItemIndex gives -1 afterwards and no current row is left behind.
    clearSelection();
    setCurrentIndex({});
    return;
  }
  setCurrentIndex(model_.index(index));
}

}  // namespace pl
