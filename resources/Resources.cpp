#include "resources/Resources.h"

namespace pl {

QIcon ApplicationIcon() {
  QIcon icon(QStringLiteral(":/pictures/icon.png"));
  icon.addFile(QStringLiteral(":/pictures/icon16.png"));
  return icon;
}

QIcon SecondIcon() {
  QIcon icon(QStringLiteral(":/pictures/icon2.png"));
  icon.addFile(QStringLiteral(":/pictures/icon2-16.png"));
  return icon;
}

}  // namespace pl
