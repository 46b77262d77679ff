/*
 * Splits CSV text in one pass, character by character, with a flag for being inside quotes.
 * Finished cells gather in a list that becomes a record at each line feed, and what is left at the
 * end forms a last record.
 */
#include "CsvRecords.h"

#include <utility>

namespace queyu {

std::optional<CsvRecords> readCsvRecords(QStringView text, int *unendedLine)
{
    CsvRecords records;
    QStringList cells;
    QString cell;
    int line = 1;
    int recordLine = 1;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                cell += c;
            }
            continue;
        }
        if (c == u'"' && cell.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == u',') {
            cells.append(std::exchange(cell, {}));
            wasQuoted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            // Drops only the CR of a CRLF; the LF then ends the record.
            continue;
        } else if (c == u'\n') {
            cells.append(std::exchange(cell, {}));
            records.append({recordLine, std::exchange(cells, {})});
            wasQuoted = false;
            recordLine = ++line;
        } else {
            cell += c;
        }
    }
    if (quoted) {
        if (unendedLine)
            *unendedLine = recordLine;
        return std::nullopt;
    }
    // Text without a final line break still has a record pending; "a," gives "a" and an empty
    // cell.
    if (!cell.isEmpty() || !cells.isEmpty()) {
        cells.append(cell);
        records.append({recordLine, cells});
    }
    return records;
}

} // namespace queyu
