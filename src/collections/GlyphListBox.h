#pragma once

#include "glyphview/GlyphReader.h"
#include "platform/files/Bitmap.h"

#include <QAbstractListModel>
#include <QListView>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace pl {

// The items of a glyph list: display texts with the bitmaps that the list
// owns, kept sorted by CompareGlyphText (case ignored, the locale's order);
// equal texts are allowed, a new one goes after those already there.
class TGlyphListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  struct TItem {
    QString Text;
    TBitmap Bitmap;  // the BMP strip, as a pack stores it
    // A glyph drawn by its alpha channel keeps its own picture too, which
    // the clipboard, a drag and the exports get; null for a keyed strip
    // (and for every glyph of a pack read from its file).
    TOwnPicture Picture{};
    // What is handed on as the glyph's picture: its own, else the strip.
    const QImage& Image() const { return Picture.IsNull() ? Bitmap.Image() : Picture.Image; }
  };

  explicit TGlyphListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  int Count() const { return static_cast<int>(items_.size()); }
  const TItem& Item(int index) const { return items_.at(index); }
  // The index of an item whose text CompareGlyphText finds equal to this one,
  // or -1. A binary search: adding a whole directory stays fast.
  int IndexOf(const QString& text) const;
  // Adds the item at its sorted place and returns that place.
  int Add(const QString& text, const TBitmap& bitmap, const TOwnPicture& picture = {});
  // Replaces all items with these, in the order that adding them one by one
  // gives (equal texts keep theirs), with one reset instead of an insertion
  // each: a pack of thousands loads fast.
  void Assign(std::vector<TItem> items);
  void Delete(int index);
  void Clear();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Items may be dragged out of the program, as a picture (see GlyphMimeData).
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;

 private:
  std::vector<TItem> items_;
};

// The owner-drawn list of glyphs of the pack editor and the current
// selection: every item at least 22 pixels high on a silver ground, the
// bitmap whole and opaque at (2, 2), the text 8 pixels right of it.
class TGlyphListBox : public QListView {
  Q_OBJECT
 public:
  static constexpr int kItemHeight = 22;
  // A row is 22 pixels high, or as high as its glyph with the 2 pixels above
  // and below it when that is more.
  static int ItemHeight(int bitmapHeight) { return std::max(kItemHeight, bitmapHeight + 4); }

  explicit TGlyphListBox(QWidget* parent = nullptr);

  TGlyphListModel& Items() { return model_; }
  const TGlyphListModel& Items() const { return model_; }
  int Count() const { return model_.Count(); }
  int IndexOf(const QString& text) const { return model_.IndexOf(text); }
  int Add(const QString& text, const TBitmap& bitmap, const TOwnPicture& picture = {}) {
    return model_.Add(text, bitmap, picture);
  }
  void Assign(std::vector<TGlyphListModel::TItem> items) { model_.Assign(std::move(items)); }
  void Delete(int index) { model_.Delete(index); }
  void Clear() { model_.Clear(); }

  // The selected item, or -1.
  int ItemIndex() const;
  void SetItemIndex(int index);

 protected:
  // A glyph dragged out gives its picture; the list's items are copies, no files.
  void startDrag(Qt::DropActions supportedActions) override;

 signals:
  // Items were added, deleted or cleared, whoever did it.
  void ItemsChanged();

 private:
  TGlyphListModel model_;
};

}  // namespace pl
