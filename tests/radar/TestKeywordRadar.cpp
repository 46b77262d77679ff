#include "HistoryStore.h"
#include "KeywordRadar.h"
#include "RadarRuns.h"
#include "WordDictionary.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

QDateTime day(int n)
{
    return QDateTime(QDate(2026, 12, n), QTime(9, 0), Qt::UTC);
}

// One query of a run: its text and its keywords in order; no keywords and refused: the
// service refused it and the run never got an answer.
struct Query
{
    QString text;
    QStringList keywords;
    bool refused = false;
};

// Records a finished mining run of 枸杞 made with the options of digest.
qint64 recordRun(HistoryWriter &writer, const QString &digest, const QList<Query> &queries,
    const QDateTime &started)
{
    const qint64 id = writer.beginRun(RunKind::Mining, {u"枸杞"_s}, {}, digest, started);
    int index = 0;
    for (const Query &query : queries) {
        QueryResult result;
        if (query.refused) {
            result.failure = QueryFailure::HttpStatus;
            result.httpStatus = 429;
            result.message = u"refused"_s;
        } else {
            result.httpStatus = 200;
            for (const QString &keyword : query.keywords)
                result.suggestions.append(Suggestion{keyword, {}});
        }
        writer.recordQuery(
            id, MinedQuery{u"枸杞"_s, query.text, 0, index++}, result, {}, query.refused ? 3 : 0);
    }
    writer.endRun(id, RunStatus::Finished);
    return id;
}

// A run of plain answers, for the computation alone.
RadarRun run(qint64 id, const QList<std::pair<QString, QStringList>> &answers,
    const QString &seed = u"枸杞"_s)
{
    RadarRun made{id, day(int(id)), {}};
    int index = 0;
    for (const auto &[text, keywords] : answers) {
        RecordedAnswer answer{MinedQuery{seed, text, 0, index++}, 200, {}};
        for (const QString &keyword : keywords)
            answer.suggestions.append(Suggestion{keyword, {}});
        made.answers.append(answer);
    }
    return made;
}

const RadarKeyword *find(const RadarName &name, const QString &keyword)
{
    for (const RadarKeyword &listed : name.keywords) {
        if (listed.keyword == keyword)
            return &listed;
    }
    return nullptr;
}

QStringList wordsOf(const QList<RadarRoot> &roots)
{
    QStringList words;
    for (const RadarRoot &root : roots)
        words.append(root.word);
    return words;
}

QString className(const RadarKeyword *keyword)
{
    if (!keyword)
        return u"unchanged"_s;
    switch (keyword->kind) {
    case RadarClass::New:
        return u"new"_s;
    case RadarClass::Rising:
        return u"rising"_s;
    case RadarClass::Falling:
        return u"falling"_s;
    case RadarClass::Vanished:
        return u"vanished"_s;
    }
    return {};
}

} // namespace

// The radar over runs kept in the history, and its classes.
class TestKeywordRadar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sevenRuns_data();
    void sevenRuns();
    void sevenRunsChoiceAndRoots();
    void fewerRunsAsked();
    void runsReadAtOnce();
    void twoRuns();
    void minChange();
    void keywordTwiceInAnswer();
    void lookupsStandAside();

private:
    Radar radarOf(const QList<RadarRun> &runs, const RadarOptions &options = {});

    QTemporaryDir m_dir;
    std::unique_ptr<HistoryStore> m_store;
    std::optional<RadarRunChoice> m_choice;
    Radar m_radar;
    WordCutter m_cutter{WordDictionary::builtIn()};
    WordList m_stopWords;
    WordList m_banned;
};

Radar TestKeywordRadar::radarOf(const QList<RadarRun> &runs, const RadarOptions &options)
{
    return computeRadar(runs, {u"枸杞"_s}, {m_cutter, m_stopWords, m_banned}, options);
}

// Seven runs of 枸杞 a day apart: the first made before its options were edited (its own
// keyword would have vanished), the fifth refused "枸杞 包邮" (its root word would have cooled).
void TestKeywordRadar::initTestCase()
{
    QString error;
    m_store = HistoryStore::open(QDir(m_dir.path()).filePath(u"history.sqlite3"_s), &error);
    QVERIFY2(m_store, qPrintable(error));
    HistoryWriter &writer = m_store->writer();
    recordRun(writer, u"old"_s,
        {{u"枸杞"_s, {u"宁夏枸杞"_s, u"中宁枸杞"_s}}, {u"枸杞 推荐"_s, {u"中宁枸杞"_s}}}, day(1));
    // 枸杞's answers by day: 黑枸杞 and 枸杞酒 rise, 枸杞子 falls, 枸杞干 vanishes, 枸杞茶 is new
    // on the last day, 枸杞粉 shows on the sixth only.
    const QStringList before{
        u"宁夏枸杞"_s, u"枸杞子"_s, u"枸杞干"_s, u"黑枸杞"_s, u"枸杞酒"_s, u"枸杞原浆"_s};
    const QList<QStringList> byDay{before, before, before, before,
        {u"宁夏枸杞"_s, u"黑枸杞"_s, u"枸杞酒"_s, u"枸杞粉"_s, u"枸杞子"_s, u"枸杞原浆"_s},
        {u"宁夏枸杞"_s, u"黑枸杞"_s, u"枸杞茶"_s, u"枸杞酒"_s, u"枸杞子"_s, u"枸杞原浆"_s}};
    const QStringList recommended{
        u"枸杞泡水"_s, u"枸杞礼盒"_s, u"枸杞散装"_s, u"枸杞批发"_s, u"枸杞特级"_s};
    for (int i = 0; i < byDay.size(); ++i) {
        // 枸杞原浆 keeps its place, and from the fifth run 枸杞 推荐 lists it too, lower.
        const QStringList alsoRecommended
            = i >= 4 ? recommended + QStringList{u"枸杞原浆"_s} : recommended;
        const bool refused = i == 3;
        recordRun(writer, u"new"_s,
            {{u"枸杞"_s, byDay[i]}, {u"枸杞 推荐"_s, alsoRecommended},
                {u"枸杞 包邮"_s, refused ? QStringList{} : QStringList{u"包邮枸杞"_s}, refused}},
            day(2 + i));
    }
    m_choice = chooseRadarRuns(m_store->reader(), {u"枸杞"_s}, kRadarRuns);
    QVERIFY(m_choice);
    const std::optional<QList<RadarRun>> runs
        = readRadarRuns(m_store->reader(), m_choice->runs, {u"枸杞"_s});
    QVERIFY(runs);
    m_radar = radarOf(*runs);
}

void TestKeywordRadar::sevenRuns_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("placeBefore");
    QTest::addColumn<int>("placeRecent");

    QTest::newRow("steady at the top") << u"宁夏枸杞"_s << u"unchanged"_s << 1 << 1;
    QTest::newRow("listed on the last day only") << u"枸杞茶"_s << u"new"_s << 0 << 3;
    QTest::newRow("better place") << u"黑枸杞"_s << u"rising"_s << 4 << 2;
    QTest::newRow("same place, more queries") << u"枸杞原浆"_s << u"rising"_s << 6 << 6;
    QTest::newRow("worse place") << u"枸杞子"_s << u"falling"_s << 2 << 5;
    QTest::newRow("in neither of the last two") << u"枸杞干"_s << u"vanished"_s << 3 << 0;
    QTest::newRow("moved within the last two") << u"枸杞酒"_s << u"rising"_s << 5 << 3;
    QTest::newRow("in the run before the last only") << u"枸杞粉"_s << u"unchanged"_s << 0 << 0;
    QTest::newRow("only before the edit") << u"中宁枸杞"_s << u"unchanged"_s << 0 << 0;
    QTest::newRow("only in the refused query") << u"包邮枸杞"_s << u"unchanged"_s << 0 << 0;
}

void TestKeywordRadar::sevenRuns()
{
    QFETCH(QString, keyword);
    QFETCH(QString, kind);
    QFETCH(int, placeBefore);
    QFETCH(int, placeRecent);
    QCOMPARE(m_radar.names.size(), 1);
    const RadarKeyword *found = find(m_radar.names.first(), keyword);
    QCOMPARE(className(found), kind);
    if (found) {
        QCOMPARE(found->placeBefore, placeBefore);
        QCOMPARE(found->placeRecent, placeRecent);
        QCOMPARE(found->places.size(), 6);
    }
}

void TestKeywordRadar::sevenRunsChoiceAndRoots()
{
    QCOMPARE(m_choice->runs.size(), 6);
    QCOMPARE(m_choice->otherOptions, 1);
    QCOMPARE(m_choice->runs.first().started, day(2));
    QCOMPARE(m_choice->runs.last().started, day(7));
    QCOMPARE(m_radar.comparedQueries, 2);
    QCOMPARE(m_radar.leftOutQueries, 1);
    QCOMPARE(m_radar.recentRuns, 2);

    const RadarName &name = m_radar.names.first();
    // The classes in order, each by its places.
    QStringList order;
    for (const RadarKeyword &keyword : name.keywords)
        order.append(keyword.keyword);
    QCOMPARE(order,
        (QStringList{
            u"枸杞茶"_s, u"黑枸杞"_s, u"枸杞酒"_s, u"枸杞原浆"_s, u"枸杞子"_s, u"枸杞干"_s}));
    QCOMPARE(find(name, u"黑枸杞"_s)->places, (QList<int>{4, 4, 4, 4, 2, 2}));
    QCOMPARE(find(name, u"枸杞原浆"_s)->queries, (QList<int>{1, 1, 1, 1, 2, 2}));
    QCOMPARE(find(name, u"枸杞原浆"_s)->changePercent, std::optional<double>(100.0));
    QCOMPARE(find(name, u"黑枸杞"_s)->changePercent, std::optional<double>(50.0));

    // 枸杞茶 (goji tea, one word) comes, 干 goes with 枸杞干; the refused query's 包邮 neither.
    QVERIFY2(
        wordsOf(name.hotter).contains(u"枸杞茶"_s), qPrintable(wordsOf(name.hotter).join(u' ')));
    QVERIFY2(wordsOf(name.cooler).contains(u"干"_s), qPrintable(wordsOf(name.cooler).join(u' ')));
    QVERIFY(!wordsOf(name.hotter + name.cooler).contains(u"包邮"_s));
    for (const RadarRoot &root : name.hotter + name.cooler)
        QCOMPARE(root.heat.size(), 6);
}

void TestKeywordRadar::fewerRunsAsked()
{
    const std::optional<RadarRunChoice> choice = chooseRadarRuns(m_store->reader(), {u"枸杞"_s}, 3);
    QVERIFY(choice);
    QCOMPARE(choice->runs.size(), 3);
    QCOMPARE(choice->otherOptions, 0);
    QCOMPARE(choice->runs.last().started, day(7));
    // A name no run planned, and one planned only with the old options' digest.
    QVERIFY(chooseRadarRuns(m_store->reader(), {u"黑枸杞"_s}, 7)->runs.isEmpty());
    QCOMPARE(chooseRadarRuns(m_store->reader(), {u"枸杞"_s}, 7, u"old"_s)->runs.size(), 1);
}

void TestKeywordRadar::runsReadAtOnce()
{
    const QString path = QDir(m_dir.path()).filePath(u"history.sqlite3"_s);
    const std::optional<QList<RadarRun>> alone
        = readRadarRuns(m_store->reader(), m_choice->runs, {u"枸杞"_s});
    QString error;
    const std::optional<QList<RadarRun>> atOnce
        = readRadarRunsAtOnce(path, m_choice->runs, {u"枸杞"_s}, &error);
    QVERIFY2(atOnce, qPrintable(error));
    QCOMPARE(atOnce->size(), alone->size());
    for (qsizetype i = 0; i < alone->size(); ++i) {
        QCOMPARE(atOnce->at(i).id, alone->at(i).id);
        QCOMPARE(atOnce->at(i).answers.size(), alone->at(i).answers.size());
        for (qsizetype a = 0; a < alone->at(i).answers.size(); ++a)
            QCOMPARE(atOnce->at(i).answers[a].suggestions, alone->at(i).answers[a].suggestions);
    }
    // A file that is gone says so, naming it.
    const QString gone = QDir(m_dir.path()).filePath(u"gone.sqlite3"_s);
    QVERIFY(!readRadarRunsAtOnce(gone, m_choice->runs, {u"枸杞"_s}, &error));
    QVERIFY2(!error.isEmpty(), qPrintable(error));
}

void TestKeywordRadar::twoRuns()
{
    const Radar radar = radarOf({run(1, {{u"枸杞"_s, {u"a"_s, u"b"_s, u"c"_s}}}),
        run(2, {{u"枸杞"_s, {u"b"_s, u"a"_s, u"d"_s}}})});
    QCOMPARE(radar.recentRuns, 1);
    const RadarName &name = radar.names.first();
    QCOMPARE(className(find(name, u"d"_s)), u"new"_s);
    QCOMPARE(className(find(name, u"b"_s)), u"rising"_s);
    QCOMPARE(className(find(name, u"a"_s)), u"falling"_s);
    QCOMPARE(className(find(name, u"c"_s)), u"vanished"_s);

    // One run says nothing.
    const Radar one = radarOf({run(1, {{u"枸杞"_s, {u"a"_s}}})});
    QCOMPARE(one.names.size(), 1);
    QVERIFY(one.names.first().keywords.isEmpty());
}

void TestKeywordRadar::minChange()
{
    // 10th to 9th is a rise of 10%; 2nd to 1st one of 50%.
    QStringList before;
    for (int i = 1; i <= 10; ++i)
        before.append(u"k%1"_s.arg(i));
    QStringList after = before;
    after.swapItemsAt(8, 9);
    after.swapItemsAt(0, 1);
    const QList<RadarRun> runs{run(1, {{u"q"_s, before}}), run(2, {{u"q"_s, before}}),
        run(3, {{u"q"_s, after}}), run(4, {{u"q"_s, after}})};
    const auto listed = [&](double minChange) {
        RadarOptions options;
        options.minChangePercent = minChange;
        const Radar radar = radarOf(runs, options);
        QStringList classes;
        for (const RadarKeyword &keyword : radar.names.first().keywords)
            classes.append(className(&keyword) + u' ' + keyword.keyword);
        return classes;
    };
    QCOMPARE(listed(20), (QStringList{u"rising k2"_s, u"falling k1"_s}));
    // 9th to 10th fell by 11.1%.
    QCOMPARE(listed(11.2), (QStringList{u"rising k2"_s, u"falling k1"_s}));
    QCOMPARE(listed(11), (QStringList{u"rising k2"_s, u"falling k1"_s, u"falling k9"_s}));
    QCOMPARE(listed(10),
        (QStringList{u"rising k2"_s, u"rising k10"_s, u"falling k1"_s, u"falling k9"_s}));
}

void TestKeywordRadar::keywordTwiceInAnswer()
{
    // An answer that lists a keyword twice lists it once, at its first place.
    const Radar radar = radarOf({run(1, {{u"q"_s, {u"a"_s, u"b"_s}}}),
        run(2, {{u"q"_s, {u"a"_s, u"b"_s}}}), run(3, {{u"q"_s, {u"b"_s, u"a"_s, u"b"_s}}})});
    const RadarKeyword *b = find(radar.names.first(), u"b"_s);
    QVERIFY(b);
    QCOMPARE(b->kind, RadarClass::Rising);
    QCOMPARE(b->queries, (QList<int>{1, 1, 1}));
    // a was first in the second run, one of the latest two.
    QCOMPARE(className(find(radar.names.first(), u"a"_s)), u"unchanged"_s);
}

void TestKeywordRadar::lookupsStandAside()
{
    // A lookup of 枸杞 in the window after the mining runs: the radar still compares those.
    HistoryWriter &writer = m_store->writer();
    const qint64 lookup = writer.beginRun(RunKind::Lookup, {u"枸杞"_s}, {}, {}, day(8));
    QueryResult result;
    result.httpStatus = 200;
    result.suggestions.append(Suggestion{u"枸杞茶"_s, {}});
    QVERIFY(writer.recordQuery(lookup, MinedQuery{u"枸杞"_s, u"枸杞"_s, 0, 0}, result));
    QVERIFY(writer.endRun(lookup, RunStatus::Finished));
    const std::optional<RadarRunChoice> choice
        = chooseRadarRuns(m_store->reader(), {u"枸杞"_s}, kRadarRuns);
    QVERIFY(choice);
    QCOMPARE(choice->runs.size(), 6);
    QCOMPARE(choice->runs.last().started, day(7));
    QCOMPARE(choice->otherOptions, 1);
}

QTEST_GUILESS_MAIN(TestKeywordRadar)
#include "TestKeywordRadar.moc"
