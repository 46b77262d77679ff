#include "ExportJoin.h"
#include "ExportTable.h"
#include "RootNumbers.h"
#include "RootWords.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace queyu;

namespace {

KeywordHeat listed(const QString &keyword, int position)
{
    KeywordHeat heat;
    heat.keyword = keyword;
    heat.normal = keyword;
    heat.appearances = 1;
    heat.bestPosition = position;
    heat.heat = 1.0 / position;
    heat.rootHeat = heat.heat;
    return heat;
}

// The figures of a root word as a line: the columns' values, "-" where there is none.
QString figures(const RootNumbers &numbers, const RootWordTable &roots, const QString &word)
{
    for (qsizetype i = 0; i < roots.roots.size(); ++i) {
        if (roots.roots.at(i).word != word)
            continue;
        QStringList cells;
        for (const std::optional<double> &value : numbers.values.at(i))
            cells << (value ? QString::number(*value, 'g', 6) : u"-"_s);
        return cells.join(u' ');
    }
    return u"(no root word)"_s;
}

} // namespace

class TestRootNumbers : public QObject
{
    Q_OBJECT
private slots:
    void sumsAsSumifsByWholeWords_data();
    void sumsAsSumifsByWholeWords();
    void joinsBySpacelessForm();
};

void TestRootNumbers::sumsAsSumifsByWholeWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<int>("keywords");
    QTest::addColumn<int>("bestPosition");

    // Worked by hand as a seller does it in a spreadsheet, SUMIFS over the keywords whose words
    // hold the root word (not Excel's *裙*, which would give 裙 5000 searchers), in the columns
    // 搜索人气合计, 点击率均值 (weighted by 搜索人气), 在线商品数合计, 需求供给比:
    //  连衣裙: 1000 + 3000; (1000×10% + 3000×20%) / 4000; 500 + 1000; 4000 / 1500
    //  女: 1000 + 400 (牛仔裤 女 has none); (100 + 20) / 1400; 500 + 800 + 100; 1400 / 1400
    //  裙: 600 alone; 30%; 200; 3
    //  红色: in the run alone: nothing, not 0
    QTest::newRow("连衣裙") << u"连衣裙"_s << u"4000 0.175 1500 2.66667"_s << 3 << 1;
    QTest::newRow("女") << u"女"_s << u"1400 0.0857143 1400 1"_s << 3 << 1;
    QTest::newRow("裙") << u"裙"_s << u"600 0.3 200 3"_s << 1 << 0;
    QTest::newRow("红色") << u"红色"_s << u"- - - -"_s << 1 << 4;
}

void TestRootNumbers::sumsAsSumifsByWholeWords()
{
    QFETCH(QString, word);
    QFETCH(QString, figures);
    QFETCH(int, keywords);
    QFETCH(int, bestPosition);
    const ExportReading reading = exportTableOf({{u"统计时间：2026-12-01 ~ 2026-12-30"_s},
        {u"搜索词"_s, u"搜索人气"_s, u"点击率"_s, u"在线商品数"_s},
        {u"连衣裙女"_s, u"1,000"_s, u"10%"_s, u"500"_s},
        {u"连衣裙夏季"_s, u"3,000"_s, u"20%"_s, u"1,000"_s},
        {u"半身裙 女"_s, u"400"_s, u"5%"_s, u"800"_s}, {u"裙 显瘦"_s, u"600"_s, u"30%"_s, u"200"_s},
        {u"牛仔裤 女"_s, u"-"_s, u"8%"_s, u"100"_s}});
    QVERIFY(reading.ok());
    const JoinedKeywords joined
        = joinExport({listed(u"连衣裙 女"_s, 1), listed(u"连衣裙 夏季"_s, 2),
                         listed(u"半身裙 女"_s, 3), listed(u"连衣裙 红色"_s, 4)},
            reading.table);
    QCOMPARE(joined.runKeywords, 4);
    QCOMPARE(joined.matched, 3);
    QCOMPARE(joined.keywords.size(), 6);
    const WordCutter cutter(WordDictionary::builtIn(), shippedLexicon());
    RootWordTable roots = findRootWords(joined.keywords, cutter, WordList(), WordList());
    placeRootsByRunKeywords(roots, joined);
    const RootNumbers numbers = rootNumbersOf(roots, joined, reading.table);
    QStringList names;
    for (const RootNumberColumn &column : numbers.columns)
        names << column.name;
    QCOMPARE(names,
        (QStringList{u"搜索人气合计"_s, u"点击率均值"_s, u"在线商品数合计"_s, u"需求供给比"_s}));
    QCOMPARE(numbers.weight, u"搜索人气"_s);
    QCOMPARE(::figures(numbers, roots, word), figures);
    const RootWord *root = roots.find(word);
    QVERIFY(root);
    QCOMPARE(root->keywords, keywords);
    QCOMPARE(root->bestPosition, bestPosition);
}

void TestRootNumbers::joinsBySpacelessForm()
{
    const ExportReading reading = exportTableOf(
        {{u"关键词"_s, u"搜索人气"_s}, {u"ＸＬ 连衣裙女"_s, u"5"_s}, {u"半身裙"_s, u"7"_s}});
    QVERIFY(reading.ok());
    const JoinedKeywords joined = joinExport(
        {listed(u"xl 连衣裙 女"_s, 1), listed(u"xl连衣裙女"_s, 2), listed(u"猫粮"_s, 3)},
        reading.table);
    // Two spellings of one keyword: the first takes the row, the second has none (not twice).
    QCOMPARE(joined.exportRows, (QList<qsizetype>{0, -1, -1, 1}));
    QCOMPARE(joined.keywords.last().keyword, u"半身裙"_s);
    QVERIFY(joined.isImported(3));
    QCOMPARE(namesSharedWith(reading.table, {u"连衣裙"_s, u"猫粮"_s, u"裙"_s, u"xl"_s}),
        (QStringList{u"连衣裙"_s, u"裙"_s, u"xl"_s}));
}

QTEST_GUILESS_MAIN(TestRootNumbers)
#include "TestRootNumbers.moc"
