// Records a mining run of made-up answers into a history file, flushing every few queries and
// printing "committed N" after each commit that holds the first N queries, then "done ID".
//   queyu_history_writer FILE NAME QUERIES [FLUSH_EVERY]
// Exits 1 with the store's message when the file cannot be opened or written.

#include "HistoryStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace queyu;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: queyu_history_writer FILE NAME QUERIES [FLUSH_EVERY]\n");
        return 2;
    }
    const QString name = args.at(2);
    const int queries = args.at(3).toInt();
    const int flushEvery = args.size() > 4 ? args.at(4).toInt() : 16;

    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(args.at(1), &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    store->setBatchSize(1 << 30); // commits come from the flushes below only
    const qint64 run = store->beginRun(RunKind::Mining, {name}, QString(), QString());
    if (run == 0) {
        std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
        return 1;
    }
    for (int i = 0; i < queries; ++i) {
        QueryResult result;
        result.httpStatus = 200;
        for (int k = 1; k <= 10; ++k)
            result.suggestions.append(
                {QStringLiteral("%1 %2 %3").arg(name).arg(i).arg(k), QString::number(k * 100)});
        const QString text = QStringLiteral("%1 %2").arg(name).arg(i);
        store->recordQuery(run, MinedQuery{name, text, 0, i}, result);
        if ((i + 1) % flushEvery == 0 || i + 1 == queries) {
            if (!store->flush()) {
                std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
                return 1;
            }
            std::printf("committed %d\n", i + 1);
            std::fflush(stdout);
        }
    }
    if (!store->endRun(run, RunStatus::Finished)) {
        std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
        return 1;
    }
    std::printf("done %lld\n", static_cast<long long>(run));
    return 0;
}
