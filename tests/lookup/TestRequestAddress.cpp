/*
 * Checks the encoding of a search term for the query string and the complete request address built
 * from a name and a host. Rows pair an input with its exact output, and a loop then compares the
 * encoder with the rule for the byte values 1 to 255. The address rows build on the encoding: the
 * encoded name is the last part of the address, after fixed parameters.
 */
#include "RequestAddress.h"

#include <QTest>

using namespace queyu;

class TestRequestAddress : public QObject
{
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void encodeEveryByte();
    void address_data();
    void address();
};

void TestRequestAddress::encode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    // Encoding works on UTF-8 bytes: three characters of three bytes become nine escapes.
    QTest::newRow("default item name")
        << QString::fromUtf8("枸杞子").toUtf8() << QByteArray("%E6%9E%B8%E6%9D%9E%E5%AD%90");
    QTest::newRow("blank") << QByteArray("a b") << QByteArray("a+b");
    QTest::newRow("percent") << QByteArray("Tea 100%") << QByteArray("Tea+100%25");
    // A plus sign has to be escaped as %2B because a bare + already stands for a blank.
    QTest::newRow("reserved signs")
        << QByteArray("~+&#/=?%") << QByteArray("%7E%2B%26%23%2F%3D%3F%25");
    QTest::newRow("ten signs pass") << QByteArray("!$'()*-.@_") << QByteArray("!$'()*-.@_");
    QTest::newRow("comma and controls") << QByteArray(",\t\x7f") << QByteArray("%2C%09%7F");
    // The length is passed explicitly, since a QByteArray made from the bare literal would itself
    // end at the zero byte and the encoder's own stop would go untested.
    QTest::newRow("stops at zero byte") << QByteArray("ab\0cd", 5) << QByteArray("ab");
    QTest::newRow("zero byte first") << QByteArray("\0x", 2) << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("four-byte sequence")
        << QString::fromUtf8("\xF0\x9F\x8D\xB5").toUtf8() << QByteArray("%F0%9F%8D%B5");
}

void TestRequestAddress::encode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(HTTPEncode(input), expected);
}

// Every byte value against the rule, so no byte slips through the wrong branch.
void TestRequestAddress::encodeEveryByte()
{
    // The 62 letters and digits plus the ten signs of the row above that pass unchanged.
    const QByteArray unchanged
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$'()*-.@_";
    // Starts at 1 because a zero byte ends the input and yields an empty result, which has its own
    // row.
    for (int value = 1; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const QByteArray encoded = HTTPEncode(QByteArray(1, byte));
        // Other bytes become a percent sign and two upper-case hex digits. The padding matters
        // below 16: a tab is 9, giving "9", then "09" and "%09".
        if (unchanged.contains(byte))
            QCOMPARE(encoded, QByteArray(1, byte));
        else if (value == ' ')
            QCOMPARE(encoded, QByteArray("+"));
        else
            QCOMPARE(encoded, "%" + QByteArray::number(value, 16).toUpper().rightJustified(2, '0'));
    }
}

void TestRequestAddress::address_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("default name")
        << QString::fromUtf8("枸杞子") << "suggest.taobao.com"
        << QByteArray(
               "http://suggest.taobao.com/sug?extras=1&code=utf-8&q=%E6%9E%B8%E6%9D%9E%E5%AD%90");
    // A null name is accepted, and the parameter stays in the address with an empty value.
    QTest::newRow("empty name ends with q=")
        << QString() << "h" << QByteArray("http://h/sug?extras=1&code=utf-8&q=");
    // The name is not trimmed, so both blanks show up as plus signs. The host is inserted as
    // given, port included.
    QTest::newRow("leading blank kept")
        << " x "
        << "127.0.0.1:8080" << QByteArray("http://127.0.0.1:8080/sug?extras=1&code=utf-8&q=+x+");
    // One character held as two UTF-16 units. It must come out as a single four-byte sequence, not
    // as two separately encoded halves.
    QTest::newRow("surrogate pair") << QString::fromUtf8(
        "\xF0\x9F\x8D\xB5") << "h" << QByteArray("http://h/sug?extras=1&code=utf-8&q=%F0%9F%8D%B5");
}

void TestRequestAddress::address()
{
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(QByteArray, expected);
    QCOMPARE(buildRequestAddress(name, host), expected);
}

QTEST_GUILESS_MAIN(TestRequestAddress)
#include "TestRequestAddress.moc"
