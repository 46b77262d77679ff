/*
 * Checks the way from suggestion listings to root words. tallyKeywordHeat merges the listings of
 * several answers into keywords by normal form and gives each a heat from its places;
 * findRootWords then cuts those keywords with a WordCutter and ranks the words it finds. The tests
 * write their answers by hand through one helper that numbers listings from 1, and change a place
 * or suffix before the tally where a case needs it. No state passes from one test to the next.
 */
#include "KeywordHeat.h"
#include "Lexicon.h"
#include "RootWords.h"
#include "WordList.h"

#include <QTest>

#include <cmath>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestRootWords : public QObject
{
    Q_OBJECT

private slots:
    void heatOfListings();
    void sameNormalFormIsOneKeyword();
    void listingsLeftOut();
    void rootWords();
    void rootWordTiesByWord();
    void sharedWordsOutrankTheFirstSuggestion();
    void suffixGivesNoHeat();
    void kindsOfRootWords_data();
    void kindsOfRootWords();
    void keywordOfManyWords();
    void manyKeywordsCountAsFew();
};

namespace {

// Places follow the order of the pairs, starting at 1, so a test's expected heats can be read off
// its literal lists.
ListingAnswer answer(const QList<std::pair<QString, QString>> &keywords)
{
    ListingAnswer listings;
    for (const auto &[keyword, count] : keywords) {
        KeywordListing listing;
        listing.keyword = keyword;
        listing.position = int(listings.size()) + 1;
        listing.count = count;
        // toLongLong gives 0 for text that is no number, so "" and "n/a" keep their text in count
        // but are worth 0 in sums.
        listing.countValue = count.toLongLong();
        listings.append(listing);
    }
    return listings;
}

// Compares with the normal form, not the spelling shown. The pointer goes into the caller's list,
// so that list has to outlive it; nullptr when no keyword matches.
const KeywordHeat *findKeyword(const QList<KeywordHeat> &keywords, const QString &normal)
{
    for (const KeywordHeat &keyword : keywords) {
        if (keyword.normal == normal)
            return &keyword;
    }
    return nullptr;
}

WordCutter shopCutter()
{
    return WordCutter(WordDictionary::builtIn(), shippedWordList(ShippedWordList::ShopLexicon));
}

} // namespace

void TestRootWords::heatOfListings()
{
    const QList<KeywordHeat> keywords = tallyKeywordHeat({
        answer(
            {{u"枸杞子"_s, u"5731"_s}, {u"枸杞 宁夏 特级"_s, u"2210"_s}, {u"黑枸杞"_s, u"1874"_s}}),
        answer({{u"枸杞子 宁夏"_s, u"980"_s}, {u"枸杞子"_s, u"5800"_s}}),
        answer({{u"黑枸杞"_s, u""_s}, {u"枸杞子 宁夏"_s, u"980"_s}, {u"黑枸杞 特级"_s, u"12"_s},
            {u"枸杞子"_s, u"5800"_s}}),
    });
    // First listed first.
    QCOMPARE(keywords.size(), 5);
    QCOMPARE(keywords[0].keyword, u"枸杞子"_s);
    // New keywords are added in the order they are met: the first answer fills 0 to 2, so the
    // second answer's new one is 3 and the third's 黑枸杞 特级 is 4.
    QCOMPARE(keywords[3].keyword, u"枸杞子 宁夏"_s);

    const KeywordHeat *top = findKeyword(keywords, u"枸杞子"_s);
    QVERIFY(top);
    QCOMPARE(top->appearances, 3);
    QCOMPARE(top->bestPosition, 1);
    // Each listing adds 1 / place. 枸杞子 is at places 1, 2 and 4, which makes 1.75.
    QCOMPARE(top->heat, 1.0 + 1.0 / 2 + 1.0 / 4);
    QCOMPARE(top->count, u"5731"_s); // as its first listing gave it
    QCOMPARE(top->countValue, 5731);

    const KeywordHeat *black = findKeyword(keywords, u"黑枸杞"_s);
    QCOMPARE(black->appearances, 2);
    QCOMPARE(black->bestPosition, 1);
    // Place 3 in the first answer and place 1 in the third. The best position comes from the later
    // listing, while the count stays the earlier 1874, as the later one is empty.
    QCOMPARE(black->heat, 1.0 / 3 + 1.0);
    QCOMPARE(black->count, u"1874"_s);

    const KeywordHeat *ningxia = findKeyword(keywords, u"枸杞子 宁夏"_s);
    QCOMPARE(ningxia->bestPosition, 1);
    QCOMPARE(ningxia->heat, 1.0 + 1.0 / 2);
}

// Width and letter case are folded away, but a space is not: it keeps a keyword apart from the one
// written without it.
void TestRootWords::sameNormalFormIsOneKeyword()
{
    const QList<KeywordHeat> keywords = tallyKeywordHeat({
        answer({{u"ＸＬ连衣裙"_s, u"7"_s}, {u"xl连衣裙"_s, u"9"_s}, {u"XL  连衣裙"_s, u""_s}}),
        answer({{u"Xl连衣裙"_s, u"8"_s}}),
    });
    QCOMPARE(keywords.size(), 2);
    QCOMPARE(keywords[0].keyword, u"ＸＬ连衣裙"_s); // the first spelling is shown
    QCOMPARE(keywords[0].normal, u"xl连衣裙"_s);
    QCOMPARE(keywords[0].appearances, 2); // the first answer lists it twice: one appearance
    // Heat is added per listing, not per answer: places 1 and 2 of the first answer and 1 of the
    // second make 2.5, though appearances is 2.
    QCOMPARE(keywords[0].heat, 1.0 + 1.0 / 2 + 1.0);
    QCOMPARE(keywords[0].count, u"7"_s);
    // The two spaces of the third listing become one in the normal form.
    QCOMPARE(keywords[1].normal, u"xl 连衣裙"_s);
}

void TestRootWords::listingsLeftOut()
{
    // Each listing is left out for its own reason: the first keyword is only spaces, the second
    // gets place 0 below, for which 1 / place has no value.
    ListingAnswer odd = answer({{u"  "_s, u"1"_s}, {u"枸杞"_s, u"2"_s}});
    odd[1].position = 0;
    QVERIFY(tallyKeywordHeat({odd}).isEmpty());
    QVERIFY(tallyKeywordHeat({}).isEmpty());
}

void TestRootWords::rootWords()
{
    const QList<KeywordHeat> keywords = tallyKeywordHeat({
        answer({{u"枸杞子 宁夏 特级"_s, u"100"_s}, {u"黑枸杞 特级"_s, u"50"_s},
            {u"宁夏的枸杞子"_s, u"n/a"_s}, {u"最好的枸杞子"_s, u"10"_s}}),
    });
    const WordList stop{{u"的"_s}};
    // 最 is no word of these keywords by itself; it is found inside the root word 最好.
    const WordList banned{{u"最"_s}};
    const RootWordTable table = findRootWords(keywords, shopCutter(), stop, banned);

    QCOMPARE(table.keywords.size(), 4);
    // The stop word 的 is gone from the keyword's own words too, not only from the roots, and the
    // other words keep their order.
    QCOMPARE(table.keywords[2].words, (QStringList{u"宁夏"_s, u"枸杞子"_s}));
    // The total adds the keywords' heats, 1 / place each. It is not the sum of the roots' heats,
    // which use 1 / √place.
    QCOMPARE(table.totalHeat, 1.0 + 1.0 / 2 + 1.0 / 3 + 1.0 / 4);

    // In numbers: 枸杞子 about 2.08, 特级 1.71, 宁夏 1.58, 黑枸杞 0.71, 最好 0.5. 特级 passes 宁夏 because its
    // second listing is at place 2, not 3.
    QStringList order;
    for (const RootWord &root : table.roots)
        order.append(root.word);
    // Each listing 1 / √place: 枸杞子 1 + 1/√3 + 1/2; 宁夏 1 + 1/√3; 特级 1 + 1/√2;
    // 黑枸杞 1/√2; 最好 1/2.
    QCOMPARE(order, (QStringList{u"枸杞子"_s, u"特级"_s, u"宁夏"_s, u"黑枸杞"_s, u"最好"_s}));

    const RootWord *goji = table.find(u"枸杞子"_s);
    QVERIFY(goji);
    QCOMPARE(goji->keywords, 3);
    QCOMPARE(goji->heat, 1.0 + 1.0 / std::sqrt(3.0) + 1.0 / 2);
    QCOMPARE(goji->count, 110); // "n/a" adds nothing
    QCOMPARE(goji->bestPosition, 1);
    QVERIFY(!goji->isBanned());
    // Drill-down: its keywords, hottest first.
    QCOMPARE(goji->keywordIndexes, (QList<qsizetype>{0, 2, 3}));

    const RootWord *best = table.find(u"最好"_s);
    QVERIFY(best);
    // bannedWord gives the entry of the banned list that matched, not the root word itself.
    QCOMPARE(best->bannedWord, u"最"_s);
    QCOMPARE(best->bestPosition, 4);
    QVERIFY(!table.find(u"的"_s)); // a stop word is no root word
}

void TestRootWords::rootWordTiesByWord()
{
    // Every word has the same heat: the words' order decides, whatever order they came in.
    const QList<KeywordHeat> keywords
        = tallyKeywordHeat({answer({{u"c b a"_s, u""_s}}), answer({{u"a c b"_s, u""_s}})});
    const RootWordTable table = findRootWords(keywords, shopCutter(), {}, {});
    QStringList order;
    for (const RootWord &root : table.roots)
        order.append(root.word);
    // Each word is in both keywords, each at place 1 of its answer, so all three have heat 2 and
    // only the word order is left to part them.
    QCOMPARE(order, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

void TestRootWords::sharedWordsOutrankTheFirstSuggestion()
{
    // 女 is in three of the eight suggestions, none of them first; 法式 and 复古 only in the
    // first. By 1 / place the first suggestion's words would be hotter (1 against 0.54).
    const QList<KeywordHeat> keywords
        = tallyKeywordHeat({answer({{u"连衣裙 法式 复古"_s, {}}, {u"连衣裙 长裙"_s, {}},
            {u"连衣裙 雪纺"_s, {}}, {u"连衣裙 女"_s, {}}, {u"连衣裙 碎花"_s, {}},
            {u"连衣裙 女 夏"_s, {}}, {u"连衣裙 小个子"_s, {}}, {u"连衣裙 女 大码"_s, {}}})});
    const RootWordTable table = findRootWords(keywords, shopCutter(), {}, {});
    QStringList order;
    for (const RootWord &root : table.roots)
        order.append(root.word);
    // 女 is at places 4, 6 and 8: 1/2 + 1/√6 + 1/√8 is about 1.26, above the 1 of 复古 and 法式. Those
    // two tie, and 复 comes before 法 in code-unit order.
    QCOMPARE(order.mid(0, 4), (QStringList{u"连衣裙"_s, u"女"_s, u"复古"_s, u"法式"_s}));
}

void TestRootWords::suffixGivesNoHeat()
{
    // The answers to 连衣裙 推荐 hold 推荐 because the query put it there: they give it no heat;
    // the answer to 连衣裙 alone does.
    QList<ListingAnswer> answers{answer({{u"连衣裙 推荐"_s, {}}, {u"连衣裙 女"_s, {}}}),
        answer({{u"连衣裙 推荐 女"_s, {}}, {u"连衣裙 推荐 平价"_s, {}}})};
    // The suffix belongs to the listing, so it has to be set before the tally. Only the second
    // answer gets one; the first is the plain name's own.
    for (KeywordListing &listing : answers[1])
        listing.suffix = expansionSuffix(u"连衣裙"_s, u"连衣裙 推荐"_s, 0);
    const RootWordTable table = findRootWords(tallyKeywordHeat(answers), shopCutter(), {}, {});
    const RootWord *recommended = table.find(u"推荐"_s);
    QVERIFY(recommended);
    // All three keywords holding 推荐 still count here; the suffix takes away heat, not the count of
    // keywords.
    QCOMPARE(recommended->keywords, 3);
    QCOMPARE(recommended->heat, 1.0); // only from 连衣裙's own answer
    const RootWord *woman = table.find(u"女"_s);
    QVERIFY(woman);
    // Place 2 in the first answer and place 1 in the second. 女 is no part of the suffix, so both
    // answers give it heat.
    QCOMPARE(woman->heat, 1.0 / std::sqrt(2.0) + 1.0);
    QCOMPARE(table.find(u"平价"_s)->heat, 1.0 / std::sqrt(2.0));
    // A word the service made of a typed letter: to 保温杯a it answers 保温杯app.
    QList<ListingAnswer> typed{answer({{u"保温杯 女"_s, {}}}), answer({{u"保温杯app"_s, {}}})};
    for (KeywordListing &listing : typed[1])
        listing.suffix = expansionSuffix(u"保温杯"_s, u"保温杯a"_s, 0);
    const RootWordTable completed = findRootWords(tallyKeywordHeat(typed), shopCutter(), {}, {});
    QVERIFY(completed.find(u"app"_s));
    // The word stays in the table with heat 0 rather than being dropped, so callers must expect
    // roots without heat.
    QCOMPARE(completed.find(u"app"_s)->heat, 0.0);
    // Only a name's own expansions have a suffix.
    QCOMPARE(expansionSuffix(u"连衣裙"_s, u"连衣裙 推荐"_s, 0), u"推荐"_s);
    QCOMPARE(expansionSuffix(u"连衣裙"_s, u"连衣裙女"_s, 1), QString());
    QCOMPARE(expansionSuffix(u"连衣裙"_s, u"连衣裙"_s, 0), QString());
    QCOMPARE(expansionSuffix(u"连衣裙"_s, u"长裙"_s, 0), QString());
}

void TestRootWords::kindsOfRootWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("product word") << u"连衣裙"_s << QStringList{u"品类"_s};
    // The names are compared as a list, so their order counts: 品类 before 品牌.
    QTest::newRow("two kinds") << u"苹果"_s << QStringList{u"品类"_s, u"品牌"_s};
    QTest::newRow("banned") << u"最好"_s << QStringList{u"违禁"_s};
    // A word without a kind still gets a name, 其他, so the list is not empty.
    QTest::newRow("unknown") << u"xyz"_s << QStringList{u"其他"_s};
    QTest::newRow("marketing") << u"包邮"_s << QStringList{u"营销"_s};
}

// One keyword holds the words of all rows, so each row looks its word up in the same table. 最好
// gets its kind from the banned list passed here.
void TestRootWords::kindsOfRootWords()
{
    QFETCH(QString, word);
    QFETCH(QStringList, kinds);
    const WordCutter cutter(WordDictionary::builtIn(), shippedLexicon());
    const RootWordTable table
        = findRootWords(tallyKeywordHeat({answer({{u"连衣裙 苹果 最好 xyz 包邮"_s, {}}})}), cutter,
            {}, WordList({u"最"_s}));
    const RootWord *root = table.find(word);
    QVERIFY(root);
    QCOMPARE(rootWordKindNames(*root), kinds);
}

void TestRootWords::keywordOfManyWords()
{
    // Each word once, however many words a keyword has.
    QString keyword;
    // Writes "w0 w0 w1 w1 ...": 400 words, 200 of them distinct, so both sizes below fail if a
    // repeat is kept.
    for (int i = 0; i < 200; ++i)
        keyword += u"w%1 w%2 "_s.arg(i).arg(i);
    const RootWordTable table
        = findRootWords(tallyKeywordHeat({answer({{keyword, {}}})}), shopCutter(), {}, {});
    QCOMPARE(table.keywords[0].words.size(), 200);
    QCOMPARE(table.roots.size(), 200);
}

void TestRootWords::manyKeywordsCountAsFew()
{
    // A table large enough to be cut on several threads and taken in chunks counts as the
    // keywords one by one would.
    const QStringList words{
        u"连衣裙"_s, u"女"_s, u"夏季"_s, u"雪纺"_s, u"大码"_s, u"新款"_s, u"500ml"_s, u"x-200"_s};
    QList<ListingAnswer> answers;
    for (int i = 0; i < 70000; ++i) {
        // The three digits of i in base 8 choose the words: i = 9 gives 女女连衣裙9. The number at the
        // end makes each keyword distinct, so keyword i of the table comes from answers[i].
        const QString keyword
            = words[i % 8] + words[(i / 8) % 8] + words[(i / 64) % 8] + QString::number(i);
        answers.append(answer({{keyword, {}}}));
        // An answer of one listing would always have place 1; places 1 to 10 give the heats some
        // spread for the order check at the end.
        answers.last()[0].position = i % 10 + 1;
    }
    const RootWordTable table = findRootWords(tallyKeywordHeat(answers), shopCutter(), {}, {});
    QCOMPARE(table.keywords.size(), 70000);
    // The first and last keyword, and the neighbours on both sides of 4096 and 65536. Each must be
    // cut the same in a table of its own.
    for (int i : {0, 4095, 4096, 65535, 65536, 69999}) {
        const RootWordTable one
            = findRootWords(tallyKeywordHeat({answers[i]}), shopCutter(), {}, {});
        QCOMPARE(table.keywords[i].words, one.keywords[0].words);
    }
    const RootWord *dress = table.find(u"连衣裙"_s);
    QVERIFY(dress);
    int holding = 0; // keywords with 连衣裙 once or more
    for (int i = 0; i < 70000; ++i)
        holding += i % 8 == 0 || (i / 8) % 8 == 0 || (i / 64) % 8 == 0;
    // A keyword counts once however often it holds the word: i = 0 has 连衣裙 three times and adds 1.
    QCOMPARE(dress->keywords, holding);
    // Comparing neighbours is enough to show the whole list runs from hottest to coolest; equal
    // heats may follow each other.
    for (qsizetype i = 1; i < dress->keywordIndexes.size(); ++i)
        QVERIFY(table.keywords[dress->keywordIndexes[i - 1]].keyword.heat
            >= table.keywords[dress->keywordIndexes[i]].keyword.heat);
}

// Runs the slots without a GUI. The .moc include below is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRootWords)
#include "TestRootWords.moc"
