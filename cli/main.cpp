#include "BuildSettings.h"
#include "MineCommand.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("queyuxingpan-cli"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(queyu::kProgramVersion));
    return MineCommand().execute(QCoreApplication::arguments());
}
