#include "AlertRules.h"

#include <QTest>

using namespace queyu;

Q_DECLARE_METATYPE(queyu::AlertRules)
Q_DECLARE_METATYPE(QList<queyu::AlertHit>)

namespace {

RadarKeyword keyword(const QString &text, RadarClass kind, QList<int> places)
{
    RadarKeyword k;
    k.keyword = text;
    k.kind = kind;
    k.places = places;
    return k;
}

RadarRoot root(const QString &word, QList<double> heat)
{
    RadarRoot r;
    r.word = word;
    r.heat = heat;
    return r;
}

// A watch of one name over four runs, and the radar of its latest two.
Radar window()
{
    RadarName name;
    name.name = QStringLiteral("连衣裙");
    name.keywords = {keyword(QStringLiteral("连衣裙 夏 新款"), RadarClass::New, {0, 0, 0, 4}),
        keyword(QStringLiteral("连衣裙 碎花"), RadarClass::New, {0, 0, 0, 9}),
        keyword(QStringLiteral("连衣裙 长款"), RadarClass::Rising, {0, 0, 5, 3})};
    name.hotter = {root(QStringLiteral("碎花"), {0, 0, 0, 30}),
        root(QStringLiteral("长款"), {2, 0, 0, 50}), root(QStringLiteral("夏"), {1, 2, 3, 40})};
    Radar radar;
    radar.names = {name};
    return radar;
}

Radar lastTwo()
{
    RadarName name;
    name.name = QStringLiteral("连衣裙");
    name.keywords = {keyword(QStringLiteral("连衣裙 白色"), RadarClass::Vanished, {2, 0}),
        keyword(QStringLiteral("连衣裙 黑色"), RadarClass::Falling, {3, 12}),
        keyword(QStringLiteral("连衣裙 红色"), RadarClass::Falling, {14, 20})};
    Radar radar;
    radar.names = {name};
    return radar;
}

AlertHit hit(
    AlertReason reason, const QString &text, const QString &word = {}, int place = 0, int limit = 0)
{
    return {reason, QStringLiteral("连衣裙"), text, word, place, limit};
}

} // namespace

class TestAlertRules : public QObject
{
    Q_OBJECT

private slots:
    void evaluates_data()
    {
        QTest::addColumn<AlertRules>("rules");
        QTest::addColumn<QList<AlertHit>>("hits");

        AlertRules none;
        QTest::newRow("no rules") << none << QList<AlertHit>{};

        AlertRules anyNew;
        anyNew.anyNew = true;
        QTest::newRow("any new keyword")
            << anyNew
            << QList<AlertHit>{
                   hit(AlertReason::NewKeyword, QStringLiteral("连衣裙 夏 新款"), {}, 4),
                   hit(AlertReason::NewKeyword, QStringLiteral("连衣裙 碎花"), {}, 9)};

        AlertRules words;
        words.words = {QStringLiteral("碎花"), QStringLiteral("长款")};
        // A rising keyword holding a word is not new: no alert.
        QTest::newRow("new with a word")
            << words
            << QList<AlertHit>{hit(AlertReason::NewWithWord, QStringLiteral("连衣裙 碎花"),
                   QStringLiteral("碎花"), 9)};

        AlertRules roots;
        roots.newRoot = true;
        // 长款 had heat in the first run: not new; 夏 had heat all along.
        QTest::newRow("new root") << roots
                                  << QList<AlertHit>{
                                         hit(AlertReason::NewRoot, QStringLiteral("碎花"))};

        AlertRules drops;
        drops.drops = {{QStringLiteral("连衣裙 白色"), 0}, {QStringLiteral("连衣裙 黑色"), 10},
            {QStringLiteral("连衣裙 红色"), 10}, {QStringLiteral("连衣裙 绿色"), 0}};
        // 红色 was below 10th already: it did not fall below it in the latest run.
        QTest::newRow("dropped") << drops
                                 << QList<AlertHit>{
                                        hit(AlertReason::Gone, QStringLiteral("连衣裙 白色")),
                                        hit(AlertReason::Fell, QStringLiteral("连衣裙 黑色"), {},
                                            12, 10)};
    }

    void evaluates()
    {
        QFETCH(AlertRules, rules);
        QFETCH(QList<AlertHit>, hits);
        QCOMPARE(evaluateAlertRules(window(), lastTwo(), rules), hits);
    }

    void newRootOnlyAmongTheHottest()
    {
        Radar radar;
        RadarName name;
        for (int i = 0; i < AlertRules::kHotRoots; ++i)
            name.hotter.append(root(QStringLiteral("热%1").arg(i), {5, 100.0 - i}));
        name.hotter.append(root(QStringLiteral("冷"), {0, 1}));
        radar.names = {name};
        AlertRules rules;
        rules.newRoot = true;
        QVERIFY(evaluateAlertRules(radar, {}, rules).isEmpty());
    }

    void keptAndRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("place");
        QTest::newRow("keyword") << QStringLiteral("连衣裙 白色") << true
                                 << QStringLiteral("连衣裙 白色") << 0;
        QTest::newRow("with place")
            << QStringLiteral("连衣裙@10") << true << QStringLiteral("连衣裙") << 10;
        QTest::newRow("bad place") << QStringLiteral("连衣裙@x") << false << QString() << 0;
        QTest::newRow("place 0") << QStringLiteral("连衣裙@0") << false << QString() << 0;
        QTest::newRow("no keyword") << QStringLiteral("@3") << false << QString() << 0;
        QTest::newRow("empty") << QStringLiteral("  ") << false << QString() << 0;
    }

    void keptAndRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<AlertDrop> drop = AlertRules::parseDrop(text);
        QCOMPARE(drop.has_value(), valid);
        if (!drop)
            return;
        QFETCH(QString, keyword);
        QFETCH(int, place);
        QCOMPARE(drop->keyword, keyword);
        QCOMPARE(drop->place, place);

        AlertRules rules;
        rules.anyNew = true;
        rules.words = {QStringLiteral("碎花")};
        rules.drops = {*drop};
        QCOMPARE(AlertRules::fromJson(rules.toJson()), std::optional(rules));
    }

    void badJsonIsRefused()
    {
        QVERIFY(!AlertRules::fromJson(QStringLiteral("[1,2]")));
        QVERIFY(!AlertRules::fromJson(QStringLiteral("{\"new\":")));
        QCOMPARE(AlertRules::fromJson(QStringLiteral("{\"words\":[3,\"\"]}")), AlertRules());
    }
};

QTEST_APPLESS_MAIN(TestAlertRules)
#include "TestAlertRules.moc"
