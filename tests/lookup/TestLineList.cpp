/*
 * Checks how bytes become a list of trimmed, non-blank lines, or no list at all when they can't be
 * decoded. readLineList() takes UTF-8 only, while readLineListUtf8OrGbk() accepts GBK as well.
 * Each _data() method fills the table from which the test of the same name fetches one row per
 * run.
 */
#include "LineList.h"

#include <QTest>

using namespace queyu;

class TestLineList : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void invalidUtf8();
    void utf8OrGbk_data();
    void utf8OrGbk();
};

void TestLineList::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    // Empty input is readable: the result holds an empty list, which differs from no result.
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("no final line break") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("blank lines skipped")
        << QByteArray("\n  \na\n\t\n\nb\n\n") << QStringList{"a", "b"};
    // Only the ends are trimmed, the ideographic space U+3000 included; the space inside a name
    // stays.
    QTest::newRow("white space around a name")
        << QString::fromUtf8("  枸杞 子 \n\u3000红枣\u3000\n").toUtf8()
        << QStringList{"枸杞 子", "红枣"};
    // The literal is split because a hex escape takes in all hex digits that follow: "\xBFa" would
    // read the "a" as part of the number.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "a\nb")
                                     << QStringList{"a", "b"};
}

void TestLineList::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const std::optional<QStringList> lines = readLineList(bytes);
    QVERIFY(lines.has_value());
    QCOMPARE(*lines, expected);
}

void TestLineList::invalidUtf8()
{
    // One bad byte fails the whole input; the good line "a" is not returned by itself.
    QVERIFY(!readLineList("a\n\xFF\n"));
    QVERIFY(!readLineList("\xE6\x9E")); // cut in the middle of a character
}

void TestLineList::utf8OrGbk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // empty: not readable
    // "枸杞子\r\n红枣" as Notepad on Chinese Windows saves it (code page 936).
    const QByteArray gbk("\xE8\xDB\xE8\xBD\xD7\xD3\r\n\xBA\xEC\xD4\xE6");
    QTest::newRow("UTF-8") << QString::fromUtf8("枸杞子\n红枣").toUtf8()
                           << QStringList{"枸杞子", "红枣"};
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("红枣").toUtf8() << QStringList{"红枣"};
    // Not valid UTF-8: 0xE8 opens a three-byte character there, which 0xDB cannot continue.
    QTest::newRow("GBK") << gbk << QStringList{"枸杞子", "红枣"};
    QTest::newRow("GBK with ASCII")
        << QByteArray("abc\n\xBA\xEC\xD4\xE6 1kg") << QStringList{"abc", "红枣 1kg"};
    QTest::newRow("neither") << QByteArray("\xFF\xFF\x80") << QStringList{};
    // 0xBA 0xEC is a whole character, but 0xD4 lacks its second byte.
    QTest::newRow("GBK cut in a character") << QByteArray("\xBA\xEC\xD4") << QStringList{};
}

void TestLineList::utf8OrGbk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const std::optional<QStringList> lines = readLineListUtf8OrGbk(bytes);
    // An empty list in the table stands for "no result", so this table cannot describe input that
    // is readable but has no lines.
    if (expected.isEmpty()) {
        QVERIFY(!lines.has_value());
        return;
    }
    QVERIFY(lines.has_value());
    QCOMPARE(*lines, expected);
}

QTEST_GUILESS_MAIN(TestLineList)
#include "TestLineList.moc"
