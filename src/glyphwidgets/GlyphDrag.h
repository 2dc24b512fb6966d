#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace pl {

// What a glyph dragged out of the program or copied gives other programs: its
// picture (the whole strip, as the clipboard gets it), for a glyph that is a
// file of its own that file's URL, so that a file manager copies the file,
// and for one that stands for a character (a font's) that character as text.
std::unique_ptr<QMimeData> GlyphMimeData(const QImage& image, const QString& file,
                                         const QString& text = {});

// Drags data out of source as a copy, the picture under the cursor. Returns
// when the drop is over.
void DragOut(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& picture);

// Test hook: while set, DragOut hands the data to it instead of dragging.
namespace DragHooks {
void SetDragSink(std::function<void(const QMimeData&)> sink);
}  // namespace DragHooks

}  // namespace pl
