#include "LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QApplication>
#include <QDir>
#include <QWidget>
#include <windows.h>

#include <shellapi.h>
#endif

namespace queyu {

bool openWithDesktop(const QString &address)
{
    // The addresses are plain ASCII and already complete; nothing is escaped on the way.
    const QUrl url = QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
#ifdef Q_OS_WIN
    // The shell's default action for the address (for http, the default browser; for a folder,
    // Explorer), owned by the window the user clicked in. It reports success with a value above
    // 32.
    const QWidget *window = QApplication::activeWindow();
    const HWND owner = window ? reinterpret_cast<HWND>(window->winId()) : nullptr;
    const QString file = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : address;
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(owner, nullptr,
        reinterpret_cast<const wchar_t *>(file.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
#else
    return QDesktopServices::openUrl(url);
#endif
}

} // namespace queyu
