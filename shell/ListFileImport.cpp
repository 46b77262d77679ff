/*
 * Turns a list file into names for a text box, and merges such names into what was typed there.
 * Reading is left to readNameListFile(); the code here puts its problem codes into Chinese
 * sentences for the user. Neither function keeps any state.
 */
#include "ListFileImport.h"

#include "LineList.h"
#include "NameListFile.h"

#include <QFileInfo>
#include <QSet>

namespace queyu {

std::optional<QStringList> readListFileToImport(const QString &path, QString *error)
{
    const NameListReading reading = readNameListFile(path);
    const QString name = QFileInfo(path).fileName();
    switch (reading.problem) {
    case NameListProblem::None:
        return reading.names;
    case NameListProblem::Unreadable:
        *error = QStringLiteral("无法读取 %1：%2").arg(name, reading.detail);
        break;
    case NameListProblem::TooLarge:
        *error = QStringLiteral("%1 太大，不是名称列表").arg(name);
        break;
    case NameListProblem::NotText:
        *error
            = QStringLiteral("%1 不是 UTF-8 或 GBK 文本（第 %2 行）").arg(name).arg(reading.line);
        break;
    case NameListProblem::HoldsNul:
        *error = QStringLiteral("%1 不是文本文件").arg(name);
        break;
    case NameListProblem::NotWorkbook:
        *error = QStringLiteral("%1 不是能读取的 Excel 工作簿（%2）").arg(name, reading.detail);
        break;
    }
    // Each problem case above breaks to here after writing *error, so error must point to a
    // string.
    return std::nullopt;
}

ImportedNames addImportedNames(const QString &typed, const QStringList &imported)
{
    QStringList all = readLineList(typed.toUtf8()).lines;
    const QSet<QString> known(all.cbegin(), all.cend());
    qsizetype added = 0;
    for (const QString &name : imported) {
        if (!known.contains(name)) {
            all.append(name);
            ++added;
        }
    }
    ImportedNames result;
    result.text = all.join(u'\n');
    // With A and B typed and B, C, D imported, added is 2 of 3: the text becomes A, B, C, D and
    // the message reports 2 imported and 1 already there.
    result.said = added == imported.size()
        ? QStringLiteral("已导入 %1 个名称").arg(added)
        : QStringLiteral("已导入 %1 个名称（%2 个已有，未重复添加）")
              .arg(added)
              .arg(imported.size() - added);
    return result;
}

} // namespace queyu
