#include "KeywordQuery.h"

#include "QueryRunner.h"

#include <QEventLoop>

namespace queyu {

QueryResult runKeywordQuery(const QString &itemName, const QueryOptions &options)
{
    QueryRunner runner(options);
    QEventLoop loop;
    QueryResult result;
    bool done = false;
    QObject::connect(
        &runner, &QueryRunner::finished, &loop, [&](quint64, const QueryResult &finished) {
            result = finished;
            done = true;
            loop.quit();
        });
    runner.start(itemName);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        // The application is quitting and ended every event loop; the runner cancels the transfer.
        result.failure = QueryFailure::Other;
        result.message = QStringLiteral("query interrupted");
    }
    return result;
}

} // namespace queyu
