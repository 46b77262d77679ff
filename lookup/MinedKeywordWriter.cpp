#include "MinedKeywordWriter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace queyu {

namespace {

struct FormatName
{
    MinedKeywordFormat format;
    const char16_t *name;
};

constexpr FormatName kFormatNames[] = {
    {MinedKeywordFormat::Lines, u"lines"},
    {MinedKeywordFormat::Tsv, u"tsv"},
    {MinedKeywordFormat::Csv, u"csv"},
    {MinedKeywordFormat::Jsonl, u"jsonl"},
    {MinedKeywordFormat::Dot, u"dot"},
};

const QStringList kColumns
    = {QStringLiteral("seed"), QStringLiteral("query"), QStringLiteral("level"),
        QStringLiteral("position"), QStringLiteral("keyword"), QStringLiteral("count")};

QStringList fields(const MinedKeyword &row)
{
    return {row.seed, row.query, QString::number(row.level), QString::number(row.position),
        row.keyword, row.count};
}

QString tsvField(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += u"\\\\";
            break;
        case '\t':
            out += u"\\t";
            break;
        case '\r':
            out += u"\\r";
            break;
        case '\n':
            out += u"\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString csvField(const QString &value)
{
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r')
        && !value.contains(u'\n'))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray tsvLine(const QStringList &values)
{
    QStringList escaped;
    for (const QString &value : values)
        escaped.append(tsvField(value));
    return escaped.join(u'\t').toUtf8() + '\n';
}

QByteArray csvLine(const QStringList &values)
{
    QStringList quoted;
    for (const QString &value : values)
        quoted.append(csvField(value));
    return quoted.join(u',').toUtf8() + "\r\n";
}

// Whether the count is a whole number written plainly (optional minus, digits, no leading zero),
// which goes into JSON as a number, digit for digit, however large.
bool isWholeNumber(const QString &count)
{
    const QStringView digits = QStringView(count).sliced(count.startsWith(u'-') ? 1 : 0);
    return !digits.isEmpty() && (digits.size() == 1 || digits.front() != u'0')
        && std::all_of(
            digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QByteArray jsonLine(const MinedKeyword &row)
{
    QJsonObject object{
        {QStringLiteral("seed"), row.seed},
        {QStringLiteral("query"), row.query},
        {QStringLiteral("level"), row.level},
        {QStringLiteral("position"), row.position},
        {QStringLiteral("keyword"), row.keyword},
    };
    const bool wholeNumber = isWholeNumber(row.count);
    if (!wholeNumber)
        object.insert(QStringLiteral("count"),
            row.count.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(row.count));
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A JSON number may have any number of digits; QJsonValue would round those beyond 64 bits.
    // "count" is the first key in the object's (sorted) order.
    if (wholeNumber)
        line.insert(1, "\"count\":" + row.count.toLatin1() + ',');
    return line + '\n';
}

// A Graphviz quoted string: quotes and backslashes escaped, line breaks as \n.
QByteArray dotString(const QString &text)
{
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += u"\\\"";
            break;
        case '\\':
            out += u"\\\\";
            break;
        case '\n':
            out += u"\\n";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return '"' + out.toUtf8() + '"';
}

} // namespace

std::optional<MinedKeywordFormat> minedKeywordFormatFromName(QStringView name)
{
    for (const FormatName &entry : kFormatNames) {
        if (name == QStringView(entry.name))
            return entry.format;
    }
    return std::nullopt;
}

QStringList minedKeywordFormatNames()
{
    QStringList names;
    for (const FormatName &entry : kFormatNames)
        names.append(QStringView(entry.name).toString());
    return names;
}

MinedKeywordWriter::MinedKeywordWriter(MinedKeywordFormat format)
    : m_format(format)
{ }

QByteArray MinedKeywordWriter::begin()
{
    switch (m_format) {
    case MinedKeywordFormat::Tsv:
        return tsvLine(kColumns);
    case MinedKeywordFormat::Csv:
        return csvLine(kColumns);
    case MinedKeywordFormat::Dot:
        return "digraph keywords {\n"
               "    graph [rankdir=LR];\n"
               "    node [shape=box, style=rounded, fontname=\"Noto Sans CJK SC\"];\n"
               "    edge [fontname=\"Noto Sans CJK SC\", fontsize=10];\n";
    case MinedKeywordFormat::Lines:
    case MinedKeywordFormat::Jsonl:
        break;
    }
    return {};
}

QByteArray MinedKeywordWriter::write(const MinedKeywordList &rows)
{
    QByteArray out;
    for (const MinedKeyword &row : rows) {
        switch (m_format) {
        case MinedKeywordFormat::Lines:
            out += row.keyword.toUtf8() + '\n';
            break;
        case MinedKeywordFormat::Tsv:
            out += tsvLine(fields(row));
            break;
        case MinedKeywordFormat::Csv:
            out += csvLine(fields(row));
            break;
        case MinedKeywordFormat::Jsonl:
            out += jsonLine(row);
            break;
        case MinedKeywordFormat::Dot: {
            // A level-0 expansion hangs off its seed by a dashed edge.
            if (row.level == 0 && row.query != row.seed && !m_dotExpansions.contains(row.query)) {
                m_dotExpansions.insert(row.query);
                const QByteArray seed = dotNode(row.seed, true);
                out += seed;
                out += dotNode(row.query, false);
                out += "    n" + QByteArray::number(m_dotNodes.value(row.seed)) + " -> n"
                    + QByteArray::number(m_dotNodes.value(row.query)) + " [style=dashed];\n";
            }
            out += dotNode(row.query, row.level == 0 && row.query == row.seed);
            out += dotNode(row.keyword, false);
            out += "    n" + QByteArray::number(m_dotNodes.value(row.query)) + " -> n"
                + QByteArray::number(m_dotNodes.value(row.keyword));
            if (!row.count.isEmpty())
                out += " [label=" + dotString(row.count) + ']';
            out += ";\n";
            break;
        }
        }
    }
    return out;
}

QByteArray MinedKeywordWriter::end()
{
    return m_format == MinedKeywordFormat::Dot ? QByteArray("}\n") : QByteArray();
}

QByteArray MinedKeywordWriter::dotNode(const QString &text, bool seed)
{
    if (m_dotNodes.contains(text))
        return {};
    const int number = int(m_dotNodes.size());
    m_dotNodes.insert(text, number);
    QByteArray line = "    n" + QByteArray::number(number) + " [label=" + dotString(text);
    if (seed)
        line += ", style=\"rounded,bold\"";
    return line + "];\n";
}

} // namespace queyu
