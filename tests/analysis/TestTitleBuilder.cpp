/*
 * Checks how titles are made from a table of root words: buildTitle chooses words within a budget
 * of units, buildTitles offers several choices, and composeTitle only places words already chosen.
 * Most tests are pairs, where the _data slot fills rows and the slot of the same name fetches them
 * by column name. Small cases give keyword heats directly, so units and coverage can be worked out
 * by hand; the larger ones start from lists of suggestions. The larger ones also pass each title
 * through one shared check of what a title may not hold, so a rule added there applies to all of
 * them.
 */
#include "NormalForm.h"
#include "RootWords.h"
#include "SellerReadings.h"
#include "TitleBuilder.h"
#include "TitleRules.h"
#include "TitleSets.h"

#include <QTest>

#include <algorithm>

using namespace queyu;
using namespace Qt::StringLiterals;

using HeatList = QList<std::pair<QString, double>>;
// Lets a HeatList be a test data column. The alias is needed, as the comma inside the template's
// type would split the macro's argument in two.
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
    void sellerTitles_data();
    void sellerTitles();
    void candidates_data();
    void candidates();
    void sellersSets();
};

namespace {

// Keywords with the heat given, as a run's answers would make them.
RootWordTable tableOf(const HeatList &keywords)
{
    // Skips tallyKeywordHeat, so the fields it would fill are set by hand, the normal form among
    // them.
    QList<KeywordHeat> heats;
    for (const auto &[keyword, heat] : keywords) {
        KeywordHeat k;
        k.keyword = keyword;
        k.normal = normalForm(keyword);
        k.appearances = 1;
        k.bestPosition = 1;
        k.heat = heat;
        // The same value as heat, so a root word's heat is the plain sum over its keywords: 枸杞子
        // gets 1.0 + 0.5 + 0.25 = 1.75, with no square roots in the expected numbers.
        k.rootHeat = heat;
        heats.append(k);
    }
    // The shipped lists are used, so a change to the banned words can change the rows with 最好.
    return findRootWords(heats, titlesets::cutter(), shippedWordList(ShippedWordList::StopWords),
        shippedWordList(ShippedWordList::Banned));
}

// The expected order, units and coverages of several tests are worked out from these heats, so
// changing one means working them out again. titlesets has a kGoji too; where that namespace is in
// use, the name must be qualified or it is ambiguous.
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
    // ASCII characters take one unit each, the space included: 8 + 1 + 3.
    QTest::newRow("ASCII") << u"iPhone15 pro"_s << 12;
    QTest::newRow("Han") << u"枸杞子"_s << 6;
    // A Han character takes two units: 8 for iPhone15 and 6 for 手机壳.
    QTest::newRow("mixed") << u"iPhone15手机壳"_s << 14;
    // Full-width forms take two units like Han characters, though their half-width twins take one.
    QTest::newRow("full-width letter and sign") << u"Ｔ恤！"_s << 6;
    // The first character is a surrogate pair, so the text has three UTF-16 code units but two
    // characters.
    QTest::newRow("outside GBK") << u"\U00020000€"_s << 4;
    QTest::newRow("empty") << QString() << 0;
}

void TestTitleBuilder::units()
{
    QFETCH(QString, text);
    QFETCH(int, units);
    QCOMPARE(titleUnits(text), units);
}

// Coverage is the heat of the keywords whose words are all in the title, divided by the heat of
// all keywords. Part of a keyword counts for nothing.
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
    // 枸杞子 is the core word; 黑枸杞 comes with no keyword of it.
    QTest::newRow("every keyword with the core word fits, in the hottest keywords' order")
        << kGoji << 60 << QStringList() << QStringList() << u"枸杞子宁夏特级免洗500g"_s << 22
        << 1.75 / 2.25;
    // 枸杞子 takes 6 units, 宁夏 and 特级 4 each: exactly 14, so a title may fill its budget to the last
    // unit.
    QTest::newRow("most heat per unit first")
        << kGoji << 14 << QStringList() << QStringList() << u"枸杞子宁夏特级"_s << 14 << 1.0 / 2.25;
    // 宁夏 and 特级 together would bring the title to 14 units, over 12. 免洗 brings it to 10, and the
    // last 2 units stay free.
    QTest::newRow("a keyword that does not fit is passed over")
        << kGoji << 12 << QStringList() << QStringList() << u"枸杞子免洗"_s << 10 << 0.5 / 2.25;
    // 500g's units are kept for it; 免洗 fits beside it, 宁夏特级 does not.
    QTest::newRow("must word") << kGoji << 14 << QStringList{u"500g"_s} << QStringList()
                               << u"枸杞子免洗500g"_s << 14 << 0.5 / 2.25;
    // 包邮 adds 4 units to the 22 of the first row but no coverage, since no keyword needs it.
    QTest::newRow("must word that no keyword holds goes last")
        << kGoji << 60 << QStringList{u"包邮"_s} << QStringList() << u"枸杞子宁夏特级免洗500g包邮"_s
        << 26 << 1.75 / 2.25;
    // Without 特级 the hottest keyword can't be completed. 宁夏 alone would fit in the 4 units left,
    // but completes no keyword, so it stays out.
    QTest::newRow("avoided word") << kGoji << 14 << QStringList() << QStringList{u"特级"_s}
                                  << u"枸杞子免洗"_s << 10 << 0.5 / 2.25;
    // Every keyword holds 枸杞: none can come in.
    QTest::newRow("avoided word inside a root word")
        << kGoji << 60 << QStringList() << QStringList{u"枸杞"_s} << QString() << 0 << 0.0;
    // Words are written in their normal form, hence the small letters. The one space is counted: 8
    // + 1 + 3 + 6 + 4 = 22.
    QTest::newRow("one space between Latin words only")
        << HeatList{{u"iPhone15 Pro 手机壳"_s, 1.0}, {u"iphone15 手机壳 硅胶"_s, 0.5}} << 60
        << QStringList() << QStringList() << u"iphone15 pro手机壳硅胶"_s << 22 << 1.0;
    // iphone15 pro takes 11 units, and 12 with the space between them.
    QTest::newRow("the space counts against the budget")
        << HeatList{{u"iphone15 pro"_s, 1.0}} << 11 << QStringList() << QStringList() << QString()
        << 0 << 0.0;
    // The hotter keyword can't be covered without 最好, so its 1.0 counts only in the total of 1.5.
    QTest::newRow("banned root word left out")
        << HeatList{{u"最好 枸杞子"_s, 1.0}, {u"枸杞子"_s, 0.5}} << 60 << QStringList()
        << QStringList() << u"枸杞子"_s << 6 << 0.5 / 1.5;
    // 枸杞 is the core word (of the two as hot, the first in code-unit order); 枸杞子 holds it.
    QTest::newRow("a word holding one the title holds is left out")
        << HeatList{{u"枸杞子"_s, 1.0}, {u"枸杞 特级"_s, 1.0}} << 60 << QStringList()
        << QStringList() << u"枸杞特级"_s << 8 << 0.5;
    // 枸杞 counts as held because 枸杞子 spells it out, so both keywords are covered. It does not work
    // the other way: in the row before, 枸杞 does not cover 枸杞子.
    QTest::newRow("a word inside a word taken before is left out")
        << HeatList{{u"枸杞子 特级"_s, 1.0}, {u"枸杞"_s, 0.5}} << 60 << QStringList()
        << QStringList() << u"枸杞子特级"_s << 10 << 1.0;
    // The shortest words take 4 units. Nothing fitting gives an empty title, not an error; only
    // the cases in refused_data are errors.
    QTest::newRow("budget below every word")
        << kGoji << 3 << QStringList() << QStringList() << QString() << 0 << 0.0;
    // With no keywords the total heat is 0, and coverage must still come out as 0, not as the
    // result of dividing by it.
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
    // The title is set even when it is empty, so an unset one means an error. This has to be
    // checked before the title is read below.
    QVERIFY2(building.title, qPrintable(building.error));
    QCOMPARE(building.title->text, title);
    QCOMPARE(building.title->units, units);
    // Counts the text afresh, so the units the builder added up can't drift from the text it
    // wrote.
    QCOMPARE(titleUnits(building.title->text), units);
    QVERIFY(building.title->units <= budget);
    QVERIFY2(qAbs(building.title->coverage - coverage) < 1e-9,
        qPrintable(QString::number(building.title->coverage)));
    QStringList used;
    for (const TitleWord &word : building.title->words)
        used.append(word.word);
    // The list of words must follow the order of the text. Spaces are taken out on both sides,
    // because the text has them only between Latin words.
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
    // An avoided word also matches inside a longer one, so the two conflict though they are not
    // equal. The message names both.
    QTest::newRow("must and avoid")
        << 60 << QStringList{u"枸杞子"_s} << QStringList{u"枸杞"_s}
        << u"\"枸杞子\" is both a word to use and one to avoid (\"枸杞\")"_s;
    // 6 units for 枸杞子 and 4 for 特级. Words that must be in are not dropped to fit; the call fails
    // instead.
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
    // The message is compared word for word, so rewording an error in the builder means changing
    // the rows too.
    QCOMPARE(building.error, error);
}

void TestTitleBuilder::composed_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("coverage");
    // The words are given in reverse to show that their order does not matter. 包邮 is in no
    // keyword, so it has no place of its own and goes to the end.
    QTest::newRow("placed as the builder places them, unknown words last") << QStringList{u"包邮"_s,
        u"特级"_s, u"宁夏"_s, u"枸杞子"_s} << u"枸杞子宁夏特级包邮"_s << 1.0 / 2.25;
    // These take 72 units, and 黑枸杞 stands beside 枸杞子: composeTitle neither applies a budget nor
    // weeds out words. The unknown ones keep the order they were given in. Every keyword is
    // complete, so coverage is 1.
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
    // Each word is marked as one that must be in, and the check on must below shows that
    // composeTitle keeps the mark.
    for (const QString &word : words)
        chosen.append({word, 0, true});
    const Title composed = composeTitle(tableOf(kGoji), chosen);
    QCOMPARE(composed.text, title);
    QCOMPARE(composed.units, titleUnits(title));
    // With the comparison of the text, this shows that no word was dropped or joined to another.
    QCOMPARE(composed.words.size(), words.size());
    QVERIFY(std::all_of(composed.words.begin(), composed.words.end(),
        [](const TitleWord &word) { return word.must; }));
    QVERIFY2(qAbs(composed.coverage - coverage) < 1e-9, qPrintable(QString::number(coverage)));
}

namespace {

// What a seller's title never holds, whatever the keywords: a word that is no word of the cut, a
// word twice or inside another, a one-character piece, a store word or a second brand nobody
// asked for, two words that exclude each other with no keyword holding both. Says what is wrong;
// empty when nothing is.
QString faultOf(const RootWordTable &table, const Title &title, const TitleOptions &options)
{
    // Words the caller asked for, and 适用 when the title is for a device. They are excused from the
    // checks for pieces, store words and brands, but not from the one for repeats.
    QStringList named = options.must;
    if (!options.brand.isEmpty())
        named.append(options.brand);
    if (options.forDevice)
        named.append(u"适用"_s);
    QStringList brands;
    for (qsizetype i = 0; i < title.words.size(); ++i) {
        const QString &word = title.words[i].word;
        const RootWord *root = table.find(word);
        // A word may be missing from the table only if it was asked for; anything else would be
        // text the builder made up.
        if (!root && !named.contains(word))
            return u"%1 is no word of the keywords"_s.arg(word);
        // Every ordered pair is looked at, so a shorter word is found whether it stands before or
        // after the longer one. Equal words contain each other and are caught as well.
        for (qsizetype j = 0; j < title.words.size(); ++j) {
            if (i != j && title.words[j].word.contains(word))
                return u"%1 again in %2"_s.arg(word, title.words[j].word);
        }
        // Placed after the check for repeats, so that one holds for named words too. A named brand
        // is not counted below, and so may stand beside one brand from the keywords.
        if (named.contains(word) || !root)
            continue;
        // A single Han character passes only when it has a kind; without one it is taken for a
        // leftover of the cut.
        if (word.size() == 1 && word[0].script() == QChar::Script_Han && !root->kinds)
            return u"the piece %1"_s.arg(word);
        if (root->kinds.testFlag(WordKind::Shop))
            return u"the store word %1"_s.arg(word);
        // One brand: 苹果 and iphone15 are one, 华为 and iphone15 two.
        const QString brand = shippedTitleRules().brandOf(word, root->kinds);
        // Words without a brand give an empty string and are left out, and a brand met twice is
        // listed once.
        if (!brand.isEmpty() && !brands.contains(brand))
            brands.append(brand);
    }
    if (brands.size() > 1)
        return u"the brands %1"_s.arg(brands.join(u", "));
    // Written out by hand for the goods these tests use; a new set with other opposites needs a
    // group here. Words are compared whole, so 男女 belongs to no group.
    static const QList<QStringList> exclusive{{u"女"_s, u"男"_s, u"男士"_s, u"女士"_s},
        {u"男士"_s, u"女士"_s, u"儿童"_s, u"成人"_s}, {u"夏季"_s, u"冬季"_s, u"秋冬"_s},
        {u"雪纺"_s, u"纯棉"_s, u"全棉"_s, u"冰丝"_s}, {u"成猫"_s, u"幼猫"_s}};
    for (const QStringList &group : exclusive) {
        QStringList held;
        for (const TitleWord &word : title.words) {
            if (group.contains(word.word))
                held.append(word.word);
        }
        if (held.size() < 2)
            continue;
        // Buyers who search for both words together excuse the pair. One keyword has to hold all
        // the words found: with three of a group in the title, keywords that each hold two are not
        // enough.
        const bool joined = std::any_of(
            table.keywords.begin(), table.keywords.end(), [&](const AnalysedKeyword &keyword) {
                return std::all_of(held.begin(), held.end(),
                    [&](const QString &word) { return keyword.words.contains(word); });
            });
        if (!joined)
            return u"%1 exclude each other"_s.arg(held.join(u", "));
    }
    return QString();
}

} // namespace

void TestTitleBuilder::sellerTitles_data()
{
    using namespace titlesets;
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<int>("budget");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<bool>("forDevice");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("coverage");

    // 女 and 夏季 with most of the keywords; 雪纺 over 纯棉, 夏季 over 冬季; 男女 would hold 女
    // again; each word where buyers put it (碎花 and 雪纺 before 连衣裙).
    QTest::newRow("dress") << kDress << 60 << QString() << QStringList() << false
                           << u"碎花雪纺大码连衣裙女夏季新款法式显瘦胖mm遮肉"_s
                           << shareOf({1, 2, 3, 4, 6}, 8);
    // The title takes 24 of the 30 units. Against the full one it loses 大码, 法式, 显瘦, 胖mm and 遮肉,
    // and the words left keep their order.
    QTest::newRow("dress, half a title") << kDress << 30 << QString() << QStringList() << false
                                         << u"碎花雪纺连衣裙女夏季新款"_s << shareOf({1, 3, 4}, 8);
    // 男士 over 女 and 儿童; two brands left out.
    QTest::newRow("vacuum flask") << kFlask << 60 << QString() << QStringList() << false
                                  << u"保温杯男士316不锈钢大容量户外"_s << shareOf({1, 3, 7}, 7);
    // The brand comes in as a must word, yet is placed before the product word, not last. It
    // completes the fifth suggestion, which the row before leaves open.
    QTest::newRow("vacuum flask, a brand named")
        << kFlask << 60 << QString() << QStringList{u"象印"_s} << false
        << u"象印保温杯男士316不锈钢大容量户外"_s << shareOf({1, 3, 5, 7}, 7);
    QTest::newRow("cat food") << kCatFood << 60 << QString() << QStringList() << false
                              << u"猫粮成猫无谷冻干10kg包邮英短蓝猫"_s << shareOf({1, 5, 6, 7}, 7);
    // The same keywords as above, but the brand comes through its own option. It goes to the front
    // and adds the third suggestion to those covered.
    QTest::newRow("cat food, the seller's brand")
        << kCatFood << 60 << u"皇家"_s << QStringList() << false
        << u"皇家猫粮成猫无谷冻干10kg包邮英短蓝猫"_s << shareOf({1, 3, 5, 6, 7}, 7);
    // One device brand: 苹果, not 华为 beside it; iphone15 in place of 15.
    QTest::newRow("phone case") << kPhoneCase << 60 << QString() << QStringList() << false
                                << u"苹果iphone15手机壳磁吸透明防摔硅胶"_s
                                << shareOf({1, 2, 3, 4}, 5);
    // 适用 is put before everything else. The rest of the title and its coverage stay as in the row
    // above.
    QTest::newRow("phone case, for the device")
        << kPhoneCase << 60 << QString() << QStringList() << true
        << u"适用苹果iphone15手机壳磁吸透明防摔硅胶"_s << shareOf({1, 2, 3, 4}, 5);
    // 女 over 男士; 不 is a piece; no store word.
    QTest::newRow("sunscreen") << kSunscreen << 60 << QString() << QStringList() << false
                               << u"防晒霜spf50女面部学生平价"_s << shareOf({1, 2, 3}, 6);
    // 黑枸杞 and 枸杞子 are other goods that hold 枸杞.
    QTest::newRow("goji") << titlesets::kGoji << 60 << QString() << QStringList() << false
                          << u"枸杞宁夏特级免洗500g中宁头茬"_s << shareOf({1, 4, 5}, 6);
    // Store words are left out unless named. This one goes to the end and completes the sixth
    // suggestion.
    QTest::newRow("goji, a store word named")
        << titlesets::kGoji << 60 << QString() << QStringList{u"官方旗舰店"_s} << false
        << u"枸杞宁夏特级免洗500g中宁头茬官方旗舰店"_s << shareOf({1, 4, 5, 6}, 6);
    // 跑步鞋 and 减震 come with no keyword of 运动鞋; 夏季 over 秋冬.
    QTest::newRow("sneakers") << kSneakers << 60 << QString() << QStringList() << false
                              << u"运动鞋男透气夏季休闲百搭"_s << shareOf({1, 4, 7}, 7);
    // 情侣 goes with 成人; 男士 and 女士 do not.
    QTest::newRow("electric toothbrush")
        << kToothbrush << 60 << QString() << QStringList() << false
        << u"电动牙刷成人情侣声波软毛充电式全自动"_s << shareOf({1, 2, 6, 7}, 7);
    // 纯棉 over 全棉 and 冰丝, and with 冰丝 out, 秋冬 over 夏季; the piece 床 is in 床上.
    QTest::newRow("bedding") << kBedding << 60 << QString() << QStringList() << false
                             << u"1.8m床上四件套纯棉秋冬加厚ins风"_s << shareOf({1, 4, 5, 6}, 6);
    // The title holds one device brand after 适用, and the charger's own words follow the product
    // word.
    QTest::newRow("charger, for the device")
        << kCharger << 60 << QString() << QStringList() << true << u"适用苹果充电器20w快充typec"_s
        << shareOf({1, 2}, 4);
}

void TestTitleBuilder::sellerTitles()
{
    QFETCH(QStringList, keywords);
    QFETCH(int, budget);
    QFETCH(QString, brand);
    QFETCH(QStringList, must);
    QFETCH(bool, forDevice);
    QFETCH(QString, title);
    QFETCH(double, coverage);
    const RootWordTable table = titlesets::tableOf(keywords);
    TitleOptions options;
    options.budget = budget;
    options.brand = brand;
    options.must = must;
    options.forDevice = forDevice;
    const TitleBuilding building = buildTitle(table, options);
    QVERIFY2(building.title, qPrintable(building.error));
    // Checked before the exact text, so a failure first names the rule that was broken, not just
    // two titles that differ.
    const QString fault = faultOf(table, *building.title, options);
    QVERIFY2(fault.isEmpty(), qPrintable(building.title->text + u": "_s + fault));
    QCOMPARE(building.title->text, title);
    QVERIFY(building.title->units <= budget);
    QVERIFY2(qAbs(building.title->coverage - coverage) < 1e-9,
        qPrintable(QString::number(building.title->coverage)));
}

void TestTitleBuilder::candidates_data()
{
    using namespace titlesets;
    QTest::addColumn<QStringList>("keywords");
    // Each set has words that exclude each other, so there is a real second choice to offer. A set
    // without one might give a single title and fail the check on the number of titles.
    QTest::newRow("dress") << kDress;
    QTest::newRow("cat food") << kCatFood;
    QTest::newRow("phone case") << kPhoneCase;
    QTest::newRow("bedding") << kBedding;
}

// The first candidate is the title; each is a title of other words, none with a fault.
void TestTitleBuilder::candidates()
{
    QFETCH(QStringList, keywords);
    const RootWordTable table = titlesets::tableOf(keywords);
    const TitleOptions options;
    // Three is the most that may come back, not a promise, hence the range checked below.
    const TitleCandidates candidates = buildTitles(table, options, 3);
    QVERIFY2(candidates.error.isEmpty(), qPrintable(candidates.error));
    // The other side of 雪纺 / 纯棉, 成猫 / 幼猫, 苹果 / 华为, 纯棉 / 全棉 at least.
    QVERIFY2(candidates.titles.size() >= 2 && candidates.titles.size() <= 3,
        qPrintable(QString::number(candidates.titles.size())));
    // The size was checked above, so front() has something to return. This ties the two calls
    // together: a change to how buildTitle chooses must reach buildTitles as well.
    QCOMPARE(candidates.titles.front().text, buildTitle(table, options).title->text);
    QStringList texts;
    for (const Title &title : candidates.titles) {
        // Only equal texts are refused here; two candidates may share most of their words.
        QVERIFY2(!texts.contains(title.text), qPrintable(title.text));
        texts.append(title.text);
        const QString fault = faultOf(table, title, options);
        QVERIFY2(fault.isEmpty(), qPrintable(title.text + u": "_s + fault));
        QVERIFY(title.units <= options.budget);
    }
}

// The suggestion sets sellers read for the cutter: every title without a fault, and holding most
// of the words sellers expect at the top of the roots.
void TestTitleBuilder::sellersSets()
{
    // Added up over all sets before the share is checked, so a set with few words held can be made
    // up for by the others.
    int expected = 0;
    int held = 0;
    for (const sellerreadings::SuggestionSet &set : sellerreadings::kSuggestionSets) {
        QStringList keywords;
        // The '/' only marks where a compound may be read in parts, so it is taken out. The spaces
        // stay in the keywords.
        for (const char16_t *suggestion : set.suggestions)
            keywords.append(QString::fromUtf16(suggestion).remove(u'/'));
        const RootWordTable table = titlesets::tableOf(keywords);
        const TitleBuilding building = buildTitle(table, TitleOptions());
        QVERIFY2(building.title, qPrintable(building.error));
        const QString fault = faultOf(table, *building.title, TitleOptions());
        QVERIFY2(fault.isEmpty(), qPrintable(building.title->text + u": "_s + fault));
        const QStringList top = QString::fromUtf16(set.topWords).split(u' ');
        // Looks in the title's text, not in its list of words, so an expected word also counts
        // inside a longer word or across two neighbours, as 大码连衣裙 would from 大码 and 连衣裙.
        const int in = int(std::count_if(top.begin(), top.end(),
            [&](const QString &word) { return building.title->text.contains(word); }));
        qInfo("%s: %s (%d of %d top words, coverage %.0f%%)",
            qPrintable(QString::fromUtf16(set.name)), qPrintable(building.title->text), in,
            int(top.size()), 100 * building.title->coverage);
        expected += int(top.size());
        held += in;
    }
    // At least 70 % in whole numbers, with no rounding at the limit: 7 of 10 gives 700 >= 700 and
    // passes, 69 of 100 does not.
    QVERIFY2(held * 100 >= 70 * expected, qPrintable(u"%1 of %2"_s.arg(held).arg(expected)));
}

QTEST_GUILESS_MAIN(TestTitleBuilder)
#include "TestTitleBuilder.moc"
