// Records a mining run of made-up answers into a history file, committing every few queries and
// printing "committed N" after each commit that holds the first N queries, then "done ID". It
// holds the run's lock while it records, as a mining run does.
//   queyu_record_made_up_run FILE NAME QUERIES [COMMIT_EVERY]
// Exits 1 with the writer's message when the file cannot be opened or written.

#include "HistoryWriter.h"
#include "RunLock.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace queyu;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: queyu_record_made_up_run FILE NAME QUERIES [COMMIT_EVERY]\n");
        return 2;
    }
    const QString name = args.at(2);
    const int queries = args.at(3).toInt();
    const int commitEvery = args.size() > 4 ? args.at(4).toInt() : 16;

    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(args.at(1), &refusal);
    if (!writer) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal.message));
        return 1;
    }
    const qint64 run = writer->beginRun(RunKind::Mining, {name}, QString(), QString());
    RunLock lock;
    QString error;
    if (run == 0 || !lock.acquire(args.at(1), run, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(run == 0 ? writer->lastError() : error));
        return 1;
    }
    QList<QueryRecord> batch;
    for (int i = 0; i < queries; ++i) {
        QueryResult result;
        result.httpStatus = 200;
        for (int k = 1; k <= 10; ++k)
            result.suggestions.append(
                {QStringLiteral("%1 %2 %3").arg(name).arg(i).arg(k), QString::number(k * 100)});
        const QString text = QStringLiteral("%1 %2").arg(name).arg(i);
        batch.append(QueryRecord{MinedQuery{name, text, 0, i}, result, {}});
        if ((i + 1) % commitEvery == 0 || i + 1 == queries) {
            if (!writer->recordQueries(run, batch)) {
                std::fprintf(stderr, "%s\n", qPrintable(writer->lastError()));
                return 1;
            }
            batch.clear();
            std::printf("committed %d\n", i + 1);
            std::fflush(stdout);
        }
    }
    if (!writer->endRun(run, RunStatus::Finished)) {
        std::fprintf(stderr, "%s\n", qPrintable(writer->lastError()));
        return 1;
    }
    std::printf("done %lld\n", static_cast<long long>(run));
    return 0;
}
