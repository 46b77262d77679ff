#pragma once

#include "MinedKeywordWriter.h"
#include "NewWordDiscovery.h"
#include "RootWordWriter.h"

#include <QByteArray>
#include <QList>

namespace queyu {

// The new words proposed, in their order, as UTF-8 text in format:
//  - text: for reading, a heading line in the user's language, then keywords, queries,
//    cohesion, freedom and the word;
//  - tsv and csv: a header and the columns word, keywords, queries, cohesion, freedom;
//  - jsonl: {"word": "...", "keywords": 7, "queries": 4, "cohesion": 2.53, "freedom": 1.79} a line.
// Cohesion and freedom with two decimals. Cannot fail.
QByteArray writeNewWords(const QList<NewWord> &words, RootWordFormat format,
    const MinedKeywordWriterOptions &options = {});

} // namespace queyu
