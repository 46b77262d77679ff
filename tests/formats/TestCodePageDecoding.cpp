/*
 * Checks the mapping from a charset name to a Windows code page number, and the decoding that
 * builds on it. The table gives names in varied case and spelling with the page expected, where 0
 * stands for a name without a code page. Decoding yields an optional string: text on Windows,
 * nothing on other platforms, and nothing for an unknown charset on either.
 */
#include "CodePageDecoding.h"

#include <QTest>

using namespace queyu;

class TestCodePageDecoding : public QObject
{
    Q_OBJECT
private slots:
    void codePage_data();
    void codePage();
    void decodesOnlyOnWindows();
};

void TestCodePageDecoding::codePage_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<unsigned>("page");

    QTest::newRow("gbk") << QByteArray("gbk") << 936u;
    QTest::newRow("GB2312 upper case") << QByteArray("GB2312") << 936u;
    QTest::newRow("gb18030") << QByteArray("GB18030") << 54936u;
    QTest::newRow("big5") << QByteArray("big5") << 950u;
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << 932u;
    // Hyphen and underscore are interchangeable in a name, and ISO8859-9 below shows that a
    // separator may be left out too.
    QTest::newRow("shift-jis spelt with a hyphen") << QByteArray("shift-jis") << 932u;
    QTest::newRow("euc-kr") << QByteArray("euc-kr") << 949u;
    QTest::newRow("windows-1250") << QByteArray("windows-1250") << 1250u;
    QTest::newRow("cp1258") << QByteArray("cp1258") << 1258u;
    // The windows-125x names run up to 1258, so the number in the name cannot be passed on
    // unchecked.
    QTest::newRow("windows-1259 does not exist") << QByteArray("windows-1259") << 0u;
    QTest::newRow("iso-8859-1") << QByteArray("iso-8859-1") << 28591u;
    QTest::newRow("ISO8859-9") << QByteArray("ISO8859-9") << 28599u;
    QTest::newRow("iso-8859-15") << QByteArray("iso-8859-15") << 28605u;
    // The pages of ISO 8859 are 28590 plus the part number, as 28605 for part 15, but the sum
    // alone is not enough: part 10 would give 28600 and has to give 0.
    QTest::newRow("iso-8859-10 has no code page") << QByteArray("iso-8859-10") << 0u;
    QTest::newRow("iso-8859-19 does not exist") << QByteArray("iso-8859-19") << 0u;
    QTest::newRow("koi8-r") << QByteArray("KOI8-R") << 20866u;
    QTest::newRow("empty") << QByteArray() << 0u;
    QTest::newRow("punctuation only") << QByteArray("-_.") << 0u;
    QTest::newRow("unknown") << QByteArray("x-nonsense") << 0u;
    // A name has to match as a whole; a known name at its start does not count.
    QTest::newRow("gbk inside a longer name") << QByteArray("gbk2") << 0u;
}

void TestCodePageDecoding::codePage()
{
    QFETCH(QByteArray, charset);
    QFETCH(unsigned, page);
    QCOMPARE(codePageOfCharset(charset), page);
}

void TestCodePageDecoding::decodesOnlyOnWindows()
{
    // Three characters of two bytes each in GBK.
    const QByteArray gouqiGbk("\xe8\xdb\xe8\xbd\xd7\xd3");
    const std::optional<QString> text = decodeWithCodePage("gbk", gouqiGbk);
#ifdef Q_OS_WIN
    QCOMPARE(text, std::optional<QString>(QString::fromUtf8("枸杞子")));
    // Empty input is a success with an empty string, which callers can tell from the empty
    // optional of a failure.
    QCOMPARE(decodeWithCodePage("gbk", QByteArray()), std::optional<QString>(QString()));
#else
    QVERIFY(!text);
#endif
    QVERIFY(!decodeWithCodePage("x-nonsense", gouqiGbk));
}

QTEST_GUILESS_MAIN(TestCodePageDecoding)
#include "TestCodePageDecoding.moc"
