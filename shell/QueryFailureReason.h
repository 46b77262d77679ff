#pragma once

#include "QueryResult.h"

#include <QString>

namespace queyu {

// The short Chinese text the window shows in its status bar for a failed query, e.g.
// "查询失败：服务器返回 404"; empty for a query that succeeded.
QString queryFailureReason(const QueryResult &result);

} // namespace queyu
