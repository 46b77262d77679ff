#pragma once

#include "MinedKeywordWriter.h"
#include "RootWords.h"
#include "XlsxTable.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

enum class RootWordFormat {
    Text,  // for reading: heat, keywords, count, best position, the word, and the banned word
    Tsv,   // header and rows, tab-separated, escaped as MinedKeywordWriter's tsv
    Csv,   // the same rows as RFC 4180 says, lines ending in CRLF
    Jsonl, // one JSON object a line, the same keys; banned is null when the word is not
};

// The format with this name ("text", "tsv", "csv", "jsonl"); nullopt for other names.
std::optional<RootWordFormat> rootWordFormatFromName(QStringView name);
QStringList rootWordFormatNames();

// The first top root words of table (all when top is 0 or more than there are), in the table's
// order, as UTF-8 text in format. The tables have the columns word, keywords, heat (four
// decimals), count, best_position, banned (the banned word it holds, empty when none), kinds
// (rootWordKindNames(), joined by commas; in jsonl a list).
// options.guardFormulas guards csv and tsv cells, options.escapeControls escapes control characters
// for a terminal. Cannot fail.
QByteArray writeRootWords(const RootWordTable &table, qsizetype top, RootWordFormat format,
    const MinedKeywordWriterOptions &options = {});

// The keywords holding root (a root word of table), hottest first: the first top of them (all
// when top is 0 or more than there are), as UTF-8 text in format. The tables have the columns
// keyword (as the service wrote it), heat (four decimals), count (as the service gave it; in
// jsonl a number when it is a whole one, null when none), best_position, appearances; text shows
// heat, count, best position and keyword. Cannot fail.
QByteArray writeRootWordKeywords(const RootWordTable &table, const RootWord &root, qsizetype top,
    RootWordFormat format, const MinedKeywordWriterOptions &options = {});

// The same rows as workbook tables, for the seller's spreadsheet: the root words under 词根,
// 关键词数, 热度, 次数, 最佳位置, 违禁词, 类型; a root word's keywords under 关键词, 热度, 次数,
// 最佳位置, 出现次数. Numbers are numbers; a count that is no whole number stays text. The tables
// refer to table and root, which must outlive them.
XlsxTable rootWordXlsxTable(const RootWordTable &table, qsizetype top);
XlsxTable rootWordKeywordsXlsxTable(
    const RootWordTable &table, const RootWord &root, qsizetype top);

// Heat as the tables write it: four decimals.
QString heatText(double heat);

} // namespace queyu
