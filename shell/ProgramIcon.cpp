#include "ProgramIcon.h"
#include "ProgramResources.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace queyu {

QIcon programIcon()
{
    initProgramResources();
    // Only the sizes a title bar, task bar or window switcher draws: the X11 window icon carries
    // every size the icon has, so each one is converted when the window is shown. The larger ones
    // are installed as the desktop's hicolor icons instead.
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        // The pixels of resources/icons/queyuxingpan-<size>.png as they are, four bytes each
        // (red, green, blue, alpha): taken straight from the program's resources, they need no
        // PNG decoder, nor the image format plugins that any image reader looks through first.
        QFile file(QStringLiteral(":/icons/queyuxingpan-%1.rgba").arg(size));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pixels = file.readAll();
        if (pixels.size() != qsizetype(size) * size * 4)
            continue;
        // The image only borrows the pixels; the pixmap copies them. (The PNGs' gamma note goes
        // with them: neither the X11 window icon nor any other takes colour spaces into account.)
        const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), size, size,
            size * 4, QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace queyu
