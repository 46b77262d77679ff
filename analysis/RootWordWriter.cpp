/*
 * Writes a table of root words, or the keywords behind one of them, as UTF-8 bytes in four formats
 * or as a workbook table. For bytes, each public function fills a TableFormat with the headings
 * and the functions for one item, collects pointers to the first rows, and hands both to
 * writeTable(), which writes the header and then the rows. The workbook functions instead return a
 * description whose cell callback reads the source table later, when it is called. Rows keep the
 * order they are given in; nothing is sorted here.
 */
#include "RootWordWriter.h"

#include "KeywordTableExport.h"
#include "TerminalColumns.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace queyu {

namespace {

// The text format is for people: it speaks the user's language. The other formats are data.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(RootWordWriter)
};

struct FormatName
{
    RootWordFormat format;
    const char16_t *name;
};

// Both rootWordFormatFromName() and rootWordFormatNames() read this list, so a format added to the
// enum needs a row here to be found by name; the names are listed in this order.
constexpr FormatName kFormatNames[] = {
    {RootWordFormat::Text, u"text"},
    {RootWordFormat::Tsv, u"tsv"},
    {RootWordFormat::Csv, u"csv"},
    {RootWordFormat::Jsonl, u"jsonl"},
};

// fields() fills its cells in this order, and jsonLine() repeats the names as its keys: a column
// added here has to be added in both.
const QStringList kColumns{QStringLiteral("word"), QStringLiteral("keywords"),
    QStringLiteral("heat"), QStringLiteral("count"), QStringLiteral("best_position"),
    QStringLiteral("banned"), QStringLiteral("kinds")};

// The same tie holds with keywordFields() and the keys of keywordJsonLine().
const QStringList kKeywordColumns{QStringLiteral("keyword"), QStringLiteral("heat"),
    QStringLiteral("count"), QStringLiteral("best_position"), QStringLiteral("appearances")};

// How many of rows a table of the first top shows (all when top is 0).
qsizetype shown(qsizetype rows, qsizetype top)
{
    // Of 3 rows, top 2 shows 2 and top 10 shows 3; a negative top shows all, as 0 does.
    return top > 0 ? qMin(top, rows) : rows;
}

QStringList fields(const RootWord &root)
{
    return {root.word, QString::number(root.keywords), heatText(root.heat),
        QString::number(root.count), QString::number(root.bestPosition), root.bannedWord,
        rootWordKindNames(root).join(u',')};
}

QByteArray jsonLine(const RootWord &root, const MinedKeywordWriterOptions &options)
{
    // Heat goes to text and back so that the number carries the rounding of the other formats:
    // 0.123456 is written as 0.1235. QJsonObject keeps its keys sorted, so a line starts with
    // banned, not with word as the columns do.
    const QJsonObject object{
        {QStringLiteral("word"), root.word},
        {QStringLiteral("keywords"), root.keywords},
        {QStringLiteral("heat"), heatText(root.heat).toDouble()},
        {QStringLiteral("count"), root.count},
        {QStringLiteral("best_position"), root.bestPosition},
        {QStringLiteral("banned"),
            root.isBanned() ? QJsonValue(root.bannedWord) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("kinds"), QJsonArray::fromStringList(rootWordKindNames(root))},
    };
    return jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
}

QByteArray textLine(const RootWord &root, const MinedKeywordWriterOptions &options)
{
    // The widths 10, 8, 12 and 4 are those of the headings in writeRootWords(). A longer number is
    // not cut: it pushes the rest of its line to the right.
    QString line = QStringLiteral("%1  %2  %3  %4  %5")
                       .arg(heatText(root.heat), 10)
                       .arg(root.keywords, 8)
                       .arg(root.count, 12)
                       .arg(root.bestPosition, 4)
                       .arg(oneLineText(root.word, options.escapeControls));
    // The banned part is formatted apart and then appended, so a percent sign in the root word
    // already in line cannot be taken for its marker.
    if (root.isBanned())
        line += Tr::tr("  (banned: %1)").arg(oneLineText(root.bannedWord, options.escapeControls));
    // The brackets are not left empty: rootWordKindNames() gives 其他 for a root with no kind that
    // is not banned.
    line += QStringLiteral("  [%1]").arg(rootWordKindNames(root).join(u','));
    return (line + u'\n').toUtf8();
}

QStringList keywordFields(const KeywordHeat &keyword)
{
    return {keyword.keyword, heatText(keyword.heat), keyword.count,
        QString::number(keyword.bestPosition), QString::number(keyword.appearances)};
}

QByteArray keywordJsonLine(const KeywordHeat &keyword, const MinedKeywordWriterOptions &options)
{
    // Three outcomes: a count that keywordCountNumber() can read becomes a JSON number, other text
    // stays a string, and an empty count keeps this null.
    QJsonValue count(QJsonValue::Null);
    if (const std::optional<qint64> number = keywordCountNumber(keyword.count))
        count = *number;
    else if (!keyword.count.isEmpty())
        count = wellFormedText(keyword.count);
    const QJsonObject object{
        {QStringLiteral("keyword"), wellFormedText(keyword.keyword)},
        {QStringLiteral("heat"), heatText(keyword.heat).toDouble()},
        {QStringLiteral("count"), count},
        {QStringLiteral("best_position"), keyword.bestPosition},
        {QStringLiteral("appearances"), keyword.appearances},
    };
    return jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
}

QByteArray keywordTextLine(const KeywordHeat &keyword, const MinedKeywordWriterOptions &options)
{
    // The widths follow the headings in writeRootWordKeywords(). The count is text from the
    // service, not a number formatted here, so it goes through oneLineText() as the keyword does.
    return QStringLiteral("%1  %2  %3  %4\n")
        .arg(heatText(keyword.heat), 10)
        .arg(oneLineText(keyword.count, options.escapeControls), 12)
        .arg(keyword.bestPosition, 4)
        .arg(oneLineText(keyword.keyword, options.escapeControls))
        .toUtf8();
}

// How the text formats write a table of items: the columns of tsv, csv and jsonl, the header
// line of text, and an item's fields, JSON line and text line.
// The heading line of a text table: each heading right-aligned in its width of terminal columns
// (so that Chinese headings line up too), then the last one, two spaces apart.
QString headingLine(const QList<std::pair<QString, qsizetype>> &headings, const QString &last)
{
    QStringList cells;
    for (const auto &[heading, width] : headings)
        cells.append(alignedRight(heading, width));
    cells.append(last);
    return cells.join(QStringLiteral("  ")) + u'\n';
}

// The members are plain function pointers, so a lambda with captures does not fit: whatever a row
// needs must come from the item or the options. textHeader already ends in a newline, and textLine
// must end its own line too, since writeTable() adds none.
template<typename Item> struct TableFormat
{
    QStringList columns;
    QString textHeader;
    QStringList (*fields)(const Item &);
    QByteArray (*jsonLine)(const Item &, const MinedKeywordWriterOptions &);
    QByteArray (*textLine)(const Item &, const MinedKeywordWriterOptions &);
};

// Items come as pointers so that selecting rows copies no root or keyword; they must be non-null
// and stay valid during the call. With no items the result is the header alone, or empty for
// jsonl, which has none.
template<typename Item>
QByteArray writeTable(const TableFormat<Item> &table, const QList<const Item *> &items,
    RootWordFormat format, const MinedKeywordWriterOptions &options)
{
    QByteArray out;
    switch (format) {
    case RootWordFormat::Text:
        out += table.textHeader.toUtf8();
        break;
    case RootWordFormat::Tsv:
        out += tsvRow(table.columns, options);
        break;
    case RootWordFormat::Csv:
        out += csvRow(table.columns, options);
        break;
    case RootWordFormat::Jsonl:
        break;
    }
    for (const Item *item : items) {
        switch (format) {
        case RootWordFormat::Text:
            out += table.textLine(*item, options);
            break;
        case RootWordFormat::Tsv:
            out += tsvRow(table.fields(*item), options);
            break;
        case RootWordFormat::Csv:
            out += csvRow(table.fields(*item), options);
            break;
        case RootWordFormat::Jsonl:
            out += table.jsonLine(*item, options);
            break;
        }
    }
    return out;
}

// Sets the number and leaves the text empty; textCell() does the reverse, so a cell made here has
// one or the other.
XlsxCell numberCell(double number)
{
    return XlsxCell{{}, number};
}

XlsxCell textCell(const QString &text)
{
    return XlsxCell{text, std::nullopt};
}

} // namespace

// The comparison is exact and heeds case: "tsv" is found, "TSV" gives nullopt.
std::optional<RootWordFormat> rootWordFormatFromName(QStringView name)
{
    for (const FormatName &format : kFormatNames) {
        if (name == QStringView(format.name))
            return format.format;
    }
    return std::nullopt;
}

QStringList rootWordFormatNames()
{
    QStringList names;
    for (const FormatName &format : kFormatNames)
        names.append(QString::fromUtf16(format.name));
    return names;
}

QString heatText(double heat)
{
    return QString::number(heat, 'f', 4);
}

QByteArray writeRootWords(const RootWordTable &table, qsizetype top, RootWordFormat format,
    const MinedKeywordWriterOptions &options)
{
    // The headings are translated at each call rather than kept in a constant, so they follow the
    // language in force at that moment. They run heat first and word last, unlike kColumns, in
    // step with textLine().
    const TableFormat<RootWord> rootTable{kColumns,
        headingLine(
            {{Tr::tr("heat", "column heading"), 10}, {Tr::tr("keywords", "column heading"), 8},
                {Tr::tr("count", "column heading"), 12}, {Tr::tr("best", "column heading"), 4}},
            Tr::tr("word", "column heading")),
        fields, jsonLine, textLine};
    QList<const RootWord *> roots;
    for (qsizetype i = 0; i < shown(table.roots.size(), top); ++i)
        roots.append(&table.roots[i]);
    return writeTable(rootTable, roots, format, options);
}

QByteArray writeRootWordKeywords(const RootWordTable &table, const RootWord &root, qsizetype top,
    RootWordFormat format, const MinedKeywordWriterOptions &options)
{
    const TableFormat<KeywordHeat> keywordTable{kKeywordColumns,
        headingLine(
            {{Tr::tr("heat", "column heading"), 10}, {Tr::tr("count", "column heading"), 12},
                {Tr::tr("best", "column heading"), 4}},
            Tr::tr("keyword", "column heading")),
        keywordFields, keywordJsonLine, keywordTextLine};
    QList<const KeywordHeat *> keywords;
    // keywordIndexes holds positions in table.keywords, so root has to come from this same table.
    // findRootWords() left them hottest first, hence the first top are the hottest: indexes 7, 2,
    // 5 with top 2 give keywords 7 and 2.
    for (qsizetype i = 0; i < shown(root.keywordIndexes.size(), top); ++i)
        keywords.append(&table.keywords[root.keywordIndexes[i]].keyword);
    return writeTable(keywordTable, keywords, format, options);
}

XlsxTable rootWordXlsxTable(const RootWordTable &table, qsizetype top)
{
    XlsxTable sheet;
    sheet.sheetName = QStringLiteral("词根");
    // These headings are fixed Chinese text and do not pass through Tr. Their order is that of the
    // column numbers in the switch below.
    sheet.columns = {{QStringLiteral("词根"), 16}, {QStringLiteral("关键词数"), 10},
        {QStringLiteral("热度"), 10}, {QStringLiteral("次数"), 12},
        {QStringLiteral("最佳位置"), 10}, {QStringLiteral("违禁词"), 10},
        {QStringLiteral("类型"), 12}};
    sheet.rowCount = shown(table.roots.size(), top);
    // The row count is fixed now but each cell is looked up when asked for, so roots must not be
    // removed or reordered while the sheet is in use. Rows count from 0 and stay below rowCount.
    sheet.cell = [&table](qsizetype row, int column) {
        const RootWord &root = table.roots[row];
        switch (column) {
        case 0:
            return textCell(root.word);
        case 1:
            return numberCell(root.keywords);
        case 2:
            return numberCell(heatText(root.heat).toDouble());
        case 3:
            return numberCell(double(root.count));
        case 4:
            return numberCell(root.bestPosition);
        case 5:
            return textCell(root.bannedWord);
        // Column 6, the kinds.
        default:
            return textCell(rootWordKindNames(root).join(u','));
        }
    };
    return sheet;
}

XlsxTable rootWordKeywordsXlsxTable(const RootWordTable &table, const RootWord &root, qsizetype top)
{
    XlsxTable sheet;
    sheet.sheetName = QStringLiteral("关键词");
    sheet.columns = {{QStringLiteral("关键词"), 36}, {QStringLiteral("热度"), 10},
        {QStringLiteral("次数"), 12}, {QStringLiteral("最佳位置"), 10},
        {QStringLiteral("出现次数"), 10}};
    sheet.rowCount = shown(root.keywordIndexes.size(), top);
    // Both references are kept: root supplies the row's index and table the keyword at it. A row
    // is thus a place in root's own hottest-first order, not in table.keywords.
    sheet.cell = [&table, &root](qsizetype row, int column) {
        const KeywordHeat &keyword = table.keywords[root.keywordIndexes[row]].keyword;
        switch (column) {
        case 0:
            return textCell(keyword.keyword);
        case 1:
            return numberCell(heatText(keyword.heat).toDouble());
        case 2:
            // When there is no number to read, the count stays text, so an empty one becomes an
            // empty text cell where jsonl writes null.
            if (const std::optional<qint64> number = keywordCountNumber(keyword.count))
                return numberCell(double(*number));
            return textCell(keyword.count);
        case 3:
            return numberCell(keyword.bestPosition);
        default:
            return numberCell(keyword.appearances);
        }
    };
    return sheet;
}

} // namespace queyu
