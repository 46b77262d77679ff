#pragma once

#include <QString>
#include <functional>

namespace queyu {

// Hands an address to something that shows it, normally the desktop's default browser (a file:
// address of a folder to the file manager); false when nothing could be started for it, so that
// the window can say so.
using LinkOpener = std::function<bool(const QString &address)>;

// Opens the address with the desktop's default handler for its scheme and returns at once,
// without waiting for the browser; false when the desktop started nothing. On Windows through
// the shell (ShellExecuteW, owned by the active window; a file: address as its local path),
// elsewhere through QDesktopServices. The address is complete and percent-encoded, so ASCII.
bool openWithDesktop(const QString &address);

} // namespace queyu
