#include "settings/Global.h"

namespace pl {

QString SelectedPath;

}  // namespace pl
