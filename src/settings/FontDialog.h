#pragma once

#include "fonts/InstalledFonts.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace pl {

class TOpenDialog;

// "Add Font": the fonts installed in the standard places, icon fonts first,
// each with its family, glyph counts and file name; OK (or a double click)
// chooses the selected one, "Font File..." any font file.
class TFontDialog : public QDialog {
  Q_OBJECT
 public:
  TFontDialog(QWidget* parent, std::vector<TInstalledFont> fonts);

  // The font file chosen; empty after Cancel.
  QString Chosen() const { return chosen_; }

  // "FontAwesome (675 glyphs, 675 private use), FontAwesome.otf"
  static QString ItemText(const TInstalledFont& font);

  // Asks for a font file: one of those installed, or one picked.
  static QString Choose(QWidget* parent);

 private:
  void PickFile();

  std::vector<TInstalledFont> fonts_;
  QListWidget* list_;
  TOpenDialog* picker_;
  QString chosen_;
};

}  // namespace pl
