/*
 * Gives the user an editable copy of a shipped word list and reads the words from it. The first
 * use copies the shipped file, later ones read what the user made of it. Both public functions
 * take the path from copyPath(), so the path shown is the one read.
 */
#include "EditableWordList.h"

#include "UserWordLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace queyu {

namespace {

QString copyPath(const QString &fileName)
{
    return userWordListPath(fileName);
}

} // namespace

QString editableWordListPath(const QString &fileName)
{
    return QDir::toNativeSeparators(copyPath(fileName));
}

EditableWordList editableWordList(ShippedWordList which, const QString &fileName)
{
    EditableWordList list;
    const QString path = copyPath(fileName);
    const QString folder = QFileInfo(path).absolutePath();
    list.path = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        // The copy is the user's from now on: writable, whatever the resource's rights.
        QDir().mkpath(folder);
        if (QFile::copy(shippedWordListPath(which), path))
            QFile::setPermissions(path,
                QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                    | QFile::ReadGroup | QFile::ReadOther);
    }
    WordListReading reading = readWordListFile(path);
    if (reading.list) {
        list.words = std::move(*reading.list);
        return list;
    }
    // The unreadable file is left as it is, so that once repaired it is read again at the next
    // call.
    list.words = shippedWordList(which);
    list.problem = QStringLiteral("无法读取词表 %1，已用内置的词表").arg(list.path);
    return list;
}

} // namespace queyu
