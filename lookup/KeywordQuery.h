#pragma once

#include "QueryOptions.h"
#include "QueryResult.h"

#include <QString>

namespace queyu {

// Runs one query and waits for its result. While it waits, the calling thread's event loop
// delivers paint, timer and network events but no user input, so a window keeps painting and the
// user cannot start a second query. Needs a QCoreApplication (or QApplication) to exist. Never
// throws; failures are in the result, and a wait ended by the application quitting gives
// QueryFailure::Other ("query interrupted").
QueryResult runKeywordQuery(const QString &itemName, const QueryOptions &options = {});

} // namespace queyu
