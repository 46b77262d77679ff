/*
 * Builds small xlsx workbooks in memory, stores them in a temporary folder and checks what the
 * xlsx reader returns for them. zipOf() packs hand-written XML parts into an archive, the file is
 * written and closed, and readXlsxFirstSheet() or readXlsxSheet() turns it into an XlsxSheet. That
 * result carries rows and an error text side by side, so a sheet that fails halfway still delivers
 * what was read before, and the tests check both. The XML constants at the top are shared between
 * cases, and the expected cells depend on the order of their entries.
 */
#include "StoredZip.h"
#include "XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using queyu::test::zipOf;

namespace {

// The sheet called names is listed first although its sheetId and relationship id are the higher
// ones, so the test can tell list order from id order.
const QByteArray kWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>
<sheet name="names" sheetId="2" r:id="rId7"/><sheet name="other" sheetId="1" r:id="rId1"/>
</sheets></workbook>)";
// One target is relative, resolved against xl/, and the other starts with a slash and counts from
// the root of the archive. Both forms have to lead to a part.
const QByteArray kRelations = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="worksheet" Target="/xl/worksheets/names.xml"/>
</Relationships>)";
// Cells refer to these strings by position: 0 is 枸杞, 1 is 红枣 joined from two formatted runs, and 2
// is a_b, because _x005F_ is the escape for an underscore.
const QByteArray kShared = QString::fromUtf8(
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    "<si><t>枸杞</t></si><si><r><t>红</t></r><r><t>枣</t></r></si><si><t>a_x005F_b</t></si>"
    "</sst>")
                               .toUtf8();
// Its text turns up in the result if the reader picks sheet1.xml where names.xml was meant.
const QByteArray kOther = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
                          "wrong sheet</t></is></c></row></sheetData></worksheet>";

} // namespace

class TestXlsxReader : public QObject
{
    Q_OBJECT
private slots:
    void readsTheFirstSheet_data();
    void readsTheFirstSheet();
    void memberLimit();
    void columnsWanted();
    void sheetLimits_data();
    void sheetLimits();
    void sheetByName();
    void numberFormats_data();
    void numberFormats();
};

void TestXlsxReader::readsTheFirstSheet_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("error");

    // Row 1 leaves out B1, row 2 jumps from A to AA, row 3 is missing, and the cells of row 4 have
    // no reference and so take the columns in order.
    const QByteArray names = QString::fromUtf8(
        "<worksheet><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>x</t>"
        "</is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"AA2\"><v>5</v></c></row>"
        "<row r=\"4\"><c t=\"s\"><v>2</v></c><c><v>7</v></c></row>"
        "</sheetData></worksheet>")
                                 .toUtf8();
    QStringList wide{u"红枣"_s};
    // Fills columns B to Z with 25 empty cells, so that the 5 from AA2 lands at index 26.
    for (int i = 1; i < 26; ++i)
        wide << QString();
    wide << u"5"_s;
    // Three rows for a sheet numbered 1, 2 and 4: gaps between columns are filled with empty
    // cells, but the missing row 3 is not.
    const QList<QStringList> rows{{u"枸杞"_s, QString(), u"x"_s}, wide, {u"a_b"_s, u"7"_s}};
    QTest::newRow("listed first") << zipOf({{"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRelations}, {"xl/sharedStrings.xml", kShared},
        {"xl/worksheets/sheet1.xml", kOther}, {"xl/worksheets/names.xml", names}})
                                  << rows << QString();
    // Without a workbook part there is no sheet list, and the reader falls back to
    // xl/worksheets/sheet1.xml.
    QTest::newRow("no workbook part: sheet1")
        << zipOf({{"xl/sharedStrings.xml", kShared}, {"xl/worksheets/sheet1.xml", names}}) << rows
        << QString();
    // The XML ends inside the second row. The finished row is kept, the one just begun appears as
    // an empty row, and the error names the part.
    QTest::newRow("broken sheet") << zipOf({{"xl/worksheets/sheet1.xml",
        "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>ok</t></is></c></row><row>"}})
                                  << QList<QStringList>{{u"ok"_s}, {}}
                                  << u"xl/worksheets/sheet1.xml: Premature end of document."_s;
    // Begins with the zip signature but holds no archive, so no sheet can be found.
    QTest::newRow("no zip") << QByteArray("PK\x03\x04 nothing") << QList<QStringList>()
                            << u"no worksheet"_s;
}

void TestXlsxReader::readsTheFirstSheet()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // The non-ASCII file name checks that the path reaches the zip code intact.
    QFile out(dir.filePath(u"名单.xlsx"_s));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    const queyu::XlsxSheet sheet = queyu::readXlsxFirstSheet(out.fileName());
    QCOMPARE(sheet.error, error);
    QCOMPARE(sheet.rows, rows);
}

void TestXlsxReader::memberLimit()
{
    QTemporaryDir dir;
    QFile out(dir.filePath(u"a.zip"_s));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(zipOf({{"big", QByteArray(100'000, 'x')}}));
    out.close();
    // The limit is inclusive: a member of 100 000 bytes is returned at a limit of 100 000 and
    // refused at 99 999. A refused or missing member gives no value.
    QCOMPARE(queyu::zipMember(out.fileName(), "big", 100'000)->size(), 100'000);
    QVERIFY(!queyu::zipMember(out.fileName(), "big", 99'999));
    QVERIFY(!queyu::zipMember(out.fileName(), "missing"));
}

namespace {

// A workbook of rows that each hold a name in A and a cell in the last column, XFD: a sheet
// read whole would hold 16 384 cells a row.
QByteArray widestRows(int count)
{
    QByteArray sheet = "<worksheet><sheetData>";
    for (int r = 1; r <= count; ++r) {
        // A single arg() call replaces every %1, so the row number, both cell references and the
        // name stay in step: row 7 holds 名称7 in A7.
        sheet += QStringLiteral("<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is><t>名称%1</t></is>"
                                "</c><c r=\"XFD%1\"><v>1</v></c></row>")
                     .arg(r)
                     .toUtf8();
    }
    return zipOf({{"xl/worksheets/sheet1.xml", sheet + "</sheetData></worksheet>"}});
}

// Returns the path, or an empty string if the file could not be written in full. The file is
// closed on return, so callers can read it at once. The name is fixed: a second call with the same
// folder replaces the first book.
QString written(QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile out(dir.filePath(u"book.xlsx"_s));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return out.fileName();
}

} // namespace

void TestXlsxReader::columnsWanted()
{
    QTemporaryDir dir;
    const QString wide = written(dir, widestRows(300));
    QVERIFY(!wide.isEmpty());
    // The first column alone: one cell a row, however wide the sheet.
    const queyu::XlsxSheet names = queyu::readXlsxFirstSheet(wide, {0});
    QCOMPARE(names.error, QString());
    QCOMPARE(names.rows.size(), 300);
    for (const QStringList &row : names.rows)
        QCOMPARE(row.size(), 1);
    QCOMPARE(names.rows.constLast(), QStringList{u"名称300"_s});
    // Columns in the order asked, shared strings looked up, missing cells empty.
    const QString shared = written(dir,
        zipOf({{"xl/sharedStrings.xml", kShared},
            {"xl/worksheets/sheet1.xml",
                "<worksheet><sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" "
                "t=\"s\"><v>2</v></c></row><row><c r=\"B2\"><v>5</v></c></row>"
                "</sheetData></worksheet>"}}));
    // Asks for C before A, and the cells come back in that order. The second row has only B2,
    // which was not asked for, yet it still yields a row of two empty cells.
    const queyu::XlsxSheet picked = queyu::readXlsxFirstSheet(shared, {2, 0});
    QCOMPARE(picked.error, QString());
    QCOMPARE(picked.rows, (QList<QStringList>{{u"a_b"_s, u"枸杞"_s}, {QString(), QString()}}));
}

void TestXlsxReader::sheetLimits_data()
{
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<qint64>("maxPartBytes");
    QTest::addColumn<qsizetype>("maxRows");
    QTest::addColumn<qsizetype>("maxCells");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qsizetype>("rowsRead");
    const QString sheet = u"xl/worksheets/sheet1.xml: "_s;
    // Fifty rows of one wanted cell each meet both limits exactly, which is still allowed.
    QTest::newRow("within") << QList<int>{0} << qint64(1 << 20) << qsizetype(50) << qsizetype(50)
                            << QString() << qsizetype(50);
    // The eleventh row goes over the limit; the ten before it are kept.
    QTest::newRow("rows") << QList<int>{0} << qint64(1 << 20) << qsizetype(10) << qsizetype(50)
                          << sheet + u"more than 10 rows"_s << qsizetype(10);
    // An empty column list means all columns, so a row takes 16 384 cells. The first fits into 20
    // 000, and the second would bring the total to 32 768, so reading stops inside it.
    QTest::newRow("cells of a whole row")
        << QList<int>{} << qint64(1 << 20) << qsizetype(50) << qsizetype(20'000)
        << sheet + u"more than 20000 cells"_s << qsizetype(2); // the second row partly
    // The sheet is too large once unpacked, so no row is delivered at all.
    QTest::newRow("unpacked size")
        << QList<int>{0} << qint64(1000) << qsizetype(50) << qsizetype(50)
        << sheet + u"larger than 1000 bytes unpacked"_s << qsizetype(0);
}

void TestXlsxReader::sheetLimits()
{
    QFETCH(QList<int>, columns);
    QFETCH(qint64, maxPartBytes);
    QFETCH(qsizetype, maxRows);
    QFETCH(qsizetype, maxCells);
    QFETCH(QString, error);
    QFETCH(qsizetype, rowsRead);
    QTemporaryDir dir;
    const QString path = written(dir, widestRows(50));
    QVERIFY(!path.isEmpty());
    const queyu::XlsxSheet sheet = queyu::readXlsxFirstSheet(
        path, columns, queyu::XlsxSheetLimits{maxPartBytes, maxRows, maxCells});
    QCOMPARE(sheet.error, error);
    QCOMPARE(sheet.rows.size(), rowsRead);
}

void TestXlsxReader::sheetByName()
{
    QTemporaryDir dir;
    const QString path = written(dir,
        zipOf({{"xl/workbook.xml", kWorkbook}, {"xl/_rels/workbook.xml.rels", kRelations},
            {"xl/worksheets/sheet1.xml", kOther},
            {"xl/worksheets/names.xml", "<worksheet><sheetData/></worksheet>"}}));
    // other stands second in the workbook and leads through rId1 to sheet1.xml. The false leaves
    // number formats unapplied.
    const queyu::XlsxSheet other = queyu::readXlsxSheet(path, {u"other"_s, false});
    QCOMPARE(other.error, QString());
    QCOMPARE(other.rows, QList<QStringList>{{u"wrong sheet"_s}});
    // An unknown name is an error and does not fall back to the first sheet.
    const queyu::XlsxSheet missing = queyu::readXlsxSheet(path, {u"词表"_s, false});
    QCOMPARE(missing.error, u"no sheet named 词表"_s);
    QVERIFY(missing.rows.isEmpty());
}

void TestXlsxReader::numberFormats_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("shown");

    // Styles: 0 general, 1 built-in percent, 2 a percent format of its own, 3 thousands,
    // 4 a built-in date, 5 a date and time of its own, 6 a % only in quotes.
    QTest::newRow("general") << QByteArray("<c r=\"A1\"><v>0.1234</v></c>") << u"0.1234"_s
                             << u"0.1234"_s;
    // The s attribute is a position in the cellXfs list of numberFormats(), not a format id.
    // Position 1 holds format 10, a percentage, so 0.1234 is shown as 12.34%.
    QTest::newRow("percent") << QByteArray("<c r=\"A1\" s=\"1\"><v>0.1234</v></c>") << u"0.1234"_s
                             << u"12.34%"_s;
    // Only the kind of format counts, not its decimals: 0.0% gives 50% rather than 50.0%. Likewise
    // the thousands format below adds no separators.
    QTest::newRow("own percent") << QByteArray("<c r=\"A1\" s=\"2\"><v>0.5</v></c>") << u"0.5"_s
                                 << u"50%"_s;
    QTest::newRow("thousands") << QByteArray("<c r=\"A1\" s=\"3\"><v>12345</v></c>") << u"12345"_s
                               << u"12345"_s;
    // Dates are stored as day counts; 46357 is 1 December 2026, and the .5 in the next case is
    // half a day, noon. The output is in ISO order whatever the format code says.
    QTest::newRow("date") << QByteArray("<c r=\"A1\" s=\"4\"><v>46357</v></c>") << u"46357"_s
                          << u"2026-12-01"_s;
    QTest::newRow("date and time") << QByteArray("<c r=\"A1\" s=\"5\"><v>46357.5</v></c>")
                                   << u"46357.5"_s << u"2026-12-01 12:00:00"_s;
    // A % in quotes is literal text in a format code, so the value is not multiplied by 100.
    QTest::newRow("quoted %") << QByteArray("<c r=\"A1\" s=\"6\"><v>3</v></c>") << u"3"_s << u"3"_s;
    // The style applies to numbers only; text that looks like one is left as it is.
    QTest::newRow("text in a percent style")
        << QByteArray("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>0.5</t></is></c>") << u"0.5"_s
        << u"0.5"_s;
}

void TestXlsxReader::numberFormats()
{
    QFETCH(QByteArray, cell);
    QFETCH(QString, plain);
    QFETCH(QString, shown);
    // Ids from 164 up are the workbook's own formats and are defined in numFmts; the lower ones
    // are built in and need no definition. The order of the xf entries must match the style
    // numbers used in numberFormats_data().
    const QByteArray styles = R"(<styleSheet><numFmts count="3">
<numFmt numFmtId="164" formatCode="0.0%"/><numFmt numFmtId="165" formatCode="yyyy/m/d h:mm"/>
<numFmt numFmtId="166" formatCode="0&quot;%&quot;"/></numFmts>
<cellXfs><xf numFmtId="0"/><xf numFmtId="10"/><xf numFmtId="164"/><xf numFmtId="3"/>
<xf numFmtId="14"/><xf numFmtId="165"/><xf numFmtId="166"/></cellXfs></styleSheet>)";
    QTemporaryDir dir;
    const QString path = written(dir,
        zipOf({{"xl/styles.xml", styles},
            {"xl/worksheets/sheet1.xml",
                "<worksheet><sheetData><row r=\"1\">" + cell + "</row></sheetData></worksheet>"}}));
    // The same file is read twice: the plain call returns the stored value, and the call with true
    // returns it as formatted.
    QCOMPARE(queyu::readXlsxFirstSheet(path).rows, QList<QStringList>{{plain}});
    const queyu::XlsxSheet formatted = queyu::readXlsxSheet(path, {QString(), true});
    QCOMPARE(formatted.error, QString());
    QCOMPARE(formatted.rows, QList<QStringList>{{shown}});
}

// The reader needs no GUI, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(TestXlsxReader)
#include "TestXlsxReader.moc"
