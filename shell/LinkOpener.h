#pragma once

#include <QString>
#include <functional>

namespace queyu {

// Hands an address to something that shows it, normally the desktop's default browser. The
// result is not reported: the program carries on the same whether a browser started or not.
using LinkOpener = std::function<void(const QString &address)>;

// Opens the address with the desktop's default handler for its scheme and returns at once; a
// failure is ignored. On Windows through the shell (ShellExecuteW, owned by the active window),
// elsewhere through QDesktopServices.
void openWithDesktop(const QString &address);

} // namespace queyu
