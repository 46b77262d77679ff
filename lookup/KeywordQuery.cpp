#include "KeywordQuery.h"

#include "QueryRunner.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(KeywordQuery)
};
} // namespace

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
        result.message = Tr::tr("query interrupted");
    }
    return result;
}

} // namespace queyu
