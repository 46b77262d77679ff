#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// The names or suffixes of the file at path, read as readNameListFile() reads them (a text file
// one a line, the first column of a .csv or of an .xlsx's first sheet). nullopt when it cannot be
// read, with *error saying why in Chinese, naming the file. *header, when given, is set to the
// first row left out as a table's header (empty when there was none).
std::optional<QStringList> readListFileToImport(
    const QString &path, QString *error, QString *header = nullptr);

// The names box after names were added from a file: the names typed (one a line, blank ones left
// out) and then those of imported they do not hold yet, one a line; and what the page says of it
// ("已导入 3 个名称", with how many were there already and the header left out, when not empty).
struct ImportedNames
{
    QString text;
    QString said;
};
ImportedNames addImportedNames(
    const QString &typed, const QStringList &imported, const QString &header = {});

} // namespace queyu
