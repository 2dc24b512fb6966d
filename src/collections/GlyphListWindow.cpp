#include "collections/GlyphListWindow.h"

#include "platform/ErrorReport.h"

#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace pl {

TGlyphListWindow::TGlyphListWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setFont(FormFont());
}

void TGlyphListWindow::SetUp(TGlyphListBox* list, QMenu* menu) {
  listBox_ = list;
  setFixedSize(162, 286);
  connect(listBox_, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(listBox_->viewport()->mapToGlobal(at)); });
  // The commands follow the list whoever changes it.
  ConnectGuarded(listBox_, &TGlyphListBox::ItemsChanged, this, [this] { UpdateState(); });
}

void TGlyphListWindow::Connect(QAbstractButton* button, QAction* item,
                               const std::function<void(QObject*)>& handler) {
  if (button)
    ConnectGuarded(button, &QAbstractButton::clicked, this, [button, handler] { handler(button); });
  if (item) ConnectGuarded(item, &QAction::triggered, this, [item, handler] { handler(item); });
}

bool TGlyphListWindow::AddGlyph(const QString& text, const TBitmap& bitmap) {
  if (listBox_->IndexOf(text) >= 0) return false;
  listBox_->Add(text, bitmap);
  return true;
}

void TGlyphListWindow::ShowHelp(int topic) {
  SetHelpFile(HelpFilePath());
  HelpContext(topic);
}

}  // namespace pl
