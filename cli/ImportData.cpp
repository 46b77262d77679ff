/*
 * Turns the value of --data into a table, and opens the history for code that works on imports.
 * loadImportData() takes a positive plain number as an import's id and anything else as the path
 * of an export file; both ways end in the same ImportData. The ImportDataText functions only build
 * wording, while openImportHistory() and loadImportData() print it through reportLine()
 * themselves, so a caller that gets false or nullopt has nothing left to report.
 */
#include "ImportData.h"

#include "ExportFile.h"
#include "HistoryFile.h"
#include "Messages.h"
#include "OptionReading.h"

#include <QDir>
#include <QFileInfo>

namespace queyu {

QString ImportDataText::problem(const ExportReading &reading, const QString &path)
{
    const QString file = quoted(QDir::toNativeSeparators(path));
    switch (reading.problem) {
    case ExportProblem::None:
        break;
    case ExportProblem::Unreadable:
        return tr("cannot read %1: %2").arg(file, reading.detail);
    case ExportProblem::TooLarge:
        return tr("%1 is larger than an export is read: %2").arg(file, reading.detail);
    case ExportProblem::NotText:
        return tr("%1 is neither UTF-8 nor GBK text").arg(file);
    case ExportProblem::NotTable:
        // A row above 0 points at a quoted cell left open in a text table; with no row, the reason
        // is in detail.
        if (reading.row > 0)
            return tr("%1 is no table: the quoted cell of row %2 does not end")
                .arg(file)
                .arg(reading.row);
        return tr("%1 is no workbook that can be read: %2").arg(file, reading.detail);
    case ExportProblem::UnknownFormat:
        if (reading.detail == u"xls")
            return tr("%1 is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx "
                      "or .csv in Excel or WPS and import that")
                .arg(file);
        return tr("%1 is no .xlsx, .csv or .tsv file").arg(file);
    case ExportProblem::NoKeywordColumn:
        return tr("%1 has no keyword column: no row holds one of the headers 搜索词, 关键词, "
                  "关键字, 词, 搜索关键词")
            .arg(file);
    case ExportProblem::NoRows:
        return tr("%1 has no keyword below its header in row %2").arg(file).arg(reading.row);
    }
    return {};
}

QString ImportDataText::unreadable(const ExportTable &table)
{
    if (table.unreadableCount == 0)
        return {};
    // At most three values are spelled out, while the count in the text is unreadableCount. With 5
    // unreadable values the line says 5, shows three and ends in "..."; with exactly 3 it has no
    // dots.
    constexpr int shown = 3;
    QStringList values;
    for (int i = 0; i < qMin(shown, int(table.unreadable.size())); ++i) {
        const UnreadableValue &value = table.unreadable.at(i);
        // Column and cell are filled in by one arg() call, so a % sign followed by a digit in the
        // column's name is not taken for the place of the cell.
        values.append(tr("row %1 %2 %3").arg(value.row).arg(value.column, quoted(value.cell)));
    }
    QString text
        = tr("%n value(s) could not be read and count as missing: %1", "", table.unreadableCount)
              .arg(values.join(tr(", ")));
    if (table.unreadableCount > shown)
        text += tr("...");
    return text;
}

QString ImportDataText::dataOptionHelp()
{
    return tr("The seller's own numbers: an import kept in the history (its ID, see import "
              "--list) or an export file (.xlsx, .csv, .tsv) read without keeping it.");
}

QCommandLineOption dataOption()
{
    return QCommandLineOption(
        QStringLiteral("data"), ImportDataText::dataOptionHelp(), QStringLiteral("id|file"));
}

bool openImportHistory(const QString &databasePath, bool write, ImportHistory *history)
{
    const QString path = databasePath.isEmpty() ? HistoryFile::defaultPath() : databasePath;
    HistoryFileRefusal refusal;
    if (history->open(path, write ? HistoryAccess::Write : HistoryAccess::Read, &refusal))
        return true;
    reportLine(refusal.noHistory ? ImportDataText::tr("there are no imports in %1 yet")
                                       .arg(quoted(QDir::toNativeSeparators(path)))
                                 : refusal.message);
    return false;
}

std::optional<ImportData> loadImportData(const QString &value, const QString &databasePath)
{
    bool number = false;
    const qint64 id = value.toLongLong(&number);
    // "3" is an import; "0", "-3", "+3", "12.csv" and a number too large for qint64 are taken as
    // paths. A file whose name is only digits can be given as ./12, which does not parse as a
    // number.
    if (number && id > 0 && !value.startsWith(u'+')) {
        ImportHistory history;
        if (!openImportHistory(databasePath, false, &history))
            return std::nullopt;
        ImportData data;
        ImportInfo info;
        bool found = false;
        const SqliteStatus status = ImportStore(history.db()).load(id, &info, &data.table, &found);
        // A failed read and an id that is not there are told apart: status covers the database,
        // found covers the import.
        if (!status.ok()) {
            reportLine(ImportDataText::tr("cannot read the imports of the history: %1")
                           .arg(status.message));
            return std::nullopt;
        }
        if (!found) {
            reportLine(ImportDataText::tr("there is no import %1 (see import --list)").arg(id));
            return std::nullopt;
        }
        data.source = ImportDataText::tr("import %1 (%2)").arg(id).arg(info.fileName);
        return data;
    }
    ExportReading reading = readExportFile(value);
    if (!reading.ok()) {
        reportLine(ImportDataText::problem(reading, value));
        return std::nullopt;
    }
    const QString unreadable = ImportDataText::unreadable(reading.table);
    // Cells that could not be read are only a warning here; the table is returned all the same.
    if (!unreadable.isEmpty())
        reportLine(unreadable);
    return ImportData{QDir::toNativeSeparators(value), std::move(reading.table)};
}

} // namespace queyu
