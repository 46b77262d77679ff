#include "ProgramIcon.h"

#include <QString>

static void initIconResources()
{
    // The icons live in the shell library's resources, which a static library must register by
    // hand.
    Q_INIT_RESOURCE(queyuxingpan);
}

namespace queyu {

QIcon programIcon()
{
    initIconResources();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/queyuxingpan-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace queyu
