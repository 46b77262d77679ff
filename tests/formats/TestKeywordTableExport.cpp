/*
 * Checks the three ways a table of mined keywords leaves the program: CSV bytes, tab-separated
 * text for the clipboard, and an XLSX workbook. CSV and TSV results are compared with literal
 * text. Workbooks are written into a temporary folder and read back, partly as cells through
 * xlsxCells and partly as raw XML through zipMember, since the cell strings alone do not tell a
 * number from text. The test of several sheets builds its own XlsxTable and calls xlsxWorkbook
 * directly, which lets it lower the row limit.
 */
#include "KeywordTableExport.h"
#include "KeywordTableXlsx.h"
#include "XlsxCells.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using queyu::test::xlsxCells;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The first field and the position are fixed, as neither shows in the exported table; the source
// column comes from query.
MinedKeyword row(const QString &keyword, const QString &count, int level = 0,
    const QString &query = QStringLiteral("枸杞"))
{
    return MinedKeyword{QStringLiteral("枸杞"), query, level, 1, keyword, count};
}

} // namespace

class TestKeywordTableExport : public QObject
{
    Q_OBJECT
private slots:
    void csvBytes();
    void csvFields_data();
    void csvFields();
    void tsvForClipboard();
    void xlsxReadsBack();
    void xlsxKeepsEveryKeyword_data();
    void xlsxKeepsEveryKeyword();
    void xlsxManyRows();
    void xlsxRowsBeyondASheet();
    void xlsxFailureLeavesFileAlone();
};

void TestKeywordTableExport::csvBytes()
{
    const QByteArray csv = keywordTableCsv({row(u"枸杞子茶"_s, u"120"_s),
        row(u"宁夏,中宁"_s, u"7"_s, 1, u"枸杞子"_s), row(u"说\"好\""_s, QString(), 2)});
    // The file starts with a UTF-8 byte-order mark and ends its lines with CRLF. A field with a
    // comma or a quote is put in quotes, with inner quotes doubled, and a missing count stays an
    // empty field.
    QCOMPARE(csv,
        QByteArray("\xEF\xBB\xBF")
            + QString::fromUtf8("关键词,次数,层级,来源\r\n"
                                "枸杞子茶,120,0,枸杞\r\n"
                                "\"宁夏,中宁\",7,1,枸杞子\r\n"
                                "\"说\"\"好\"\"\",,2,枸杞\r\n")
                  .toUtf8());
    // A table without rows still has its mark and titles.
    QCOMPARE(keywordTableCsv({}),
        QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("关键词,次数,层级,来源\r\n").toUtf8());
}

void TestKeywordTableExport::csvFields_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QByteArray>("line");
    // A line break inside a quoted field is kept byte for byte: LF is not turned into the CRLF
    // that ends a row.
    QTest::newRow("line break") << u"a\nb"_s << u"1"_s << QByteArray("\"a\nb\",1,0,q\r\n");
    QTest::newRow("CRLF") << u"a\r\nb"_s << u"1"_s << QByteArray("\"a\r\nb\",1,0,q\r\n");
    // An apostrophe goes before text that a spreadsheet would take for a formula. It is added
    // before quoting, so it stands inside the quotes.
    QTest::newRow("formula") << u"=HYPERLINK(\"x\")"_s << u"1"_s
                             << QByteArray("\"'=HYPERLINK(\"\"x\"\")\",1,0,q\r\n");
    QTest::newRow("plus") << u"+1"_s << u"1"_s << QByteArray("'+1,1,0,q\r\n");
    QTest::newRow("at") << u"@a"_s << u"1"_s << QByteArray("'@a,1,0,q\r\n");
    // A count that starts with a minus is left alone if it is a number; "-x" in the next row gets
    // the apostrophe. A keyword such as "+1" gets it even though it looks like a number.
    QTest::newRow("minus count is a number") << u"a"_s << u"-5"_s << QByteArray("a,-5,0,q\r\n");
    QTest::newRow("minus count text") << u"a"_s << u"-x"_s << QByteArray("a,'-x,0,q\r\n");
    QTest::newRow("empty") << QString() << QString() << QByteArray(",,0,q\r\n");
}

void TestKeywordTableExport::csvFields()
{
    QFETCH(QString, keyword);
    QFETCH(QString, count);
    QFETCH(QByteArray, line);
    const QByteArray csv = keywordTableCsv({row(keyword, count, 0, u"q"_s)});
    const QByteArray header
        = QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("关键词,次数,层级,来源\r\n").toUtf8();
    QVERIFY(csv.startsWith(header));
    QCOMPARE(csv.mid(header.size()), line);
}

void TestKeywordTableExport::tsvForClipboard()
{
    // The clipboard text has no titles. Tab, CR and LF inside a field each become one space, hence
    // two spaces before "c"; a raw one would split the row when pasted.
    QCOMPARE(keywordTableTsv({row(u"枸杞子茶"_s, u"120"_s), row(u"a\tb\r\nc"_s, QString(), 3)}),
        u"枸杞子茶\t120\t0\t枸杞\na b  c\t\t3\t枸杞\n"_s);
    QCOMPARE(keywordTableTsv({}), QString());
}

void TestKeywordTableExport::xlsxReadsBack()
{
    // The folder is removed with everything in it when dir goes out of scope, so the files must be
    // read within the test.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"枸杞 关键词.xlsx"_s);
    // Each row carries its own risk: plain text with a numeric count, a formula with a count in
    // words, characters special to XML, and a control character with a count that has leading
    // zeros.
    const MinedKeywordList rows{row(u"枸杞子茶"_s, u"120"_s), row(u"=1+1"_s, u"约 3 千"_s, 1),
        row(u"<a & \"b\">"_s, QString(), 2, u"枸杞子"_s), row(u"x\x01y"_s, u"007"_s)};
    QString error;
    QVERIFY2(writeKeywordTableXlsx(path, rows, &error), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A workbook is a ZIP archive, and those begin with these two bytes.
    QVERIFY(file.read(2) == "PK");
    const QByteArray sheet = queyu::test::zipMember(path, "xl/worksheets/sheet1.xml");
    QVERIFY(!sheet.isEmpty());
    QVERIFY(!sheet.contains("<f>")); // no formulas, whatever the text says
    const QList<QStringList> cells = xlsxCells(path);
    const QList<QStringList> expected{
        {u"关键词"_s, u"次数"_s, u"层级"_s, u"来源"_s},
        {u"枸杞子茶"_s, u"120"_s, u"0"_s, u"枸杞"_s},
        {u"=1+1"_s, u"约 3 千"_s, u"1"_s, u"枸杞"_s},
        {u"<a & \"b\">"_s, QString(), u"2"_s, u"枸杞子"_s},
        {u"x\x01y"_s, u"007"_s, u"0"_s, u"枸杞"_s},
    };
    QCOMPARE(cells, expected);
    // The counts that are numbers are numbers; the others text.
    QVERIFY(sheet.contains("<v>120</v>"));
    // "007" has to stay text, since as the number 7 it would lose its zeros.
    QVERIFY(!sheet.contains("<v>7</v>"));
    QVERIFY(queyu::test::zipMember(path, "xl/workbook.xml")
                .contains(QString::fromUtf8("关键词").toUtf8()));
}

void TestKeywordTableExport::xlsxKeepsEveryKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("shown"); // what a spreadsheet program shows in the cell
    const auto unit = [](char16_t c) { return QString(QChar(c)); };
    QTest::newRow("C0 controls") << u"a\x01g\x1Fh\x0Bk"_s << u"a\x01g\x1Fh\x0Bk"_s;
    QTest::newRow("tab, LF, CR") << u"a\tb\nc\rd"_s << u"a\tb\nc\rd"_s;
    // The _s suffix takes the length of the literal, so the part after the NUL belongs to the
    // string.
    QTest::newRow("NUL") << u"nul\0after"_s << u"nul\0after"_s;
    QTest::newRow("U+FFFE") << u"a"_s + unit(0xFFFE) + u"b"_s << u"a"_s + unit(0xFFFE) + u"b"_s;
    QTest::newRow("U+FFFF") << unit(0xFFFF) << unit(0xFFFF);
    // Half a surrogate pair is no character and has no UTF-8 form, so it is shown as U+FFFD, the
    // replacement character. This and the next row are the cases here where the text shown differs
    // from the keyword.
    QTest::newRow("lone high surrogate") << u"x"_s + unit(0xD800) << u"x\uFFFD"_s;
    QTest::newRow("lone low surrogate") << unit(0xDC00) + u"y"_s << u"\uFFFDy"_s;
    QTest::newRow("pair") << u"枸杞\U0001F600"_s << u"枸杞\U0001F600"_s;
    // In a workbook _x0041_ is the escape for "A". A keyword that holds those very characters must
    // come back as written and not as "aAb", so the writer cannot store it unchanged.
    QTest::newRow("text like an escape") << u"a_x0041_b"_s << u"a_x0041_b"_s;
    QTest::newRow("escaped underscore as text") << u"_x005F_"_s << u"_x005F_"_s;
    QTest::newRow("escape of a control as text") << u"_x0001_\x01"_s << u"_x0001_\x01"_s;
    QTest::newRow("not an escape") << u"_xZZZZ_ _x12_ x0041_"_s << u"_xZZZZ_ _x12_ x0041_"_s;
}

void TestKeywordTableExport::xlsxKeepsEveryKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"k.xlsx"_s);
    QString error;
    // The keyword also serves as the count, which puts it through both text columns. The second
    // row shows that the sheet goes on intact after it.
    QVERIFY2(writeKeywordTableXlsx(path, {row(keyword, keyword), row(u"next"_s, u"1"_s)}, &error),
        qPrintable(error));
    // A spreadsheet program refuses a sheet that is not XML (it calls the file corrupt).
    const QList<QStringList> cells = xlsxCells(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells[1].value(0), shown);
    QCOMPARE(cells[1].value(1), shown); // a count that is not a number is text too
    QCOMPARE(cells[2].value(0), u"next"_s);
}

void TestKeywordTableExport::xlsxManyRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"many.xlsx"_s);
    MinedKeywordList rows;
    for (int i = 0; i < 10'000; ++i)
        rows.append(row(u"关键词 %1"_s.arg(i), QString::number(i), i % 4));
    QString error;
    QVERIFY2(writeKeywordTableXlsx(path, rows, &error), qPrintable(error));
    const QList<QStringList> cells = xlsxCells(path);
    QCOMPARE(cells.size(), 10'001);
    // Row 9999 has level 9999 % 4 = 3; the title row makes the total 10'001.
    QCOMPARE(cells.last(), (QStringList{u"关键词 9999"_s, u"9999"_s, u"3"_s, u"枸杞"_s}));
}

// Rows beyond what a sheet holds go on further sheets, each under the titles again; the limit is
// made small here, as a test cannot write a million rows.
void TestKeywordTableExport::xlsxRowsBeyondASheet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"k.xlsx"_s);
    XlsxTable table;
    table.sheetName = u"关键词"_s;
    table.columns = {{u"关键词"_s, 10}, {u"次数"_s, 5}};
    table.rowCount = 5;
    // Five rows at two to a sheet make three sheets: rows 0 and 1, rows 2 and 3, and row 4 alone.
    // The titles do not count towards the two.
    table.rowsPerSheet = 2;
    // The first column is text without a number; the second has a number and no text.
    table.cell = [](qsizetype r, int c) {
        return c == 0 ? XlsxCell{u"词%1"_s.arg(r), std::nullopt} : XlsxCell{{}, double(r)};
    };
    QString error;
    const std::optional<QByteArray> bytes = xlsxWorkbook(table, &error);
    QVERIFY2(bytes, qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*bytes);
    // Closing writes out what QFile still buffers, which has to happen before the archive is
    // opened again by its path.
    file.close();
    // The cells read back are those of the first sheet, so the others are checked in their XML
    // below.
    QCOMPARE(xlsxCells(path),
        (QList<QStringList>{{u"关键词"_s, u"次数"_s}, {u"词0"_s, u"0"_s}, {u"词1"_s, u"1"_s}}));
    const QString workbook = QString::fromUtf8(queyu::test::zipMember(path, "xl/workbook.xml"));
    // The first sheet keeps the plain name and later ones get a number from 2 on. The absence of
    // (4) shows that no empty sheet follows the last row.
    QVERIFY2(workbook.contains(u"name=\"关键词 (2)\""_s)
            && workbook.contains(u"name=\"关键词 (3)\""_s) && !workbook.contains(u"关键词 (4)"_s),
        qPrintable(workbook));
    const QString second
        = QString::fromUtf8(queyu::test::zipMember(path, "xl/worksheets/sheet2.xml"));
    const QString third
        = QString::fromUtf8(queyu::test::zipMember(path, "xl/worksheets/sheet3.xml"));
    // Looking for the neighbours 词1 and 词4 as well catches a row that is repeated or shifted at a
    // sheet border.
    QVERIFY2(second.contains(u"次数"_s) && second.contains(u"词2"_s) && second.contains(u"词3"_s)
            && !second.contains(u"词4"_s) && !second.contains(u"词1"_s),
        qPrintable(second));
    QVERIFY2(third.contains(u"次数"_s) && third.contains(u"词4"_s) && !third.contains(u"词3"_s),
        qPrintable(third));
    // A worksheet holds 1'048'576 rows, and one goes to the titles.
    QCOMPARE(kXlsxRowsPerSheet, 1'048'575);
}

void TestKeywordTableExport::xlsxFailureLeavesFileAlone()
{
    QTemporaryDir dir;
    QString error;
    // A folder that does not exist: nothing is written, and the reason is given.
    QVERIFY(
        !writeKeywordTableXlsx(dir.filePath(u"missing/k.xlsx"_s), {row(u"a"_s, u"1"_s)}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(u"missing/k.xlsx"_s)));
}

QTEST_GUILESS_MAIN(TestKeywordTableExport)
#include "TestKeywordTableExport.moc"
