/*
 * Checks how one hand-made radar is written out: as TSV, CSV and JSON Lines tables, as readable
 * text, and as a workbook sheet. sampleRadar() supplies the same data to each test, so a change to
 * one of its values has to be carried into the expected output of all of them. The tables are
 * compared whole, while the text is searched for fragments and the sheet is checked by single
 * cells.
 */
#include "RadarWriter.h"

#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

// A radar of three runs of one name: a new keyword, one that fell by the queries listing it, one
// that reads like a formula, and a root word of each list.
Radar sampleRadar()
{
    Radar radar;
    radar.runs = {4, 5, 6};
    radar.started = {QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC),
        QDateTime(QDate(2026, 12, 2), QTime(9, 0), Qt::UTC),
        QDateTime(QDate(2026, 12, 3), QTime(9, 0), Qt::UTC)};
    // The last two of the three runs are the recent ones, and the first alone is what they are
    // compared with. The figures below are set by hand to agree with that.
    radar.recentRuns = 2;
    radar.comparedQueries = 2;
    radar.leftOutQueries = 1;
    RadarName name;
    name.name = u"枸杞"_s;
    RadarKeyword fresh;
    fresh.keyword = u"枸杞茶"_s;
    fresh.kind = RadarClass::New;
    // Place 0 means the run did not list the keyword. It is written as a dash in the trail and as
    // null in JSON Lines.
    fresh.places = {0, 0, 3};
    fresh.queries = {0, 0, 1};
    fresh.placeRecent = 3;
    fresh.queriesRecent = 1;
    RadarKeyword fewer;
    // The leading = would make a spreadsheet read the keyword as a formula, which is what the
    // guarded CSV row tests.
    fewer.keyword = u"=枸杞子"_s;
    fewer.kind = RadarClass::Falling;
    fewer.places = {2, 2, 0};
    fewer.queries = {2, 1, 0};
    fewer.placeBefore = 2;
    fewer.placeRecent = 2;
    fewer.queriesBefore = 2;
    fewer.queriesRecent = 1;
    // The best place stays 2, so the fall comes from the queries: from 2 to 1 is -50%.
    fewer.changePercent = -50.0;
    name.keywords = {fresh, fewer};
    RadarRoot tea;
    tea.word = u"茶"_s;
    tea.heat = {0, 0, 1.0 / 3};
    // The mean of the two recent heats, 0 and 1/3. Thirds and sixths also show the rounding: 0.33
    // in the trail, 0.1667 in the heat column.
    tea.heatRecent = 1.0 / 6;
    RadarRoot dried;
    dried.word = u"干"_s;
    dried.heat = {1.5, 0.5, 0.25};
    dried.heatBefore = 1.5;
    dried.heatRecent = 0.375;
    // The recent mean is (0.5 + 0.25) / 2 = 0.375, and (0.375 - 1.5) / 1.5 gives -75%.
    dried.changePercent = -75.0;
    name.hotter = {tea};
    name.cooler = {dried};
    radar.names = {name};
    return radar;
}

} // namespace

// The radar's tables and text.
class TestRadarWriter : public QObject
{
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
    void text();
    void workbookTable();
};

void TestRadarWriter::tables_data()
{
    // The format travels as an int and is cast back in tables().
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("guard");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray header = "name\tclass\tword\ttrail\tbest_before\tbest_recent\tqueries_before\t"
                              "queries_recent\theat_before\theat_recent\tchange_percent\n";
    // Keywords leave the two heat columns empty and root words the four place and query columns,
    // but the tabs stay so that each row has eleven cells. A root's heat of zero is written as
    // 0.0000, not left empty.
    QTest::newRow("tsv") << int(HistoryDiffFormat::Tsv) << false
                         << header
            + "枸杞\tnew\t枸杞茶\t— — 3\t\t3\t\t1\t\t\t\n"
              "枸杞\tfalling\t=枸杞子\t2 2 —\t2\t2\t2\t1\t\t\t-50.0\n"
              "枸杞\thotter_root\t茶\t0.00 0.00 0.33\t\t\t\t\t0.0000\t0.1667\t\n"
              "枸杞\tcooler_root\t干\t1.50 0.50 0.25\t\t\t\t\t1.5000\t0.3750\t-75.0\n";
    // The guard puts an apostrophe before =枸杞子 but leaves the negative percentages alone, although
    // they start with a minus sign. CSV lines end in \r\n, TSV lines in \n.
    QTest::newRow("csv guarded")
        << int(HistoryDiffFormat::Csv) << true
        << QByteArray("name,class,word,trail,best_before,best_recent,queries_before,"
                      "queries_recent,heat_before,heat_recent,change_percent\r\n"
                      "枸杞,new,枸杞茶,— — 3,,3,,1,,,\r\n"
                      "枸杞,falling,'=枸杞子,2 2 —,2,2,2,1,,,-50.0\r\n"
                      "枸杞,hotter_root,茶,0.00 0.00 0.33,,,,,0.0000,0.1667,\r\n"
                      "枸杞,cooler_root,干,1.50 0.50 0.25,,,,,1.5000,0.3750,-75.0\r\n");
    // Absent values are null rather than left out, so each object has the same keys. Heats are
    // rounded to four decimals in the trail too, where the other tables show two.
    QTest::newRow("jsonl")
        << int(HistoryDiffFormat::Jsonl) << false
        << QByteArray(
               R"({"best_before":null,"best_recent":3,"change_percent":null,"class":"new","heat_before":null,"heat_recent":null,"name":"枸杞","queries_before":null,"queries_recent":1,"trail":[null,null,3],"word":"枸杞茶"})"
               "\n"
               R"({"best_before":2,"best_recent":2,"change_percent":-50,"class":"falling","heat_before":null,"heat_recent":null,"name":"枸杞","queries_before":2,"queries_recent":1,"trail":[2,2,null],"word":"=枸杞子"})"
               "\n"
               R"({"best_before":null,"best_recent":null,"change_percent":null,"class":"hotter_root","heat_before":0,"heat_recent":0.1667,"name":"枸杞","queries_before":null,"queries_recent":null,"trail":[0,0,0.3333],"word":"茶"})"
               "\n"
               R"({"best_before":null,"best_recent":null,"change_percent":-75,"class":"cooler_root","heat_before":1.5,"heat_recent":0.375,"name":"枸杞","queries_before":null,"queries_recent":null,"trail":[1.5,0.5,0.25],"word":"干"})"
               "\n");
}

void TestRadarWriter::tables()
{
    QFETCH(int, format);
    QFETCH(bool, guard);
    QFETCH(QByteArray, expected);
    MinedKeywordWriterOptions options;
    options.guardFormulas = guard;
    const QByteArray written = writeRadar(sampleRadar(), HistoryDiffFormat(format), options);
    // Compared as QString so that a mismatch prints readable Chinese.
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));
}

// The line breaks inside the fragments pin where lines start and end. The first fragment stops
// before the start time, which is therefore not checked. An empty class still gets its heading, as
// "Vanished (0)" shows.
void TestRadarWriter::text()
{
    const QString text = QString::fromUtf8(writeRadar(sampleRadar(), HistoryDiffFormat::Text));
    for (const QString &line :
        {u"3 run(s) compared: run 4 of "_s,
            u"over 2 query(s) that every one of them answered; 1 query(s) answered by only "
            u"some of them left out\n"_s,
            u"\n枸杞\n  New (1)\n    枸杞茶 (3)  places — — 3\n"_s,
            u"  Falling (1)\n    =枸杞子 (2, in 2→1 queries)  places 2 2 —\n"_s,
            u"  Vanished (0)\n"_s,
            u"  Root words gaining heat (1)\n    茶 0.0000→0.1667  heat 0.00 0.00 0.33\n"_s,
            u"  Root words losing heat (1)\n    干 1.5000→0.3750 (-75.0%)  heat 1.50 0.50 0.25\n"_s})
        QVERIFY2(text.contains(line), qPrintable(text));
}

void TestRadarWriter::workbookTable()
{
    const Radar radar = sampleRadar();
    const QList<RadarRow> rows = radarRows(radar);
    const XlsxTable sheet = radarXlsxTable(rows);
    // Two keywords, one hotter and one cooler root; the header is not counted as a row.
    QCOMPARE(sheet.rowCount, 4);
    QCOMPARE(sheet.columns.size(), 11);
    // The sheet names the classes in Chinese, where the tables use words such as new and
    // cooler_root.
    QCOMPARE(sheet.cell(0, 1).text, u"新词"_s);
    QCOMPARE(sheet.cell(3, 1).text, u"降温词根"_s);
    // Text stays text, however it reads; numbers are numbers, an empty cell none.
    QCOMPARE(sheet.cell(1, 2).text, u"=枸杞子"_s);
    // Column 10 is change_percent, counting from 0 in the same order as the table header.
    QCOMPARE(sheet.cell(1, 10).number, std::optional<double>(-50.0));
    QVERIFY(!sheet.cell(0, 4).number);
    QVERIFY(sheet.cell(0, 4).text.isEmpty());
}

QTEST_GUILESS_MAIN(TestRadarWriter)
#include "TestRadarWriter.moc"
