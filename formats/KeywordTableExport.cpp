/*
 * Turns keyword rows, or a ready-made spreadsheet table, into CSV or tab-separated text.
 * keywordTableText() supplies the plain text of each keyword cell, and the field helpers then make
 * it fit the format. In CSV, whether a field counts as text or as a number decides if it is
 * guarded against being read as a formula.
 */
#include "KeywordTableExport.h"

#include "SpreadsheetFormula.h"

namespace queyu {

namespace {

QString csvField(QString value, bool text)
{
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A,"b" becomes
    // "'=A,""b""".
    if (text && startsLikeFormula(value))
        value.prepend(u'\'');
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r')
        && !value.contains(u'\n'))
        return value;
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

QString tsvField(QString value)
{
    for (QChar &c : value) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return value;
}

} // namespace

QStringList keywordTableHeader()
{
    return {QStringLiteral("关键词"), QStringLiteral("次数"), QStringLiteral("层级"),
        QStringLiteral("来源")};
}

QString keywordTableNewMark()
{
    return QStringLiteral("新");
}

// The casts from a column number in the loops below rely on the enumerators running from 0 in
// table order.
QString keywordTableText(const MinedKeyword &row, KeywordTableColumn column)
{
    switch (column) {
    case KeywordTableColumn::Keyword:
        return row.keyword;
    case KeywordTableColumn::Count:
        return row.count;
    case KeywordTableColumn::Level:
        return QString::number(row.level);
    case KeywordTableColumn::Query:
        return row.query;
    }
    return {};
}

std::optional<qint64> keywordCountNumber(const QString &count)
{
    bool isNumber = false;
    const qint64 number = count.toLongLong(&isNumber);
    // Writing the number back must give the same text: "007" reads as 7, which differs, so it
    // stays text.
    if (!isNumber || QString::number(number) != count || qAbs(number) > (qint64(1) << 53))
        return std::nullopt;
    return number;
}

QByteArray keywordTableCsv(const MinedKeywordList &rows, const QList<bool> &marks)
{
    // Marks that don't match the rows one to one are ignored as a whole, which keeps marks[r] in
    // range.
    const bool marked = !marks.isEmpty() && marks.size() == rows.size();
    QString out;
    out.reserve(64 * (rows.size() + 1));
    // Header titles are all text. In data rows a count of "-5" is written bare, while "-5%" is no
    // whole number and gets the apostrophe.
    const auto line = [&out](const QStringList &values, bool data) {
        for (int i = 0; i < values.size(); ++i) {
            if (i > 0)
                out += u',';
            // Counts and levels are numbers; a negative one is no formula.
            const bool text = !data || i == int(KeywordTableColumn::Keyword)
                || i == int(KeywordTableColumn::Query) || i == kKeywordTableColumns
                || (i == int(KeywordTableColumn::Count) && !keywordCountNumber(values[i]));
            out += csvField(values[i], text);
        }
        out += QStringLiteral("\r\n");
    };
    line(keywordTableHeader() + (marked ? QStringList{keywordTableNewMark()} : QStringList()),
        false);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList values;
        for (int c = 0; c < kKeywordTableColumns; ++c)
            values.append(keywordTableText(rows[r], KeywordTableColumn(c)));
        if (marked)
            values.append(marks[r] ? keywordTableNewMark() : QString());
        line(values, true);
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QByteArray spreadsheetCsv(const XlsxTable &table)
{
    QString out;
    const auto end = [&out] {
        // Every cell is added with a comma after it, so the last comma is taken off here.
        out.chop(1);
        out += QStringLiteral("\r\n");
    };
    for (const XlsxColumn &column : table.columns)
        out += csvField(column.title, true) + u',';
    end();
    for (qsizetype r = 0; r < table.rowCount; ++r) {
        for (int c = 0; c < table.columns.size(); ++c) {
            const XlsxCell cell = table.cell(r, c);
            // A cell with a number is written from it, with up to 15 significant digits, and its
            // text is ignored.
            out += (cell.number ? QString::number(*cell.number, 'g', 15)
                                : csvField(cell.text, true))
                + u',';
        }
        end();
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

QString keywordTableTsv(const MinedKeywordList &rows)
{
    QString out;
    for (const MinedKeyword &row : rows) {
        for (int c = 0; c < kKeywordTableColumns; ++c) {
            if (c > 0)
                out += u'\t';
            out += tsvField(keywordTableText(row, KeywordTableColumn(c)));
        }
        out += u'\n';
    }
    return out;
}

} // namespace queyu
