#pragma once

#include <QIcon>

namespace queyu {

// The program's icon (a star disk with a feather), in every size the platforms ask for, from the
// program's resources. Needs a QGuiApplication.
QIcon programIcon();

} // namespace queyu
