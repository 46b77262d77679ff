/*
 * Checks the trie that stores the dictionary's words, the loading of the built-in dictionary from
 * its bytes, and the two cuts that work on it. Small tries are built in memory to test lookup
 * exactly, while the large dictionary is checked by samples and a lower bound on its size. Damaged
 * copies of its bytes must be refused with an error instead of being read.
 */
#include "DictionaryCut.h"
#include "FlatTrie.h"
#include "WordDictionary.h"

#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

class TestWordDictionary : public QObject
{
    Q_OBJECT

private slots:
    void builtTrie();
    void emptyTrie();
    void builtInDictionary();
    void damagedBytesAreRefused_data();
    void damagedBytesAreRefused();
    void unknownWordModel();
};

void TestWordDictionary::builtTrie()
{
    // The words are given unsorted and with an empty one among them, which must not become a match
    // of length 0 or disturb the others.
    const QByteArray bytes = FlatTrie::build({u"手机"_s, u"手机壳"_s, u"t恤"_s, u"手"_s, u""_s});
    const FlatTrie trie = FlatTrie::over(bytes);
    QCOMPARE(trie.longestPrefixWord(u"手机壳硅胶"), 3);
    // The lookup follows 手 and 机 and finds no 膜, so it falls back to the last complete word, of
    // length 2.
    QCOMPARE(trie.longestPrefixWord(u"手机膜"), 2);
    QCOMPARE(trie.longestPrefixWord(u"手套"), 1);
    QCOMPARE(trie.longestPrefixWord(u"t恤"), 2);
    QCOMPARE(trie.longestPrefixWord(u"t"), 0); // the start of a word is no word
    QCOMPARE(trie.longestPrefixWord(u"壳"), 0);
    QCOMPARE(trie.longestPrefixWord(u""), 0);
    QVERIFY(trie.frequency(trie.find(u"手机")) > 0);
    // The result of find for a missing word can be passed straight to frequency, which gives 0.
    QCOMPARE(trie.frequency(trie.find(u"手机壳子")), 0u);
    // 机 occurs inside two words but begins none, and lookup starts at the beginning of words.
    QCOMPARE(trie.find(u"机"), FlatTrie::kNone);
}

void TestWordDictionary::emptyTrie()
{
    const QByteArray bytes = FlatTrie::build({});
    const FlatTrie trie = FlatTrie::over(bytes);
    QCOMPARE(trie.longestPrefixWord(u"手机"), 0);
    // A trie without any bytes behind it has to answer like one built from no words.
    QCOMPARE(FlatTrie().longestPrefixWord(u"手机"), 0);
    QCOMPARE(FlatTrie().find(u"手机"), FlatTrie::kNone);
}

void TestWordDictionary::builtInDictionary()
{
    QString error;
    const std::optional<WordDictionary> dictionary
        = WordDictionary::fromBytes(builtInDictionaryBytes(), &error);
    QVERIFY2(dictionary, qPrintable(error));
    // jieba's dictionary holds some 349 000 words; those of ideographs alone are most of them.
    QVERIFY2(
        dictionary->wordCount() > 300000, qPrintable(QString::number(dictionary->wordCount())));
    const FlatTrie &words = dictionary->words();
    for (const QString &word : {u"连衣裙"_s, u"手机"_s, u"华为"_s, u"宁夏"_s, u"新款"_s})
        QVERIFY2(words.frequency(words.find(word)) > 0, qPrintable(word));
    // The same three characters as 连衣裙 in another order: knowing the characters is not enough to
    // find a word.
    QCOMPARE(words.frequency(words.find(u"衣裙连"_s)), 0u);
    QVERIFY(dictionary->logTotal() > 10);
}

void TestWordDictionary::damagedBytesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArrayView good = builtInDictionaryBytes();
    QTest::newRow("empty") << QByteArray();
    // Only the first eight bytes are replaced and the rest is intact, so nothing but the magic can
    // cause the refusal.
    QTest::newRow("other magic") << QByteArray("QYDICT02").append(good.sliced(8).toByteArray());
    QTest::newRow("cut short") << good.first(good.size() - 8).toByteArray();
    QTest::newRow("header only") << good.first(200).toByteArray();
    // A child index pointing past the nodes.
    QByteArray outside = good.toByteArray();
    // This changes byte 192 + 20 + 3 = 215, the last of the four at 212 to 215. In a little-endian
    // 32-bit number that is the highest byte, so the value becomes at least 0x7F000000.
    outside[192 + 4 * 5 + 3] = char(0x7F);
    QTest::newRow("child outside") << outside;
}

void TestWordDictionary::damagedBytesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY(!WordDictionary::fromBytes(bytes, &error));
    // Only the common start is compared, as the reason after it may differ with the kind of
    // damage.
    QVERIFY2(error.startsWith(u"the word dictionary is damaged: "_s), qPrintable(error));
}

void TestWordDictionary::unknownWordModel()
{
    // Names the dictionary lacks come out of the model as words, not as single characters.
    const WordDictionary dictionary = WordDictionary::builtIn();
    QStringList words;
    unknownWordCut(dictionary, u"雪纺", &words);
    QCOMPARE(words, QStringList{u"雪纺"_s});
    // An empty dictionary cuts nothing wrongly and does not crash.
    words.clear();
    dictionaryCut(WordDictionary(), u"连衣裙", &words);
    // Joining the pieces must give the text back, so no character is lost or doubled. Where the
    // cuts fall is left open.
    QCOMPARE(words.join(QString()), u"连衣裙"_s);
}

QTEST_GUILESS_MAIN(TestWordDictionary)
#include "TestWordDictionary.moc"
