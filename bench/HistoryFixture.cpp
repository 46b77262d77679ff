// Builds and compares runs in a keyword history file, for script/bench.
//   queyu_history_fixture build FILE [KEYWORDS]   two mining runs (ids 1 and 2 in a new file)
//                                                 of KEYWORDS keywords each (default 100 000),
//                                                 20 a query; the second with keywords new,
//                                                 dropped, moved and recounted, and queries
//                                                 that only one run asked
//   queyu_history_fixture diff FILE OLD NEW [MIN%] prints the changes from run OLD to run NEW,
//                                                 one a line: query, old position, new
//                                                 position, keyword, old count, new count,
//                                                 change in percent (tab-separated)
// The same random seed every time, so every build gives the same file.

#include "HistoryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

using namespace queyu;

namespace {

constexpr int kKeywordsPerQuery = 20;

QString keyword(int query, int serial)
{
    return QStringLiteral("枸杞子 宁夏 特级 %1 款%2").arg(query).arg(serial);
}

int build(const QString &path, int keywords)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    store->setBatchSize(256);
    QRandomGenerator random(20140402);
    const int queries = keywords / kKeywordsPerQuery;
    const QStringList names{QStringLiteral("枸杞子")};

    // The first run's answers, kept to derive the second run's from them.
    QList<SuggestionList> first;
    const qint64 oldRun = store->beginRun(RunKind::Mining, names, {}, {});
    for (int q = 0; q < queries; ++q) {
        SuggestionList answer;
        for (int k = 0; k < kKeywordsPerQuery; ++k)
            answer.append({keyword(q, k), QString::number(random.bounded(10, 100000))});
        QueryResult result;
        result.httpStatus = 200;
        result.suggestions = answer;
        store->recordQuery(oldRun, {names[0], QStringLiteral("枸杞子 %1").arg(q), 1, q}, result);
        first.append(answer);
    }
    if (!store->endRun(oldRun, RunStatus::Finished)) {
        std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
        return 1;
    }

    const qint64 newRun = store->beginRun(RunKind::Mining, names, {}, {});
    int serial = kKeywordsPerQuery;
    for (int q = 0; q < queries; ++q) {
        // 1 % of the texts are asked by one run only.
        const bool replaced = random.bounded(100) == 0;
        const int text = replaced ? queries + q : q;
        SuggestionList answer = replaced ? SuggestionList{} : first[q];
        if (replaced) {
            for (int k = 0; k < kKeywordsPerQuery; ++k)
                answer.append({keyword(text, k), QString::number(random.bounded(10, 100000))});
        }
        for (int k = 0; k < answer.size(); ++k) {
            const int roll = random.bounded(100);
            if (roll < 5) // new in place of an old one, which is dropped
                answer[k] = {keyword(text, serial++), QString::number(random.bounded(10, 1000))};
            else if (roll < 15 && k + 1 < answer.size()) // moved
                answer.swapItemsAt(k, k + 1);
            else if (roll < 45) // recounted by -40 % to +40 %
                answer[k].count = QString::number(
                    qMax(1, int(answer[k].count.toInt() * (60 + random.bounded(81)) / 100)));
        }
        QueryResult result;
        result.httpStatus = 200;
        result.suggestions = answer;
        store->recordQuery(newRun, {names[0], QStringLiteral("枸杞子 %1").arg(text), 1, q}, result);
    }
    if (!store->endRun(newRun, RunStatus::Finished)) {
        std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
        return 1;
    }
    std::printf("runs %lld %lld\n", static_cast<long long>(oldRun), static_cast<long long>(newRun));
    return 0;
}

int diff(const QString &path, qint64 oldRun, qint64 newRun, double minChangePercent)
{
    QElapsedTimer timer;
    timer.start();
    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    HistoryDiffOptions options;
    options.minChangePercent = minChangePercent;
    const std::optional<HistoryDiff> changes = store->diff(oldRun, newRun, options);
    if (!changes) {
        std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
        return 1;
    }
    const qint64 computed = timer.elapsed();
    QByteArray out;
    for (const QueryDiff &query : changes->queries) {
        const QByteArray text = query.query.toUtf8();
        for (const KeywordChange &change : query.changes) {
            out += text + '\t' + QByteArray::number(change.oldPosition) + '\t'
                + QByteArray::number(change.newPosition) + '\t' + change.keyword.toUtf8() + '\t'
                + change.oldCount.toUtf8() + '\t' + change.newCount.toUtf8() + '\t';
            if (change.changePercent)
                out += QByteArray::number(*change.changePercent, 'f', 1);
            out += '\n';
        }
        if (out.size() > (1 << 20)) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "open and compare %lld ms, in all %lld ms\n",
        static_cast<long long>(computed), static_cast<long long>(timer.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("build"))
        return build(args[2], args.size() > 3 ? args[3].toInt() : 100'000);
    if (args.size() >= 5 && args[1] == QLatin1String("diff"))
        return diff(args[2], args[3].toLongLong(), args[4].toLongLong(),
            args.size() > 5 ? args[5].toDouble() : 0.0);
    std::fprintf(stderr,
        "usage: queyu_history_fixture build FILE [KEYWORDS]\n"
        "       queyu_history_fixture diff FILE OLD NEW [MIN_CHANGE_PERCENT]\n");
    return 2;
}
