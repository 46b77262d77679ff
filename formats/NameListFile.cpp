#include "NameListFile.h"

#include "CsvRecords.h"
#include "LineList.h"
#include "XlsxReader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace queyu {

namespace {

// The titles a table of names or keywords gives its first column: a seller's own tables, the
// shops' and tools' exports, and this program's (the window's 关键词, the command line's seed).
const char16_t *const kColumnTitles[] = {u"宝贝名称", u"宝贝标题", u"名称", u"商品名称",
    u"商品标题", u"商品名", u"产品名称", u"品名", u"标题", u"关键词", u"关键字", u"搜索词",
    u"热搜词", u"长尾词", u"词根", u"核心词", u"词", u"名字", u"name", u"names", u"keyword",
    u"keywords", u"title", u"query", u"seed", u"word", u"words"};

// The rows' names: the first cells cleaned, blank ones and repeats left out, and a first row
// that is a header; reading.header says which it was.
void takeNamesOfColumn(const QList<QStringList> &rows, NameListReading &reading)
{
    QSet<QString> seen;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString name = cleanListEntry(rows[r].value(0));
        if (r == 0 && isColumnTitle(name)) {
            reading.header = name;
            continue;
        }
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            reading.names.append(name);
        }
    }
}

NameListReading workbookNames(const QString &path)
{
    NameListReading reading;
    const XlsxSheet sheet = readXlsxFirstSheet(path, {0}); // names are the first column
    if (!sheet.error.isEmpty()) {
        reading.problem = NameListProblem::NotWorkbook;
        reading.detail = sheet.error;
        return reading;
    }
    takeNamesOfColumn(sheet.rows, reading);
    return reading;
}

// The problem of a list's lines.
NameListProblem problemOf(LineListProblem problem)
{
    switch (problem) {
    case LineListProblem::None:
        break;
    case LineListProblem::NotUtf8:
        return NameListProblem::NotText;
    case LineListProblem::Nul:
        return NameListProblem::HoldsNul;
    case LineListProblem::MixedEncodings:
        return NameListProblem::MixedEncodings;
    }
    return NameListProblem::None;
}

NameListReading csvNames(const QByteArray &bytes)
{
    NameListReading reading;
    // Lines as a text list would have them, to name a refused one.
    const LineList lines = readLineListUtf8OrGbk(bytes);
    const std::optional<QString> text = decodeUtf8OrGbk(bytes);
    if (lines.problem != LineListProblem::None || !text) {
        reading.problem = lines.problem == LineListProblem::None ? NameListProblem::NotText
                                                                 : problemOf(lines.problem);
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
    takeNamesOfColumn(rows, reading);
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

// What device holds, within limits; nullopt with reading's problem set when it cannot be read
// or passes them.
std::optional<QByteArray> readList(
    QIODevice &device, const ReadLimits &limits, NameListReading &reading)
{
    BoundedRead read = readBounded(device, limits);
    switch (read.problem) {
    case BoundedReadProblem::None:
        return std::move(read.bytes);
    case BoundedReadProblem::Unreadable:
        reading.problem = NameListProblem::Unreadable;
        reading.detail = read.detail;
        break;
    case BoundedReadProblem::TooLarge:
        reading.problem = NameListProblem::TooLarge;
        break;
    case BoundedReadProblem::LineTooLong:
        reading.problem = NameListProblem::LineTooLong;
        reading.line = read.line;
        break;
    case BoundedReadProblem::Nul:
        reading.problem = NameListProblem::HoldsNul;
        reading.line = read.line;
        break;
    case BoundedReadProblem::NotUtf8: // names may be GBK: never asked for
        reading.problem = NameListProblem::NotText;
        break;
    }
    return std::nullopt;
}

} // namespace

bool isColumnTitle(QStringView cell)
{
    QString title = cleanListEntry(cell);
    // A cell of a CSV line read as text keeps its quotes.
    if (title.size() >= 2 && title.startsWith(u'"') && title.endsWith(u'"'))
        title = cleanListEntry(QStringView(title).sliced(1, title.size() - 2));
    for (const char16_t *known : kColumnTitles) {
        if (title.compare(QStringView(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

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
    const std::optional<QByteArray> bytes
        = readList(file, ReadLimits{kMaxNameListFileBytes, kMaxListLineBytes, true}, reading);
    if (!bytes)
        return reading;
    if (suffix == u"csv")
        return csvNames(*bytes);
    // Each name once: there are never more distinct ones than bytes.
    return readNameLines(*bytes, kMaxNameListFileBytes);
}

NameListReading readNameLinesFile(
    const QString &path, qsizetype maxDistinct, const ReadLimits &limits)
{
    NameListReading reading;
    QFile file(path);
    if (!openList(file, reading))
        return reading;
    return readNameLines(file, maxDistinct, limits);
}

NameListReading readNameLines(QIODevice &device, qsizetype maxDistinct, const ReadLimits &limits)
{
    NameListReading reading;
    const std::optional<QByteArray> bytes = readList(device, limits, reading);
    if (!bytes)
        return reading;
    return readNameLines(*bytes, maxDistinct);
}

NameListReading readNameLines(QByteArrayView bytes, qsizetype maxDistinct)
{
    NameListReading reading;
    // One more than kept, in case the first is a header.
    LineList list = readLineListUtf8OrGbk(bytes, maxDistinct < 0 ? -1 : maxDistinct + 1);
    reading.line = list.problemLine;
    reading.problem = problemOf(list.problem);
    if (reading.problem != NameListProblem::None)
        return reading;
    reading.names = std::move(list.lines);
    // A table saved as text: the first line's first cell, up to a comma or tab, is a title.
    if (!reading.names.isEmpty()) {
        static const QRegularExpression cellEnd(QStringLiteral("[,\t，]"));
        const QString &first = reading.names.constFirst();
        if (isColumnTitle(first.section(cellEnd, 0, 0))) {
            reading.header = first;
            reading.names.removeFirst();
        }
    }
    if (maxDistinct >= 0 && reading.names.size() > maxDistinct)
        reading.names.resize(maxDistinct);
    return reading;
}

} // namespace queyu
