/*
 * Builds a new QSettings object on the same per-user INI file at each call, owned by the caller.
 */
#include "WindowSettings.h"

namespace queyu {

std::unique_ptr<QSettings> openWindowSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
        QStringLiteral("queyuxingpan"), QStringLiteral("queyuxingpan"));
}

} // namespace queyu
