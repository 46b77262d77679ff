#pragma once

#include "MinedKeyword.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

enum class MinedKeywordFormat {
    Lines, // the keywords, one a line; \ CR LF in a keyword written as \\ \r \n
    Tsv,   // header and rows, tab-separated; \ tab CR LF in a value written as \\ \t \r \n
    Csv,   // header and rows, comma-separated, quoted and CRLF-ended as RFC 4180 says
    Jsonl, // one JSON object a line, keys seed, query, level, position, keyword, count
    Dot,   // a Graphviz digraph of query -> keyword edges
};

// The format with this name ("lines", "tsv", "csv", "jsonl", "dot"); nullopt for other names.
std::optional<MinedKeywordFormat> minedKeywordFormatFromName(QStringView name);
// The names of the formats, in the order listed above.
QStringList minedKeywordFormatNames();

// Choices that apply to every format where they make sense.
struct MinedKeywordWriterOptions
{
    // csv and tsv: a cell that startsLikeFormula() (=, +, -, @, tab or CR first) and is not a
    // plain number gets a leading ', so that a spreadsheet shows it as text instead of running it
    // as a formula.
    bool guardFormulas = false;
    // For a terminal: control characters that the format would write as they are (ESC, DEL, the
    // C1 controls...) are written escaped, \xHH in lines, tsv, csv and dot, \u00HH in jsonl.
    bool escapeControls = false;
};

// The text with every lone surrogate replaced by U+FFFD, as every format writes it (and the
// history keeps it). A text without one is shared, not copied.
QString wellFormedText(const QString &text);

// Cells as the formats above write them, for other tables of the same kinds: a text as the lines
// format writes a keyword (one line); a row of a tsv or csv table, ending with its line break.
// Lone surrogates become U+FFFD.
QString oneLineText(const QString &text, bool escapeControls = false);
QByteArray tsvRow(const QStringList &values, const MinedKeywordWriterOptions &options = {});
QByteArray csvRow(const QStringList &values, const MinedKeywordWriterOptions &options = {});
// Compact JSON as a line of a jsonl table, ending with its line break; with escapeControls, DEL
// and the C1 controls are written as \u escapes too, as JSON already writes the C0 ones.
QByteArray jsonlRow(const QByteArray &compactJson, const MinedKeywordWriterOptions &options = {});

// Turns mined keywords into UTF-8 text in one format, a batch at a time, so rows can be written
// out as they are found. Call begin() once, write() for each batch, end() once. Every format
// writes exactly one row (one line; dot: one edge) per keyword, whatever the keyword holds; a
// lone surrogate in any text is written as U+FFFD.
class MinedKeywordWriter
{
public:
    explicit MinedKeywordWriter(
        MinedKeywordFormat format, const MinedKeywordWriterOptions &options = {});

    // What comes before the first row: the header line, or the opening of the graph.
    QByteArray begin();
    // The rows, in the order given.
    QByteArray write(const MinedKeywordList &rows);
    // What comes after the last row: the closing of the graph; nothing for the other formats.
    QByteArray end();

private:
    QByteArray dotNode(const QString &text, bool seed);

    MinedKeywordFormat m_format;
    MinedKeywordWriterOptions m_options;
    QHash<QString, int> m_dotNodes; // node text -> node number
    QSet<QString> m_dotExpansions;  // level-0 queries already tied to their seed
};

} // namespace queyu
