#include "XlsxReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using Members = QList<std::pair<QByteArray, QByteArray>>;

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// A zip file of the members, stored as they are, as a workbook is one.
QByteArray zipOf(const Members &members)
{
    QByteArray out;
    QByteArray directory;
    for (const auto &[name, data] : members) {
        const auto offset = quint32(out.size());
        const auto header = [&](QByteArray &to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(to, 20);
            put16(to, 20);
            put16(to, 0x0800); // UTF-8 names
            put16(to, 0);      // stored
            put32(to, 0);      // time and date
            put32(to, crc32(data));
            put32(to, quint32(data.size()));
            put32(to, quint32(data.size()));
            put16(to, quint16(name.size()));
            put16(to, 0);
            if (central) {
                put16(to, 0);
                put32(to, 0);
                put32(to, 0);
                put32(to, offset);
            }
            to.append(name);
        };
        header(out, false);
        out.append(data);
        header(directory, true);
    }
    const auto directoryOffset = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, quint16(members.size()));
    put16(out, quint16(members.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

const QByteArray kWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>
<sheet name="names" sheetId="2" r:id="rId7"/><sheet name="other" sheetId="1" r:id="rId1"/>
</sheets></workbook>)";
const QByteArray kRelations = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId7" Type="worksheet" Target="/xl/worksheets/names.xml"/>
</Relationships>)";
const QByteArray kShared = QString::fromUtf8(
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    "<si><t>枸杞</t></si><si><r><t>红</t></r><r><t>枣</t></r></si><si><t>a_x005F_b</t></si>"
    "</sst>")
                               .toUtf8();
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
};

void TestXlsxReader::readsTheFirstSheet_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("error");

    const QByteArray names = QString::fromUtf8(
        "<worksheet><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>x</t>"
        "</is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"AA2\"><v>5</v></c></row>"
        "<row r=\"4\"><c t=\"s\"><v>2</v></c><c><v>7</v></c></row>"
        "</sheetData></worksheet>")
                                 .toUtf8();
    QStringList wide{u"红枣"_s};
    for (int i = 1; i < 26; ++i)
        wide << QString();
    wide << u"5"_s;
    const QList<QStringList> rows{{u"枸杞"_s, QString(), u"x"_s}, wide, {u"a_b"_s, u"7"_s}};
    QTest::newRow("listed first") << zipOf({{"xl/workbook.xml", kWorkbook},
        {"xl/_rels/workbook.xml.rels", kRelations}, {"xl/sharedStrings.xml", kShared},
        {"xl/worksheets/sheet1.xml", kOther}, {"xl/worksheets/names.xml", names}})
                                  << rows << QString();
    QTest::newRow("no workbook part: sheet1")
        << zipOf({{"xl/sharedStrings.xml", kShared}, {"xl/worksheets/sheet1.xml", names}}) << rows
        << QString();
    QTest::newRow("broken sheet") << zipOf({{"xl/worksheets/sheet1.xml",
        "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>ok</t></is></c></row><row>"}})
                                  << QList<QStringList>{{u"ok"_s}, {}}
                                  << u"xl/worksheets/sheet1.xml: Premature end of document."_s;
    QTest::newRow("no zip") << QByteArray("PK\x03\x04 nothing") << QList<QStringList>()
                            << u"no worksheet"_s;
}

void TestXlsxReader::readsTheFirstSheet()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, error);
    QTemporaryDir dir;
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
        sheet += QStringLiteral("<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is><t>名称%1</t></is>"
                                "</c><c r=\"XFD%1\"><v>1</v></c></row>")
                     .arg(r)
                     .toUtf8();
    }
    return zipOf({{"xl/worksheets/sheet1.xml", sheet + "</sheetData></worksheet>"}});
}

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
    QTest::newRow("within") << QList<int>{0} << qint64(1 << 20) << qsizetype(50) << qsizetype(50)
                            << QString() << qsizetype(50);
    QTest::newRow("rows") << QList<int>{0} << qint64(1 << 20) << qsizetype(10) << qsizetype(50)
                          << sheet + u"more than 10 rows"_s << qsizetype(10);
    QTest::newRow("cells of a whole row")
        << QList<int>{} << qint64(1 << 20) << qsizetype(50) << qsizetype(20'000)
        << sheet + u"more than 20000 cells"_s << qsizetype(2); // the second row partly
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

QTEST_GUILESS_MAIN(TestXlsxReader)
#include "TestXlsxReader.moc"
