/*
 * Round-trips lists of keyword ids and counts through ListingEncoder and ListingDecoder, pins the
 * encoded sizes, and feeds the decoder broken and random bytes. Test rows pass through encoded(),
 * which appends entries in order, or are built byte by byte where damage is wanted. A decoder is
 * driven by next(): true makes one keyword's values readable, while false means either a clean end
 * or damage, which isDamaged() tells apart.
 */
#include "ListingBlob.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>

using namespace queyu;

// An answer's keywords as the history keeps them in one blob.
class TestListingBlob : public QObject
{
    Q_OBJECT
private slots:
    void readsBackWhatWasWritten_data();
    void readsBackWhatWasWritten();
    void keepsNumbersShort();
    void refusesDamagedBytes_data();
    void refusesDamagedBytes();
    void readsAnyBytesWithoutHarm();
};

namespace {

// One keyword to encode; a null and an empty count both stand for no count.
struct Entry
{
    qint64 id;
    QString count;
};

QByteArray encoded(const QList<Entry> &entries)
{
    ListingEncoder encoder;
    for (const Entry &entry : entries)
        encoder.append(entry.id, entry.count);
    return encoder.bytes();
}

} // namespace

void TestListingBlob::readsBackWhatWasWritten_data()
{
    QTest::addColumn<QString>("count"); // empty: read back as no count
    QTest::newRow("none") << QString();
    QTest::newRow("empty: none") << QStringLiteral("");
    QTest::newRow("zero") << QStringLiteral("0");
    QTest::newRow("number") << QStringLiteral("1200");
    // Still below 2^63, about 9.22e18, so it fits a qint64. The 19 nines below fit only an
    // unsigned 64-bit number, and 20 nines fit neither.
    QTest::newRow("18 digits") << QStringLiteral("999999999999999999");
    // Texts that are not QString::number()'s come back as written.
    QTest::newRow("19 digits") << QStringLiteral("9999999999999999999");
    QTest::newRow("20 digits, past 64 bits") << QStringLiteral("99999999999999999999");
    QTest::newRow("leading zero") << QStringLiteral("007");
    QTest::newRow("two zeros") << QStringLiteral("00");
    QTest::newRow("sign") << QStringLiteral("-3");
    QTest::newRow("plus") << QStringLiteral("+3");
    QTest::newRow("decimal") << QStringLiteral("1.5");
    QTest::newRow("Chinese") << QStringLiteral("1万+");
    // QChar::isDigit() accepts these too, yet they must not come back as ASCII "12".
    QTest::newRow("full-width digits") << QStringLiteral("１２");
    QTest::newRow("blank") << QStringLiteral(" ");
    // 300 characters need a length above 127, more than one 7-bit varint byte can hold.
    QTest::newRow("long text") << QString(300, u'量');
}

void TestListingBlob::readsBackWhatWasWritten()
{
    QFETCH(QString, count);
    // The count between others, with ids at the ends of the range.
    const QList<Entry> entries{{std::numeric_limits<qint64>::min(), QStringLiteral("5")},
        {-1, count}, {std::numeric_limits<qint64>::max(), QString()}, {0, count}};
    const QByteArray bytes = encoded(entries);
    ListingDecoder decoder(bytes);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QVERIFY(decoder.next());
        // position() counts from 1: it is 1 after the first next().
        QCOMPARE(decoder.position(), i + 1);
        QCOMPARE(decoder.textId(), entries[i].id);
        const QString expected = entries[i].count.isEmpty() ? QString() : entries[i].count;
        QCOMPARE(decoder.count(), expected);
        // QCOMPARE treats a null and an empty QString as equal, so nullness needs its own check.
        QCOMPARE(decoder.count().isNull(), expected.isNull());
    }
    QVERIFY(!decoder.next());
    QVERIFY(!decoder.isDamaged());
}

void TestListingBlob::keepsNumbersShort()
{
    // A keyword with a count of a few digits takes 10 bytes: the id and the count's varint.
    QCOMPARE(encoded({{1, QStringLiteral("1200")}}).size(), 10);
    // Eight bytes of id plus one for the count; a missing count also takes one byte, so no keyword
    // is shorter than 9.
    QCOMPARE(encoded({{1, QStringLiteral("9")}}).size(), 9);
    QCOMPARE(encoded({{1, QString()}}).size(), 9);
    QCOMPARE(encoded({}).size(), 0);
    // Zero bytes are a valid empty list, not a truncated one.
    ListingDecoder empty{QByteArrayView()};
    QVERIFY(!empty.next());
    QVERIFY(!empty.isDamaged());
}

void TestListingBlob::refusesDamagedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("readable"); // keywords read before the damage
    const QByteArray one = encoded({{7, QStringLiteral("1万+")}});
    QTest::newRow("id cut short") << QByteArray(5, '\1') << 0;
    // Eight bytes make a whole id, so the damage is the missing varint after it.
    QTest::newRow("no count") << QByteArray(8, '\1') << 0;
    QTest::newRow("count's text cut short") << one.left(one.size() - 1) << 0;
    // The first keyword is intact and is still delivered; the second keeps its id and one byte
    // more, but loses its text.
    QTest::newRow("second keyword cut short") << one + one.left(9) << 1;
    QTest::newRow("varint never ends") << QByteArray(8, '\1') + QByteArray(12, '\xff') << 0;
    // Ten 7-bit groups carry 70 bits. The tenth starts at bit 63, so only its lowest bit fits, and
    // 0x7f sets all seven.
    QTest::newRow("varint past 64 bits")
        << QByteArray(8, '\1') + QByteArray(9, '\xff') + QByteArray(1, '\x7f') << 0;
    QTest::newRow("text longer than the blob")
        << QByteArray(8, '\1') + QByteArray("\xfe\xff\xff\xff\xff\xff\xff\xff\xff\x01", 10) << 0;
}

void TestListingBlob::refusesDamagedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, readable);
    ListingDecoder decoder(bytes);
    int read = 0;
    while (decoder.next())
        ++read;
    QCOMPARE(read, readable);
    QVERIFY(decoder.isDamaged());
    QVERIFY(!decoder.next()); // and stays so
}

void TestListingBlob::readsAnyBytesWithoutHarm()
{
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(64)), '\0');
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        ListingDecoder decoder(bytes);
        int read = 0;
        while (decoder.next()) {
            (void)decoder.count();
            ++read;
        }
        // Each keyword uses up at least 9 bytes, so 63 bytes yield at most 7; a higher number
        // would mean reading past the end or not advancing.
        QVERIFY(read <= bytes.size() / 9);
    }
}

QTEST_GUILESS_MAIN(TestListingBlob)
#include "TestListingBlob.moc"
