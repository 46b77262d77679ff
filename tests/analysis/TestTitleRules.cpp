/*
 * Checks the title rules from two sides: parseTitleRules on small texts, where the format and its
 * refusals are pinned, and shippedTitleRules, where a few entries that titles depend on must be
 * present. The parsed rules then answer which words exclude each other, which words are
 * accessories and which brand a word belongs to. isTitlePiece is tested beside them as a free
 * function that needs only a word and its kinds.
 */
#include "TitleRules.h"

#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestTitleRules : public QObject
{
    Q_OBJECT

private slots:
    void groupsAndAccessories();
    void refused_data();
    void refused();
    void shipped();
    void pieces_data();
    void pieces();
    void brands_data();
    void brands();
};

void TestTitleRules::groupsAndAccessories()
{
    // Each line under [互斥] is one group of words that exclude each other, and runs of spaces count
    // as one separator. Lines under [配件] name accessories.
    const TitleRulesReading reading = parseTitleRules(
        u"# comment\n[互斥]\n男 女  男士\n纯棉 雪纺\nＭ码 s码\n[配件]\n手机壳\n充电器\n"_s
            .toUtf8());
    QVERIFY2(reading.rules, qPrintable(reading.error));
    // The reference points into reading, which must therefore stay alive as long as rules is used.
    const TitleRules &rules = *reading.rules;
    QVERIFY(rules.exclusive(u"男"_s, u"女"_s));
    QVERIFY(rules.exclusive(u"女"_s, u"男士"_s));
    // Words from two different groups do not exclude each other, nor does a word exclude itself or
    // one that is in no group.
    QVERIFY(!rules.exclusive(u"女"_s, u"纯棉"_s));
    QVERIFY(!rules.exclusive(u"女"_s, u"女"_s));
    QVERIFY(!rules.exclusive(u"女"_s, u"大码"_s));
    // In normal form.
    QVERIFY(rules.exclusive(u"m码"_s, u"s码"_s));
    QVERIFY(rules.grouped(u"雪纺"_s));
    QVERIFY(!rules.grouped(u"大码"_s));
    QVERIFY(rules.isAccessory(u"手机壳"_s));
    // A longer word that ends in a listed accessory is one too, but 手机, which is only the start of
    // 手机壳, is not. 男 shows that the sections are kept apart.
    QVERIFY(rules.isAccessory(u"iphone手机壳"_s));
    QVERIFY(!rules.isAccessory(u"手机"_s));
    QVERIFY(!rules.isAccessory(u"男"_s));
}

void TestTitleRules::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("words before a heading") << u"男 女\n[互斥]\n"_s.toUtf8();
    // One unknown heading refuses the whole text, even though the group before it is valid.
    QTest::newRow("unknown heading") << u"[互斥]\n男 女\n[品牌]\n"_s.toUtf8();
    // The length is given because the bytes hold a NUL, at which a constructor without a length
    // would stop. Nine bytes of heading line and ff fe 00 make 12.
    QTest::newRow("neither UTF-8 nor GBK")
        << QByteArray("[\xe4\xba\x92\xe6\x96\xa5]\n\xff\xfe\x00\n", 12);
}

void TestTitleRules::refused()
{
    QFETCH(QByteArray, bytes);
    const TitleRulesReading reading = parseTitleRules(bytes);
    QVERIFY(!reading.rules);
    // A refusal must come with a message, since an empty rules value alone tells the caller
    // nothing.
    QVERIFY(!reading.error.isEmpty());
}

// The shipped file reads and holds what the title builder counts on.
void TestTitleRules::shipped()
{
    const TitleRules &rules = shippedTitleRules();
    QVERIFY(rules.exclusive(u"女"_s, u"男"_s));
    QVERIFY(rules.exclusive(u"夏季"_s, u"冬季"_s));
    QVERIFY(rules.exclusive(u"纯棉"_s, u"雪纺"_s));
    QVERIFY(rules.exclusive(u"成人"_s, u"儿童"_s));
    QVERIFY(!rules.exclusive(u"女"_s, u"情侣"_s));
    for (const QString &accessory : {u"手机壳"_s, u"钢化膜"_s, u"充电器"_s, u"表带"_s})
        QVERIFY2(rules.isAccessory(accessory), qPrintable(accessory));
}

void TestTitleRules::pieces_data()
{
    QTest::addColumn<QString>("word");
    // Kinds are flags and travel through the table as an int; fromInt turns them back. 0 stands
    // for a word of no known kind.
    QTest::addColumn<int>("kinds");
    QTest::addColumn<bool>("piece");
    // A piece is a single ideograph without a kind. The rows below change one condition each: a
    // kind, a second ideograph, or a character that is no ideograph.
    QTest::newRow("one ideograph the lexicon lacks") << u"焖"_s << 0 << true;
    QTest::newRow("one ideograph of the lexicon") << u"女"_s << int(WordKind::Attribute) << false;
    QTest::newRow("two ideographs") << u"吸管"_s << 0 << false;
    QTest::newRow("a digit") << u"5"_s << 0 << false;
    QTest::newRow("a letter") << u"m"_s << 0 << false;
}

void TestTitleRules::pieces()
{
    QFETCH(QString, word);
    QFETCH(int, kinds);
    QFETCH(bool, piece);
    QCOMPARE(isTitlePiece(word, WordKinds::fromInt(kinds)), piece);
}

void TestTitleRules::brands_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QString>("brand");
    const int brand = int(WordKind::Brand);
    QTest::newRow("a brand") << u"华为"_s << brand << u"华为"_s;
    QTest::newRow("a product line") << u"iphone"_s << brand << u"苹果"_s;
    // A model has no kind of its own, so its brand must come from its spelling: iphone15 starts
    // with the line iphone, which belongs to 苹果.
    QTest::newRow("a model of a line") << u"iphone15"_s << 0 << u"苹果"_s;
    QTest::newRow("a model of a line, long") << u"iphone14promax"_s << 0 << u"苹果"_s;
    QTest::newRow("a model of a brand") << u"mate60"_s << 0 << u"华为"_s;
    QTest::newRow("a brand of no line") << u"皇家"_s << brand << u"皇家"_s;
    // A letter and digits are not enough: p60 matches no known line, so the brand is empty rather
    // than guessed.
    QTest::newRow("a model of no brand") << u"p60"_s << 0 << QString();
    QTest::newRow("letters only") << u"typec"_s << 0 << QString();
    QTest::newRow("a product") << u"连衣裙"_s << int(WordKind::Category) << QString();
}

void TestTitleRules::brands()
{
    QFETCH(QString, word);
    QFETCH(int, kinds);
    QTEST(shippedTitleRules().brandOf(word, WordKinds::fromInt(kinds)), "brand");
}

QTEST_GUILESS_MAIN(TestTitleRules)
#include "TestTitleRules.moc"
