#pragma once

#include <QIcon>

namespace queyu {

// The program's window icon (a star disk with a feather) in the sizes 16 to 48 pixels, from the
// program's resources. Needs a QGuiApplication.
QIcon programIcon();

} // namespace queyu
