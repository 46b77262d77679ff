#pragma once

#include "SqliteDatabase.h"

namespace queyu {

// The formats of the keyword history file and the steps between them, for HistoryFile. Format n
// is the file after the first n steps; 0 is a file with no tables.

// The newest format: the number of steps.
int historyFormatCount();

// Brings db from format step to format step + 1. The caller holds a write transaction, runs the
// steps in order and sets the file's user_version at the end; on failure it rolls back.
SqliteStatus migrateHistoryFormat(SqliteDatabase &db, int step);

} // namespace queyu
