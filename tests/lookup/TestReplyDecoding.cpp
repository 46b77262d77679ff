#include "ReplyDecoding.h"

#include <QTest>

using namespace queyu;

class TestReplyDecoding : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
};

void TestReplyDecoding::decode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    const QByteArray gouqiUtf8 = QString::fromUtf8("枸杞子").toUtf8();
    const QByteArray gouqiGbk("\xe8\xdb\xe8\xbd\xd7\xd3");
    QTest::newRow("utf-8") << gouqiUtf8 << QByteArray("text/html; charset=utf-8")
                           << QString::fromUtf8("枸杞子");
    QTest::newRow("quoted upper-case name")
        << gouqiUtf8 << QByteArray("text/plain;CHARSET=\"UTF-8\"") << QString::fromUtf8("枸杞子");
    QTest::newRow("gbk") << gouqiGbk << QByteArray("text/javascript; charset=gbk")
                         << QString::fromUtf8("枸杞子");
    QTest::newRow("gb18030") << gouqiGbk << QByteArray("text/plain; charset=GB18030")
                             << QString::fromUtf8("枸杞子");
    // The legacy charsets servers still send; decoded by the system's code pages where Qt has no
    // decoder of its own.
    const auto charsetRow = [](const char *charset, const QByteArray &body, const char *text) {
        QTest::newRow(charset) << body << QByteArray("text/plain; charset=") + charset
                               << QString::fromUtf8(text);
    };
    charsetRow("GB2312", "\xe8\xdb\xe8\xbd\xd7\xd3", "枸杞子");
    charsetRow("gb18030", "\x81\x30\x84\x36\xa2\xe3\xe8\xdb", "¥€枸");
    charsetRow("Big5", "\xac\x65\xa7\xfb\xa4\x6c", "枸杞子");
    charsetRow(
        "Shift_JIS", "\x93\xfa\x96\x7b\x8c\xea\x83\x65\x83\x4c\x83\x58\x83\x67", "日本語テキスト");
    charsetRow("EUC-JP", "\xc6\xfc\xcb\xdc\xb8\xec", "日本語");
    charsetRow("EUC-KR", "\xc7\xd1\xb1\xb9\xbe\xee", "한국어");
    charsetRow("windows-1251", "\xcf\xf0\xe8\xe2\xe5\xf2", "Привет");
    charsetRow("windows-1252", "\x80\x85\x9c", "€…œ");
    charsetRow("ISO-8859-2", "\xa3\xf3\x64\xbc", "Łódź");
    charsetRow("iso-8859-15", "\xa4\xbc", "€Œ");
    charsetRow("KOI8-R", "\xf0\xd2\xc9\xd7\xc5\xd4", "Привет");
    QTest::newRow("none declared is Latin-1")
        << QByteArray("a\xe9\xff") << QByteArray("text/plain") << QString::fromUtf8("aéÿ");
    QTest::newRow("utf-8 undeclared, no content type")
        << gouqiUtf8 << QByteArray() << QString::fromUtf8("枸杞子");
    QTest::newRow("utf-8 undeclared, text/plain")
        << gouqiUtf8 << QByteArray("text/plain") << QString::fromUtf8("枸杞子");
    QTest::newRow("utf-8 undeclared, html without meta") << QByteArray("<p>")
            + gouqiUtf8 << QByteArray("text/html") << QString::fromUtf8("<p>枸杞子");
    QTest::newRow("utf-8 undeclared, javascript")
        << QByteArray("{\"result\":[[\"") + gouqiUtf8 + "\",\"1\"]]}"
        << QByteArray("text/javascript") << QString::fromUtf8("{\"result\":[[\"枸杞子\",\"1\"]]}");
    QTest::newRow("ascii undeclared")
        << QByteArray("a,1\r\n") << QByteArray() << QString("a,1\r\n");
    QTest::newRow("empty body") << QByteArray() << QByteArray("text/plain") << QString();
    QTest::newRow("gbk undeclared is Latin-1")
        << gouqiGbk << QByteArray("text/plain") << QString::fromLatin1(gouqiGbk);
    QTest::newRow("utf-8 cut short at the end is Latin-1")
        << gouqiUtf8.first(8) << QByteArray() << QString::fromLatin1(gouqiUtf8.first(8));
    QTest::newRow("overlong sequence is Latin-1")
        << QByteArray("a\xc0\xaf") << QByteArray() << QString::fromLatin1("a\xc0\xaf");
    QTest::newRow("encoded surrogate is Latin-1")
        << QByteArray("\xed\xa0\x80") << QByteArray() << QString::fromLatin1("\xed\xa0\x80");
    QTest::newRow("one bad byte after utf-8 makes it all Latin-1")
        << gouqiUtf8 + "\xff" << QByteArray() << QString::fromLatin1(gouqiUtf8 + "\xff");
    QTest::newRow("unknown name, invalid utf-8, is Latin-1")
        << QByteArray("\xe9") << QByteArray("text/plain; charset=x-nonsense")
        << QString::fromUtf8("é");
    QTest::newRow("unknown name, valid utf-8, is UTF-8")
        << gouqiUtf8 << QByteArray("text/plain; charset=x-nonsense") << QString::fromUtf8("枸杞子");
    QTest::newRow("declared Latin-1 wins over valid utf-8")
        << gouqiUtf8 << QByteArray("text/plain; charset=iso-8859-1")
        << QString::fromLatin1(gouqiUtf8);
    QTest::newRow("json without charset, invalid utf-8, is Latin-1")
        << QByteArray("\"\xe9\"") << QByteArray("application/json") << QString::fromUtf8("\"é\"");
    QTest::newRow("json without charset is UTF-8")
        << gouqiUtf8 << QByteArray("application/json") << QString::fromUtf8("枸杞子");
    QTest::newRow("+json without charset is UTF-8")
        << gouqiUtf8 << QByteArray("application/problem+json") << QString::fromUtf8("枸杞子");
    QTest::newRow("json declaring gbk")
        << gouqiGbk << QByteArray("application/json; charset=gbk") << QString::fromUtf8("枸杞子");
    QTest::newRow("invalid utf-8 becomes U+FFFD") << QByteArray("a\xff"
                                                                "b")
                                                  << QByteArray("text/plain; charset=utf-8")
                                                  << QString::fromUtf8("a\xEF\xBF\xBD"
                                                                       "b");
    QTest::newRow("byte order mark dropped, utf-8 declared")
        << QByteArray("\xEF\xBB\xBF") + gouqiUtf8 << QByteArray("application/json; charset=utf-8")
        << QString::fromUtf8("枸杞子");
    QTest::newRow("byte order mark dropped, undeclared")
        << QByteArray("\xEF\xBB\xBF") + gouqiUtf8 << QByteArray() << QString::fromUtf8("枸杞子");
    QTest::newRow("byte order mark kept inside")
        << gouqiUtf8 + "\xEF\xBB\xBF" << QByteArray("text/plain; charset=utf-8")
        << QString::fromUtf8("枸杞子\xEF\xBB\xBF");
    QTest::newRow("html meta charset")
        << QByteArray("<html><head><meta charset=\"gbk\"></head>") + gouqiGbk
        << QByteArray("text/html")
        << QString::fromUtf8("<html><head><meta charset=\"gbk\"></head>枸杞子");
    QTest::newRow("html http-equiv")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">")
            + gouqiUtf8
        << QByteArray("text/html")
        << QString::fromUtf8(
               "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">枸杞子");
    // The charset comes from the first "charset=" that stands as a word inside a <meta> tag.
    QTest::newRow("html meta, later attribute and tag")
        << QByteArray("<meta name=x><META xcharset=utf-8 data-charset = 'gbk'>") + gouqiGbk
        << QByteArray("text/html")
        << QString::fromUtf8("<meta name=x><META xcharset=utf-8 data-charset = 'gbk'>枸杞子");
    QTest::newRow("html metadata is no meta")
        << QByteArray("<metadata charset=gbk>") + gouqiUtf8 << QByteArray("text/html")
        << QString::fromUtf8("<metadata charset=gbk>枸杞子");
    QTest::newRow("html charset outside the tag")
        << QByteArray("<meta name=x> charset=gbk ") + gouqiUtf8 << QByteArray("text/html")
        << QString::fromUtf8("<meta name=x> charset=gbk 枸杞子");
    QTest::newRow("html meta never closed")
        << QByteArray("<meta <meta\tcharset=\"\tgbk") + gouqiGbk << QByteArray("text/html")
        << QString::fromUtf8("<meta <meta\tcharset=\"\tgbk枸杞子");
    QTest::newRow("meta ignored outside html")
        << QByteArray("<meta charset=utf-8>\xe9") << QByteArray("text/plain")
        << QString::fromUtf8("<meta charset=utf-8>é");
    QTest::newRow("header charset wins over meta")
        << QByteArray("<meta charset=gbk>") + gouqiUtf8 << QByteArray("text/html; charset=utf-8")
        << QString::fromUtf8("<meta charset=gbk>枸杞子");
}

void TestReplyDecoding::decode()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    QCOMPARE(decodeReplyBody(body, contentType), text);

    // The same text, kept in UTF-8 where it is UTF-8: the body's own bytes, not a copy.
    const ReplyText kept = replyText(body, contentType);
    QCOMPARE(kept.toString(), text);
    // Kept bytes must equal the text's UTF-8 and also be the body's own. A body whose bad bytes
    // became U+FFFD cannot meet both, so it must come back with isUtf8 false.
    if (kept.isUtf8) {
        QCOMPARE(kept.utf8, text.toUtf8());
        // A body with a leading byte order mark is left out, since its text starts three bytes
        // further in.
        if (!body.startsWith("\xEF\xBB\xBF"))
            QCOMPARE(kept.utf8.constData(), body.constData());
    }
    // Lower-casing lets the quoted upper-case row match too. The check goes one way only: valid
    // UTF-8 declared in the header must be kept as it is, while for other bodies isUtf8 may be
    // either.
    const bool utf8ByDeclaration = contentType.toLower().contains("charset=utf-8")
        || contentType.toLower().contains("charset=\"utf-8\"");
    if (utf8ByDeclaration && body.isValidUtf8())
        QVERIFY(kept.isUtf8);
}

QTEST_GUILESS_MAIN(TestReplyDecoding)
#include "TestReplyDecoding.moc"
