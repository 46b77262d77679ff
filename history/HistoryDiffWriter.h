#pragma once

#include "HistoryDiff.h"
#include "HistoryRun.h"
#include "MinedKeywordWriter.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace queyu {

enum class HistoryDiffFormat {
    Text,  // for reading: grouped by query, "+ kw", "- kw", "~ kw 3→1", "* kw count 5→7 (+40%)"
    Tsv,   // one row per change under a header, tab-separated, escaped as MinedKeywordWriter's tsv
    Csv,   // the same rows as RFC 4180 says, lines ending in CRLF
    Jsonl, // one JSON object per change, the same keys
};

// The format with this name ("text", "tsv", "csv", "jsonl"); nullopt for other names.
std::optional<HistoryDiffFormat> historyDiffFormatFromName(QStringView name);
QStringList historyDiffFormatNames();

// The changes between oldRun and newRun as UTF-8 text in format. The tables have one row per
// change, columns query, change ("new", "dropped", "moved" or "count"), keyword, old_position,
// new_position, old_count, new_count; a value that does not apply is empty (null in jsonl). A
// keyword that moved and changed its count gives a "moved" and a "count" row, and counts as
// both in the text's totals (totalChanges()). The text names each run with its status when it
// did not finish, and ends with the number of queries each run planned and got no answer for,
// which were not compared. options: escapeControls for a terminal (control characters written
// escaped, \xHH), guardFormulas for csv and tsv (as MinedKeywordWriter's). Cannot fail.
QByteArray writeHistoryDiff(const HistoryDiff &diff, const RunInfo &oldRun, const RunInfo &newRun,
    HistoryDiffFormat format, const MinedKeywordWriterOptions &options = {});

// The number of rows the tables of writeHistoryDiff() hold for diff (the changes the text lists).
qsizetype historyDiffRowCount(const HistoryDiff &diff);

} // namespace queyu
