/*
 * Checks how WordCutter splits a keyword into the words a seller would read in it. Most tests
 * bring the keyword into normal form, cut it with the built-in dictionary plus the shop lexicon,
 * and compare the word list in order. Separate tables cover lexicon words, separators, numbers
 * with units, and words for people. Two tests leave that pattern: one cuts raw, malformed text and
 * checks only what holds for any result, and one counts the cutter's steps to show that work grows
 * in line with length.
 */
#include "NormalForm.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestWordCutter : public QObject
{
    Q_OBJECT

private slots:
    void listingKeywords_data();
    void listingKeywords();
    void lexiconWordsStayWhole_data();
    void lexiconWordsStayWhole();
    void separatorsAreNoWords_data();
    void separatorsAreNoWords();
    void anyTextIsCut();
    void unitsReadAsOne_data();
    void unitsReadAsOne();
    void peopleWordsCutOff_data();
    void peopleWordsCutOff();
    void workGrowsLinearly_data();
    void workGrowsLinearly();
};

namespace {

// Lets a table write its expected words as one spaced string. It cannot express a word that itself
// holds a space; such a row must give its list directly.
QStringList words(const QString &spaced)
{
    return spaced.split(u' ', Qt::SkipEmptyParts);
}

// User words join the shop lexicon in one list, so the cutter keeps them whole in the same way as
// lexicon words.
WordCutter shopCutter(const QStringList &userWords = {})
{
    return WordCutter(WordDictionary::builtIn(),
        shippedWordList(ShippedWordList::ShopLexicon).united(WordList(userWords)));
}

} // namespace

void TestWordCutter::listingKeywords_data()
{
    // Keywords as listings and the suggestion service write them, with the words a seller reads
    // in them: brand, category, attributes.
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("userWords");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    // The lambda takes the expected words before the user words because the latter are optional,
    // but streams them in column order: keyword, user words, expected. Both are QStringList, so
    // swapping them in the stream would go unnoticed by Qt's type check.
    const auto row = [&](const char *name, const QString &keyword, const QString &expected,
                         const QStringList &user = {}) {
        QTest::newRow(name) << keyword << user << words(expected);
    };
    row("dress", u"连衣裙女夏季新款"_s, u"连衣裙 女 夏季 新款"_s);
    row("phone case", u"华为手机壳硅胶"_s, u"华为 手机壳 硅胶"_s);
    // Expected words are in normal form: lower case, and half width in the rows with full-width
    // letters. Letters and the digits right after them stay one word.
    row("Latin brand and model", u"iPhone15手机壳"_s, u"iphone15 手机壳"_s);
    row("spaces", u"枸杞子 宁夏 特级"_s, u"枸杞子 宁夏 特级"_s);
    row("weight", u"宁夏枸杞500g"_s, u"宁夏 枸杞 500g"_s);
    // A number takes only a measure with it: 500g above is one word, but 2026 stands apart from
    // 新款.
    row("year", u"2026新款雪纺连衣裙"_s, u"2026 新款 雪纺 连衣裙"_s);
    row("full-width T shirt", u"Ｔ恤女短袖"_s, u"t恤 女 短袖"_s);
    row("full-width size", u"ＸＬ大码女装"_s, u"xl 大码 女装"_s);
    row("power bank", u"小米充电宝20000毫安"_s, u"小米 充电宝 20000毫安"_s);
    row("cable", u"苹果数据线快充"_s, u"苹果 数据线 快充"_s);
    row("sports shoes", u"耐克运动鞋男"_s, u"耐克 运动鞋 男"_s);
    row("hoodie", u"阿迪达斯卫衣男女同款"_s, u"阿迪达斯 卫衣 男女 同款"_s);
    row("down coat", u"加厚羽绒服女中长款"_s, u"加厚 羽绒服 女 中长款"_s);
    // 316 is followed by no measure word, so it stays alone before 不锈钢.
    row("thermos", u"儿童保温杯316不锈钢"_s, u"儿童 保温杯 316 不锈钢"_s);
    row("air fryer", u"空气炸锅家用大容量"_s, u"空气炸锅 家用 大容量"_s);
    row("face wash", u"洗面奶男士控油"_s, u"洗面奶 男士 控油"_s);
    row("bedding", u"四件套纯棉床上用品"_s, u"四件套 纯棉 床上用品"_s);
    row("keyboard", u"机械键盘青轴"_s, u"机械键盘 青轴"_s);
    row("earphones", u"蓝牙耳机无线降噪"_s, u"蓝牙耳机 无线 降噪"_s);
    row("toothbrush", u"电动牙刷成人"_s, u"电动牙刷 成人"_s);
    row("loose hoodie", u"韩版宽松卫衣女"_s, u"韩版 宽松 卫衣 女"_s);
    row("wide trousers", u"高腰阔腿裤女"_s, u"高腰 阔腿裤 女"_s);
    row("spaced words", u"保温杯 女 学生"_s, u"保温杯 女 学生"_s);
    row("shopping day", u"双十一零食大礼包"_s, u"双十一 零食 大礼包"_s);
    row("lipstick", u"口红 正品 大牌"_s, u"口红 正品 大牌"_s);
    row("laptop", u"MacBook Pro 保护壳"_s, u"macbook pro 保护壳"_s);
    row("snail noodles", u"螺蛳粉柳州特产"_s, u"螺蛳粉 柳州 特产"_s);
    // The point between two digits belongs to the number and does not cut it.
    row("decimal weight", u"3.5kg洗衣液"_s, u"3.5kg 洗衣液"_s);
    row("full-width brackets", u"男童T恤纯棉（夏季）"_s, u"男童 t恤 纯棉 夏季"_s);
    row("black goji", u"黑枸杞 特级 野生"_s, u"黑枸杞 特级 野生"_s);
    // A lexicon word may mix letters and ideographs; without it the change of script after ins
    // would be a likely place to cut.
    row("mixed lexicon word", u"ins风少女心发夹"_s, u"ins风 少女心 发夹"_s);
    row("student", u"大学生双肩包"_s, u"大学生 双肩包"_s);
    row("user brand", u"三只松鼠坚果礼盒"_s, u"三只松鼠 坚果 礼盒"_s, {u"三只松鼠"_s});
    row("brand and model", u"vivo X100手机壳"_s, u"vivo x100 手机壳"_s);
    row("shopping day in digits", u"双11预售口红"_s, u"双11 预售 口红"_s);
    // The brand matches although the user wrote it in other letter case than the keyword, and the
    // space inside it does not cut it. The expected list is written out because words() would
    // split la mer in two.
    QTest::newRow("user brand with a space")
        << u"LA MER面霜"_s << QStringList{u"La Mer"_s} << QStringList{u"la mer"_s, u"面霜"_s};
}

void TestWordCutter::listingKeywords()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, userWords);
    QFETCH(QStringList, expected);
    // The cutter is given text already in normal form, so a row may use capitals or full-width
    // letters in its keyword but not in its expected words.
    QCOMPARE(shopCutter(userWords).cut(normalForm(keyword)), expected);
}

void TestWordCutter::lexiconWordsStayWhole_data()
{
    QTest::addColumn<QStringList>("lexicon");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");
    // The dictionary alone cuts 手机|壳; the lexicon keeps 手机壳.
    QTest::newRow("across the dictionary's cut")
        << QStringList{u"手机壳"_s} << u"手机壳"_s << words(u"手机壳"_s);
    // Both lexicon words start at the same place; the longer 手机壳 wins, and 女 is left as a word of
    // its own.
    QTest::newRow("longest first")
        << QStringList{u"手机"_s, u"手机壳"_s} << u"手机壳女"_s << words(u"手机壳 女"_s);
    // ins opens instagram, but a lexicon word may not end in the middle of a run of letters.
    QTest::newRow("not inside a run of letters")
        << QStringList{u"ins"_s} << u"instagram同款"_s << words(u"instagram 同款"_s);
    // Here the t is a whole run, so a lexicon word may start with it and go on into ideographs.
    QTest::newRow("at the edge of a run")
        << QStringList{u"t恤"_s} << u"短袖t恤"_s << words(u"短袖 t恤"_s);
    QTest::newRow("no lexicon") << QStringList() << u"iphone15手机"_s << words(u"iphone15 手机"_s);
}

void TestWordCutter::lexiconWordsStayWhole()
{
    QFETCH(QStringList, lexicon);
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    // Only the row's own words form the lexicon. With the shop lexicon added, a row could pass
    // because of a word it does not name.
    const WordCutter cutter(WordDictionary::builtIn(), WordList(lexicon));
    QCOMPARE(cutter.cut(normalForm(keyword)), expected);
}

void TestWordCutter::separatorsAreNoWords_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("punctuation") << u"【包邮】枸杞，宁夏！"_s << words(u"包邮 枸杞 宁夏"_s);
    QTest::newRow("symbols") << u"★新款★ ❤ 连衣裙"_s << words(u"新款 连衣裙"_s);
    // A dash between letters is part of the word, while a plus between ideographs only separates.
    QTest::newRow("dash and plus") << u"type-c数据线+充电头"_s << words(u"type-c 数据线 充电头"_s);
    // Text without any word gives an empty list, not a list with an empty word.
    QTest::newRow("nothing but separators") << u" ，。！ "_s << QStringList();
    QTest::newRow("ideograph outside the dictionary's range")
        << u"\u3400字"_s << words(u"\u3400 字"_s);
    // This ideograph takes two UTF-16 code units, a surrogate pair, and must come out as one word
    // and not as two halves.
    QTest::newRow("supplementary ideograph") << u"\U00020000汉"_s << words(u"\U00020000 汉"_s);
}

void TestWordCutter::separatorsAreNoWords()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    QCOMPARE(shopCutter().cut(normalForm(keyword)), expected);
}

void TestWordCutter::anyTextIsCut()
{
    // Lone surrogates, controls and marks give words or none, and every word is a piece of the
    // text that is not blank.
    const WordCutter cutter = shopCutter();
    const QString texts[] = {
        QString(u"\xD800"_s),
        QString(u"a\xDC00连衣裙\xD800"_s),
        u"\u0301abc\u0301"_s,
        u"\x01\x02手机\x7F"_s,
        u"....1.2.3...."_s,
        QString(),
    };
    for (const QString &text : texts) {
        // A text that gives no words passes, since the loop body never runs. The contains check
        // demands that words be slices of the input, not rewritten forms of it.
        for (const QString &word : cutter.cut(text)) {
            QVERIFY(!word.trimmed().isEmpty());
            QVERIFY(text.contains(word));
        }
    }
}

void TestWordCutter::unitsReadAsOne_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");
    const auto row = [](const char *name, const QString &keyword, const QString &expected) {
        QTest::newRow(name) << keyword << words(expected);
    };
    row("volume", u"洗发水500ml"_s, u"洗发水 500ml"_s);
    row("capacity in ideographs", u"充电宝10000毫安"_s, u"充电宝 10000毫安"_s);
    row("inches", u"8寸蛋糕"_s, u"8寸 蛋糕"_s);
    row("pack", u"大米5斤装"_s, u"大米 5斤装"_s);
    // The dash joins two numbers into a range, and the measure after the second belongs to the
    // same word.
    row("range of months", u"米粉6-12个月"_s, u"米粉 6-12个月"_s);
    row("count pack", u"衣架20个装"_s, u"衣架 20个装"_s);
    // 新 joins the number as a condition, giving 95新, but in the next row it begins the word 新款 and
    // leaves 2026 alone.
    row("used item's condition", u"95新二手"_s, u"95新 二手"_s);
    row("year before new", u"2026新款"_s, u"2026 新款"_s);
    row("letter size", u"女m码"_s, u"女 m码"_s);
    row("long size", u"t恤xxl"_s, u"t恤 xxl"_s);
    row("number size", u"凉鞋36码"_s, u"凉鞋 36码"_s);
    row("mark with a dash", u"吸尘器x-200滤网"_s, u"吸尘器 x-200 滤网"_s);
    row("mark with a plus", u"数据线3+1"_s, u"数据线 3+1"_s);
    // A plus at the end of a mark is kept, also when repeated, while a dash at the end is dropped,
    // as the x- row shows.
    row("plus at the end", u"防晒霜spf30+"_s, u"防晒霜 spf30+"_s);
    row("pluses at the end", u"pa++++防晒"_s, u"pa++++ 防晒"_s);
    row("watts", u"65w充电器"_s, u"65w 充电器"_s);
    row("decimal length", u"数据线1.5m"_s, u"数据线 1.5m"_s);
    // Marks are not joined across a space: x and 200 stay apart, and the plus before 1, with
    // nothing directly in front of it, is only a separator.
    row("space is a boundary", u"x 200 3 +1"_s, u"x 200 3 1"_s);
    row("plus between ideographs", u"数据线+充电头"_s, u"数据线 充电头"_s);
    row("dash at the end", u"x-"_s, u"x"_s);
    // A measure word joins a plain number, as in 8寸, but not a mark that starts with a letter.
    row("measure word after a mark", u"x1寸"_s, u"x1 寸"_s);
    // 口 and 包 could be measures after 3 and 30, but 口红 and 包邮 are words, and cutting a measure off
    // would leave 红 and 邮 behind.
    row("word that starts with a measure word", u"3口红套装满30包邮"_s,
        u"3 口红 套装 满 30 包邮"_s);
}

void TestWordCutter::unitsReadAsOne()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    QCOMPARE(shopCutter().cut(normalForm(keyword)), expected);
}

void TestWordCutter::peopleWordsCutOff_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("expected");
    // 女 is cut from the word after it, so the size 大码 stays whole. The last row sets the limit: in
    // 女装 it is part of the word and stays.
    QTest::newRow("woman before a size") << u"女大码t恤"_s << words(u"女 大码 t恤"_s);
    QTest::newRow("man before a style") << u"帆布鞋男高帮"_s << words(u"帆布鞋 男 高帮"_s);
    QTest::newRow("woman before a season") << u"拖鞋女夏外穿"_s << words(u"拖鞋 女 夏 外穿"_s);
    QTest::newRow("women's wear stays") << u"大码女装"_s << words(u"大码 女装"_s);
}

void TestWordCutter::peopleWordsCutOff()
{
    QFETCH(QString, keyword);
    QFETCH(QStringList, expected);
    QCOMPARE(shopCutter().cut(normalForm(keyword)), expected);
}

void TestWordCutter::workGrowsLinearly_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QStringList>("lexicon");
    QTest::newRow("lexicon word repeated") << u"连衣裙"_s << QStringList();
    QTest::newRow("dictionary words") << u"中华人民共和国"_s << QStringList();
    QTest::newRow("unknown characters") << u"龘靐齉"_s << QStringList();
    QTest::newRow("marks") << u"x-200+"_s << QStringList();
    // The lexicon word is 3 × 400 = 1,200 ideographs long, and the text repeats the same three. A
    // search that walked such a long candidate anew from each position would show up in the step
    // count.
    QTest::newRow("long lexicon word") << u"连衣裙"_s << QStringList{u"连衣裙"_s.repeated(400)};
}

void TestWordCutter::workGrowsLinearly()
{
    // A keyword ten times as long takes ten times the work, not a hundred.
    QFETCH(QString, piece);
    QFETCH(QStringList, lexicon);
    // One cutter serves both lengths, so the two counts differ only by the text.
    const WordCutter cutter = shopCutter(lexicon);
    // Steps are counted instead of time, so the result does not depend on the machine or its load.
    // Each call gets its own counter starting at zero.
    qint64 shortWork = 0;
    qint64 longWork = 0;
    cutter.cut(piece.repeated(1000), &shortWork);
    cutter.cut(piece.repeated(10000), &longWork);
    // Without this check a counter that was never written would pass the bound below as 0 <= 0.
    QVERIFY(shortWork > 0);
    // Ten times the text may cost up to eleven times the steps, which leaves a little room above
    // exact proportion. Quadratic work would come to about a hundred times and fail clearly.
    QVERIFY2(longWork <= 11 * shortWork,
        qPrintable(u"%1 steps for 1000 pieces, %2 for 10000"_s.arg(shortWork).arg(longWork)));
}

QTEST_GUILESS_MAIN(TestWordCutter)
#include "TestWordCutter.moc"
