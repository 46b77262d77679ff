/*
 * Checks what a HistoryWriter leaves in the history file, by reading it back through the store's
 * HistoryReader and by asking the file directly in SQL. A test begins a run, records queries under
 * the id it got, and reads the run, its answers or the shared texts table, where a keyword is
 * stored once and answers refer to it. Others put the file under strain: a writer process killed
 * while writing, two processes writing at once, a write lock held elsewhere, a run id that does
 * not exist. They count rows over the whole file, so they depend on starting from a fresh one.
 */
#include "HistoryStore.h"
#include "HistoryStoreFixture.h"
#include "HistoryTexts.h"
#include "JsonReading.h"
#include "RunLock.h"
#include "RunSelector.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <filesystem>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

// QObject has to be the first base, as moc requires. Helpers used below without a declaration
// here, such as openStore() and filePath(), come from the fixture or from queyu::test.
class TestHistoryWriter : public QObject, public HistoryStoreFixture
{
    Q_OBJECT
private slots:
    void init();
    void recordsAndReadsBack();
    void keepsWhatTheOutputShows();
    void recordsPendingAnswerAsWhole();
    void recordsQueriesTogether();
    void textsSharingAHashStayApart_data();
    void textsSharingAHashStayApart();
    void recordsRefusals();
    void committedBatchesSurviveKill();
    void twoProcessesRecordAtOnce();
    void reportsBusyWrite();
    void dropsQueriesOfUnknownRun();
};

// Qt Test calls this before each test function and again before each data row, so rows of the same
// test do not add to one another's counts.
void TestHistoryWriter::init()
{
    makeFolder();
}

void TestHistoryWriter::recordsAndReadsBack()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    HistoryReader &reader = store->reader();
    const QStringList names{QStringLiteral("枸杞子"), QStringLiteral("红枣")};
    const qint64 run = writer.beginRun(
        RunKind::Mining, names, QStringLiteral(R"({"depth":1})"), QStringLiteral("d1"), at(1));
    QVERIFY(run > 0);
    // The edge cases are in the list: a keyword with no count (a null string) and a keyword that
    // is a single space, which must be neither trimmed nor dropped.
    const SuggestionList first{{QStringLiteral("枸杞子 宁夏"), QStringLiteral("1200")},
        {QStringLiteral("枸杞子 泡水"), QString()}, {QStringLiteral(" "), QStringLiteral("3")}};
    // The braces give the seed, the query text, a number and the index in the plan. The three
    // queries end in three ways: with keywords, with a failure, and with an answer that lists
    // nothing.
    QVERIFY(writer.recordQuery(run, {names[0], names[0], 0, 0}, answered(first), at(1, 9)));
    QVERIFY(writer.recordQuery(
        run, {names[1], names[1], 0, 1}, failed(QueryFailure::HttpStatus, 503), at(1, 9)));
    QVERIFY(writer.recordQuery(
        run, {names[1], QStringLiteral("红枣 新疆"), 0, 2}, answered({}), at(1, 9)));
    QVERIFY(writer.endRun(run, RunStatus::Finished, at(1, 10)));

    const std::optional<RunInfo> info = reader.runById(run);
    QVERIFY(info);
    QCOMPARE(info->id, run);
    QCOMPARE(info->kind, RunKind::Mining);
    QCOMPARE(info->status, RunStatus::Finished);
    QCOMPARE(info->started, at(1));
    QCOMPARE(info->ended, at(1, 10));
    QCOMPARE(info->names, names);
    QCOMPARE(info->options, QStringLiteral(R"({"depth":1})"));
    QCOMPARE(info->digest, QStringLiteral("d1"));
    QCOMPARE(info->queries, 3);
    // The 503 counts as a query but not as an answer; the empty answer counts as both. Keywords
    // add up to 3 + 0.
    QCOMPARE(info->answered, 2);
    QCOMPARE(info->keywords, 3);

    const QList<RecordedAnswer> answers = reader.answers(run);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[0].query.query, names[0]);
    QCOMPARE(answers[0].query.seed, names[0]);
    QCOMPARE(answers[0].httpStatus, 200);
    QCOMPARE(answers[0].suggestions, first);
    // The failed query, index 1, is left out, so the second answer is the one with index 2. An
    // empty answer stays in the list, which is what tells it from a failure.
    QCOMPARE(answers[1].query.query, QStringLiteral("红枣 新疆"));
    QCOMPARE(answers[1].query.index, 2);
    QVERIFY(answers[1].suggestions.isEmpty());
    // Only the queries of some seeds.
    QCOMPARE(reader.answers(run, {names[1]}).size(), 1);
    QCOMPARE(reader.answers(run, {QStringLiteral("x")}).size(), 0);

    // As kept in the file: the failure's name, the status; a missing count reads back missing.
    QCOMPARE(scalar(filePath(),
                 QStringLiteral("SELECT outcome || ' ' || http_status FROM queries"
                                " WHERE plan_index = 1")),
        QStringLiteral("http-status 503"));
    // QString takes a null and an empty string as equal, so whether the count is null has to be
    // asked separately.
    QVERIFY(answers[0].suggestions[1].count.isNull());
    QVERIFY(!answers[0].suggestions[0].count.isNull());
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("3"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT started FROM runs")),
        QStringLiteral("2026-12-01T08:00:00.000Z"));
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

void TestHistoryWriter::keepsWhatTheOutputShows()
{
    // A reply may hold a lone surrogate ("x\ud800" in its JSON): the outputs write it as U+FFFD,
    // and so does the history, so that a resumed run writes what an uninterrupted one does.
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    // A high surrogate without its low half: valid in a QString, but with no UTF-8 form of its
    // own.
    const QString lone = QStringLiteral("x") + QChar(0xD800);
    const QString shown = QStringLiteral("x\uFFFD");
    const qint64 run = store->writer().beginRun(RunKind::Mining, {lone}, {}, {});
    // The lone surrogate goes in at each place that holds text: the run's name, the seed, the
    // query, a keyword and a count. U+1F600 is a proper pair and must come back unchanged.
    QVERIFY(store->writer().recordQuery(run, {lone, lone, 0, 0},
        answered({{lone, QStringLiteral("1")}, {QStringLiteral("枸杞\U0001F600"), lone}})));
    const QList<RecordedAnswer> answers = store->reader().answers(run);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].query.query, shown);
    QCOMPARE(answers[0].query.seed, shown);
    QCOMPARE(answers[0].suggestions,
        (SuggestionList{{shown, QStringLiteral("1")}, {QStringLiteral("枸杞\U0001F600"), shown}}));
    QCOMPARE(store->reader().runById(run)->names, QStringList{shown});
    // Some text conversions write a question mark for what they can't encode; that must not reach
    // the file.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts WHERE text = 'x?'")),
        QStringLiteral("0"));
}

void TestHistoryWriter::recordsPendingAnswerAsWhole()
{
    // A large answer is recorded from its reply's bytes, its keywords never made strings: what
    // the history keeps of it is what it keeps of the same answer made whole (the same texts,
    // counts and ids), escapes, lone surrogates, byte order marks and keywords met twice too.
    QByteArray json
        = QByteArrayLiteral("{\"result\":[[\"caf\\u00e9\\n\",\"12\"],[\"x\\ud800\",\"x\\ud800\"],"
                            "[\"\xEF\xBB\xBF"
                            "bom\",3.5],[\"\\ud83d\\ude00\\/\",-7],[\"\",\"\"],[\"alone\"],"
                            "[\"\xE6\x9E\xB8\xE6\x9D\x9E\",\"1\\u4e07+\"],[\"caf\\u00e9\\n\",12],"
                            "[\"\\uFEFFbom\",\"0012\"],[\"dup\",\"1\"],[\"dup\",\"2\"]");
    // Indexes wrap at 2000, so "keyword 0" to "keyword 999" come twice with different counts:
    // "keyword 0" has 0 and then 2000. With the 11 entries above, that makes 3011. In the literal
    // above, the string is broken before "bom" because the b would otherwise be read as one more
    // hex digit of \xBF.
    for (int i = 0; i < 3000; ++i)
        json += QByteArrayLiteral(",[\"keyword ") + QByteArray::number(i % 2000)
            + QByteArrayLiteral("\",") + QByteArray::number(i) + ']';
    json += "]}";
    const std::optional<JsonReading> reading = scanJsonReadingPending(json);
    // Without a pending list the rest would compare nothing, so it is required here.
    QVERIFY(reading && reading->pending);
    const PendingSuggestions &pending = *reading->pending;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        // As the outputs write it: a lone surrogate as U+FFFD.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const QByteArray utf8 = encoder.encode(pending.at(i).keyword);
        // The room is an upper bound, not the length. The write returns the end of what it wrote,
        // and its distance from the start cuts the buffer to size.
        QByteArray written(pending.keywordUtf8Room(i), '\0');
        written.truncate(pending.writeKeywordUtf8(i, written.data()) - written.data());
        QCOMPARE(written, utf8);
        // A null view means there are no ready bytes for this keyword; where there are some, they
        // must match the encoded ones.
        if (!pending.keywordUtf8(i).isNull())
            QCOMPARE(pending.keywordUtf8(i).toByteArray(), utf8);
        QCOMPARE(pending.count(i), pending.at(i).count);
    }

    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    // Its own list of suggestions stays empty, so whatever is recorded from it must come from the
    // pending ones.
    QueryResult asItIs = answered({});
    asItIs.pending = reading->pending;
    const QueryResult whole = answered(pending.all());
    const auto texts
        = [&] { return scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")); };
    // Gives the answer's stored listing as hex, so that two can be compared byte for byte. It
    // reads one value, so the run should have just one answer when it is called.
    const auto listing = [&](qint64 run) {
        return scalar(filePath(),
            QStringLiteral(
                "SELECT hex(a.listing) FROM answers a JOIN queries q ON q.id = a.query_id"
                " WHERE q.run_id = %1")
                .arg(run));
    };
    // Pending first, into a file that has none of the texts, then whole; and the other way.
    const qint64 first = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(first, {"a", "a", 0, 0}, asItIs));
    const QString stored = texts();
    const qint64 second = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(second, {"a", "a", 0, 0}, whole));
    // Recording the same answer whole adds no text, and its listing is identical: both ways arrive
    // at the same ids, order and counts.
    QCOMPARE(texts(), stored);
    QCOMPARE(listing(second), listing(first));
    // The second run lists the same texts, so deleting the first must not remove them. The count
    // is checked again below, after a batch that records the answer pending and then whole.
    QVERIFY(writer.deleteRun(first));
    QVERIFY(writer.recordQueries(second,
        {QueryRecord{{"a", "b", 0, 1}, asItIs, {}}, QueryRecord{{"a", "c", 0, 2}, whole, {}}}));
    QCOMPARE(texts(), stored);
    const QList<RecordedAnswer> answers = store->reader().answers(second);
    QCOMPARE(answers.size(), 3);
    // "a" and "c" were recorded whole, "b" pending.
    QCOMPARE(answers[0].suggestions.size(), pending.size());
    QCOMPARE(answers[1].suggestions, answers[0].suggestions);
    QCOMPARE(answers[2].suggestions, answers[0].suggestions);
    QCOMPARE(answers[1].suggestions[1],
        (Suggestion{QStringLiteral("x\uFFFD"), QStringLiteral("x\uFFFD")}));
}

void TestHistoryWriter::recordsQueriesTogether()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    // Asks the file by its path, not through the writer, for the number of queries in it.
    const auto committed = [&] {
        return scalar(filePath(), QStringLiteral("SELECT count(*) FROM queries")).toInt();
    };
    // Each call commits before it returns.
    QVERIFY(writer.recordQuery(run, {"a", "0", 0, 0}, answered({{"k", "1"}})));
    QCOMPARE(committed(), 1);
    // The timeout is recorded as a query too, which brings the count from 1 to 3.
    QVERIFY(writer.recordQueries(run,
        {QueryRecord{{"a", "1", 0, 1}, answered({{"k", "1"}}), {}},
            QueryRecord{{"a", "2", 0, 2}, failed(QueryFailure::Timeout), {}}}));
    QCOMPARE(committed(), 3);
    // All or nothing: a run that is not in the file takes none.
    QVERIFY(!writer.recordQueries(run + 1, {QueryRecord{{"a", "3", 0, 3}, answered({}), {}}}));
    QVERIFY2(writer.lastError().contains(QStringLiteral("no run %1").arg(run + 1)),
        qPrintable(writer.lastError()));
    QCOMPARE(committed(), 3);
    QVERIFY(writer.endRun(run, RunStatus::Interrupted));
    // A call that succeeds clears the error the failed one left.
    QCOMPARE(writer.lastError(), QString());

    // A keyword's text is kept once in the file, however many answers list it, also when
    // another writer (another process) lists it.
    const qint64 again = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(again, {"a", "0", 0, 0}, answered({{"k", "2"}, {"k2", "1"}})));
    HistoryFileRefusal refusal;
    // Opened while the store's own writer is still open, so two writers have the file at the same
    // time.
    std::unique_ptr<HistoryWriter> other = HistoryWriter::open(filePath(), &refusal);
    QVERIFY2(other, qPrintable(refusal.message));
    QVERIFY(other->recordQuery(again, {"a", "1", 0, 1}, answered({{"k2", "1"}, {"k", "1"}})));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("2"));
    // 1 + 1 from the first run, nothing from its timeout, and 2 + 2 from the second: 6 listings of
    // just 2 texts.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("6"));
    const QList<RecordedAnswer> answers = store->reader().answers(again);
    QCOMPARE(answers.size(), 2);
    // Here "k2" comes before "k", the reverse of the answer before it: the order belongs to the
    // answer, not to the texts table.
    QCOMPARE(answers[1].suggestions, (SuggestionList{{"k2", "1"}, {"k", "1"}}));
}

void TestHistoryWriter::textsSharingAHashStayApart_data()
{
    // The writer looks a batch's texts up in one walk along the table, in id order, stepping
    // to a row just ahead and seeking one farther on; the text that meets another at its id may
    // be the batch's only one, or among new texts and ones the file holds already.
    QTest::addColumn<int>("newTexts");
    QTest::addColumn<int>("knownTexts");
    QTest::newRow("alone") << 0 << 0;
    QTest::newRow("among new texts") << 40 << 0;
    QTest::newRow("among known texts") << 0 << 40;
    QTest::newRow("among both") << 40 << 40;
}

void TestHistoryWriter::textsSharingAHashStayApart()
{
    // A text is kept under its hash; another text already there (the same hash) moves it on to
    // the next free id, and both read back as written.
    QFETCH(int, newTexts);
    QFETCH(int, knownTexts);
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    // The hash taken as a signed 64-bit number, the kind of integer SQLite stores.
    const qint64 id = historyTextHash(QByteArrayView("枸杞"));
    {
        SqliteDatabase db;
        QVERIFY(db.open(filePath(), SQLITE_OPEN_READWRITE).ok());
        // Two real texts with the same XXH64 are hard to come by, so a different text is put at
        // the id where "枸杞" belongs.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO texts VALUES (%1, 'other')").arg(id)).ok());
    }
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    SuggestionList known;
    for (int i = 0; i < knownTexts; ++i)
        known.append({QStringLiteral("known %1").arg(i), QStringLiteral("1")});
    // Recorded first so that the file already holds these texts when the next batch lists them.
    // Its plan index is 2, though, which puts it last when the answers are read.
    if (knownTexts > 0)
        QVERIFY(writer.recordQuery(run, {"a", "k", 0, 2}, answered(known)));
    SuggestionList first{{"枸杞", "1"}, {"b", "2"}};
    for (int i = 0; i < newTexts; ++i)
        first.append({QStringLiteral("new %1").arg(i), QStringLiteral("1")});
    first += known;
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered(first)));
    // The text now sits one id past its hash. The writer has to compare texts and move on past
    // "other" to find it again; taking the id alone would give the wrong keyword, and storing it
    // anew would give a second copy.
    QVERIFY(writer.recordQuery(run, {"a", "b", 0, 1}, answered({{"枸杞", "3"}})));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT text FROM texts WHERE id = %1").arg(id)),
        QStringLiteral("other"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT text FROM texts WHERE id = %1").arg(id + 1)),
        QStringLiteral("枸杞"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts WHERE text = '枸杞'")),
        QStringLiteral("1"));
    const QList<RecordedAnswer> answers = store->reader().answers(run);
    QCOMPARE(answers.size(), knownTexts > 0 ? 3 : 2); // in plan order: "k" last
    QCOMPARE(answers[0].suggestions, first);
    QCOMPARE(answers[1].suggestions, (SuggestionList{{"枸杞", "3"}}));
    // The 3 are "other", "枸杞" and "b". In the last row this gives 3 + 40 + 40 = 83, though the
    // known texts are listed by two answers.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")),
        QString::number(3 + newTexts + knownTexts));
}

// Each query keeps how many times the service refused it before its outcome; a run adds them up.
void TestHistoryWriter::recordsRefusals()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    // The last member of a record is its number of refusals; "a1" leaves it out and so has 0. An
    // answered query and a failed one can both have some.
    QVERIFY(writer.recordQueries(run,
        {QueryRecord{{"a", "a", 0, 0}, answered({{"k", "1"}}), {}, 2},
            QueryRecord{{"a", "a1", 0, 1}, answered({}), {}},
            QueryRecord{{"a", "a2", 0, 2}, failed(QueryFailure::HttpStatus), {}, 5}}));
    // The single form takes the refusals as its last argument, after the time, which is left at
    // its default.
    QVERIFY(writer.recordQuery(run, {"a", "a3", 0, 3}, answered({}), {}, 1));
    QVERIFY(writer.endRun(run, RunStatus::Refused));
    // The inner SELECT puts the rows in plan order before they are joined into one string.
    QCOMPARE(scalar(filePath(),
                 QStringLiteral("SELECT group_concat(text || '=' || refusals, ' ') FROM"
                                " (SELECT text, refusals FROM queries ORDER BY plan_index)")),
        QStringLiteral("a=2 a1=0 a2=5 a3=1"));
    // 2 + 0 + 5 + 1.
    QCOMPARE(store->reader().runById(run)->refusals, 8);
    const qint64 calm = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(calm, {"a", "a", 0, 0}, answered({})));
    QCOMPARE(store->reader().runById(calm)->refusals, 0);
    // A run of no queries yet counts none either.
    const qint64 empty = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    // In SQL a sum over no rows is NULL, not 0, so a run without queries is a case of its own.
    QCOMPARE(store->reader().runById(empty)->refusals, 0);
}

void TestHistoryWriter::committedBatchesSurviveKill()
{
    // Each round kills a writer at a random moment after a few commits, then checks the file;
    // the next round writes into the file the killed one left.
    constexpr int kFlushEvery = 8;
    // Seeded anew on each execution, so the kills fall at different moments from one execution to
    // the next.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int round = 0; round < 4; ++round) {
        QProcess writer;
        // The arguments are the file, the run's name, the number of queries and how many go into
        // one commit. Ten million queries keep the writer busy until it is killed.
        writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
            {filePath(), QStringLiteral("run%1").arg(round), QStringLiteral("10000000"),
                QString::number(kFlushEvery)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QByteArray out;
        // Three reported commits make sure that there is something to lose. If no output comes for
        // 10 seconds, the test fails and shows the writer's error output.
        while (out.count("committed") < 3) {
            QVERIFY2(writer.waitForReadyRead(10'000), writer.readAllStandardError().constData());
            out += writer.readAllStandardOutput();
        }
        QTest::qWait(int(random.bounded(40)));
        // A kill gives the process no chance to finish a batch, end its run or close the file.
        writer.kill();
        QVERIFY(writer.waitForFinished(10'000));
        // Picks up what was reported between the last read and the kill.
        out += writer.readAllStandardOutput();

        // Ends as the number on the last report; "committed " is 10 characters long, so "committed
        // 24" gives 24.
        int reported = 0;
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("committed "))
                reported = line.mid(10).toInt();
        }
        // Three reports of 8 queries each make at least 24.
        QVERIFY(reported >= 3 * kFlushEvery);

        QCOMPARE(
            scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        const std::optional<RunInfo> run
            = RunSelector(store->reader()).latestOf({QStringLiteral("run%1").arg(round)});
        QVERIFY(run);
        // Marked running, its lock gone (on Windows maybe a moment after the kill).
        QTRY_COMPARE(
            RunSelector(store->reader()).latestOf(run->names)->status, RunStatus::Interrupted);
        // Every reported batch is there, and batches are whole.
        QVERIFY2(run->queries >= reported,
            qPrintable(QStringLiteral("%1 < %2").arg(run->queries).arg(reported)));
        // A batch saved in part would leave a remainder. With batches of 8, 40 queries pass and 43
        // do not.
        QCOMPARE(run->queries % kFlushEvery, 0);
        // The writer program lists ten keywords for each query; the next test counts on this too.
        QCOMPARE(run->keywords, qint64(run->queries) * 10);
    }
}

void TestHistoryWriter::twoProcessesRecordAtOnce()
{
    constexpr int kQueries = 400;
    QProcess writers[2];
    for (int i = 0; i < 2; ++i) {
        // Both are started before either is waited for, so that they overlap. This test opens no
        // store ahead of them. In batches of 4, each needs 100 commits for its 400 queries and has
        // to take turns with the other at the write lock.
        writers[i].start(QStringLiteral(QUEYU_HISTORY_WRITER),
            {filePath(), QStringLiteral("w%1").arg(i), QString::number(kQueries),
                QStringLiteral("4")});
    }
    for (QProcess &writer : writers) {
        QVERIFY(writer.waitForFinished(120'000));
        QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0,
            writer.readAllStandardError().constData());
        QVERIFY(writer.readAllStandardOutput().contains("done "));
    }
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    for (int i = 0; i < 2; ++i) {
        const std::optional<RunInfo> run
            = RunSelector(store->reader()).latestOf({QStringLiteral("w%1").arg(i)});
        QVERIFY(run);
        // Neither process may lose a query or end early because the other held the lock: each run
        // has its 400 queries and 400 * 10 = 4000 keywords.
        QCOMPARE(run->status, RunStatus::Finished);
        QCOMPARE(run->queries, kQueries);
        QCOMPARE(run->keywords, kQueries * 10);
    }
}

void TestHistoryWriter::reportsBusyWrite()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    // A short wait, so that the two writes meant to fail give up quickly.
    writer.setBusyTimeout(50ms);
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(run > 0);
    SqliteDatabase other;
    QVERIFY(other.open(filePath(), SQLITE_OPEN_READWRITE).ok());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything, and holds it
    // until the ROLLBACK below.
    QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")).ok());

    QVERIFY(!writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    // The message should hold both SQLite's reason and the file it concerns.
    QVERIFY2(writer.lastError().contains(QStringLiteral("locked")), qPrintable(writer.lastError()));
    QVERIFY(writer.lastError().contains(filePath()));
    QVERIFY(!writer.endRun(run, RunStatus::Finished));

    QVERIFY(other.exec(QStringLiteral("ROLLBACK")).ok());
    // The same query again, now that the lock is free. The failed attempt must have left nothing
    // behind: the run ends with 1 keyword, not 2.
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY(writer.endRun(run, RunStatus::Finished));
    QCOMPARE(writer.lastError(), QString());
    QCOMPARE(store->reader().runById(run)->keywords, 1);
}

void TestHistoryWriter::dropsQueriesOfUnknownRun()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    // The run itself is there and has taken a query; only the id passed here is wrong.
    QVERIFY(!writer.recordQuery(run + 1, {"a", "b", 0, 1}, answered({{"k", "1"}})));
    QVERIFY2(writer.lastError().contains(QStringLiteral("no run %1").arg(run + 1)),
        qPrintable(writer.lastError()));
    // The failure holds nothing up: the next query of the run is recorded.
    QVERIFY(writer.recordQuery(run, {"a", "c", 0, 2}, answered({{"k", "1"}})));
    // "a" and "c"; the refused "b" counts for neither run.
    QCOMPARE(store->reader().runById(run)->queries, 2);
}

// QProcess and the waits above need an application object, but no window, so the GUI-less main is
// enough.
QTEST_GUILESS_MAIN(TestHistoryWriter)
#include "TestHistoryWriter.moc"
