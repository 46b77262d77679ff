/*
 * Turns an export file into rows of text cells and hands them to exportTableOf(). The suffix picks
 * the reader: workbooks go through readXlsxSheet(), text files are read whole within the size
 * limit and pass through readExportText(). The first problem ends the reading and is returned at
 * once, so the table is built only from rows that were read to the end.
 */
#include "ExportFile.h"

#include "CsvRecords.h"
#include "LineList.h"
#include "XlsxReader.h"

#include <QFile>
#include <QFileInfo>

namespace queyu {

// Rows are appended without clearing the list first; both problems are found before the first one
// is added.
ExportReading readExportText(const QByteArray &bytes, bool comma, QList<QStringList> *rows)
{
    ExportReading reading;
    std::optional<QString> text = decodeUtf8OrGbk(bytes);
    if (!text) {
        reading.problem = ExportProblem::NotText;
        return reading;
    }
    // A byte-order mark still in the text would become part of the first cell, and in csv stand
    // before its opening quote.
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    if (comma) {
        int unended = 0;
        std::optional<CsvRecords> records = readCsvRecords(*text, &unended);
        if (!records) {
            reading.problem = ExportProblem::NotTable;
            reading.row = unended;
            return reading;
        }
        rows->reserve(records->size());
        // Only the cells are kept, so row numbers counted later are those of records, not of
        // lines.
        for (auto &record : *records)
            rows->append(std::move(record.second));
        return reading;
    }
    const QStringList lines = text->split(u'\n');
    rows->reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A final line break leaves an empty last piece: "a\nb\n" splits into three, and the third
        // is no row. Empty lines further up stay as rows, which keeps row numbers equal to line
        // numbers.
        if (i + 1 == lines.size() && line.isEmpty())
            break;
        rows->append(line.split(u'\t'));
    }
    return reading;
}

ExportReading readExportFile(const QString &path, const QString &sheetName)
{
    ExportReading reading;
    const QString suffix = QFileInfo(path).suffix().toLower();
    QList<QStringList> rows;
    if (suffix == u"xlsx") {
        // Checked before the reader runs, so that a missing path is Unreadable; an error from the
        // reader becomes TooLarge or NotTable.
        if (!QFileInfo(path).isFile()) {
            reading.problem = ExportProblem::Unreadable;
            reading.detail = QFileInfo::exists(path) ? QStringLiteral("not a regular file")
                                                     : QStringLiteral("No such file or directory");
            return reading;
        }
        XlsxSheet sheet = readXlsxSheet(path, XlsxSheetChoice{sheetName, true});
        if (!sheet.error.isEmpty()) {
            // The wording of the reader's message decides between the two problems, so a change to
            // those phrases there has to be made here too.
            reading.problem = sheet.error.contains(u"more than") || sheet.error.contains(u"larger")
                ? ExportProblem::TooLarge
                : ExportProblem::NotTable;
            reading.detail = sheet.error;
            return reading;
        }
        rows = std::move(sheet.rows);
    } else if (suffix == u"csv" || suffix == u"tsv" || suffix == u"txt") {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            reading.problem = ExportProblem::Unreadable;
            reading.detail = QFileInfo::exists(path) && !QFileInfo(path).isFile()
                ? QStringLiteral("not a regular file")
                : file.errorString();
            return reading;
        }
        if (file.size() > kMaxExportFileBytes) {
            reading.problem = ExportProblem::TooLarge;
            reading.detail = QStringLiteral("%1 bytes").arg(kMaxExportFileBytes);
            return reading;
        }
        // One byte more than the limit is asked for, so a file that grew after its size was
        // checked is still noticed.
        const QByteArray bytes = file.read(kMaxExportFileBytes + 1);
        if (bytes.size() > kMaxExportFileBytes) {
            reading.problem = ExportProblem::TooLarge;
            reading.detail = QStringLiteral("%1 bytes").arg(kMaxExportFileBytes);
            return reading;
        }
        reading = readExportText(bytes, suffix == u"csv", &rows);
        if (!reading.ok())
            return reading;
    } else {
        reading.problem = ExportProblem::UnknownFormat;
        reading.detail = suffix;
        return reading;
    }
    return exportTableOf(rows);
}

} // namespace queyu
