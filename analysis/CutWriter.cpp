/*
 * Exports keywords with the words they were cut into, as text rows or as a workbook sheet. Both
 * paths go through wordsAsSpelled(), which recovers the keyword's own letter case by aligning the
 * normal form with the original text, so the outputs agree on spelling. Text rows are built at
 * once in the table's order, while the sheet computes its cells on request.
 */
#include "CutWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace queyu {

QStringList wordsAsSpelled(const AnalysedKeyword &keyword)
{
    const QString &text = keyword.keyword.keyword;
    const QString &normal = keyword.keyword.normal;
    // Where each character of the normal form comes from, when the normal form is the text with
    // letters lowered and spaces collapsed (NormalForm.cpp's plain case).
    QList<qsizetype> from;
    // For the text "Red  Shoes" with two spaces and the normal form "red shoes", from becomes 0,
    // 1, 2, 3, 5, 6, 7, 8, 9. The word shoes, found at 4, then maps to characters 5 to 9, giving
    // Shoes.
    from.reserve(normal.size());
    qsizetype at = 0;
    for (qsizetype i = 0; i < text.size() && at < normal.size(); ++i) {
        const QChar c = text[i];
        // Skips leading spaces and the surplus of a run of spaces.
        if (c == u' ' && normal[at] != u' ')
            continue;
        // One character that differs by more than case gives up the alignment; the words then come
        // back together in normal form, never half mapped.
        if (c.toLower() != normal[at])
            return keyword.words;
        from.append(i);
        ++at;
    }
    if (from.size() != normal.size())
        return keyword.words;
    QStringList spelled;
    qsizetype searched = 0;
    for (const QString &word : keyword.words) {
        const qsizetype found = normal.indexOf(word, searched);
        // An empty word has no last character to look up: the index below would be found - 1.
        if (found < 0 || word.isEmpty())
            return keyword.words;
        const qsizetype first = from[found];
        const qsizetype last = from[found + word.size() - 1];
        spelled.append(text.sliced(first, last - first + 1));
        searched = found + word.size();
    }
    return spelled;
}

QByteArray writeCutKeywords(
    const RootWordTable &table, RootWordFormat format, const MinedKeywordWriterOptions &options)
{
    QByteArray out;
    // The text and JSON Lines formats get no header row.
    if (format == RootWordFormat::Tsv)
        out += tsvRow({QStringLiteral("keyword"), QStringLiteral("words")}, options);
    else if (format == RootWordFormat::Csv)
        out += csvRow({QStringLiteral("keyword"), QStringLiteral("words")}, options);
    for (const AnalysedKeyword &keyword : table.keywords) {
        const QStringList words = wordsAsSpelled(keyword);
        const QString &text = keyword.keyword.keyword;
        switch (format) {
        case RootWordFormat::Text: {
            QStringList shown;
            for (const QString &word : words)
                shown.append(oneLineText(word, options.escapeControls));
            out += (oneLineText(text, options.escapeControls) + u'\t'
                + shown.join(QStringLiteral(" | ")) + u'\n')
                       .toUtf8();
            break;
        }
        case RootWordFormat::Tsv:
            out += tsvRow({text, words.join(u' ')}, options);
            break;
        case RootWordFormat::Csv:
            out += csvRow({text, words.join(u' ')}, options);
            break;
        case RootWordFormat::Jsonl: {
            QJsonArray array;
            for (const QString &word : words)
                array.append(wellFormedText(word));
            const QJsonObject object{
                {QStringLiteral("keyword"), wellFormedText(text)},
                {QStringLiteral("words"), array},
            };
            out += jsonlRow(QJsonDocument(object).toJson(QJsonDocument::Compact), options);
            break;
        }
        }
    }
    return out;
}

XlsxTable cutKeywordsXlsxTable(const RootWordTable &table)
{
    XlsxTable sheet;
    sheet.sheetName = QStringLiteral("分词");
    sheet.columns = {{QStringLiteral("关键词"), 36}, {QStringLiteral("分词"), 48}};
    sheet.rowCount = table.keywords.size();
    // The table is captured by reference while rowCount is fixed now, so the table must not shrink
    // while the sheet is in use.
    sheet.cell = [&table](qsizetype row, int column) {
        const AnalysedKeyword &keyword = table.keywords[row];
        if (column == 0)
            return XlsxCell{keyword.keyword.keyword, std::nullopt};
        return XlsxCell{wordsAsSpelled(keyword).join(u' '), std::nullopt};
    };
    return sheet;
}

} // namespace queyu
