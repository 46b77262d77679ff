#include "NormalForm.h"
#include "RootWords.h"
#include "TitleBuilder.h"

#include <QTest>

#include <algorithm>

using namespace queyu;
using namespace Qt::StringLiterals;

using HeatList = QList<std::pair<QString, double>>;
Q_DECLARE_METATYPE(HeatList)

class TestTitleBuilder : public QObject
{
    Q_OBJECT

private slots:
    void units_data();
    void units();
    void titles_data();
    void titles();
    void refused_data();
    void refused();
    void composed_data();
    void composed();
};

namespace {

// Keywords with the heat given, as a run's answers would make them.
RootWordTable tableOf(const HeatList &keywords)
{
    QList<KeywordHeat> heats;
    for (const auto &[keyword, heat] : keywords) {
        KeywordHeat k;
        k.keyword = keyword;
        k.normal = normalForm(keyword);
        k.appearances = 1;
        k.bestPosition = 1;
        k.heat = heat;
        k.rootHeat = heat;
        heats.append(k);
    }
    const WordCutter cutter(
        WordDictionary::builtIn(), shippedWordList(ShippedWordList::ShopLexicon));
    return findRootWords(heats, cutter, shippedWordList(ShippedWordList::StopWords),
        shippedWordList(ShippedWordList::Banned));
}

const HeatList kGoji{
    {u"枸杞子 宁夏 特级"_s, 1.0},
    {u"黑枸杞 特级"_s, 0.5},
    {u"枸杞子 免洗"_s, 0.5},
    {u"宁夏 枸杞子 500g"_s, 0.25},
};

} // namespace

void TestTitleBuilder::units_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("units");
    QTest::newRow("ASCII") << u"iPhone15 pro"_s << 12;
    QTest::newRow("Han") << u"枸杞子"_s << 6;
    QTest::newRow("mixed") << u"iPhone15手机壳"_s << 14;
    QTest::newRow("full-width letter and sign") << u"Ｔ恤！"_s << 6;
    QTest::newRow("outside GBK") << u"\U00020000€"_s << 4;
    QTest::newRow("empty") << QString() << 0;
}

void TestTitleBuilder::units()
{
    QFETCH(QString, text);
    QFETCH(int, units);
    QCOMPARE(titleUnits(text), units);
}

void TestTitleBuilder::titles_data()
{
    QTest::addColumn<HeatList>("keywords");
    QTest::addColumn<int>("budget");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("avoid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("coverage");

    // Heat: 枸杞子 1.75, 特级 1.5, 宁夏 1.25, 黑枸杞 0.5, 免洗 0.5, 500g 0.25; of 2.25 in all.
    // Per unit: 特级 .375, 宁夏 .3125, 枸杞子 .29, 免洗 .125, 黑枸杞 .083, 500g .0625.
    QTest::newRow("every word fits, in the hottest keywords' order")
        << kGoji << 60 << QStringList() << QStringList() << u"枸杞子宁夏特级黑枸杞免洗500g"_s << 28
        << 1.0;
    QTest::newRow("most heat per unit first")
        << kGoji << 14 << QStringList() << QStringList() << u"枸杞子宁夏特级"_s << 14 << 1.0 / 2.25;
    QTest::newRow("a word that does not fit is passed over")
        << kGoji << 12 << QStringList() << QStringList() << u"宁夏特级免洗"_s << 12 << 0.0;
    QTest::newRow("must word") << kGoji << 14 << QStringList{u"免洗"_s} << QStringList()
                               << u"宁夏特级免洗"_s << 12 << 0.0;
    QTest::newRow("must word that no keyword holds goes last")
        << kGoji << 60 << QStringList{u"包邮"_s} << QStringList()
        << u"枸杞子宁夏特级黑枸杞免洗500g包邮"_s << 32 << 1.0;
    QTest::newRow("avoided word") << kGoji << 14 << QStringList() << QStringList{u"特级"_s}
                                  << u"枸杞子宁夏免洗"_s << 14 << 0.5 / 2.25;
    QTest::newRow("avoided word inside a root word")
        << kGoji << 60 << QStringList() << QStringList{u"枸杞"_s} << u"宁夏特级免洗500g"_s << 16
        << 0.0;
    QTest::newRow("one space between Latin words only")
        << HeatList{{u"iPhone15 Pro 手机壳"_s, 1.0}, {u"iphone15 手机壳 硅胶"_s, 0.5}} << 60
        << QStringList() << QStringList() << u"iphone15 pro手机壳硅胶"_s << 22 << 1.0;
    // pro (3 units) has the most heat per unit; iphone15 (8) would fit beside it but for the
    // space between them.
    QTest::newRow("the space counts against the budget")
        << HeatList{{u"iphone15 pro"_s, 1.0}} << 11 << QStringList() << QStringList() << u"pro"_s
        << 3 << 0.0;
    QTest::newRow("banned root word left out")
        << HeatList{{u"最好 枸杞子"_s, 1.0}, {u"枸杞子"_s, 0.5}} << 60 << QStringList()
        << QStringList() << u"枸杞子"_s << 6 << 0.5 / 1.5;
    // 枸杞 has the most heat per unit; 枸杞子 holds it and goes in beside it, but 枸杞 after
    // 枸杞子 would add nothing.
    QTest::newRow("a word the title holds is not added again")
        << HeatList{{u"枸杞子"_s, 1.0}, {u"枸杞 特级"_s, 1.0}} << 60 << QStringList()
        << QStringList() << u"枸杞子枸杞特级"_s << 14 << 1.0;
    QTest::newRow("a word inside a word taken before is left out")
        << HeatList{{u"枸杞子 特级"_s, 1.0}, {u"枸杞"_s, 0.5}} << 60 << QStringList()
        << QStringList() << u"枸杞子特级"_s << 10 << 1.0;
    QTest::newRow("budget below every word")
        << kGoji << 3 << QStringList() << QStringList() << QString() << 0 << 0.0;
    QTest::newRow("no keywords") << HeatList() << 60 << QStringList() << QStringList() << QString()
                                 << 0 << 0.0;
}

void TestTitleBuilder::titles()
{
    QFETCH(HeatList, keywords);
    QFETCH(int, budget);
    QFETCH(QStringList, must);
    QFETCH(QStringList, avoid);
    QFETCH(QString, title);
    QFETCH(int, units);
    QFETCH(double, coverage);
    TitleOptions options;
    options.budget = budget;
    options.must = must;
    options.avoid = avoid;
    const TitleBuilding building = buildTitle(tableOf(keywords), options);
    QVERIFY2(building.title, qPrintable(building.error));
    QCOMPARE(building.title->text, title);
    QCOMPARE(building.title->units, units);
    QCOMPARE(titleUnits(building.title->text), units);
    QVERIFY(building.title->units <= budget);
    QVERIFY2(qAbs(building.title->coverage - coverage) < 1e-9,
        qPrintable(QString::number(building.title->coverage)));
    QStringList used;
    for (const TitleWord &word : building.title->words)
        used.append(word.word);
    QCOMPARE(QString(used.join(QString())).remove(u' '), QString(title).remove(u' '));
}

void TestTitleBuilder::refused_data()
{
    QTest::addColumn<int>("budget");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("avoid");
    QTest::addColumn<QString>("error");
    QTest::newRow("no budget") << 0 << QStringList() << QStringList()
                               << u"the budget must be at least 1 unit, not 0"_s;
    QTest::newRow("must and avoid")
        << 60 << QStringList{u"枸杞子"_s} << QStringList{u"枸杞"_s}
        << u"\"枸杞子\" is both a word to use and one to avoid (\"枸杞\")"_s;
    QTest::newRow("must words too long")
        << 8 << QStringList{u"枸杞子"_s, u"特级"_s} << QStringList()
        << u"the words that must be in take 10 units, more than the budget of 8"_s;
}

void TestTitleBuilder::refused()
{
    QFETCH(int, budget);
    QFETCH(QStringList, must);
    QFETCH(QStringList, avoid);
    QFETCH(QString, error);
    TitleOptions options;
    options.budget = budget;
    options.must = must;
    options.avoid = avoid;
    const TitleBuilding building = buildTitle(tableOf(kGoji), options);
    QVERIFY(!building.title);
    QCOMPARE(building.error, error);
}

void TestTitleBuilder::composed_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("coverage");
    QTest::newRow("placed as the builder places them, unknown words last") << QStringList{u"包邮"_s,
        u"特级"_s, u"宁夏"_s, u"枸杞子"_s} << u"枸杞子宁夏特级包邮"_s << 1.0 / 2.25;
    QTest::newRow("every word kept, however long")
        << QStringList{u"500g"_s, u"免洗"_s, u"黑枸杞"_s, u"特级"_s, u"宁夏"_s, u"枸杞子"_s,
               u"新货"_s, u"包邮"_s, u"送礼"_s, u"正宗"_s, u"野生"_s, u"大果"_s, u"头茬"_s,
               u"干货"_s, u"泡水"_s, u"男肾"_s, u"养生"_s}
        << u"枸杞子宁夏特级黑枸杞免洗500g新货包邮送礼正宗野生大果头茬干货泡水男肾养生"_s << 1.0;
    QTest::newRow("none") << QStringList() << QString() << 0.0;
}

void TestTitleBuilder::composed()
{
    QFETCH(QStringList, words);
    QFETCH(QString, title);
    QFETCH(double, coverage);
    QList<TitleWord> chosen;
    for (const QString &word : words)
        chosen.append({word, 0, true});
    const Title composed = composeTitle(tableOf(kGoji), chosen);
    QCOMPARE(composed.text, title);
    QCOMPARE(composed.units, titleUnits(title));
    QCOMPARE(composed.words.size(), words.size());
    QVERIFY(std::all_of(composed.words.begin(), composed.words.end(),
        [](const TitleWord &word) { return word.must; }));
    QVERIFY2(qAbs(composed.coverage - coverage) < 1e-9, qPrintable(QString::number(coverage)));
}

QTEST_GUILESS_MAIN(TestTitleBuilder)
#include "TestTitleBuilder.moc"
