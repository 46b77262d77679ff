/*
 * Turns the bytes of a saved keyword table back into MinedKeyword rows. readMinedKeywords decodes
 * the whole text as UTF-8, then picks the format from its first character or first line. The tsv
 * and csv branches and readJsonl each bring a line or record down to six strings, which rowOf
 * checks and converts. Rows collect in a local list that is moved into the result only after the
 * last one passes, so a refusal partway leaves rows at nullopt beside its error.
 */
#include "MinedKeywordReader.h"

#include "CsvRecords.h"
#include "SpreadsheetFormula.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <utility>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(MinedKeywordReader)
};
} // namespace

namespace queyu {

namespace {

// The column order is the one rowOf indexes by.
const QString kTsvHeader = QStringLiteral("seed\tquery\tlevel\tposition\tkeyword\tcount");
const QString kCsvHeader = QStringLiteral("seed,query,level,position,keyword,count");

QString lineError(int line, const QString &why)
{
    return Tr::tr("line %1: %2").arg(line).arg(why);
}

// Lines ending at LF or CRLF, each with its number from 1.
QList<std::pair<int, QStringView>> splitLines(QStringView text)
{
    // The views point into text, which must outlive the list. Text ending in LF gives one more,
    // empty line, which callers skip.
    QList<std::pair<int, QStringView>> lines;
    int number = 0;
    for (QStringView line : text.split(u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.append({number, line});
    }
    return lines;
}

// Undoes the escapes in one pass from the left, so an escaped backslash followed by t gives a
// backslash and a t, not a tab.
QString tsvValue(QStringView field)
{
    QString value;
    value.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash that ends the field has nothing to escape and stays as it is.
        if (field[i] != u'\\' || i + 1 == field.size()) {
            value += field[i];
            continue;
        }
        const QChar next = field[++i];
        switch (next.unicode()) {
        case '\\':
            value += u'\\';
            break;
        case 't':
            value += u'\t';
            break;
        case 'r':
            value += u'\r';
            break;
        case 'n':
            value += u'\n';
            break;
        default:
            // An unknown escape keeps its backslash, so \x1B stays those four characters.
            value += u'\\';
            value += next;
            break;
        }
    }
    return value;
}

// The cell without the ' that guards a formula.
QString unguarded(QString cell)
{
    // Only a ' before formula-like text goes: '=1+1 becomes =1+1, while 'abc keeps its quote.
    if (cell.startsWith(u'\'') && startsLikeFormula(QStringView(cell).sliced(1)))
        cell.remove(0, 1);
    return cell;
}

// A row from its six fields; nullopt and *error when a number is wrong.
std::optional<MinedKeyword> rowOf(const QStringList &fields, int line, QString *error)
{
    if (fields.size() != 6) {
        *error = lineError(line, Tr::tr("%1 fields, not the 6 of a row").arg(fields.size()));
        return std::nullopt;
    }
    MinedKeyword row;
    bool levelOk = false;
    bool positionOk = false;
    row.seed = fields[0];
    row.query = fields[1];
    row.level = fields[2].toInt(&levelOk);
    row.position = fields[3].toInt(&positionOk);
    row.keyword = fields[4];
    row.count = fields[5];
    // toInt gives 0 for text or a number too large for int, and 0 is a valid level, so the flags
    // must be tested as well as the ranges.
    if (!levelOk || row.level < 0 || !positionOk || row.position < 1) {
        *error = lineError(line, Tr::tr("the level or position is no number of a row"));
        return std::nullopt;
    }
    return row;
}

MinedKeywordReading readJsonl(QStringView text)
{
    MinedKeywordReading reading;
    MinedKeywordList rows;
    // The writer puts a count that is a whole number first, as a JSON number of any length.
    static const QRegularExpression wholeCount(QStringLiteral("^\\{\"count\":(-?[0-9]+),"));
    for (const auto &[number, line] : splitLines(text)) {
        if (line.trimmed().isEmpty())
            continue;
        // Qt's JSON reader drops a U+FEFF that starts a string; written as an escape, it stays.
        // Outside a string it is no JSON either way.
        QByteArray json = line.toUtf8();
        json.replace("\xEF\xBB\xBF", "\\ufeff");
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
        // Also false after a parse error, which leaves a null document.
        if (!document.isObject()) {
            reading.error = lineError(number, Tr::tr("not a JSON object"));
            return reading;
        }
        const QJsonObject object = document.object();
        const QJsonValue count = object.value(QStringLiteral("count"));
        QString countText = count.isString() ? count.toString() : QString();
        if (count.isDouble()) {
            // The digits come from the raw line, because a double would round a long count. Other
            // numbers, such as 1.5, go through the double.
            const QRegularExpressionMatch match = wholeCount.match(line.toString());
            countText = match.hasMatch() ? match.captured(1) : QString::number(count.toDouble());
        }
        // A level or position that is missing or no whole number becomes -1, which rowOf refuses.
        const QStringList fields{object.value(QStringLiteral("seed")).toString(),
            object.value(QStringLiteral("query")).toString(),
            QString::number(object.value(QStringLiteral("level")).toInt(-1)),
            QString::number(object.value(QStringLiteral("position")).toInt(-1)),
            object.value(QStringLiteral("keyword")).toString(), countText};
        const std::optional<MinedKeyword> row = rowOf(fields, number, &reading.error);
        // toString() turns a missing keyword into empty text, which rowOf accepts, so its type is
        // checked here.
        if (!row || !object.value(QStringLiteral("keyword")).isString()) {
            if (row)
                reading.error = lineError(number, Tr::tr("no keyword"));
            return reading;
        }
        rows.append(*row);
    }
    reading.rows = std::move(rows);
    return reading;
}

} // namespace

MinedKeywordReading readMinedKeywords(QByteArrayView bytes)
{
    MinedKeywordReading reading;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy result; converting it to QString runs the decoding, so hasError() is
    // meaningful only after this line.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        reading.error = Tr::tr("the file is not UTF-8 text");
        return reading;
    }
    const QStringView start = QStringView(text).trimmed();
    // Passes text rather than start, so that leading blank lines still count in line numbers.
    if (start.startsWith(u'{'))
        return readJsonl(text);
    // Without a line break indexOf() gives -1 and left() takes the whole text, so a lone header is
    // recognised.
    const QStringView firstLine = QStringView(text).left(text.indexOf(u'\n')).trimmed();
    MinedKeywordList rows;
    if (firstLine == kTsvHeader) {
        for (const auto &[number, line] : splitLines(text)) {
            if (number == 1 || line.isEmpty())
                continue;
            QStringList fields;
            for (QStringView field : line.split(u'\t'))
                fields.append(unguarded(tsvValue(field)));
            const std::optional<MinedKeyword> row = rowOf(fields, number, &reading.error);
            if (!row)
                return reading;
            rows.append(*row);
        }
    } else if (firstLine == kCsvHeader) {
        int unended = 0;
        // Takes the whole text, since a quoted cell may hold line breaks.
        const std::optional<CsvRecords> records = readCsvRecords(text, &unended);
        if (!records) {
            reading.error = lineError(unended, Tr::tr("a quoted cell does not end"));
            return reading;
        }
        for (const auto &[number, cells] : *records) {
            if (number == 1 || (cells.size() == 1 && cells[0].isEmpty()))
                continue;
            QStringList fields;
            for (const QString &cell : cells)
                fields.append(unguarded(cell));
            const std::optional<MinedKeyword> row = rowOf(fields, number, &reading.error);
            if (!row)
                return reading;
            rows.append(*row);
        }
    } else if (!start.isEmpty()) {
        reading.error = Tr::tr("not a tsv, csv or jsonl file of queyuxingpan-cli (it starts "
                               "with no header line of one: seed, query, level, position, "
                               "keyword, count)");
        return reading;
    }
    // Blank text also arrives here and gives an empty list, not nullopt.
    reading.rows = std::move(rows);
    return reading;
}

} // namespace queyu
