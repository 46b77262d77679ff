#pragma once

#include "QueryResult.h"

#include <QString>
#include <optional>

namespace queyu {

class HistoryStore;

// What recording one lookup gave.
struct RecordedLookup
{
    bool recorded = false; // false: the store could not write it; error says why
    QString error;
    // How many of the answer's keywords the newest earlier answer to the same name did not list;
    // nullopt when the lookup failed or the name was never answered before (nothing is new then).
    std::optional<int> newKeywords;
};

// Records a lookup (the window's single query for name) as a run of its own, ended at once, and
// counts the distinct keywords new in its answer. Blank keywords count like any other.
RecordedLookup recordLookup(HistoryStore &store, const QString &name, const QueryResult &result);

} // namespace queyu
