#pragma once

#include "MinedKeyword.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace queyu {

struct MinedKeywordReading
{
    std::optional<MinedKeywordList> rows; // nullopt when the text was refused
    QString error;                        // then: why, naming the line (from 1)
};

// Reads back the rows that MinedKeywordWriter wrote as tsv, csv or jsonl, telling the format from
// the text: a jsonl line starts with '{', tsv and csv start with their header line (seed, query,
// level, position, keyword, count). A byte-order mark at the very start of the text is skipped
// (anywhere else, U+FEFF is text like any other); blank lines are skipped. Every text reads back
// as the writer wrote it, noncharacters such as U+FFFE and U+FFFF included. tsv escapes (\\ \t \r
// \n) are undone; a csv or tsv cell guarded against formulas (a ' before text that
// startsLikeFormula()) is read without the '; jsonl counts are kept digit for digit. Refuses text
// that is not UTF-8, the lines format and the dot format (they hold no positions), a row with
// fields missing, a level below 0 or a position below 1, naming the first such line. Reads
// nothing from disk.
MinedKeywordReading readMinedKeywords(QByteArrayView bytes);

} // namespace queyu
