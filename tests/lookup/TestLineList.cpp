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
};

void TestLineList::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("no final line break") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("blank lines skipped")
        << QByteArray("\n  \na\n\t\n\nb\n\n") << QStringList{"a", "b"};
    QTest::newRow("white space around a name")
        << QString::fromUtf8("  枸杞 子 \n\u3000红枣\u3000\n").toUtf8()
        << QStringList{"枸杞 子", "红枣"};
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
    QVERIFY(!readLineList("a\n\xFF\n"));
    QVERIFY(!readLineList("\xE6\x9E")); // cut in the middle of a character
}

QTEST_GUILESS_MAIN(TestLineList)
#include "TestLineList.moc"
