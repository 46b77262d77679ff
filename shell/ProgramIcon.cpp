#include "ProgramIcon.h"
#include "ProgramResources.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace queyu {

QIcon programIcon()
{
    initProgramResources();
    // Only the sizes a title bar, task bar or window switcher draws: the X11 window icon carries
    // every size the icon has, so each one is decoded when the window is shown. The larger ones
    // are installed as the desktop's hicolor icons instead.
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        // Read as PNG by Qt's own reader: left to find the format itself, the reader would first
        // load every image format plugin installed (GIF, ICO, JPEG...) to ask whether it reads PNG.
        QImageReader reader(QStringLiteral(":/icons/queyuxingpan-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace queyu
