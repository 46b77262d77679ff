#include "ListFileImport.h"

#include "LineList.h"
#include "NameListFile.h"

#include <QFileInfo>
#include <QSet>

namespace queyu {

std::optional<QStringList> readListFileToImport(
    const QString &path, QString *error, QString *header)
{
    const NameListReading reading = readNameListFile(path);
    const QString name = QFileInfo(path).fileName();
    switch (reading.problem) {
    case NameListProblem::None:
        if (header)
            *header = reading.header;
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
    case NameListProblem::LineTooLong:
        *error = QStringLiteral("%1 的第 %2 行太长，不是名称列表").arg(name).arg(reading.line);
        break;
    case NameListProblem::MixedEncodings:
        *error = QStringLiteral("%1 混用了两种编码：全文按 GBK 读取，第 %2 行却是 UTF-8 文本"
                                "（是否把不同编码的文件拼接在了一起？）。请把它另存为同一种编码")
                     .arg(name)
                     .arg(reading.line);
        break;
    }
    return std::nullopt;
}

ImportedNames addImportedNames(
    const QString &typed, const QStringList &imported, const QString &header)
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
    result.said = added == imported.size()
        ? QStringLiteral("已导入 %1 个名称").arg(added)
        : QStringLiteral("已导入 %1 个名称（%2 个已有，未重复添加）")
              .arg(added)
              .arg(imported.size() - added);
    if (!header.isEmpty())
        result.said += QStringLiteral("，第一行“%1”是表头，未导入").arg(header);
    return result;
}

} // namespace queyu
