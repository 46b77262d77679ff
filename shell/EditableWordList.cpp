#include "EditableWordList.h"

#include "WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace queyu {

EditableWordList editableWordList(ShippedWordList which, const QString &fileName)
{
    EditableWordList list;
    const QString folder = QFileInfo(openWindowSettings()->fileName()).absolutePath();
    const QString path = QDir(folder).filePath(fileName);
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
    list.words = shippedWordList(which);
    list.problem = QStringLiteral("无法读取词表 %1，已用内置的词表").arg(list.path);
    return list;
}

} // namespace queyu
