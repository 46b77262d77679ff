#pragma once

#include "MinedKeywordWriter.h"
#include "RootWords.h"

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
// decimals), count, best_position, banned (the banned word it holds, empty when none).
// options.guardFormulas guards csv cells, options.escapeControls escapes control characters for
// a terminal. Cannot fail.
QByteArray writeRootWords(const RootWordTable &table, qsizetype top, RootWordFormat format,
    const MinedKeywordWriterOptions &options = {});

// Heat as the tables write it: four decimals.
QString heatText(double heat);

} // namespace queyu
