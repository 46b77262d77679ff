/*
 * Checks that an imported table survives being saved to the history database and loaded again, and
 * that the same content is kept only once. One test walks a single import through its life: saved,
 * saved again under another file name, listed, loaded, compared and removed. The calls share one
 * database and one id, so each step relies on those before it.
 */
#include "ExportTable.h"
#include "HistoryFile.h"
#include "ImportStore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace queyu;

namespace {

// Mixes the kinds of cell that storing could blur: a missing value, an unreadable one, a range
// beside a plain number, and a text column.
ExportTable exampleTable()
{
    return exportTableOf({{u"统计时间：2026-12-01 ~ 2026-12-30"_s},
                             {u"搜索词"_s, u"搜索人气"_s, u"点击率"_s, u"价格带"_s, u"类目"_s},
                             {u"连衣裙女"_s, u"1,000"_s, u"12.5%"_s, u"1,000-2,000"_s, u"女装"_s},
                             {u"半身裙"_s, u"-"_s, u"abc"_s, u"50"_s, u"女装"_s}})
        .table;
}

} // namespace

class TestImportStore : public QObject
{
    Q_OBJECT
private slots:
    void keepsAndGivesBack();
};

void TestImportStore::keepsAndGivesBack()
{
    QTemporaryDir dir;
    SqliteDatabase db;
    HistoryFileRefusal refusal;
    QVERIFY2(HistoryFile::open(dir.filePath(u"h.sqlite3"_s), HistoryAccess::Write, &db, &refusal),
        qPrintable(refusal.message));
    ImportStore store(db);
    const ExportTable table = exampleTable();
    qint64 id = 0;
    // Starts as true, so the false checked below must have been set by save().
    bool existing = true;
    QVERIFY(store.save(u"词表.xlsx"_s, table, {u"连衣裙"_s}, &id, &existing).ok());
    QVERIFY(!existing);

    // The same content again, from another file: one import, with both names.
    qint64 again = 0;
    QVERIFY(store.save(u"词表 (1).csv"_s, table, {u"半身裙"_s}, &again, &existing).ok());
    QVERIFY(existing);
    QCOMPARE(again, id);
    QList<ImportInfo> imports;
    QVERIFY(store.list(&imports).ok());
    QCOMPARE(imports.size(), 1);
    // The first file name stays, and the second save only adds its root word to the names.
    QCOMPARE(imports.at(0).fileName, u"词表.xlsx"_s);
    QCOMPARE(imports.at(0).names, (QStringList{u"半身裙"_s, u"连衣裙"_s}));
    QCOMPARE(imports.at(0).period.from, u"2026-12-01"_s);
    QCOMPARE(imports.at(0).keywords, 2);

    // Read back as it was read from the file: the missing values missing, the range with its
    // middle and as written, the text column as text.
    ImportInfo info;
    ExportTable loaded;
    bool found = false;
    QVERIFY(store.load(id, &info, &loaded, &found).ok());
    QVERIFY(found);
    QCOMPARE(loaded.keywords, table.keywords);
    QCOMPARE(loaded.columns.size(), 4);
    QVERIFY(loaded.columns.at(3).text);
    QCOMPARE(loaded.columnOf(u"点击率"), 1);
    QCOMPARE(loaded.columns.at(1).role, ExportColumnRole::Share);
    QCOMPARE(loaded.value(0, 1).number, 0.125);
    QCOMPARE(loaded.value(0, 2).number, 1500.0);
    QCOMPARE(loaded.value(0, 2).shown, u"1,000-2,000"_s);
    QCOMPARE(loaded.value(0, 3).shown, u"女装"_s);
    QVERIFY(!loaded.value(1, 0).isNumber());
    QVERIFY(!loaded.value(1, 1).isNumber());
    // Equal hashes mean that storing lost nothing the hash covers.
    QCOMPARE(importHash(loaded), importHash(table));

    QVERIFY(store.remove(id, &found).ok());
    QVERIFY(found);
    // Removing an absent import is no error: the call succeeds and found tells that nothing was
    // there. Loading it behaves the same way.
    QVERIFY(store.remove(id, &found).ok());
    QVERIFY(!found);
    QVERIFY(store.load(id, &info, &loaded, &found).ok());
    QVERIFY(!found);
    // Emptied first, so that the entry listed earlier can't pass for one still stored.
    imports.clear();
    QVERIFY(store.list(&imports).ok());
    QVERIFY(imports.isEmpty());
}

QTEST_GUILESS_MAIN(TestImportStore)
#include "TestImportStore.moc"
