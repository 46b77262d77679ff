/*
 * Asks where to save an export, lets the caller write it, and then offers to open the folder.
 * chooseExport returns at once and the rest runs in handlers: a chosen path goes to save, and a
 * non-empty answer stores the folder in the settings and leads to offerFolder. The stored folder
 * is what suggestedExportPath proposes next time. writeWholeFile stands apart, for callers that
 * have the bytes in hand.
 */
#include "ExportDialog.h"

#include "WindowSettings.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace queyu {

namespace {

const QString kExportFolderKey = QStringLiteral("export/folder");

// A name as part of a file name: no folder separators or characters Windows forbids.
QString fileNamePart(QString name)
{
    // Replaced one for one: "a/b:c" becomes "a_b_c".
    for (QChar &c : name) {
        if (QStringView(u"/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    return name;
}

void offerFolder(QWidget *parent, const QString &path, const QString &text, LinkOpener opener,
    std::function<void(const QString &)> cannotOpen)
{
    auto *box = new QMessageBox(
        QMessageBox::Information, QStringLiteral("导出完成"), text, QMessageBox::NoButton, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *open = box->addButton(QStringLiteral("打开文件夹"), QMessageBox::ActionRole);
    box->addButton(QMessageBox::Close);
    box->setDefaultButton(open);
    const QString folder = QFileInfo(path).absolutePath();
    // With parent as context the handler is dropped when parent goes; the callbacks are moved in
    // because the box outlives this call.
    QObject::connect(box, &QMessageBox::buttonClicked, parent,
        [open, folder, opener = std::move(opener), cannotOpen = std::move(cannotOpen)](
            QAbstractButton *button) {
            if (button == open && !opener(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)))
                cannotOpen(
                    QStringLiteral("无法打开文件夹 %1").arg(QDir::toNativeSeparators(folder)));
        });
    box->open();
}

} // namespace

QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // commit is reached only after a full write; on an earlier failure the temporary file is
    // discarded with the QSaveFile, and what was at path stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

QString suggestedExportPath(const QString &name, bool xlsx)
{
    QString folder = openWindowSettings()->value(kExportFolderKey).toString();
    // A remembered folder that has since been deleted or renamed gives way to the documents
    // folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // All three parts go in by one arg call, so that a "%2" within name stays text instead of
    // taking the date. For "a/b" with xlsx the file is named like "a_b-20261214.xlsx".
    return QDir(folder).filePath(
        QStringLiteral("%1-%2.%3")
            .arg(fileNamePart(name.isEmpty() ? QStringLiteral("关键词") : name),
                QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv")));
}

void chooseExport(QWidget *parent, const QString &title, const QString &name, bool xlsx,
    std::function<QString(const QString &)> save, LinkOpener opener,
    std::function<void(const QString &)> cannotOpen)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(
        xlsx ? QStringLiteral("Excel 工作簿 (*.xlsx)") : QStringLiteral("CSV 文件 (*.csv)"));
    // The extension, when the name typed has none.
    dialog->setDefaultSuffix(xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    const QFileInfo suggested(suggestedExportPath(name, xlsx));
    dialog->setDirectory(suggested.absolutePath());
    dialog->selectFile(suggested.fileName());
    QObject::connect(dialog, &QFileDialog::fileSelected, parent,
        [parent, save = std::move(save), opener = std::move(opener),
            cannotOpen = std::move(cannotOpen)](const QString &path) {
            // An empty text from save means failure: the folder is then not remembered and no box
            // appears.
            const QString done = path.isEmpty() ? QString() : save(path);
            if (done.isEmpty())
                return;
            openWindowSettings()->setValue(kExportFolderKey, QFileInfo(path).absolutePath());
            offerFolder(parent, path,
                QStringLiteral("%1到\n%2").arg(done, QDir::toNativeSeparators(path)), opener,
                cannotOpen);
        });
    dialog->open();
}

} // namespace queyu
