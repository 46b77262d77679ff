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
//   queyu_history_fixture growth FILE [KEYWORDS]   records the same KEYWORDS keywords (default
//                                                 50 000) as two runs into a new file; prints
//                                                 the bytes the file grew by with each
//   queyu_history_fixture migrate FILE [KEYWORDS [FORMAT]]
//                                                 writes a file of an older format (1, the
//                                                 default, or 3) holding KEYWORDS keywords
//                                                 (default 100 000), then opens it, which brings
//                                                 it up to date; prints the time that took
//   queyu_history_fixture flat FILE OUT           copies FILE to OUT with each answer's keywords
//                                                 a row each (query_id, position, text_id, count
//                                                 in a table listings), for the sqlite3 shell's
//                                                 comparison (bench/history_diff.sql)
// The same random seed every time, so every build gives the same file.

#include "HistoryReader.h"
#include "HistoryStore.h"
#include "ListingBlob.h"
#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

using namespace queyu;

namespace {

constexpr int kKeywordsPerQuery = 20;

QString keyword(int query, int serial)
{
    return QStringLiteral("枸杞子 宁夏 特级 %1 款%2").arg(query).arg(serial);
}

// Queries recorded 256 to a commit.
class Batches
{
public:
    explicit Batches(HistoryWriter &writer)
        : m_writer(writer)
    { }
    void add(qint64 run, const MinedQuery &query, const QueryResult &result)
    {
        m_batch.append(QueryRecord{query, result, {}});
        if (m_batch.size() == 256)
            flush(run);
    }
    bool flush(qint64 run)
    {
        const bool ok = m_writer.recordQueries(run, m_batch);
        m_batch.clear();
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(m_writer.lastError()));
        return ok;
    }

private:
    HistoryWriter &m_writer;
    QList<QueryRecord> m_batch;
};

// The size of the file with its write-ahead log folded in.
qint64 checkpointedSize(const QString &path)
{
    SqliteDatabase db;
    if (db.open(path, SQLITE_OPEN_READWRITE).ok())
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db.close();
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

void removeFile(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

// The answers of a run of this many keywords: 20 a query, each keyword its own.
QList<QueryRecord> sameAnswers(int keywords)
{
    QList<QueryRecord> records;
    for (int q = 0; q < keywords / kKeywordsPerQuery; ++q) {
        QueryResult result;
        result.httpStatus = 200;
        for (int k = 0; k < kKeywordsPerQuery; ++k)
            result.suggestions.append({keyword(q, k), QString::number(1000 + k)});
        records.append(QueryRecord{
            MinedQuery{QStringLiteral("枸杞子"), QStringLiteral("枸杞子 %1").arg(q), 1, q}, result,
            {}});
    }
    return records;
}

int growth(const QString &path, int keywords)
{
    removeFile(path);
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(path, &refusal);
    if (!writer) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal.message));
        return 1;
    }
    const QList<QueryRecord> records = sameAnswers(keywords);
    qint64 size = checkpointedSize(path);
    std::printf("grew");
    for (int round = 0; round < 2; ++round) {
        const qint64 run = writer->beginRun(RunKind::Mining, {QStringLiteral("枸杞子")}, {}, {});
        for (qsizetype i = 0; i < records.size(); i += 256) {
            if (!writer->recordQueries(run, records.mid(i, 256))) {
                std::fprintf(stderr, "%s\n", qPrintable(writer->lastError()));
                return 1;
            }
        }
        writer->endRun(run, RunStatus::Finished);
        const qint64 now = checkpointedSize(path);
        std::printf(" %lld", static_cast<long long>(now - size));
        size = now;
    }
    std::printf("\n");
    return 0;
}

int migrate(const QString &path, int keywords, int format)
{
    removeFile(path);
    {
        // The older format's file of the tests, with a run of many keywords added.
        SqliteDatabase db;
        if (!db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok())
            return 1;
        SqliteStatus status;
        for (const QString &name :
            {QStringLiteral("history-v%1.sql"), QStringLiteral("history-v%1-many.sql")}) {
            QFile script(QStringLiteral(QUEYU_HISTORY_FIXTURES "/") + name.arg(format));
            if (!script.open(QIODevice::ReadOnly))
                return 1;
            if (status.ok())
                status = db.exec(QString::fromUtf8(script.readAll())
                                     .replace(QStringLiteral("%1"),
                                         QString::number(keywords / kKeywordsPerQuery))
                                     .replace(QStringLiteral("%2"), QString::number(keywords)));
        }
        if (!status.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(status.message));
            return 1;
        }
    }
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!HistoryStore::open(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf(
        "migrated %d keywords in %lld ms\n", keywords, static_cast<long long>(timer.elapsed()));
    return 0;
}

int flat(const QString &path, const QString &out)
{
    removeFile(out);
    checkpointedSize(path);
    if (!QFile::copy(path, out))
        return 1;
    SqliteDatabase db;
    if (!db.open(out, SQLITE_OPEN_READWRITE).ok())
        return 1;
    SqliteStatus status = db.exec(QStringLiteral(
        "BEGIN; CREATE TABLE listings (query_id INTEGER NOT NULL, position INTEGER NOT NULL,"
        " text_id INTEGER NOT NULL, count TEXT, PRIMARY KEY (query_id, position)) WITHOUT ROWID"));
    SqliteStatement read = db.prepare(QStringLiteral("SELECT query_id, listing FROM answers"));
    SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO listings VALUES (?, ?, ?, ?)"));
    while (status.ok() && read.step() == SqliteStatement::Step::Row) {
        ListingDecoder listing(read.columnBlob(1));
        while (status.ok() && listing.next()) {
            insert.bind(1, read.columnInt64(0));
            insert.bind(2, qint64(listing.position()));
            insert.bind(3, listing.textId());
            insert.bind(4, listing.count());
            status = insert.run();
        }
    }
    read = SqliteStatement();
    insert = SqliteStatement();
    if (status.ok())
        status = db.exec(QStringLiteral("DROP TABLE answers; COMMIT"));
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(status.message));
        return 1;
    }
    return 0;
}

int build(const QString &path, int keywords)
{
    removeFile(path);
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryWriter> store = HistoryWriter::open(path, &refusal);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal.message));
        return 1;
    }
    Batches batches(*store);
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
        batches.add(oldRun, {names[0], QStringLiteral("枸杞子 %1").arg(q), 1, q}, result);
        first.append(answer);
    }
    if (!batches.flush(oldRun) || !store->endRun(oldRun, RunStatus::Finished)) {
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
        batches.add(newRun, {names[0], QStringLiteral("枸杞子 %1").arg(text), 1, q}, result);
    }
    if (!batches.flush(newRun) || !store->endRun(newRun, RunStatus::Finished)) {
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
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> store = HistoryReader::open(path, &refusal);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal.message));
        return 1;
    }
    HistoryDiffOptions options;
    options.minChangePercent = minChangePercent;
    const std::optional<HistoryDiff> changes = store->diff(oldRun, newRun, {}, options);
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
    if (args.size() >= 3 && args[1] == QLatin1String("growth"))
        return growth(args[2], args.size() > 3 ? args[3].toInt() : 50'000);
    if (args.size() >= 3 && args[1] == QLatin1String("migrate"))
        return migrate(args[2], args.size() > 3 ? args[3].toInt() : 100'000,
            args.size() > 4 ? args[4].toInt() : 1);
    if (args.size() >= 4 && args[1] == QLatin1String("flat"))
        return flat(args[2], args[3]);
    if (args.size() >= 5 && args[1] == QLatin1String("diff"))
        return diff(args[2], args[3].toLongLong(), args[4].toLongLong(),
            args.size() > 5 ? args[5].toDouble() : 0.0);
    std::fprintf(stderr,
        "usage: queyu_history_fixture build FILE [KEYWORDS]\n"
        "       queyu_history_fixture diff FILE OLD NEW [MIN_CHANGE_PERCENT]\n"
        "       queyu_history_fixture growth FILE [KEYWORDS]\n"
        "       queyu_history_fixture migrate FILE [KEYWORDS [FORMAT]]\n"
        "       queyu_history_fixture flat FILE OUT\n");
    return 2;
}
