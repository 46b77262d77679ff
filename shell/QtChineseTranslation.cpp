/*
 * Loads three translation files from the resources into the application, each through the same
 * helper, and reports whether all were installed.
 */
#include "QtChineseTranslation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace queyu {

namespace {

bool install(QCoreApplication &application, const QString &resource)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(resource) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

bool installChineseTranslations(QCoreApplication &application)
{
    // Each result is stored before they are combined, because chaining the calls with && would
    // skip the remaining files after one failure. Qt searches the translator installed last first.
    const bool qt = install(application, QStringLiteral(":/translations/qtbase_zh_CN.qm"));
    const bool qtRest = install(application, QStringLiteral(":/i18n/queyuxingpan-qt_zh_CN.qm"));
    const bool program = install(application, QStringLiteral(":/i18n/queyuxingpan-cli_zh_CN.qm"));
    return qt && qtRest && program;
}

} // namespace queyu
