#pragma once

#include "MinedKeywordWriter.h"
#include "RootWordWriter.h"
#include "RootWords.h"
#include "XlsxTable.h"

#include <QByteArray>
#include <QStringList>

namespace queyu {

// The words of keyword (an analysed keyword of a table) in the keyword's own spelling: each word
// of its normal form mapped back to the characters it came from, where the normal form only
// lowers letters and collapses spaces; as they are in normal form otherwise.
QStringList wordsAsSpelled(const AnalysedKeyword &keyword);

// Every keyword of table with its words (as the root words count them: in order, stop words
// left out, each once), in the keywords' order, as UTF-8 text in format:
//  - text: the keyword, a tab, the words joined by " | ";
//  - tsv and csv: columns keyword and words, the words joined by one space (no word holds one);
//  - jsonl: {"keyword": "...", "words": ["...", ...]} a line.
// The words are spelled as in the keyword (wordsAsSpelled()). Cannot fail.
QByteArray writeCutKeywords(const RootWordTable &table, RootWordFormat format,
    const MinedKeywordWriterOptions &options = {});

// The same rows as a workbook table under 关键词 and 分词; it refers to table, which must
// outlive it.
XlsxTable cutKeywordsXlsxTable(const RootWordTable &table);

} // namespace queyu
