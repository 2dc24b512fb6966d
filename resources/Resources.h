#pragma once

#include <QIcon>

namespace pl {

// The application icon (":/pictures/icon.png" with its 16 x 16 form), for the
// windows' title bars and the task bar.
QIcon ApplicationIcon();
// The second icon of the about box (":/pictures/icon2.png" with its 16 x 16 form).
QIcon SecondIcon();

}  // namespace pl
