#pragma once

#include "themes/IconTheme.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace pl {

// "Add Theme": the icon themes installed in the standard places, each with
// its name and icon count; OK (or a double click) chooses the selected one.
class TThemeDialog : public QDialog {
  Q_OBJECT
 public:
  TThemeDialog(QWidget* parent, std::vector<TInstalledTheme> themes);

  // The index.theme of the theme chosen; empty after Cancel.
  QString Chosen() const { return chosen_; }

  // Asks for one of the installed themes; empty when none is installed (the
  // user is told) or the user cancels.
  static QString Choose(QWidget* parent);

 private:
  std::vector<TInstalledTheme> themes_;
  QListWidget* list_;
  QString chosen_;
};

}  // namespace pl
