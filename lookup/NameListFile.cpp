#include "NameListFile.h"

#include "CsvRecords.h"
#include "KeywordTableExport.h"
#include "LineList.h"
#include "XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>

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

// Opens file to read; false with reading's problem set when it cannot be.
bool openList(QFile &file, NameListReading &reading)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    reading.problem = NameListProblem::Unreadable;
    reading.detail = file.errorString();
    return false;
}

// What the open file holds, at most maxBytes + 1 of it (all of it when maxBytes is below 0);
// nullopt with reading's problem set when it cannot be read.
std::optional<QByteArray> readList(QFile &file, qint64 maxBytes, NameListReading &reading)
{
    QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        reading.problem = NameListProblem::Unreadable;
        reading.detail = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

NameListReading readNameListFile(const QString &path)
{
    NameListReading reading;
    QFile file(path);
    if (!openList(file, reading))
        return reading;
    if (file.size() > kMaxNameListFileBytes) {
        reading.problem = NameListProblem::TooLarge;
        return reading;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx") {
        file.close();
        return workbookNames(path);
    }
    const std::optional<QByteArray> bytes = readList(file, kMaxNameListFileBytes, reading);
    if (!bytes)
        return reading;
    if (bytes->size() > kMaxNameListFileBytes) {
        reading.problem = NameListProblem::TooLarge;
        return reading;
    }
    if (suffix == u"csv")
        return csvNames(*bytes);
    // Each name once: there are never more distinct ones than bytes.
    return readNameLines(*bytes, kMaxNameListFileBytes);
}

NameListReading readNameLinesFile(const QString &path, qsizetype maxDistinct)
{
    NameListReading reading;
    QFile file(path);
    if (!openList(file, reading))
        return reading;
    const std::optional<QByteArray> bytes = readList(file, -1, reading);
    if (!bytes)
        return reading;
    return readNameLines(*bytes, maxDistinct);
}

NameListReading readNameLines(QByteArrayView bytes, qsizetype maxDistinct)
{
    NameListReading reading;
    LineList list = readLineListUtf8OrGbk(bytes, maxDistinct);
    reading.line = list.problemLine;
    switch (list.problem) {
    case LineListProblem::None:
        reading.names = std::move(list.lines);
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
