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
    Lines, // the keywords, one a line
    Tsv,   // header and rows, tab-separated; \ tab CR LF in a value written as \\ \t \r \n
    Csv,   // header and rows, comma-separated, quoted and CRLF-ended as RFC 4180 says
    Jsonl, // one JSON object a line, keys seed, query, level, position, keyword, count
    Dot,   // a Graphviz digraph of query -> keyword edges
};

// The format with this name ("lines", "tsv", "csv", "jsonl", "dot"); nullopt for other names.
std::optional<MinedKeywordFormat> minedKeywordFormatFromName(QStringView name);
// The names of the formats, in the order listed above.
QStringList minedKeywordFormatNames();

// Turns mined keywords into UTF-8 text in one format, a batch at a time, so rows can be written
// out as they are found. Call begin() once, write() for each batch, end() once.
class MinedKeywordWriter
{
public:
    explicit MinedKeywordWriter(MinedKeywordFormat format);

    // What comes before the first row: the header line, or the opening of the graph.
    QByteArray begin();
    // The rows, in the order given.
    QByteArray write(const MinedKeywordList &rows);
    // What comes after the last row: the closing of the graph; nothing for the other formats.
    QByteArray end();

private:
    QByteArray dotNode(const QString &text, bool seed);

    MinedKeywordFormat m_format;
    QHash<QString, int> m_dotNodes; // node text -> node number
    QSet<QString> m_dotExpansions;  // level-0 queries already tied to their seed
};

} // namespace queyu
