/*
 * Asks for an existing file and remembers its folder in the window's settings. The folder is
 * written and read under one key, so each choice decides where the next dialog starts.
 */
#include "FileToOpen.h"

#include "WindowSettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace queyu {

namespace {

const QString kOpenFolderKey = QStringLiteral("import/folder");

} // namespace

QString folderToOpenFrom()
{
    const QString kept = openWindowSettings()->value(kOpenFolderKey).toString();
    // The folder may have been deleted or unmounted since it was kept.
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void chooseFileToOpen(QWidget *parent, const QString &title, const QString &filter,
    std::function<void(const QString &)> open)
{
    auto *dialog = new QFileDialog(parent, title, folderToOpenFrom(), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QObject::connect(
        dialog, &QFileDialog::fileSelected, parent, [open = std::move(open)](const QString &path) {
            if (path.isEmpty())
                return;
            // Kept before open() runs, so the folder is remembered even when the file turns out to
            // be of no use.
            openWindowSettings()->setValue(kOpenFolderKey, QFileInfo(path).absolutePath());
            open(path);
        });
    dialog->open();
}

} // namespace queyu
