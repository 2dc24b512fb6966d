#include "glyphwidgets/GlyphDrag.h"

#include "platform/files/FileName.h"

#include <QDrag>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

namespace pl {

namespace {

std::function<void(const QMimeData&)>& Sink() {
  static std::function<void(const QMimeData&)> sink;
  return sink;
}

}  // namespace

namespace {

// A name whose bytes are not UTF-8 goes by its bytes, percent-encoded:
// QUrl::fromLocalFile would put U+FFFD in their place.
QUrl FileUrl(const QString& file) {
  if (!HasEscapedBytes(file)) return QUrl::fromLocalFile(file);
  return QUrl::fromEncoded("file://" + EncodeFileName(file).toPercentEncoding("/"));
}

}  // namespace

std::unique_ptr<QMimeData> GlyphMimeData(const QImage& image, const QString& file,
                                         const QString& text) {
  auto data = std::make_unique<QMimeData>();
  data->setImageData(image);
  if (!file.isEmpty()) data->setUrls({FileUrl(file)});
  if (!text.isEmpty()) data->setText(text);
  return data;
}

void DragOut(QWidget* source, std::unique_ptr<QMimeData> data, const QImage& picture) {
  if (Sink()) {
    Sink()(*data);
    return;
  }
  // Qt deletes the drag once it is over; the drag owns the data.
  auto* drag = new QDrag(source);
  drag->setMimeData(data.release());
  if (!picture.isNull()) {
    drag->setPixmap(QPixmap::fromImage(picture));
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
  }
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void DragHooks::SetDragSink(std::function<void(const QMimeData&)> sink) {
  Sink() = std::move(sink);
}

}  // namespace pl
