#include "NameListFile.h"

#include "CsvRecords.h"
#include "KeywordTableExport.h"
#include "LineList.h"
#include "XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace queyu {

namespace {

// The names among the first cells of a table's rows: cleaned, blank ones and repeats left out,
// and the header of an exported table too.
QStringList namesOfColumn(const QList<QStringList> &rows)
{
    QStringList names;
    QSet<QString> seen;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString name = cleanListEntry(rows[r].value(0));
        if (r == 0 && name == keywordTableHeader().first())
            continue;
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

NameListReading workbookNames(const QString &path)
{
    NameListReading reading;
    const XlsxSheet sheet = readXlsxFirstSheet(path);
    if (!sheet.error.isEmpty()) {
        reading.problem = NameListProblem::NotWorkbook;
        reading.detail = sheet.error;
        return reading;
    }
    reading.names = namesOfColumn(sheet.rows);
    return reading;
}

NameListReading csvNames(const QByteArray &bytes)
{
    NameListReading reading;
    // Lines as a text list would have them, to name a refused one.
    const LineList lines = readLineListUtf8OrGbk(bytes);
    const std::optional<QString> text = decodeUtf8OrGbk(bytes);
    if (lines.problem != LineListProblem::None || !text) {
        reading.problem = lines.problem == LineListProblem::Nul ? NameListProblem::HoldsNul
                                                                : NameListProblem::NotText;
        reading.line = lines.problemLine;
        return reading;
    }
    int unended = 0;
    const std::optional<CsvRecords> records = readCsvRecords(*text, &unended);
    QList<QStringList> rows;
    if (records) {
        for (const auto &record : *records)
            rows.append(record.second);
    } else {
        // A quote that never ends: the first cells of the lines, as a person reads them.
        for (const QString &line : lines.lines)
            rows.append(QStringList{line.section(u',', 0, 0)});
    }
    reading.names = namesOfColumn(rows);
    return reading;
}

} // namespace

NameListReading readNameListFile(const QString &path)
{
    NameListReading reading;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.problem = NameListProblem::Unreadable;
        reading.detail = file.errorString();
        return reading;
    }
    if (file.size() > kMaxNameListFileBytes) {
        reading.problem = NameListProblem::TooLarge;
        return reading;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx") {
        file.close();
        return workbookNames(path);
    }
    const QByteArray bytes = file.read(kMaxNameListFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        reading.problem = NameListProblem::Unreadable;
        reading.detail = file.errorString();
        return reading;
    }
    if (bytes.size() > kMaxNameListFileBytes) {
        reading.problem = NameListProblem::TooLarge;
        return reading;
    }
    if (suffix == u"csv")
        return csvNames(bytes);
    // Each name once: there are never more distinct ones than bytes.
    const LineList list = readLineListUtf8OrGbk(bytes, kMaxNameListFileBytes);
    reading.line = list.problemLine;
    switch (list.problem) {
    case LineListProblem::None:
        reading.names = list.lines;
        break;
    case LineListProblem::NotUtf8:
        reading.problem = NameListProblem::NotText;
        break;
    case LineListProblem::Nul:
        reading.problem = NameListProblem::HoldsNul;
        break;
    }
    return reading;
}

} // namespace queyu
