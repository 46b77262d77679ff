/*
 * Writes a table of data as an Excel workbook or in one of the plain formats. Either way the bytes
 * are complete before they are handed to writeWholeOutput, whose result is the exit status.
 */
#include "DataOutput.h"

#include "Messages.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "TableOutput.h"

namespace queyu {

int DataOutput::write(
    const DataTable &table, const DataOutputSettings &settings, const QString &heading)
{
    if (settings.workbook) {
        QString error;
        const XlsxTable sheet = dataXlsxTable(table);
        const std::optional<QByteArray> workbook = xlsxWorkbook(sheet, &error);
        // Returning here leaves the output file untouched, as nothing has been written yet.
        if (!workbook) {
            reportLine(
                tr("cannot write the workbook %1: %2").arg(quoted(settings.outputPath), error));
            return kOutputFailed;
        }
        return writeWholeOutput(settings.outputPath, *workbook, sheet.rowCount);
    }
    const TableOutputStart output = tableOutputStart(settings.outputPath,
        {settings.csvSafe, settings.csvRaw}, settings.format == RootWordFormat::Csv);
    const MinedKeywordWriterOptions &options = output.options;
    QByteArray out = output.start;
    // The other formats get no heading, since a program reading them would take it for a row.
    if (settings.format == RootWordFormat::Text && !heading.isEmpty()) {
        // Lines are cleaned one at a time so that the heading's own breaks survive: "A\nB" gives
        // two lines, then the blank line that sets off the table.
        for (const QString &line : heading.split(u'\n'))
            out += (oneLineText(line, options.escapeControls) + u'\n').toUtf8();
        out += '\n';
    }
    out += writeDataTable(table, settings.format, options);
    return writeWholeOutput(settings.outputPath, out, table.rows.size());
}

} // namespace queyu
