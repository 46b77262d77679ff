#include "UserWordLists.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace queyu {

QString userWordListPath(const QString &fileName)
{
    // The window's settings file, as the window opens it (WindowSettings.h).
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
        QStringLiteral("queyuxingpan"), QStringLiteral("queyuxingpan"));
    return QFileInfo(settings.fileName()).dir().filePath(fileName);
}

} // namespace queyu
