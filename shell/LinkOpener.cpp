#include "LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

#ifdef Q_OS_WIN
#include <QApplication>
#include <QWidget>
#include <windows.h>

#include <shellapi.h>
#endif

namespace queyu {

void openWithDesktop(const QString &address)
{
#ifdef Q_OS_WIN
    // The shell's default action for the address (for http, the default browser), owned by the
    // window the user clicked in. The result is not looked at.
    const QWidget *window = QApplication::activeWindow();
    const HWND owner = window ? reinterpret_cast<HWND>(window->winId()) : nullptr;
    ShellExecuteW(owner, nullptr, reinterpret_cast<const wchar_t *>(address.utf16()), nullptr,
        nullptr, SW_SHOWNORMAL);
#else
    // The addresses are plain ASCII and already complete; nothing is escaped on the way.
    QDesktopServices::openUrl(QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode));
#endif
}

} // namespace queyu
