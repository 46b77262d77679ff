/*
 * Checks how the text of one export cell becomes a number, a missing value or plain text. Each
 * data row gives a cell with the kind, number and shown text expected of it, and the single test
 * compares them with what readExportValue returns. The shown text is filled only for ranges and
 * for text, where the number alone would lose what was written.
 */
#include "ExportValue.h"

#include <QTest>

using namespace Qt::StringLiterals;
using queyu::ExportValue;
using Kind = ExportValue::Kind;

class TestExportValue : public QObject
{
    Q_OBJECT
private slots:
    void readsCells_data();
    void readsCells();
};

void TestExportValue::readsCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("shown");

    const int number = int(Kind::Number);
    const int missing = int(Kind::Missing);
    const int text = int(Kind::Text);
    QTest::newRow("whole") << u"1234"_s << number << 1234.0 << QString();
    QTest::newRow("thousands") << u"1,234,567"_s << number << 1234567.0 << QString();
    QTest::newRow("decimals") << u"0.75"_s << number << 0.75 << QString();
    QTest::newRow("percent") << u"12.34%"_s << number << 0.1234 << QString();
    QTest::newRow("percent with a space") << u" 12.34 % "_s << number << 0.1234 << QString();
    // 万 multiplies by 10,000 and 亿 by 100,000,000, so 1.2万 is 12000.
    QTest::newRow("wan") << u"1.2万"_s << number << 12000.0 << QString();
    QTest::newRow("yi") << u"3亿"_s << number << 3e8 << QString();
    QTest::newRow("negative") << u"-5.5%"_s << number << -0.055 << QString();
    QTest::newRow("full-width") << u"１，２３４"_s << number << 1234.0 << QString();
    QTest::newRow("exponent") << u"1.5E+3"_s << number << 1500.0 << QString();
    // A range counts as its middle, (1000 + 2000) / 2 = 1500, and keeps its wording in shown.
    QTest::newRow("range") << u"1,000-2,000"_s << number << 1500.0 << u"1,000-2,000"_s;
    QTest::newRow("range with tilde") << u"10% ~ 20%"_s << number << 0.15 << u"10% ~ 20%"_s;
    QTest::newRow("range of wan") << u"1万-2万"_s << number << 15000.0 << u"1万-2万"_s;
    QTest::newRow("blank") << u"  "_s << missing << 0.0 << QString();
    // A dash with no digits around it means no value; it is neither a range nor a sign.
    QTest::newRow("dash") << u"-"_s << missing << 0.0 << QString();
    QTest::newRow("two dashes") << u"--"_s << missing << 0.0 << QString();
    QTest::newRow("N/A") << u"n/a"_s << missing << 0.0 << QString();
    QTest::newRow("word") << u"abc"_s << text << 0.0 << u"abc"_s;
    QTest::newRow("two points") << u"1.2.3"_s << text << 0.0 << u"1.2.3"_s;
    QTest::newRow("two percent signs") << u"12%%"_s << text << 0.0 << u"12%%"_s;
    QTest::newRow("comma not between digits") << u",12"_s << text << 0.0 << u",12"_s;
    // The lower end must come first; otherwise the cell is kept as text and the ends are not
    // swapped.
    QTest::newRow("range turned round") << u"2,000-1,000"_s << text << 0.0 << u"2,000-1,000"_s;
    QTest::newRow("sign alone") << u"+"_s << text << 0.0 << u"+"_s;
    QTest::newRow("unit alone") << u"万"_s << text << 0.0 << u"万"_s;
    // Too large for a double, so it stays text and no infinity reaches the sums.
    QTest::newRow("infinite") << u"1e999"_s << text << 0.0 << u"1e999"_s;
}

void TestExportValue::readsCells()
{
    QFETCH(QString, cell);
    QFETCH(int, kind);
    QFETCH(double, number);
    QFETCH(QString, shown);
    const ExportValue value = queyu::readExportValue(cell);
    QCOMPARE(int(value.kind), kind);
    // For the other kinds the 0.0 in the data only fills the column and is not compared.
    if (value.isNumber())
        QCOMPARE(value.number, number);
    QCOMPARE(value.shown, shown);
}

QTEST_GUILESS_MAIN(TestExportValue)
#include "TestExportValue.moc"
