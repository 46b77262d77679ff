/*
 * Checks the plain-text reading of a reply, which strips JSON punctuation by text replacement
 * instead of parsing. The replaced text is cut into lines, a line is split at its commas, and the
 * first piece of a line is the keyword. The steps are tested together through whole replies and
 * then one by one: replacement, line cutting and splitting. Several rows pin down odd results,
 * such as a blank keyword for an empty reply, so a tidier implementation would fail them.
 */
#include "SuggestionFlattening.h"

#include <QTest>

using namespace queyu;

class TestSuggestionFlattening : public QObject
{
    Q_OBJECT
private slots:
    void flatten_data();
    void flatten();
    void replacementsDoNotRescan();
    void cutLines_data();
    void cutLines();
    void split_data();
    void split();
};

// Drops the counts but keeps order and empty keywords, so that a row can list plain strings.
static QStringList keywordsOf(const SuggestionList &suggestions)
{
    QStringList keywords;
    for (const Suggestion &s : suggestions)
        keywords.append(s.keyword);
    return keywords;
}

void TestSuggestionFlattening::flatten_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("keywords");

    const QString gouqi = QString::fromUtf8("枸杞子");
    // The ", [" between two pairs becomes a line break, while the ", " inside a pair stays. That
    // gives one line per pair.
    QTest::newRow("spaced reply")
        << QString::fromUtf8(R"({"result": [["枸杞子 甲", "1234"], ["枸杞子 乙", "567"]]})")
        << gouqi
        << QStringList{QString::fromUtf8("枸杞子 甲, 1234"), QString::fromUtf8("枸杞子 乙, 567")}
        << QStringList{QString::fromUtf8("枸杞子 甲"), QString::fromUtf8("枸杞子 乙")};
    // The text after the last pair sticks to its line: removing "tmall", the colon and the quotes
    // leaves ",  x". The item name x is not removed here because blanks separate it from the
    // comma.
    QTest::newRow("tmall member") << R"({"result": [["a b", "12"], ["c", "3"]], "tmall": "x"})"
                                  << "x" << QStringList{"a b, 12", "c, 3,  x"}
                                  << QStringList{"a b", "c"};
    // Without a blank, "],[" matches no line break replacement. Everything lands on one line, and
    // only the part before its first comma becomes a keyword.
    QTest::newRow("compact reply lists only the first term")
        << QString::fromUtf8(R"({"result":[["枸杞子甲","1234"],["枸杞子乙","567"]]})") << gouqi
        << QStringList{QString::fromUtf8("枸杞子甲,1234,枸杞子乙,567")}
        << QStringList{QString::fromUtf8("枸杞子甲")};
    // The blank after the colon survives the replacements, so there is one line and one keyword,
    // both a single blank. The compact form in the next row leaves no text and hence no line.
    QTest::newRow("spaced empty result") << R"({"result": []})"
                                         << "any" << QStringList{" "} << QStringList{" "};
    QTest::newRow("compact empty result") << R"({"result":[]})"
                                          << "any" << QStringList{} << QStringList{};
    QTest::newRow("empty text") << ""
                                << "any" << QStringList{} << QStringList{};
    // The replacements also reach inside the terms: "tmall" and the colon of "a:b" disappear from
    // them.
    QTest::newRow("terms lose punctuation and names")
        << QString::fromUtf8(R"({"result": [["tmall旗舰店", "9"], ["a:b", "8"]]})") << "q"
        << QStringList{QString::fromUtf8("旗舰店, 9"), "ab, 8"}
        << QStringList{QString::fromUtf8("旗舰店"), "ab"};
    // A comma directly followed by the item name is removed as a unit, so "x,q,y" becomes "x,y"
    // and not "x,,y".
    QTest::newRow("comma before the item name") << "x,q,y"
                                                << "q" << QStringList{"x,y"} << QStringList{"x"};
    QTest::newRow("leading comma gives an empty keyword")
        << ",a\r\nb"
        << "z" << QStringList{",a", "b"} << QStringList{"", "b"};
    // An empty line splits into no pieces, and the listing stops there. The line "b,2" is still
    // cut, but b never becomes a keyword.
    QTest::newRow("empty line ends the listing")
        << "a,1\n\nb,2"
        << "z" << QStringList{"a,1", "", "b,2"} << QStringList{"a"};
}

void TestSuggestionFlattening::flatten()
{
    QFETCH(QString, reply);
    QFETCH(QString, itemName);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, keywords);
    QCOMPARE(flattenSuggestions(reply, itemName), lines);
    QCOMPARE(keywordsOf(readFlattenedReply(reply, itemName)), keywords);
}

// Each step replaces left to right and never searches what it inserted or re-joined.
void TestSuggestionFlattening::replacementsDoNotRescan()
{
    // Taking out the inner "result" joins the rest into a new "result", which has to stay.
    QCOMPARE(applySuggestionReplacements("resresultult", "z"), QString("result"));
    QCOMPARE(applySuggestionReplacements("]]]", "z"), QString());
    // The first three characters become the line break and the leftover bracket is deleted. If
    // lone brackets were deleted first, no ", [" would be left to find.
    QCOMPARE(applySuggestionReplacements(", [[", "z"), QString("\r\n"));
    // With item name a, ",a" is removed at the start and again before the last letter, which
    // leaves "a".
    QCOMPARE(applySuggestionReplacements(",a,aa", "a"), QString("a"));
}

void TestSuggestionFlattening::cutLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no break") << "abc" << QStringList{"abc"};
    // CR LF counts as one break in this order only; reversed, in the next row, it makes two and an
    // empty line between them.
    QTest::newRow("CR LF is one break") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("lone CR") << "a\rb" << QStringList{"a", "b"};
    // A break ends a line instead of separating two, so a final break adds no empty line. In the
    // next row the second break ends an empty line, which is kept.
    QTest::newRow("break at the very end") << "a\r\n" << QStringList{"a"};
    QTest::newRow("two breaks at the end") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("only a break") << "\n" << QStringList{""};
    // The length 7 is given because fromUtf16 would otherwise stop at the NUL itself. The cut has
    // to end there, dropping "c" and "d".
    QTest::newRow("NUL ends the cut")
        << QString::fromUtf16(u"a\nb\0c\nd", 7) << QStringList{"a", "b"};
    QTest::newRow("NUL first") << QString::fromUtf16(u"\0a", 2) << QStringList{};
}

void TestSuggestionFlattening::cutLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // The namespace is required: inside this class the bare name finds the test slot cutLines()
    // and not the function under test.
    QCOMPARE(queyu::cutLines(text), lines);
}

void TestSuggestionFlattening::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("two fields") << "a,b" << QStringList{"a", "b"};
    // Unlike a final line break, a final comma does produce an empty last piece. Empty text still
    // gives no pieces, not one empty piece.
    QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
    QTest::newRow("lone comma") << "," << QStringList{"", ""};
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("no comma") << "abc" << QStringList{"abc"};
    QTest::newRow("blank") << " " << QStringList{" "};
}

void TestSuggestionFlattening::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(SplitByDelimiter(text, u','), pieces);
}

QTEST_GUILESS_MAIN(TestSuggestionFlattening)
#include "TestSuggestionFlattening.moc"
