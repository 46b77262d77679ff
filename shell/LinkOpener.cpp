#include "LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace queyu {

void openWithDesktop(const QString &address)
{
    // The addresses are plain ASCII and already complete; nothing is escaped on the way.
    QDesktopServices::openUrl(QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode));
}

} // namespace queyu
