/*
 * Builds icons and menu items from pictures under the ":/pictures" resource path; the two-file
 * icons carry a second size so that QIcon can choose the better fit for the size asked for.
 */
#include "resources/Resources.h"

#include <QAction>
#include <QMenu>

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

QIcon Picture(const char* name) {
  return QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

QAction* AddPictureItem(QMenu* menu, const char* name, const QString& caption,
                        const char* picture) {
  // The menu is the action's parent and deletes it.
  QAction* a = menu->addAction(Picture(picture), caption);
  a->setObjectName(QLatin1String(name));
  return a;
}

}  // namespace pl
