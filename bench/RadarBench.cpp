// The radar over seven runs in a keyword history file, for script/bench.
//   queyu_radar_bench build FILE [KEYWORDS]  seven mining runs of 枸杞子 (a new file), each of
//                                            KEYWORDS keywords (default 100 000), 20 a query,
//                                            a day apart; from run to run some keywords move,
//                                            some are new and some are dropped
//   queyu_radar_bench radar FILE [RUNS]      the radar of 枸杞子 over its last RUNS runs
//                                            (default 7) as "radar" computes it: prints one
//                                            line of JSON with the milliseconds of choosing and
//                                            reading the runs, of computing the radar (root
//                                            words included) and of writing it as tsv
// The same random seed every time, so every build gives the same file.

#include "HistoryReader.h"
#include "HistoryStore.h"
#include "KeywordRadar.h"
#include "RadarRuns.h"
#include "RadarWriter.h"
#include "WordDictionary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

using namespace queyu;

namespace {

constexpr int kKeywordsPerQuery = 20;
constexpr int kRuns = 7;
const QString kName = QStringLiteral("枸杞子");

// Words the keywords are made of, as sellers' keywords are.
const QStringList kWords{QStringLiteral("宁夏"), QStringLiteral("特级"), QStringLiteral("正宗"),
    QStringLiteral("中宁"), QStringLiteral("黑"), QStringLiteral("红"), QStringLiteral("免洗"),
    QStringLiteral("泡水"), QStringLiteral("泡茶"), QStringLiteral("男性"), QStringLiteral("养生"),
    QStringLiteral("礼盒"), QStringLiteral("散装"), QStringLiteral("新货"), QStringLiteral("头茬"),
    QStringLiteral("野生"), QStringLiteral("青海"), QStringLiteral("大颗粒"),
    QStringLiteral("500g"), QStringLiteral("干果")};

QString keyword(int query, int serial)
{
    const int a = (query * 7 + serial) % kWords.size();
    const int b = (query * 13 + serial * 3 + 1) % kWords.size();
    return QStringLiteral("%1%2%3 %4款%5").arg(kWords[a], kName, kWords[b]).arg(query).arg(serial);
}

int build(const QString &path, int keywords)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    QString error;
    const std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    HistoryWriter &writer = store->writer();
    QRandomGenerator random(38);
    const int queries = keywords / kKeywordsPerQuery;
    // Each query's keywords as the last run listed them, changed a little each run.
    QList<QStringList> listed(queries);
    for (int q = 0; q < queries; ++q) {
        for (int k = 0; k < kKeywordsPerQuery; ++k)
            listed[q].append(keyword(q, k));
    }
    const QDateTime first = QDateTime::currentDateTimeUtc().addDays(-kRuns);
    int fresh = 0;
    for (int run = 0; run < kRuns; ++run) {
        const qint64 id = writer.beginRun(
            RunKind::Mining, {kName}, {}, QStringLiteral("bench"), first.addDays(run));
        QList<QueryRecord> batch;
        for (int q = 0; q < queries; ++q) {
            QStringList &words = listed[q];
            if (run > 0) {
                const quint32 dice = random.bounded(100);
                if (dice < 5) // a move
                    words.swapItemsAt(
                        random.bounded(kKeywordsPerQuery), random.bounded(kKeywordsPerQuery));
                else if (dice < 7) // one dropped, one new in its place
                    words[random.bounded(kKeywordsPerQuery)]
                        = QStringLiteral("%1 新款%2").arg(kName).arg(++fresh);
            }
            QueryResult result;
            result.httpStatus = 200;
            for (int k = 0; k < words.size(); ++k)
                result.suggestions.append({words[k], QString::number(1000 - k)});
            batch.append(QueryRecord{
                MinedQuery{kName, QStringLiteral("%1 %2").arg(kName).arg(q), 1, q}, result, {}});
            if (batch.size() == 256 || q + 1 == queries) {
                if (!writer.recordQueries(id, batch)) {
                    std::fprintf(stderr, "%s\n", qPrintable(writer.lastError()));
                    return 1;
                }
                batch.clear();
            }
        }
        writer.endRun(id, RunStatus::Finished);
    }
    std::printf("built %d runs of %d keywords\n", kRuns, keywords);
    return 0;
}

int radar(const QString &path, int runs)
{
    QElapsedTimer total;
    total.start();
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
    if (!reader) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal.message));
        return 1;
    }
    QElapsedTimer stage;
    stage.start();
    const std::optional<RadarRunChoice> choice = chooseRadarRuns(*reader, {kName}, runs);
    QString error = reader->lastError();
    const std::optional<QList<RadarRun>> read
        = choice ? readRadarRunsAtOnce(path, choice->runs, {kName}, &error) : std::nullopt;
    if (!read) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 readMs = stage.restart();
    const WordCutter cutter(
        WordDictionary::builtIn(), shippedWordList(ShippedWordList::ShopLexicon));
    const WordList stopWords = shippedWordList(ShippedWordList::StopWords);
    const WordList banned = shippedWordList(ShippedWordList::Banned);
    const Radar computed = computeRadar(*read, {kName}, {cutter, stopWords, banned});
    const qint64 computeMs = stage.restart();
    const QByteArray written = writeRadar(computed, HistoryDiffFormat::Tsv);
    const qint64 writeMs = stage.restart();
    qsizetype keywords = 0;
    for (const RadarRun &run : *read) {
        for (const RecordedAnswer &answer : run.answers)
            keywords += answer.suggestions.size();
    }
    std::printf("{\"runs\": %lld, \"keywords_per_run\": %lld, \"rows\": %lld, \"read_ms\": %lld, "
                "\"compute_ms\": %lld, \"write_ms\": %lld, \"total_ms\": %lld}\n",
        static_cast<long long>(read->size()),
        static_cast<long long>(read->isEmpty() ? 0 : keywords / read->size()),
        static_cast<long long>(radarRows(computed).size()), static_cast<long long>(readMs),
        static_cast<long long>(computeMs), static_cast<long long>(writeMs),
        static_cast<long long>(total.elapsed()));
    return written.isEmpty() ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 3 && arguments[1] == u"build")
        return build(arguments[2], arguments.size() > 3 ? arguments[3].toInt() : 100'000);
    if (arguments.size() >= 3 && arguments[1] == u"radar")
        return radar(arguments[2], arguments.size() > 3 ? arguments[3].toInt() : kRuns);
    std::fprintf(stderr, "usage: queyu_radar_bench build FILE [KEYWORDS] | radar FILE [RUNS]\n");
    return 2;
}
