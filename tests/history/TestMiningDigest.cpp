/*
 * Checks the digest and the JSON record made from a pair of MiningOptions and QueryOptions. Each
 * test starts from the same small baseMining() options, alters some fields and compares the digest
 * or the JSON before and after. The changes_data() rows carry a function that edits the options
 * and a flag telling whether the digest must move, and changes() applies one row at a time. The
 * last two tests go through the JSON text, first reading it as plain JSON, then turning it back
 * into options.
 */
#include "MiningDigest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace queyu;
using namespace std::chrono_literals;

using Change = std::function<void(MiningOptions &, QueryOptions &)>;
// A test data column can only hold a type known to Qt's meta-type system, so both
// addColumn<Change> and QFETCH(Change, ...) depend on this.
Q_DECLARE_METATYPE(Change)

namespace {

// Two names and two suffixes are the least that lets the rows swap, split or move entries without
// emptying a list.
MiningOptions baseMining()
{
    MiningOptions options;
    options.names = QStringList{QStringLiteral("枸杞子"), QStringLiteral("红枣")};
    options.suffixes = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    options.separator = QStringLiteral(" ");
    options.depth = 1;
    return options;
}

} // namespace

class TestMiningDigest : public QObject
{
    Q_OBJECT
private slots:
    void isHex();
    void changes_data();
    void changes();
    void optionsJson();
    void optionsReadBack();
};

void TestMiningDigest::isHex()
{
    const QString digest = miningDigest(baseMining(), QueryOptions{});
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(digest).hasMatch(),
        qPrintable(digest));
    // The options are built anew, so equal digests show that only the values count.
    QCOMPARE(miningDigest(baseMining(), QueryOptions{}), digest);
}

void TestMiningDigest::changes_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("differs");
    const auto row = [](const char *name, bool differs, Change change) {
        QTest::newRow(name) << change << differs;
    };
    row("a name", true, [](MiningOptions &m, QueryOptions &) { m.names[1] = "大枣"; });
    row("name order", true, [](MiningOptions &m, QueryOptions &) { m.names.swapItemsAt(0, 1); });
    // Both lists join to 枸杞子红枣; a digest over the bare concatenation could not tell them apart, so
    // the border between names has to count.
    row("names split differently", true, [](MiningOptions &m, QueryOptions &) {
        m.names = QStringList{QStringLiteral("枸杞"), QStringLiteral("子红枣")};
    });
    // Read one after the other, names and suffixes still give 枸杞子, 红枣, a, b; only the point where
    // one list ends has moved.
    row("a name moved to the suffixes", true,
        [](MiningOptions &m, QueryOptions &) { m.suffixes.prepend(m.names.takeLast()); });
    row("a suffix", true, [](MiningOptions &m, QueryOptions &) { m.suffixes.append("c"); });
    row("separator", true, [](MiningOptions &m, QueryOptions &) { m.separator = "+"; });
    row("depth", true, [](MiningOptions &m, QueryOptions &) { m.depth = 2; });
    row("maxQueries", true, [](MiningOptions &m, QueryOptions &) { m.maxQueries = 5; });
    // Flipped instead of set, so the value changes whatever the default is.
    row("requireJsonResult", true,
        [](MiningOptions &, QueryOptions &q) { q.requireJsonResult = !q.requireJsonResult; });
    row("host", true, [](MiningOptions &, QueryOptions &q) { q.host = "127.0.0.1:8080"; });
    // From this row on the fields govern pace, retries and limits, and the digest must ignore
    // them.
    row("interval", false, [](MiningOptions &m, QueryOptions &) { m.interval = 5s; });
    row("concurrency", false, [](MiningOptions &m, QueryOptions &) { m.concurrency = 9; });
    row("retries", false, [](MiningOptions &m, QueryOptions &) {
        m.retries = 7;
        m.retryDelay = 1s;
        m.maxRetryDelay = 2s;
        m.blockSignalsToStop = 0;
    });
    row("time-outs and size limit", false, [](MiningOptions &, QueryOptions &q) {
        q.stallTimeout = 1s;
        q.totalTimeout = 2s;
        q.maxReplyBytes = 10;
    });
}

void TestMiningDigest::changes()
{
    QFETCH(Change, change);
    QFETCH(bool, differs);
    MiningOptions mining = baseMining();
    QueryOptions query;
    const QString before = miningDigest(mining, query);
    change(mining, query);
    // One comparison serves both kinds of row: it fails on a missing change as well as on an
    // unwanted one.
    QCOMPARE(miningDigest(mining, query) != before, differs);
}

void TestMiningDigest::optionsJson()
{
    MiningOptions mining = baseMining();
    mining.interval = 250ms;
    QueryOptions query;
    query.host = QStringLiteral("h:1");
    const QJsonObject object
        = QJsonDocument::fromJson(miningOptionsJson(mining, query).toUtf8()).object();
    QCOMPARE(object.value("names").toVariant().toStringList(), mining.names);
    QCOMPARE(object.value("separator").toString(), QStringLiteral(" "));
    QCOMPARE(object.value("depth").toInt(), 1);
    QCOMPARE(object.value("intervalMs").toInt(), 250);
    QCOMPARE(object.value("host").toString(), QStringLiteral("h:1"));
}

// What a run recorded gives the same options back, the same digest with them: the run can be
// continued from its record alone.
void TestMiningDigest::optionsReadBack()
{
    MiningOptions mining = baseMining();
    mining.interval = 250ms;
    mining.maxQueries = 77;
    // Zero has to come back as a recorded zero, not be taken for an absent value.
    mining.retries = 0;
    QueryOptions query;
    query.host = QStringLiteral("127.0.0.1:8080");
    query.requireJsonResult = true;
    query.stallTimeout = 1234ms;
    const std::optional<RecordedMiningOptions> read
        = miningOptionsFromJson(miningOptionsJson(mining, query));
    QVERIFY(read);
    QCOMPARE(miningDigest(read->mining, read->query), miningDigest(mining, query));
    QCOMPARE(read->mining.interval, 250ms);
    QCOMPARE(read->mining.retries, 0);
    QCOMPARE(read->query.stallTimeout, 1234ms);
    // Comparing the whole text also covers fields the digest leaves out, such as the interval.
    QCOMPARE(miningOptionsJson(read->mining, read->query), miningOptionsJson(mining, query));

    for (const char *notOptions : {"{}", "", "[1]", "{\"names\": \"枸杞\"}"})
        QVERIFY2(!miningOptionsFromJson(QString::fromUtf8(notOptions)), notOptions);
}

QTEST_GUILESS_MAIN(TestMiningDigest)
#include "TestMiningDigest.moc"
