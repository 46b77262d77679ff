#pragma once

#include <QSettings>
#include <memory>

namespace queyu {

// The window's settings: an INI file in the user's settings folder, shared by its pages.
std::unique_ptr<QSettings> openWindowSettings();

} // namespace queyu
