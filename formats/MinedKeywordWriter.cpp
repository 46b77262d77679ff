#include "MinedKeywordWriter.h"

#include "SpreadsheetFormula.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether some unit of the text is a surrogate.
bool hasSurrogate(QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *end = at + text.size();
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    for (; end - at >= 8; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, mask), surrogate)) != 0)
            return true;
    }
#endif
    for (; at < end; ++at) {
        if ((*at & 0xF800) == 0xD800)
            return true;
    }
    return false;
}

// Whether the text may hold something backslashEscaped rewrites: a control character (C0 or C1,
// DEL included) or a backslash. False means the text is written as it is.
bool mayNeedEscape(QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *end = at + text.size();
#if defined(__SSE2__)
    const __m128i lastC0 = _mm_set1_epi16(0x1F);
    const __m128i del = _mm_set1_epi16(0x7F);
    const __m128i c1Span = _mm_set1_epi16(0x9F - 0x7F);
    const __m128i backslash = _mm_set1_epi16('\\');
    const __m128i zero = _mm_setzero_si128();
    for (; end - at >= 8; at += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        // Unsigned: u <= 0x1F, and 0x7F <= u <= 0x9F as (u - 0x7F) <= 0x20 with wrap-around.
        const __m128i c0 = _mm_cmpeq_epi16(_mm_subs_epu16(units, lastC0), zero);
        const __m128i c1 = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(units, del), c1Span), zero);
        const __m128i found = _mm_or_si128(_mm_or_si128(c0, c1), _mm_cmpeq_epi16(units, backslash));
        if (_mm_movemask_epi8(found) != 0)
            return true;
    }
#endif
    for (; at < end; ++at) {
        if (*at < 0x20 || (*at >= 0x7F && *at <= 0x9F) || *at == '\\')
            return true;
    }
    return false;
}

} // namespace

QString wellFormedText(const QString &text)
{
    if (!hasSurrogate(text))
        return text;
    QString out;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (out.isNull())
            out = QString(text.constData(), size);
        out[i] = QChar::ReplacementCharacter;
    }
    return out.isNull() ? text : out;
}

namespace {

QStringList fields(const MinedKeyword &row)
{
    return {wellFormedText(row.seed), wellFormedText(row.query), QString::number(row.level),
        QString::number(row.position), wellFormedText(row.keyword), wellFormedText(row.count)};
}

// A control character that a terminal would act on rather than show. Tab, CR and LF are left to
// each format, which writes them its own way.
bool isHiddenControl(char16_t c)
{
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || (c >= 0x7F && c <= 0x9F);
}

QString hexEscape(char16_t c)
{
    return QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
}

// Backslash, CR and LF (and tab when asked) written as \\, \r, \n (\t); hidden controls as \xHH
// when asked.
QString backslashEscaped(const QString &value, bool escapeTab, bool escapeControls)
{
    if (!mayNeedEscape(value))
        return value;
    const bool plain = std::none_of(value.cbegin(), value.cend(), [&](QChar c) {
        const char16_t u = c.unicode();
        return u == '\\' || u == '\r' || u == '\n' || (escapeTab && u == '\t')
            || (escapeControls && isHiddenControl(u));
    });
    if (plain)
        return value; // shared, not copied
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += u"\\\\";
            break;
        case '\t':
            out += escapeTab ? QStringView(u"\\t") : QStringView(u"\t");
            break;
        case '\r':
            out += u"\\r";
            break;
        case '\n':
            out += u"\\n";
            break;
        default:
            if (escapeControls && isHiddenControl(c.unicode()))
                out += hexEscape(c.unicode());
            else
                out += c;
        }
    }
    return out;
}

// A plain decimal number, which a spreadsheet reads as a number and never as a formula.
bool isPlainNumber(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return pattern.match(value).hasMatch();
}

// The value with a ' before it when guardFormulas is asked and a spreadsheet would run it.
QString guarded(const QString &value, const MinedKeywordWriterOptions &options)
{
    if (!options.guardFormulas || !startsLikeFormula(value) || isPlainNumber(value))
        return value;
    return u'\'' + value;
}

QString csvField(QString value, const MinedKeywordWriterOptions &options)
{
    value = guarded(value, options);
    if (options.escapeControls) {
        QString shown;
        for (QChar c : value)
            shown += isHiddenControl(c.unicode()) ? hexEscape(c.unicode()) : QString(c);
        value = shown;
    }
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r')
        && !value.contains(u'\n'))
        return value;
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

// Appends the text in UTF-8 to out, without a string of its own in between. The text holds no
// lone surrogate (wellFormedText).
void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size() * 3); // the most UTF-8 a UTF-16 unit can take
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *end = encoder.appendToBuffer(out.data() + start, text);
    out.resize(end - out.constData());
}

void appendTsvLine(
    QByteArray &out, const QStringList &values, const MinedKeywordWriterOptions &options)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += '\t';
        appendUtf8(
            out, backslashEscaped(guarded(values.at(i), options), true, options.escapeControls));
    }
    out += '\n';
}

// A whole number in decimal, appended without a string of its own.
void appendNumber(QByteArray &out, int number)
{
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, written.ptr - digits);
}

// A row as appendTsvLine writes fields(row), field by field, without the list in between.
void appendTsvRow(
    QByteArray &out, const MinedKeyword &row, const MinedKeywordWriterOptions &options)
{
    const auto text = [&](const QString &value) {
        appendUtf8(out,
            backslashEscaped(
                guarded(wellFormedText(value), options), true, options.escapeControls));
    };
    text(row.seed);
    out += '\t';
    text(row.query);
    out += '\t';
    appendNumber(out, row.level);
    out += '\t';
    appendNumber(out, row.position);
    out += '\t';
    text(row.keyword);
    out += '\t';
    text(row.count);
    out += '\n';
}

QByteArray tsvLine(const QStringList &values, const MinedKeywordWriterOptions &options)
{
    QByteArray out;
    appendTsvLine(out, values, options);
    return out;
}

void appendCsvLine(
    QByteArray &out, const QStringList &values, const MinedKeywordWriterOptions &options)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        appendUtf8(out, csvField(values.at(i), options));
    }
    out += "\r\n";
}

QByteArray csvLine(const QStringList &values, const MinedKeywordWriterOptions &options)
{
    QByteArray out;
    appendCsvLine(out, values, options);
    return out;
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

QByteArray jsonLine(const MinedKeyword &row, const MinedKeywordWriterOptions &options)
{
    QJsonObject object{
        {QStringLiteral("seed"), wellFormedText(row.seed)},
        {QStringLiteral("query"), wellFormedText(row.query)},
        {QStringLiteral("level"), row.level},
        {QStringLiteral("position"), row.position},
        {QStringLiteral("keyword"), wellFormedText(row.keyword)},
    };
    const QString count = wellFormedText(row.count);
    const bool wholeNumber = isWholeNumber(count);
    if (!wholeNumber)
        object.insert(QStringLiteral("count"),
            count.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(count));
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // A JSON number may have any number of digits; QJsonValue would round those beyond 64 bits.
    // "count" is the first key in the object's (sorted) order.
    if (wholeNumber)
        json.insert(1, "\"count\":" + count.toLatin1() + ',');
    return jsonlRow(json, options);
}

// A Graphviz quoted string: quotes and backslashes escaped, line breaks as \n, and &, < and >
// as HTML entities, since Graphviz reads entities in every label.
QByteArray dotString(const QString &text, const MinedKeywordWriterOptions &options)
{
    QString out;
    for (QChar c : wellFormedText(text)) {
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
        case '&':
            out += u"&amp;";
            break;
        case '<':
            out += u"&lt;";
            break;
        case '>':
            out += u"&gt;";
            break;
        default:
            if (options.escapeControls && isHiddenControl(c.unicode()))
                out += hexEscape(c.unicode());
            else
                out += c;
        }
    }
    return '"' + out.toUtf8() + '"';
}

} // namespace

QString oneLineText(const QString &text, bool escapeControls)
{
    return backslashEscaped(wellFormedText(text), false, escapeControls);
}

QByteArray tsvRow(const QStringList &values, const MinedKeywordWriterOptions &options)
{
    QStringList cells;
    for (const QString &value : values)
        cells.append(wellFormedText(value));
    return tsvLine(cells, options);
}

QByteArray csvRow(const QStringList &values, const MinedKeywordWriterOptions &options)
{
    QStringList cells;
    for (const QString &value : values)
        cells.append(wellFormedText(value));
    return csvLine(cells, options);
}

QByteArray jsonlRow(const QByteArray &compactJson, const MinedKeywordWriterOptions &options)
{
    if (!options.escapeControls)
        return compactJson + '\n';
    // JSON escapes the C0 controls itself; DEL and the C1 controls (U+007F to U+009F, in UTF-8
    // 7F or C2 80 to C2 9F) may stand raw in a string and are escaped here, which reads back the
    // same.
    QByteArray out;
    out.reserve(compactJson.size() + 1);
    for (qsizetype i = 0; i < compactJson.size(); ++i) {
        const uchar c = uchar(compactJson[i]);
        if (c == 0x7F) {
            out += "\\u007f";
        } else if (c == 0xC2 && i + 1 < compactJson.size() && uchar(compactJson[i + 1]) >= 0x80
            && uchar(compactJson[i + 1]) <= 0x9F) {
            out += "\\u00" + QByteArray::number(uchar(compactJson[i + 1]), 16);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out + '\n';
}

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

MinedKeywordWriter::MinedKeywordWriter(
    MinedKeywordFormat format, const MinedKeywordWriterOptions &options)
    : m_format(format)
    , m_options(options)
{ }

QByteArray MinedKeywordWriter::begin()
{
    switch (m_format) {
    case MinedKeywordFormat::Tsv:
        return tsvLine(kColumns, m_options);
    case MinedKeywordFormat::Csv:
        return csvLine(kColumns, m_options);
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
    if (m_format == MinedKeywordFormat::Lines || m_format == MinedKeywordFormat::Tsv) {
        qsizetype size = 0; // more for text beyond ASCII
        for (const MinedKeyword &row : rows) {
            size += row.keyword.size() + 1;
            if (m_format == MinedKeywordFormat::Tsv)
                size += row.seed.size() + row.query.size() + row.count.size() + 16;
        }
        out.reserve(size);
    }
    for (const MinedKeyword &row : rows) {
        switch (m_format) {
        case MinedKeywordFormat::Lines:
            appendUtf8(out,
                backslashEscaped(wellFormedText(row.keyword), false, m_options.escapeControls));
            out += '\n';
            break;
        case MinedKeywordFormat::Tsv:
            appendTsvRow(out, row, m_options);
            break;
        case MinedKeywordFormat::Csv:
            appendCsvLine(out, fields(row), m_options);
            break;
        case MinedKeywordFormat::Jsonl:
            out += jsonLine(row, m_options);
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
                out += " [label=" + dotString(row.count, m_options) + ']';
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
    QByteArray line
        = "    n" + QByteArray::number(number) + " [label=" + dotString(text, m_options);
    if (seed)
        line += ", style=\"rounded,bold\"";
    return line + "];\n";
}

} // namespace queyu
