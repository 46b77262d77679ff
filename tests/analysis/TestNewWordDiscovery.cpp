#include "NewWordDiscovery.h"

#include "Lexicon.h"
#include "WordDictionary.h"

#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

struct Listed
{
    QString keyword;
    QString query;
};

// Suggestions for cups: 鸾翎, a brand no dictionary knows, recurs in the answers of several
// queries, next to different words; 雀羽杯, a product name just as unknown, is the text of the
// queries that list it, so every answer to them repeats it.
const QList<Listed> &cupSuggestions()
{
    static const QList<Listed> listed{
        {u"鸾翎保温杯"_s, u"保温杯"_s},
        {u"保温杯鸾翎儿童"_s, u"保温杯"_s},
        {u"保温杯男士高端"_s, u"保温杯"_s},
        {u"保温杯女士便携"_s, u"保温杯"_s},
        {u"保温杯316不锈钢"_s, u"保温杯"_s},
        {u"鸾翎保温杯推荐"_s, u"保温杯 推荐"_s},
        {u"保温杯推荐品牌"_s, u"保温杯 推荐"_s},
        {u"保温杯推荐学生"_s, u"保温杯 推荐"_s},
        {u"鸾翎水杯"_s, u"水杯"_s},
        {u"水杯女夏季鸾翎"_s, u"水杯"_s},
        {u"水杯大容量"_s, u"水杯"_s},
        {u"水杯玻璃"_s, u"水杯"_s},
        {u"鸾翎吸管杯"_s, u"吸管杯"_s},
        {u"儿童吸管杯鸾翎同款"_s, u"吸管杯"_s},
        {u"吸管杯成人"_s, u"吸管杯"_s},
        {u"吸管杯防摔"_s, u"吸管杯"_s},
        {u"雀羽杯大容量"_s, u"雀羽杯"_s},
        {u"雀羽杯儿童"_s, u"雀羽杯"_s},
        {u"雀羽杯女生"_s, u"雀羽杯"_s},
        {u"雀羽杯男"_s, u"雀羽杯"_s},
        {u"雀羽杯儿童吸管"_s, u"雀羽杯 儿童"_s},
        {u"雀羽杯儿童上学"_s, u"雀羽杯 儿童"_s},
        {u"儿童雀羽杯"_s, u"雀羽杯 儿童"_s},
        {u"雀羽杯大容量男"_s, u"雀羽杯 大容量"_s},
        {u"雀羽杯大容量1000ml"_s, u"雀羽杯 大容量"_s},
        {u"大容量雀羽杯女"_s, u"雀羽杯 大容量"_s},
    };
    return listed;
}

QList<NewWord> discover(
    const QList<Listed> &listed, const WordList &lexicon = {}, const NewWordLimits &limits = {})
{
    NewWordDiscovery discovery(limits);
    for (const Listed &each : listed)
        discovery.add(each.keyword, each.query);
    return discovery.proposals(KnownWords(WordDictionary::builtIn(), lexicon));
}

QStringList wordsOf(const QList<NewWord> &words)
{
    QStringList texts;
    for (const NewWord &word : words)
        texts.append(word.word);
    return texts;
}

} // namespace

class TestNewWordDiscovery : public QObject
{
    Q_OBJECT

private slots:
    void madeUpBrandIsFound();
    void queryTextAndPiecesAreNot_data();
    void queryTextAndPiecesAreNot();
    void knownWordsAreNotProposed();
    void wordsAreFreeAtBothEnds();
    void piecesOfKnownWordsAreNot();
    void aWordWithANeighbourIsNot();
    void supportGrowsWithTheRun();
    void eachKeywordCountsOnce();
    void oneQueryIsNotEnough();
    void boundedTableStillFindsFrequentWords();
};

void TestNewWordDiscovery::madeUpBrandIsFound()
{
    const KnownWords known(WordDictionary::builtIn(), WordList());
    QVERIFY(!known.contains(u"鸾翎"_s));
    QVERIFY(!known.contains(u"雀羽杯"_s));
    QVERIFY(known.contains(u"保温杯"_s));
    const QList<NewWord> words = discover(cupSuggestions());
    QCOMPARE(wordsOf(words), QStringList{u"鸾翎"_s});
    const NewWord &brand = words.constFirst();
    QCOMPARE(brand.keywords, 7);
    QCOMPARE(brand.queries, 4);
    QVERIFY2(brand.cohesion >= 2.0, qPrintable(QString::number(brand.cohesion)));
    QVERIFY2(brand.freedom >= 1.0, qPrintable(QString::number(brand.freedom)));
}

void TestNewWordDiscovery::queryTextAndPiecesAreNot_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("the text of the queries that listed it") << u"雀羽杯"_s;
    QTest::newRow("a piece of it") << u"雀羽"_s;
}

void TestNewWordDiscovery::queryTextAndPiecesAreNot()
{
    QFETCH(QString, word);
    // Looser limits, so that only the queries' text being taken out and the freedom at both
    // ends keep these out.
    NewWordLimits loose;
    loose.minQueries = 1;
    loose.minKeywords = 2;
    loose.minCohesion = 0;
    const QStringList words = wordsOf(discover(cupSuggestions(), {}, loose));
    QVERIFY2(words.contains(u"鸾翎"_s), qPrintable(words.join(u' ')));
    QVERIFY2(!words.contains(word), qPrintable(words.join(u' ')));
}

void TestNewWordDiscovery::knownWordsAreNotProposed()
{
    QVERIFY(discover(cupSuggestions(), WordList({u"鸾翎"_s})).isEmpty());
    // A phrase of known words glued together is no new word either.
    QList<Listed> phrases;
    const QStringList queries{u"连衣裙"_s, u"半身裙"_s, u"衬衫"_s, u"外套"_s};
    const QStringList tails{u"女"_s, u"宽松"_s, u"显瘦"_s, u"韩版"_s};
    for (const QString &query : queries) {
        for (const QString &tail : tails)
            phrases.append({query + u"夏季新款"_s + tail, query});
    }
    const KnownWords known(WordDictionary::builtIn(), WordList());
    QVERIFY(known.isPhrase(u"夏季新款"_s));
    QVERIFY(known.isPhrase(u"夏季新款女"_s));
    QVERIFY(!known.isPhrase(u"鸾翎"_s));
    QVERIFY(!known.isPhrase(u"冰箱贴"_s));
    NewWordLimits loose;
    loose.minCohesion = 0;
    QVERIFY2(discover(phrases, {}, loose).isEmpty(),
        qPrintable(wordsOf(discover(phrases, {}, loose)).join(u' ')));
}

void TestNewWordDiscovery::wordsAreFreeAtBothEnds()
{
    // 砚舟牌 stands between varied characters; 砚舟 is always followed by 牌, 舟牌 always follows
    // 砚.
    const QList<Listed> listed{
        {u"砚舟牌保温杯女"_s, u"保温杯"_s},
        {u"儿童砚舟牌水杯"_s, u"水杯"_s},
        {u"砚舟牌吸管杯大容量"_s, u"吸管杯"_s},
        {u"男士砚舟牌保温杯"_s, u"保温杯"_s},
        {u"砚舟牌同款水杯"_s, u"水杯"_s},
        {u"高颜值砚舟牌吸管杯"_s, u"吸管杯"_s},
    };
    NewWordLimits loose;
    loose.minCohesion = 0;
    const QList<NewWord> words = discover(listed, {}, loose);
    QCOMPARE(wordsOf(words), QStringList{u"砚舟牌"_s});
    QVERIFY(words.first().freedom > 1.2);
}

void TestNewWordDiscovery::piecesOfKnownWordsAreNot()
{
    // 型犬 stands between varied characters, but always inside a word of the shop lexicon.
    const WordList &lexicon = shippedLexicon().words();
    const KnownWords known(WordDictionary::builtIn(), lexicon);
    const QStringList dogs{u"小型犬"_s, u"大型犬"_s, u"中型犬"_s, u"中大型犬"_s};
    for (const QString &dog : dogs)
        QVERIFY2(known.contains(dog), qPrintable(dog));
    QVERIFY(!known.contains(u"型犬"_s));
    QList<Listed> listed;
    const QStringList queries{u"狗粮"_s, u"牵引绳"_s, u"狗窝"_s, u"玩具"_s};
    for (const QString &query : queries) {
        for (const QString &dog : dogs)
            listed.append({dog + query + u"推荐"_s, query});
    }
    NewWordLimits loose;
    loose.minCohesion = 0;
    loose.minFreedom = 0;
    const QStringList words = wordsOf(discover(listed, lexicon, loose));
    QVERIFY2(!words.contains(u"型犬"_s), qPrintable(words.join(u' ')));
}

void TestNewWordDiscovery::aWordWithANeighbourIsNot()
{
    // 砚舟, a second made-up brand, is sold beside 鸾翎 in a few keywords: 鸾翎砚舟 recurs, but
    // 鸾翎 and 砚舟 each stand in many more.
    QList<Listed> listed = cupSuggestions();
    const QList<Listed> more{
        {u"砚舟保温杯"_s, u"保温杯"_s},
        {u"砚舟水杯男"_s, u"水杯"_s},
        {u"儿童砚舟吸管杯"_s, u"吸管杯"_s},
        {u"砚舟同款水杯"_s, u"水杯"_s},
        {u"鸾翎砚舟联名保温杯"_s, u"保温杯"_s},
        {u"水杯鸾翎砚舟女"_s, u"水杯"_s},
        {u"吸管杯儿童鸾翎砚舟"_s, u"吸管杯"_s},
    };
    listed += more;
    NewWordLimits loose;
    loose.minCohesion = 0;
    loose.minFreedom = 1.0;
    const QStringList words = wordsOf(discover(listed, {}, loose));
    QVERIFY2(words.contains(u"鸾翎"_s) && words.contains(u"砚舟"_s), qPrintable(words.join(u' ')));
    QVERIFY2(!words.contains(u"鸾翎砚舟"_s), qPrintable(words.join(u' ')));
}

void TestNewWordDiscovery::supportGrowsWithTheRun()
{
    // 7 keywords of 26 hold 鸾翎: enough at the default share, not when a third is asked for.
    NewWordLimits share;
    share.minKeywordShare = 1.0 / 3;
    QVERIFY(discover(cupSuggestions(), {}, share).isEmpty());
    share.minKeywordShare = 1.0 / 4;
    QCOMPARE(wordsOf(discover(cupSuggestions(), {}, share)), QStringList{u"鸾翎"_s});
}

void TestNewWordDiscovery::eachKeywordCountsOnce()
{
    // One keyword listed again and again, by one query and in other spellings, is one keyword.
    QList<Listed> listed = cupSuggestions();
    listed.removeIf([](const Listed &each) {
        return each.keyword.contains(u"鸾翎"_s) && each.keyword != u"鸾翎水杯"_s;
    });
    for (int i = 0; i < 20; ++i)
        listed.append({i % 2 ? u"鸾翎水杯"_s : u"鸾翎 水杯"_s, u"水杯"_s});
    listed.append({u"鸾翎水杯"_s, u"保温杯"_s});
    listed.append({u"鸾翎水杯"_s, u"吸管杯"_s});
    NewWordLimits loose;
    loose.minKeywords = 2;
    loose.minCohesion = 0;
    QVERIFY2(!wordsOf(discover(listed, {}, loose)).contains(u"鸾翎"_s),
        qPrintable(wordsOf(discover(listed, {}, loose)).join(u' ')));
}

void TestNewWordDiscovery::oneQueryIsNotEnough()
{
    // The brand in many keywords, all listed by one query.
    QList<Listed> listed;
    for (const Listed &each : cupSuggestions())
        listed.append({each.keyword, u"杯子"_s});
    QVERIFY(discover(listed).isEmpty());
    NewWordLimits one;
    one.minQueries = 1;
    QCOMPARE(wordsOf(discover(listed, {}, one)).first(1), QStringList{u"鸾翎"_s});
}

void TestNewWordDiscovery::boundedTableStillFindsFrequentWords()
{
    // Many keywords of rare strings fill the table past its bound several times; the brand,
    // frequent throughout, is still found with its full support.
    QList<Listed> listed;
    int rare = 0;
    for (int i = 0; i < 2600; ++i) {
        QString keyword;
        for (int c = 0; c < 12; ++c)
            keyword.append(QChar(char16_t(0x4E00 + rare++ % 0x5000)));
        listed.append({keyword, u"杯子"_s});
        if (i % 100 == 0)
            listed.append(cupSuggestions()[i / 100]);
    }
    NewWordLimits bounded;
    bounded.maxGrams = 1 << 16;
    const QList<NewWord> words = discover(listed, {}, bounded);
    QVERIFY(!words.isEmpty());
    QCOMPARE(words.first().word, u"鸾翎"_s);
    QCOMPARE(words.first().keywords, 7);
}

QTEST_GUILESS_MAIN(TestNewWordDiscovery)
#include "TestNewWordDiscovery.moc"
