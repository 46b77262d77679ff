/*
 * Runs checkTitle on finished listing titles and compares its reading with results worked out by
 * hand: faults by kind, length, coverage, missed keywords and the one swap it proposes. Each test
 * builds a root word table from a titlesets keyword list, passes it with the shared cutter and the
 * shipped stop and banned word lists, and varies the title and its TitleOptions. The expected
 * values hold only for those keyword lists and shipped lists, so a change to either can move them.
 * A last test feeds broken or empty input and checks only bounds that must hold for whatever text
 * comes in.
 */
#include "TitleCheck.h"
#include "TitleSets.h"

#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

// Qt Test calls the private slots in the order declared. A slot whose name ends in _data is not a
// test: it runs first and fills the table, then its namesake runs once per row.
class TestTitleCheck : public QObject
{
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
    void measures();
    void swaps_data();
    void swaps();
    void anyText_data();
    void anyText();
};

void TestTitleCheck::faults_data()
{
    using namespace titlesets;
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("repeated");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QStringList>("banned");
    QTest::addColumn<QStringList>("rivals");
    QTest::addColumn<QStringList>("store");

    // Rows stream their values in column order: keywords, title, brand, must, then the five fault
    // lists. Six columns share the type QStringList, so a list put one place off still compiles
    // and passes Qt's type check; count the none entries when adding a row.
    const QStringList none;
    QTest::newRow("none") << kDress << u"碎花雪纺大码连衣裙女夏季新款法式显瘦胖mm遮肉"_s
                          << QString() << none << none << none << none << none << none;
    QTest::newRow("a word twice") << kDress << u"连衣裙女夏季连衣裙新款"_s << QString() << none
                                  << QStringList{u"连衣裙"_s} << none << none << none << none;
    // 夏 stands alone after 夏季 has already used it, so it counts as repeated although no whole word
    // occurs twice.
    QTest::newRow("a word inside another") << kDress << u"连衣裙女夏季夏新款"_s << QString() << none
                                           << QStringList{u"夏"_s} << none << none << none << none;
    QTest::newRow("a piece") << kFlask << u"保温杯男士大容量焖"_s << QString() << none << none
                             << QStringList{u"焖"_s} << none << none << none;
    // Only the banned part 最 is reported, not the longer 最好 the title contains.
    QTest::newRow("a banned word") << kDress << u"最好的连衣裙女"_s << QString() << none << none
                                   << none << QStringList{u"最"_s} << none << none;
    // With no brand of the seller's own and none required, both brands are rivals, in title order.
    // The next two rows lift this: the seller's brand clears 皇家 only, while naming both in must
    // clears both.
    QTest::newRow("rival brands") << kCatFood << u"皇家渴望猫粮成猫"_s << QString() << none << none
                                  << none << none << QStringList{u"皇家"_s, u"渴望"_s} << none;
    QTest::newRow("a rival beside the seller's brand")
        << kCatFood << u"皇家渴望猫粮成猫"_s << u"皇家"_s << none << none << none << none
        << QStringList{u"渴望"_s} << none;
    QTest::newRow("a brand named")
        << kCatFood << u"皇家渴望猫粮成猫"_s << QString() << QStringList{u"皇家"_s, u"渴望"_s}
        << none << none << none << none << none;
    // For a phone case the first device brand passes and only a second one is a rival, unlike the
    // cat food above, where two brands give two rivals.
    QTest::newRow("a second device brand")
        << kPhoneCase << u"华为苹果手机壳"_s << QString() << none << none << none << none
        << QStringList{u"苹果"_s} << none;
    // iphone15 counts as 苹果 and so clashes with 华为, while mate60 goes with 华为. The fault lists the
    // word as the title has it, not the brand behind it.
    QTest::newRow("a model of another device brand")
        << kPhoneCase << u"华为mate60手机壳iphone15"_s << QString() << none << none << none << none
        << QStringList{u"iphone15"_s} << none;
    // 苹果 and iphone15 lead to the same brand, so two brand words make no rival here.
    QTest::newRow("one device brand") << kPhoneCase << u"适用苹果iphone15手机壳"_s << QString()
                                      << none << none << none << none << none << none;
    QTest::newRow("a store word") << kSunscreen << u"防晒霜spf50官方旗舰店"_s << QString() << none
                                  << none << none << none << none << QStringList{u"官方旗舰店"_s};
    // must clears store words as it clears brands: the same title as in the row above now has no
    // fault.
    QTest::newRow("a store word named")
        << kSunscreen << u"防晒霜spf50官方旗舰店"_s << QString() << QStringList{u"官方旗舰店"_s}
        << none << none << none << none << none;
}

void TestTitleCheck::faults()
{
    QFETCH(QStringList, keywords);
    QFETCH(QString, title);
    QFETCH(QString, brand);
    QFETCH(QStringList, must);
    TitleOptions options;
    options.brand = brand;
    options.must = must;
    const TitleCheck check = checkTitle(titlesets::tableOf(keywords), titlesets::cutter(),
        shippedWordList(ShippedWordList::StopWords), shippedWordList(ShippedWordList::Banned),
        title, options);
    // The words must join back to the exact title, so nothing is lost or rewritten in the cut. A
    // new row therefore needs a title without spaces or signs that the cutter would drop.
    QCOMPARE(check.words.join(QString()), title);
    QTEST(check.repeated, "repeated");
    QTEST(check.pieces, "pieces");
    QTEST(check.banned, "banned");
    QTEST(check.rivalBrands, "rivals");
    QTEST(check.storeWords, "store");
}

// Its length, coverage and the hottest keywords it misses, as the builder counts them.
void TestTitleCheck::measures()
{
    const RootWordTable table = titlesets::tableOf(titlesets::kDress);
    const QString title = u"碎花雪纺大码连衣裙女夏季新款法式显瘦胖mm遮肉"_s;
    const TitleCheck check
        = checkTitle(table, titlesets::cutter(), shippedWordList(ShippedWordList::StopWords),
            shippedWordList(ShippedWordList::Banned), title, TitleOptions());
    // An ideograph counts two units and a Latin letter one: 21 ideographs give 42, and mm adds 2.
    QCOMPARE(check.units, 44);
    QCOMPARE(check.words.size(), 11);
    // The share is a floating-point sum, so it is compared within a tolerance. shareOf numbers the
    // eight keywords from one, whereas missed holds rows from zero: covered 1, 2, 3, 4 and 6 leave
    // 5, 7 and 8, which are rows 4, 6 and 7 below.
    QVERIFY(qAbs(check.coverage - titlesets::shareOf({1, 2, 3, 4, 6}, 8)) < 1e-9);
    QCOMPARE(check.missed, (QList<qsizetype>{4, 6, 7}));
    // 纯棉 would go against 雪纺, 冬季 against 夏季, 男女 holds 女 again: nothing to swap.
    QVERIFY2(!check.swap, qPrintable(check.swap ? check.swap->in : QString()));
}

void TestTitleCheck::swaps_data()
{
    // The budget is in title units. An empty out means that a word is added and none is taken
    // away.
    QTest::addColumn<int>("budget");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("in");
    // 碎花 covers 碎花连衣裙女夏 (夏 is in 夏季); 加厚 covers nothing without 冬季.
    QTest::newRow("room for one more") << 60 << QString() << u"碎花"_s;
    // The title's ten ideographs fill all 20 units, so 碎花 fits only if another word goes. 加厚 frees
    // the 4 units it needs and costs no coverage.
    QTest::newRow("full") << 20 << u"加厚"_s << u"碎花"_s;
}

void TestTitleCheck::swaps()
{
    QFETCH(int, budget);
    QFETCH(QString, out);
    QFETCH(QString, in);
    TitleOptions options;
    options.budget = budget;
    const RootWordTable table = titlesets::tableOf(titlesets::kDress);
    const TitleCheck check
        = checkTitle(table, titlesets::cutter(), shippedWordList(ShippedWordList::StopWords),
            shippedWordList(ShippedWordList::Banned), u"连衣裙女夏季新款加厚"_s, options);
    // swap is optional; a failed check returns here, before the lines below read through it.
    QVERIFY(check.swap);
    QCOMPARE(check.swap->out, out);
    QCOMPARE(check.swap->in, in);
    // This is the coverage after the change. It is the same in both rows because 加厚 covered
    // nothing before it was taken out.
    QVERIFY(qAbs(check.swap->coverage - titlesets::shareOf({1, 3}, 8)) < 1e-9);
}

void TestTitleCheck::anyText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("keywords");
    QTest::newRow("lone surrogates") << QString(u"\xd800连衣裙\xdc00"_s) << true;
    QTest::newRow("control characters and signs") << u"\t连衣裙\x01！！  ，女"_s << true;
    QTest::newRow("signs only") << u"！？…"_s << true;
    QTest::newRow("no keywords") << u"连衣裙女夏季"_s << false;
}

// Whatever the text, a reading and no crash; over the budget, no swap that stays over it.
void TestTitleCheck::anyText()
{
    QFETCH(QString, title);
    QFETCH(bool, keywords);
    const RootWordTable table = titlesets::tableOf(keywords ? titlesets::kDress : QStringList());
    TitleOptions options;
    // Three ideographs already make 6 units, so the rows with 连衣裙 start over this budget.
    options.budget = 4;
    const TitleCheck check
        = checkTitle(table, titlesets::cutter(), shippedWordList(ShippedWordList::StopWords),
            shippedWordList(ShippedWordList::Banned), title, options);
    QCOMPARE(check.units, titleUnits(title));
    // An empty table must not lead to a division of zero by zero: NaN fails both comparisons and
    // would be caught here.
    QVERIFY(check.coverage >= 0 && check.coverage <= 1);
    QVERIFY(check.missed.size() <= kMissedKeywords);
    if (check.swap)
        QVERIFY(check.swap->coverage > check.coverage);
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc include after it
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTitleCheck)
#include "TestTitleCheck.moc"
