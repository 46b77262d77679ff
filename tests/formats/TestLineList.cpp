/*
 * Checks how bytes are split into a list of trimmed, non-blank lines, and how bad input is refused
 * with a problem and a line number counted from 1. readLineList takes UTF-8 and an optional limit
 * on the entries kept. readLineListUtf8OrGbk also accepts GBK, but refuses input that mixes the
 * two encodings. A refusal leaves the list of lines empty in both, so a caller cannot go on with
 * half a list.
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
    void refused_data();
    void refused();
    void distinctEntriesOnly();
    void utf8OrGbk_data();
    void utf8OrGbk();
    void mixedEncodings_data();
    void mixedEncodings();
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
    // White space inside a name is kept. At its ends it goes, the ideographic space U+3000
    // included.
    QTest::newRow("white space around a name")
        << QString::fromUtf8("  枸杞 子 \n\u3000红枣\u3000\n").toUtf8()
        << QStringList{"枸杞 子", "红枣"};
    // The literal is split after the mark because the "a" would otherwise be read as a further
    // digit of the \xBF escape.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                   "a\nb")
                                     << QStringList{"a", "b"};
    // Files joined end to end leave marks at the start of later lines. The third line has two with
    // a space between them, so marks and white space must be dropped in turn until neither is
    // left.
    QTest::newRow("byte-order mark of each joined file") << QByteArray(
        "\xEF\xBB\xBF"
        "a\n\xEF\xBB\xBF"
        "b\n\xEF\xBB\xBF \xEF\xBB\xBF"
        "c\n") << QStringList{"a", "b", "c"};
    QTest::newRow("byte-order mark alone is blank")
        << QByteArray("\xEF\xBB\xBF\na") << QStringList{"a"};
    QTest::newRow("CR-only line ends") << QByteArray("a\rb\r\rc\r") << QStringList{"a", "b", "c"};
    // The empty line between LF and CR is blank and is skipped, so the result looks the same as
    // for a single break.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "b"};
}

void TestLineList::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const LineList list = readLineList(bytes);
    QCOMPARE(list.problem, LineListProblem::None);
    QCOMPARE(list.lines, expected);
}

void TestLineList::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LineListProblem>("problem");
    QTest::addColumn<int>("line");
    QTest::newRow("invalid byte") << QByteArray("a\n\xFF\n") << LineListProblem::NotUtf8 << 2;
    // These are the first two of the three bytes of 枸.
    QTest::newRow("character cut at the end")
        << QByteArray("\xE6\x9E") << LineListProblem::NotUtf8 << 1;
    // The missing third byte comes right after the line break. The break still cuts the character,
    // and the line reported is 3, where it began.
    QTest::newRow("character cut by a line end")
        << QByteArray("a\r\nb\r\xE6\x9E\n\xB8") << LineListProblem::NotUtf8 << 3;
    // The bytes encode U+D800, a surrogate, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate")
        << QByteArray("\n\n\xED\xA0\x80") << LineListProblem::NotUtf8 << 3;
    QTest::newRow("NUL") << QByteArray("a\r\nb\0c\n", 7) << LineListProblem::Nul << 2;
    // Blank lines are left out of the result but are still checked, and still counted for the line
    // number.
    QTest::newRow("NUL on a blank line")
        << QByteArray("a\n\n \0\n", 6) << LineListProblem::Nul << 3;
}

void TestLineList::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LineListProblem, problem);
    QFETCH(int, line);
    const LineList list = readLineList(bytes);
    QCOMPARE(list.problem, problem);
    QCOMPARE(list.problemLine, line);
    QCOMPARE(list.lines, QStringList());
}

void TestLineList::distinctEntriesOnly()
{
    const QByteArray bytes = "a\nb\na\n c\nd\ne\n";
    // With a limit, repeated entries are dropped: the second "a" takes no place, so "c" is still
    // the third. Without a limit, as below, repeats are kept.
    QCOMPARE(readLineList(bytes, 3).lines, (QStringList{"a", "b", "c"}));
    QCOMPARE(readLineList(bytes, 0).lines, QStringList());
    QCOMPARE(readLineList(bytes).lines, (QStringList{"a", "b", "a", "c", "d", "e"}));
    // The lines beyond those kept are checked all the same.
    const LineList refused = readLineList("a\nb\nc\n\xFF", 1);
    QCOMPARE(refused.problem, LineListProblem::NotUtf8);
    QCOMPARE(refused.problemLine, 4);
}

void TestLineList::utf8OrGbk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // empty: refused as not UTF-8
    // "枸杞子\r\n红枣" as Notepad on Chinese Windows saves it (code page 936).
    const QByteArray gbk("\xE8\xDB\xE8\xBD\xD7\xD3\r\n\xBA\xEC\xD4\xE6");
    QTest::newRow("UTF-8") << QString::fromUtf8("枸杞子\n红枣").toUtf8()
                           << QStringList{"枸杞子", "红枣"};
    QTest::newRow("UTF-8 with BOM")
        << QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("红枣").toUtf8() << QStringList{"红枣"};
    QTest::newRow("GBK") << gbk << QStringList{"枸杞子", "红枣"};
    QTest::newRow("GBK with ASCII")
        << QByteArray("abc\n\xBA\xEC\xD4\xE6 1kg") << QStringList{"abc", "红枣 1kg"};
    // When neither encoding fits, the problem reported is NotUtf8; there is none of its own for
    // GBK.
    QTest::newRow("neither") << QByteArray("\xFF\xFF\x80") << QStringList{};
    // The last character has its first byte, D4, but not its second.
    QTest::newRow("GBK cut in a character") << QByteArray("\xBA\xEC\xD4") << QStringList{};
}

void TestLineList::utf8OrGbk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const LineList list = readLineListUtf8OrGbk(bytes);
    // An empty list marks a refusal here, so the table cannot hold a row for accepted input
    // without entries.
    if (expected.isEmpty()) {
        QCOMPARE(list.problem, LineListProblem::NotUtf8);
        QVERIFY(list.lines.isEmpty());
        return;
    }
    QCOMPARE(list.problem, LineListProblem::None);
    QCOMPARE(list.lines, expected);
}

void TestLineList::mixedEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("utf8Line");                                        // 0: read as GBK
    const QByteArray gbk("\xE8\xDB\xE8\xBD\xD7\xD3\r\n\xBA\xEC\xD4\xE6\r\n"); // 枸杞子, 红枣
    const QByteArray utf8 = QString::fromUtf8("枸杞\n").toUtf8();
    // The line reported is the first one in UTF-8, not the place where the encoding changes: 3
    // here, after two lines of GBK, but 1 in the next row, where UTF-8 comes first.
    QTest::newRow("GBK, then UTF-8") << gbk + utf8 << 3;
    QTest::newRow("UTF-8, then GBK") << utf8 + gbk << 1;
    QTest::newRow("UTF-8 with its BOM between") << gbk + "\xEF\xBB\xBF" + utf8 << 3;
    // Lines of GBK that happen to be valid UTF-8, but no Chinese in it: 稀 (CF A1) is U+03E1.
    QTest::newRow("GBK that is also UTF-8") << gbk + "\xCF\xA1\n" << 0;
    // ASCII bytes are the same in both encodings, so such a line is no sign of a mix.
    QTest::newRow("GBK with ASCII lines") << "abc 1kg\n" + gbk << 0;
}

void TestLineList::mixedEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, utf8Line);
    const LineList list = readLineListUtf8OrGbk(bytes);
    if (utf8Line == 0) {
        QCOMPARE(list.problem, LineListProblem::None);
        QVERIFY(!list.lines.isEmpty());
        return;
    }
    QCOMPARE(list.problem, LineListProblem::MixedEncodings);
    QCOMPARE(list.problemLine, utf8Line);
    QVERIFY(list.lines.isEmpty());
}

QTEST_GUILESS_MAIN(TestLineList)
#include "TestLineList.moc"
