/*
 * Checks adding words to a word list file on disk. Each test works in a temporary folder of its
 * own, calls appendToWordListFile(), then compares both the words reported as added and the raw
 * bytes of the file. Comparing bytes shows that comments, blank lines and line ends already there
 * survive, which reading the file back as a list would hide.
 */
#include "WordListAppend.h"

#include "WordList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace queyu;
using namespace Qt::StringLiterals;

namespace {

// Gives an empty array both for an empty file and for one that can't be opened, so it proves
// something only against bytes that are not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check in here returns from this helper only: the test is marked as failed, but its
// caller runs on. The file is closed, and so flushed, when the helper ends, before the code under
// test opens it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestWordListAppend : public QObject
{
    Q_OBJECT

private slots:
    void appendsAfterTheLinesKept_data();
    void appendsAfterTheLinesKept();
    void makesAMissingFile();
    void refusesAFileItCannotRead();
};

void TestWordListAppend::appendsAfterTheLinesKept_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("added");
    QTest::newRow("comments and blank lines kept")
        << "# my words\n\n斯凯奇\n"_ba << QStringList{u"鸾翎"_s}
        << "# my words\n\n斯凯奇\n鸾翎\n"_ba << QStringList{u"鸾翎"_s};
    // A line end has to go in before the new word, or the two would run together as 斯凯奇鸾翎.
    QTest::newRow("no line end at the end")
        << "斯凯奇"_ba << QStringList{u"鸾翎"_s} << "斯凯奇\n鸾翎\n"_ba << QStringList{u"鸾翎"_s};
    // Of five words given, one is added. ｘｌ码 has the same normal form as the XL码 in the file, the
    // second 鸾翎 is a repeat, the blank holds no word, and #注 would read back as a comment. The old
    // line keeps its capitals.
    QTest::newRow("words it has, in another spelling, and repeats left out")
        << "XL码\n"_ba << QStringList{u"ｘｌ码"_s, u"鸾翎"_s, u"鸾翎"_s, u"  "_s, u"#注"_s}
        << "XL码\n鸾翎\n"_ba << QStringList{u"鸾翎"_s};
    // With nothing to add, even the CRLF line ends stay byte for byte.
    QTest::newRow("nothing new: unchanged") << "# x\r\n斯凯奇\r\n"_ba << QStringList{u"斯凯奇"_s}
                                            << "# x\r\n斯凯奇\r\n"_ba << QStringList();
    // 斯凯奇 in GBK: written again in UTF-8, the comment kept.
    QTest::newRow("gbk file") << "#\xd7\xa2\n\xcb\xb9\xbf\xad\xc6\xe6\n"_ba
                              << QStringList{u"鸾翎"_s} << "#注\n斯凯奇\n鸾翎\n"_ba
                              << QStringList{u"鸾翎"_s};
}

void TestWordListAppend::appendsAfterTheLinesKept()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, words);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, added);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"user-dict.txt"_s);
    write(path, before);
    const WordListAppending appending = appendToWordListFile(path, words);
    QVERIFY2(appending.error.isEmpty(), qPrintable(appending.error));
    QCOMPARE(appending.added, added);
    QCOMPARE(contents(path), after);
}

void TestWordListAppend::makesAMissingFile()
{
    QTemporaryDir dir;
    // The folder new doesn't exist yet either: QTemporaryDir makes only its own folder, so the
    // append has to create the one in between.
    const QString path = dir.filePath(u"new/user-dict.txt"_s);
    const WordListAppending appending = appendToWordListFile(path, {u"鸾翎"_s, u"雀羽杯"_s});
    QVERIFY2(appending.error.isEmpty(), qPrintable(appending.error));
    QCOMPARE(contents(path), "鸾翎\n雀羽杯\n"_ba);
    QVERIFY(readWordListFile(path).list->contains(u"雀羽杯"_s));
}

void TestWordListAppend::refusesAFileItCannotRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"user-dict.txt"_s);
    // The second line is neither UTF-8 nor GBK. Such a file must be left as it was, since writing
    // it again could lose the user's words; the last comparison of bytes checks that.
    const QByteArray damaged = "斯凯奇\n\xff\xfe\xff\n"_ba;
    write(path, damaged);
    const WordListAppending appending = appendToWordListFile(path, {u"鸾翎"_s});
    QVERIFY(appending.added.isEmpty());
    QVERIFY(appending.error.contains(u"user-dict.txt"_s));
    QCOMPARE(contents(path), damaged);
    // A folder where the file should be.
    QVERIFY(!appendToWordListFile(dir.path(), {u"鸾翎"_s}).error.isEmpty());
}

QTEST_GUILESS_MAIN(TestWordListAppend)
#include "TestWordListAppend.moc"
