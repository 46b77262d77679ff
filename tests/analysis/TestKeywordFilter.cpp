/*
 * Checks how KeywordFilter splits a filter text into words and which keywords it lets through.
 * filters() runs once for each row of filters_data(), building a new filter from the row's text
 * and banned switch and comparing its answer with the expected one. splitsTheText() looks at the
 * parsed words directly, which the accept-or-reject rows cannot show.
 */
#include "KeywordFilter.h"

#include <QTest>

using namespace Qt::StringLiterals;
using queyu::KeywordFilter;
using queyu::WordList;

class TestKeywordFilter : public QObject
{
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void splitsTheText();
};

void TestKeywordFilter::filters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideBanned");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("shown");

    QTest::newRow("empty keeps all") << QString() << false << u"最好的枸杞"_s << true;
    QTest::newRow("one word") << u"宁夏"_s << false << u"枸杞 宁夏 特级"_s << true;
    QTest::newRow("one word missing") << u"宁夏"_s << false << u"黑枸杞"_s << false;
    QTest::newRow("every word must occur") << u"枸杞 宁夏"_s << false << u"宁夏枸杞"_s << true;
    QTest::newRow("a word missing") << u"枸杞 宁夏"_s << false << u"枸杞子"_s << false;
    QTest::newRow("full-width blank splits") << u"枸杞　宁夏"_s << false << u"宁夏枸杞"_s << true;
    QTest::newRow("commas split") << u"枸杞，宁夏,特级"_s << false << u"枸杞宁夏特级"_s << true;
    QTest::newRow("minus leaves out") << u"枸杞 -黑"_s << false << u"黑枸杞"_s << false;
    QTest::newRow("minus keeps others") << u"枸杞 -黑"_s << false << u"红枸杞"_s << true;
    // With no required word, a keyword passes unless it holds an excluded one.
    QTest::newRow("only minus") << u"-黑"_s << false << u"枸杞"_s << true;
    QTest::newRow("lone minus is no word") << u"- 枸杞"_s << false << u"枸杞"_s << true;
    QTest::newRow("full-width and case") << u"ＸＬ"_s << false << u"t恤 xl"_s << true;
    QTest::newRow("case, the other way") << u"xl"_s << false << u"Ｔ恤 ＸＬ 码"_s << true;
    QTest::newRow("minus, full-width") << u"-ＸＬ"_s << false << u"t恤 xl"_s << false;
    // Blanks within a keyword count: 宁夏 does not match when the two characters stand apart.
    QTest::newRow("blank inside the keyword") << u"宁夏"_s << false << u"宁  夏"_s << false;
    QTest::newRow("banned hidden") << QString() << true << u"最好的枸杞"_s << false;
    QTest::newRow("banned shown") << QString() << false << u"最好的枸杞"_s << true;
    // ＮＯ１ matches the banned no1 only after both width and case are folded.
    QTest::newRow("banned, full-width") << QString() << true << u"ＮＯ１枸杞"_s << false;
    QTest::newRow("no banned word") << QString() << true << u"枸杞 宁夏 特级"_s << true;
    QTest::newRow("words and banned") << u"枸杞"_s << true << u"顶级枸杞"_s << false;
}

void TestKeywordFilter::filters()
{
    QFETCH(QString, text);
    QFETCH(bool, hideBanned);
    QFETCH(QString, keyword);
    QFETCH(bool, shown);
    const WordList banned({u"最"_s, u"顶级"_s, u"no1"_s});
    // An empty list stands for the switch being off, so 最好的枸杞 passes although 最 is banned.
    const KeywordFilter filter(text, hideBanned ? banned : WordList());
    QCOMPARE(filter.accepts(keyword), shown);
}

void TestKeywordFilter::splitsTheText()
{
    // The repeated 枸杞 is kept once, -黑 is stored as 黑 among the excluded words, the lone minus is
    // dropped and Ｘl becomes xl.
    const KeywordFilter filter(u" 枸杞  -黑 枸杞 ， -  Ｘl "_s);
    QCOMPARE(filter.required(), (QStringList{u"枸杞"_s, u"xl"_s}));
    QCOMPARE(filter.excluded(), QStringList{u"黑"_s});
    QVERIFY(!filter.isEmpty());
    // A text of separators alone yields no words and counts as empty.
    QVERIFY(KeywordFilter(u" , "_s).isEmpty());
}

QTEST_GUILESS_MAIN(TestKeywordFilter)
#include "TestKeywordFilter.moc"
