#pragma once

#include "collections/GlyphListBox.h"
#include "collections/PackFile.h"

#include <vector>

#include "platform/widgets/SideWindow.h"

class QAbstractButton;
class QAction;
class QMenu;

namespace pl {

class TSaveDialog;

// What the pack editor and the current selection share: a narrow tool
// window beside the main window with a glyph list, a row of buttons and the
// list's popup menu, each button sharing its handler with the menu item of
// the same command. The commands follow the list: UpdateState runs after
// every change, whoever made it.
class TGlyphListWindow : public TSideWindow {
  Q_OBJECT
 public:
  // The glyph list of the window.
  TGlyphListBox* ListBox() const { return listBox_; }

  // Adds a glyph unless an item of the same text is there already; returns
  // whether it was added. picture: the glyph's own, for one drawn by its
  // alpha channel (see TGlyphListModel::TItem).
  virtual bool AddGlyph(const QString& text, const TBitmap& bitmap,
                        const TOwnPicture& picture = {});

  // Export of the list's glyphs for a program's toolbar, each asking for a
  // name first (nothing happens when it is cancelled): as one image list (a
  // BMP and a PNG strip with a JSON index; glyphs of mixed heights are
  // refused, naming them, before the name is asked for), or as a PNG file
  // per glyph with a Qt resource file and the index. When files of the
  // export exist, one question names them all; No writes nothing. Refusals
  // and failures reach the error box, and a failed export leaves none of
  // its files.
  void ExportImageListClick(QObject* sender);
  void ExportFilesClick(QObject* sender);
  TSaveDialog* ExportDlg() const { return exportDlg_; }

 protected:
  explicit TGlyphListWindow(QWidget* parent);

  // After the window's layout is set up: the list, and the popup menu that
  // its right button opens.
  void SetUp(TGlyphListBox* list, QMenu* menu);
  // A button and a menu item that run the same command.
  template <class Window>
  void OnCommand(QAbstractButton* button, QAction* item, void (Window::*handler)(QObject*)) {
    auto* self = static_cast<Window*>(this);
    Connect(button, item, [self, handler](QObject* sender) { (self->*handler)(sender); });
  }
  // Adds the export items ("ExportImageList1", "ExportFiles1") to the end of
  // the list's menu, after a separator.
  void AddExportItems(QMenu* menu);
  // The export items follow the list: enabled while it holds glyphs.
  void EnableExport(bool any);
  // The list's glyphs, each under its text with its own picture, in the
  // order they are exported: the list's own here.
  virtual std::vector<TPackItem> Glyphs() const;
  // Opens the help document at a topic of this window.
  static void ShowHelp(int topic);
  // Brings the commands up to date with the list.
  virtual void UpdateState() = 0;

 private:
  // What the export dialog proposes: the last export's name with ext.
  void ProposeExportName(const QString& ext);
  // Whether an export may write these paths: yes when none exists, else
  // the user is asked, naming each that does.
  static bool MayReplace(const QStringList& paths);
  void Connect(QAbstractButton* button, QAction* item,
               const std::function<void(QObject*)>& handler);

  TGlyphListBox* listBox_ = nullptr;
  TSaveDialog* exportDlg_;
  QAction* exportImageList_ = nullptr;
  QAction* exportFiles_ = nullptr;
};

}  // namespace pl
