#pragma once

#include <QIcon>

class QAction;
class QMenu;

namespace pl {

// The application icon (":/pictures/icon.png" with its 16 x 16 form), for the
// windows' title bars and the task bar.
QIcon ApplicationIcon();
// The second icon of the about box (":/pictures/icon2.png" with its 16 x 16 form).
QIcon SecondIcon();
// One of the drawn pictures of the buttons and menus, by its name: ":/pictures/NAME.png".
QIcon Picture(const char* name);
// Adds a menu item with one of the drawn pictures; name is its object name.
QAction* AddPictureItem(QMenu* menu, const char* name, const QString& caption, const char* picture);

}  // namespace pl
