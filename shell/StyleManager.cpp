/*
 * Looks a style name up in a table of resource paths, reads its sheet and applies it to the whole
 * application over Fusion. An unknown name, an unreadable file and an empty sheet share one
 * failure path, taken before anything is changed.
 */
#include "StyleManager.h"
#include "ProgramResources.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

namespace queyu {

StyleManager::StyleTable StyleManager::builtInStyles()
{
    return {
        {QStringLiteral("Emerald Light Slate"), QStringLiteral(":/styles/EmeraldLightSlate.qss")},
    };
}

bool StyleManager::trySetStyle(const QString &name, bool showErrorDialog, const StyleTable &styles)
{
    // Must come before the file is opened, because the built-in sheets live in these resources.
    initProgramResources();

    QString sheet;
    const auto found = styles.constFind(name);
    if (found != styles.cend()) {
        QFile file(found.value());
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            sheet = QString::fromUtf8(file.readAll());
    }
    if (sheet.isEmpty()) {
        if (showErrorDialog) {
            QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                QStringLiteral("Style '%1' not found").arg(name), QMessageBox::Close);
            box.exec();
        }
        return false;
    }

    // The sheets are written against Fusion, which looks the same on every platform.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Runs even when Fusion could not be created; the sheet then lies over the current style.
    qApp->setStyleSheet(sheet);
    return true;
}

} // namespace queyu
