#include "QtChineseTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace queyu {

bool installQtChineseTranslation(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/translations/qtbase_zh_CN.qm"))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace queyu
