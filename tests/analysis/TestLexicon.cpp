#include "Lexicon.h"

#include <QFile>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestLexicon : public QObject
{
    Q_OBJECT

private slots:
    void kindsOfWords_data();
    void kindsOfWords();
    void unknownHeadingIsRefused();
    void shippedLexiconReads();
    void shippedKinds_data();
    void shippedKinds();
};

void TestLexicon::kindsOfWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("one kind") << u"连衣裙"_s << QStringList{u"品类"_s};
    QTest::newRow("two kinds, in the lexicon's order")
        << u"苹果"_s << QStringList{u"品类"_s, u"品牌"_s};
    QTest::newRow("normal form") << u"t恤"_s << QStringList{u"品类"_s};
    QTest::newRow("before any heading") << u"自由词"_s << QStringList();
    QTest::newRow("no word of it") << u"别的"_s << QStringList();
}

void TestLexicon::kindsOfWords()
{
    QFETCH(QString, word);
    QFETCH(QStringList, kinds);
    const LexiconReading reading = parseLexicon(
        "# comment\n自由词\n[品牌]\n苹果\n[品类]\nT恤\n连衣裙\n苹果\n[ 营销 ]\n包邮\n"_ba);
    QVERIFY2(reading.lexicon, qPrintable(reading.error));
    QCOMPARE(wordKindNames(reading.lexicon->kinds(word)), kinds);
    QVERIFY(!reading.lexicon->words().contains(u"[品牌]"_s));
    QCOMPARE(reading.lexicon->words().words().size(), 5);
}

void TestLexicon::unknownHeadingIsRefused()
{
    const LexiconReading reading = parseLexicon("[品类]\n连衣裙\n[颜色]\n红色\n"_ba);
    QVERIFY(!reading.lexicon);
    QVERIFY2(reading.error.contains(u"[颜色]"_s), qPrintable(reading.error));
    QVERIFY(!parseLexicon("[品类]\n连衣\0裙\n"_ba).lexicon);
}

void TestLexicon::shippedLexiconReads()
{
    QFile file(shippedWordListPath(ShippedWordList::ShopLexicon));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const LexiconReading reading = parseLexicon(file.readAll());
    QVERIFY2(reading.lexicon, qPrintable(reading.error));
    const WordList &words = shippedLexicon().words();
    QCOMPARE(words.words(), reading.lexicon->words().words());
    QVERIFY(words.words().size() >= 2000);
    QCOMPARE(shippedWordList(ShippedWordList::ShopLexicon).words(), words.words());
    // Every word has a kind.
    for (const QString &word : words.words())
        QVERIFY2(shippedLexicon().kinds(word), qPrintable(word));
}

void TestLexicon::shippedKinds_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("kinds");
    const auto row = [](const QString &word, const QStringList &kinds) {
        QTest::newRow(word.toUtf8().constData()) << word << kinds;
    };
    row(u"连衣裙"_s, {u"品类"_s});
    row(u"苹果"_s, {u"品类"_s, u"品牌"_s});
    row(u"斯凯奇"_s, {u"品牌"_s});
    row(u"女"_s, {u"属性"_s});
    row(u"中老年"_s, {u"属性"_s});
    row(u"新款"_s, {u"修饰"_s});
    row(u"包邮"_s, {u"营销"_s});
    row(u"旗舰店"_s, {u"店铺"_s});
}

void TestLexicon::shippedKinds()
{
    QFETCH(QString, word);
    QFETCH(QStringList, kinds);
    QCOMPARE(wordKindNames(shippedLexicon().kinds(word)), kinds);
}

QTEST_GUILESS_MAIN(TestLexicon)
#include "TestLexicon.moc"
