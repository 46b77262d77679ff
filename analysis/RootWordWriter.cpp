#include "RootWordWriter.h"

#include "KeywordTableExport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace queyu {

namespace {

struct FormatName
{
    RootWordFormat format;
    const char16_t *name;
};

constexpr FormatName kFormatNames[] = {
    {RootWordFormat::Text, u"text"},
    {RootWordFormat::Tsv, u"tsv"},
    {RootWordFormat::Csv, u"csv"},
    {RootWordFormat::Jsonl, u"jsonl"},
};

const QStringList kColumns{QStringLiteral("word"), QStringLiteral("keywords"),
    QStringLiteral("heat"), QStringLiteral("count"), QStringLiteral("best_position"),
    QStringLiteral("banned")};

const QStringList kKeywordColumns{QStringLiteral("keyword"), QStringLiteral("heat"),
    QStringLiteral("count"), QStringLiteral("best_position"), QStringLiteral("appearances")};

// How many of rows a table of the first top shows (all when top is 0).
qsizetype shown(qsizetype rows, qsizetype top)
{
    return top > 0 ? qMin(top, rows) : rows;
}

QStringList fields(const RootWord &root)
{
    return {root.word, QString::number(root.keywords), heatText(root.heat),
        QString::number(root.count), QString::number(root.bestPosition), root.bannedWord};
}

QByteArray jsonLine(const RootWord &root, const MinedKeywordWriterOptions &options)
{
    const QJsonObject object{
        {QStringLiteral("word"), root.word},
        {QStringLiteral("keywords"), root.keywords},
        {QStringLiteral("heat"), heatText(root.heat).toDouble()},
        {QStringLiteral("count"), root.count},
        {QStringLiteral("best_position"), root.bestPosition},
        {QStringLiteral("banned"),
            root.isBanned() ? QJsonValue(root.bannedWord) : QJsonValue(QJsonValue::Null)},
    };
    return jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
}

QByteArray textLine(const RootWord &root, const MinedKeywordWriterOptions &options)
{
    QString line = QStringLiteral("%1  %2  %3  %4  %5")
                       .arg(heatText(root.heat), 10)
                       .arg(root.keywords, 8)
                       .arg(root.count, 12)
                       .arg(root.bestPosition, 4)
                       .arg(oneLineText(root.word, options.escapeControls));
    if (root.isBanned())
        line += QStringLiteral("  (banned: %1)")
                    .arg(oneLineText(root.bannedWord, options.escapeControls));
    return (line + u'\n').toUtf8();
}

QStringList keywordFields(const KeywordHeat &keyword)
{
    return {keyword.keyword, heatText(keyword.heat), keyword.count,
        QString::number(keyword.bestPosition), QString::number(keyword.appearances)};
}

QByteArray keywordJsonLine(const KeywordHeat &keyword, const MinedKeywordWriterOptions &options)
{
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
    return QStringLiteral("%1  %2  %3  %4\n")
        .arg(heatText(keyword.heat), 10)
        .arg(oneLineText(keyword.count, options.escapeControls), 12)
        .arg(keyword.bestPosition, 4)
        .arg(oneLineText(keyword.keyword, options.escapeControls))
        .toUtf8();
}

XlsxCell numberCell(double number)
{
    return XlsxCell{{}, number};
}

XlsxCell textCell(const QString &text)
{
    return XlsxCell{text, std::nullopt};
}

} // namespace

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
    const qsizetype count = shown(table.roots.size(), top);
    QByteArray out;
    switch (format) {
    case RootWordFormat::Text:
        out += QStringLiteral("%1  %2  %3  %4  %5\n")
                   .arg(QStringLiteral("heat"), 10)
                   .arg(QStringLiteral("keywords"), 8)
                   .arg(QStringLiteral("count"), 12)
                   .arg(QStringLiteral("best"), 4)
                   .arg(QStringLiteral("word"))
                   .toUtf8();
        break;
    case RootWordFormat::Tsv:
        out += tsvRow(kColumns, options);
        break;
    case RootWordFormat::Csv:
        out += csvRow(kColumns, options);
        break;
    case RootWordFormat::Jsonl:
        break;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const RootWord &root = table.roots[i];
        switch (format) {
        case RootWordFormat::Text:
            out += textLine(root, options);
            break;
        case RootWordFormat::Tsv:
            out += tsvRow(fields(root), options);
            break;
        case RootWordFormat::Csv:
            out += csvRow(fields(root), options);
            break;
        case RootWordFormat::Jsonl:
            out += jsonLine(root, options);
            break;
        }
    }
    return out;
}

QByteArray writeRootWordKeywords(const RootWordTable &table, const RootWord &root, qsizetype top,
    RootWordFormat format, const MinedKeywordWriterOptions &options)
{
    QByteArray out;
    switch (format) {
    case RootWordFormat::Text:
        out += QStringLiteral("%1  %2  %3  %4\n")
                   .arg(QStringLiteral("heat"), 10)
                   .arg(QStringLiteral("count"), 12)
                   .arg(QStringLiteral("best"), 4)
                   .arg(QStringLiteral("keyword"))
                   .toUtf8();
        break;
    case RootWordFormat::Tsv:
        out += tsvRow(kKeywordColumns, options);
        break;
    case RootWordFormat::Csv:
        out += csvRow(kKeywordColumns, options);
        break;
    case RootWordFormat::Jsonl:
        break;
    }
    const qsizetype count = shown(root.keywordIndexes.size(), top);
    for (qsizetype i = 0; i < count; ++i) {
        const KeywordHeat &keyword = table.keywords[root.keywordIndexes[i]].keyword;
        switch (format) {
        case RootWordFormat::Text:
            out += keywordTextLine(keyword, options);
            break;
        case RootWordFormat::Tsv:
            out += tsvRow(keywordFields(keyword), options);
            break;
        case RootWordFormat::Csv:
            out += csvRow(keywordFields(keyword), options);
            break;
        case RootWordFormat::Jsonl:
            out += keywordJsonLine(keyword, options);
            break;
        }
    }
    return out;
}

XlsxTable rootWordXlsxTable(const RootWordTable &table, qsizetype top)
{
    XlsxTable sheet;
    sheet.sheetName = QStringLiteral("词根");
    sheet.columns = {{QStringLiteral("词根"), 16}, {QStringLiteral("关键词数"), 10},
        {QStringLiteral("热度"), 10}, {QStringLiteral("次数"), 12},
        {QStringLiteral("最佳位置"), 10}, {QStringLiteral("违禁词"), 10}};
    sheet.rowCount = shown(table.roots.size(), top);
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
        default:
            return textCell(root.bannedWord);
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
    sheet.cell = [&table, &root](qsizetype row, int column) {
        const KeywordHeat &keyword = table.keywords[root.keywordIndexes[row]].keyword;
        switch (column) {
        case 0:
            return textCell(keyword.keyword);
        case 1:
            return numberCell(heatText(keyword.heat).toDouble());
        case 2:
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
