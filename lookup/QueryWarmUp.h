#pragma once

namespace queyu {

// Starts loading what queries need (libcurl and the libraries it pulls in) on a thread of Qt's
// global thread pool and returns at once, so that a query started a moment later does not wait
// for it on its caller's thread. Later calls do nothing. Cannot fail: a library that cannot be
// loaded fails the queries as it would have anyway.
void warmUpQueries();

} // namespace queyu
