/*
 * Checks four things: how text is brought to normal form, how the bytes of a word list become
 * words, when a list matches a keyword, and what the shipped lists hold. Most tests run from a
 * table: a slot ending in _data adds rows, then Qt Test calls the slot of the same name once for
 * each row, and QFETCH picks the columns by name. A reading that failed has an empty list and a
 * text in error, so tests look at the list before they use it.
 */
#include "NormalForm.h"
#include "WordList.h"

#include <QStringEncoder>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestWordList : public QObject
{
    Q_OBJECT

private slots:
    void normalForm_data();
    void normalForm();
    void parsing_data();
    void parsing();
    void refusesBytesThatAreNoText_data();
    void refusesBytesThatAreNoText();
    void matchingRule_data();
    void matchingRule();
    void gbkFile();
    void missingFileIsNamed();
    void shippedListsRead();
};

void TestWordList::normalForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full-width letters") << u"ＸＬ码"_s << u"xl码"_s;
    QTest::newRow("full-width T shirt") << u"Ｔ恤"_s << u"t恤"_s;
    QTest::newRow("capitals") << u"iPhone15 Pro"_s << u"iphone15 pro"_s;
    QTest::newRow("full-width digits and space") << u"２０２６　新款"_s << u"2026 新款"_s;
    QTest::newRow("white space runs") << u"  枸杞子\t\t宁夏 \n 特级  "_s << u"枸杞子 宁夏 特级"_s;
    // Written as escapes because both characters look the same on screen. U+F900 is a
    // compatibility code for the ideograph U+8C48, so without folding the two would compare as
    // different words.
    QTest::newRow("compatibility ideograph") << u"\uF900"_s << u"\u8C48"_s;
    QTest::newRow("ligature") << u"ﬁ"_s << u"fi"_s;
    QTest::newRow("blank") << u" \u3000 "_s << QString();
    // 0xD800 is half of a surrogate pair with no partner. It has to come through as it is, neither
    // dropped nor replaced.
    QTest::newRow("lone surrogate kept") << QString(u"a\xD800"_s) << QString(u"a\xD800"_s);
}

void TestWordList::normalForm()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The qualified name is needed: inside this class a plain normalForm would find the slot, not
    // the function under test.
    QCOMPARE(queyu::normalForm(text), expected);
    // Normalising twice changes nothing.
    QCOMPARE(queyu::normalForm(expected), expected);
}

void TestWordList::parsing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("words");
    // If the byte order mark stayed on the first line, that line would no longer start with # and
    // would be read as a word. The last line has no line end and still counts.
    QTest::newRow("comments, blanks, CRLF, BOM")
        << QByteArray("\xEF\xBB\xBF# banned\r\n最\r\n\r\n  第一  \r\n# 顶级\n国家级")
        << QStringList{u"最"_s, u"第一"_s, u"国家级"_s};
    QTest::newRow("lone CR ends lines") << QByteArray("a\rb\r") << QStringList{u"a"_s, u"b"_s};
    // Five lines give two words: the first three all fold to xl, the last two to t恤. Words keep
    // the order in which they first appear.
    QTest::newRow("normal form, repeats once")
        << QByteArray("ＸＬ\nxl\nXL\nT恤\nｔ恤") << QStringList{u"xl"_s, u"t恤"_s};
    QTest::newRow("inner white space collapsed")
        << QByteArray("la  mer\n") << QStringList{u"la mer"_s};
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TestWordList::parsing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, words);
    const WordListReading reading = parseWordList(bytes);
    // Must come before the next line, which dereferences the list. On failure QVERIFY2 leaves the
    // function.
    QVERIFY2(reading.list, qPrintable(reading.error));
    QCOMPARE(reading.list->words(), words);
}

void TestWordList::refusesBytesThatAreNoText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("NUL") << QByteArray("最\n第\0一\n", 11) << u"line 2 holds a NUL character"_s;
    // 0xFF is no GBK lead byte (0x80 is one to Windows, which reads it as €), and no UTF-8.
    QTest::newRow("neither UTF-8 nor GBK")
        << QByteArray("ok\nok\n\xFF\xFF\xFF\n") << u"line 3 is neither UTF-8 nor GBK text"_s;
}

void TestWordList::refusesBytesThatAreNoText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const WordListReading reading = parseWordList(bytes);
    // One bad line refuses the whole input: the good lines before it don't come back as a partial
    // list.
    QVERIFY(!reading.list);
    QCOMPARE(reading.error, error);
}

void TestWordList::matchingRule_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("match");
    const QStringList banned{u"最"_s, u"第一"_s, u"顶级"_s, u"xl"_s};
    QTest::newRow("inside a longer word") << banned << u"最新款连衣裙"_s << u"最"_s;
    QTest::newRow("second word") << banned << u"销量第一"_s << u"第一"_s;
    QTest::newRow("full-width in the keyword") << banned << u"ＸＬ码"_s << u"xl"_s;
    // Shows that the list folds its own words: ＴＯＰ is given, and the match comes back as top.
    QTest::newRow("capitals in the list") << QStringList{u"ＴＯＰ"_s} << u"top1"_s << u"top"_s;
    QTest::newRow("none") << banned << u"枸杞子 宁夏 特级"_s << QString();
}

void TestWordList::matchingRule()
{
    QFETCH(QStringList, words);
    QFETCH(QString, keyword);
    QFETCH(QString, match);
    const WordList list(words);
    // The keyword is brought to normal form before the call, so both sides are compared in the
    // same form. An empty result means no match, which is what the next check relies on.
    QCOMPARE(list.firstMatch(queyu::normalForm(keyword)), match);
    QCOMPARE(list.matches(queyu::normalForm(keyword)), !match.isEmpty());
}

void TestWordList::gbkFile()
{
    // Notepad on a Chinese Windows saves in GBK.
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        QSKIP("this Qt has no GB18030 encoder to make the file with");
    // These characters have the same bytes in GB18030 as in GBK. The type is spelled out because
    // encode() returns a proxy that converts only when assigned; auto would keep a view of a
    // temporary string.
    const QByteArray gbk = encoder.encode(u"# 品牌\r\n三只松鼠\r\n良品铺子\r\n"_s);
    const WordListReading reading = parseWordList(gbk);
    QVERIFY2(reading.list, qPrintable(reading.error));
    QCOMPARE(reading.list->words(), (QStringList{u"三只松鼠"_s, u"良品铺子"_s}));
}

void TestWordList::missingFileIsNamed()
{
    const WordListReading reading = readWordListFile(u"/no/such/folder/词典.txt"_s);
    QVERIFY(!reading.list);
    QVERIFY2(reading.error.contains(u"/no/such/folder/词典.txt"_s), qPrintable(reading.error));
}

void TestWordList::shippedListsRead()
{
    // Each shipped list reads without error, and holds the words others rely on.
    // (The shop lexicon has headings of its own: TestLexicon reads it.)
    for (const ShippedWordList which :
        {ShippedWordList::Banned, ShippedWordList::StopWords, ShippedWordList::Modifiers}) {
        // Read through readWordListFile(), which hands back an error to print if the list can't be
        // read.
        const WordListReading reading = readWordListFile(shippedWordListPath(which));
        QVERIFY2(reading.list, qPrintable(reading.error));
        QVERIFY(!reading.list->isEmpty());
    }
    const WordList banned = shippedWordList(ShippedWordList::Banned);
    for (const QString &word : {u"最"_s, u"第一"_s, u"国家级"_s, u"顶级"_s, u"极品"_s, u"绝对"_s})
        QVERIFY2(banned.contains(word), qPrintable(word));
    // A grade of the goods is no claim of the shop's.
    QVERIFY(!banned.matches(u"枸杞子 宁夏 特级"_s));
    const WordList stop = shippedWordList(ShippedWordList::StopWords);
    QVERIFY(stop.contains(u"的"_s));
    // contains() asks for a whole word, unlike matches(), which looks inside the text: 的 is a stop
    // word, but 目的地, which has it in the middle, is not.
    QVERIFY(!stop.contains(u"目的地"_s));
    const WordList lexicon = shippedWordList(ShippedWordList::ShopLexicon);
    for (const QString &word : {u"手机壳"_s, u"双十一"_s, u"t恤"_s, u"连衣裙"_s})
        QVERIFY2(lexicon.contains(word), qPrintable(word));
    QVERIFY(lexicon.words().size() >= 300);
    const WordList modifiers = shippedWordList(ShippedWordList::Modifiers);
    for (const QString &word : {u"推荐"_s, u"哪个好"_s, u"包邮"_s, u"大码"_s, u"同款"_s})
        QVERIFY2(modifiers.contains(word), qPrintable(word));
}

// Makes a main() with a QCoreApplication, so the tests need no display. The .moc include below it
// is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestWordList)
#include "TestWordList.moc"
