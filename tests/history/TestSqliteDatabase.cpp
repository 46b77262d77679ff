/*
 * Exercises the wrapper around SQLite on in-memory databases: how errors surface, how text is
 * bound and read back, and when a transaction takes effect. Failures travel as status values, so
 * the tests look at the status of the database call, the statement or the transaction right after
 * each step. Each test opens its own database and shares nothing with the others.
 */
#include "SqliteDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace queyu;

class TestSqliteDatabase : public QObject
{
    Q_OBJECT
private slots:
    void errorsCarrySqliteMessage();
    void textNullAndEmpty();
    void transactionRollsBackUnlessCommitted();
};

void TestSqliteDatabase::errorsCarrySqliteMessage()
{
    SqliteDatabase closed;
    // Without an open database, exec() reports a failing status and prepare() hands back an
    // invalid statement.
    QVERIFY(!closed.exec(QStringLiteral("SELECT 1")).ok());
    QVERIFY(!closed.prepare(QStringLiteral("SELECT 1")).isValid());

    SqliteDatabase db;
    QVERIFY(db.open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE).ok());
    SqliteStatement bad = db.prepare(QStringLiteral("SELECT * FROM missing"));
    QVERIFY(!bad.isValid());
    QCOMPARE(bad.status().code, SQLITE_ERROR);
    QVERIFY2(bad.status().message.contains(QStringLiteral("no such table: missing")),
        qPrintable(bad.status().message));
    // A statement that failed to prepare can still be called: stepping and binding just report
    // errors.
    QCOMPARE(bad.step(), SqliteStatement::Step::Error);
    QVERIFY(!bad.bind(1, qint64(1)).ok());

    QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (x INTEGER PRIMARY KEY)")).ok());
    QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")).ok());
    const SqliteStatus duplicate = db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    // This is SQLite's extended code; the primary code would be only SQLITE_CONSTRAINT, without
    // telling which constraint was broken.
    QCOMPARE(duplicate.code, SQLITE_CONSTRAINT_PRIMARYKEY);
    QVERIFY(duplicate.message.contains(QStringLiteral("UNIQUE constraint failed")));
    SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO t VALUES (1)"));
    QCOMPARE(insert.step(), SqliteStatement::Step::Error);
    QCOMPARE(insert.status().code, SQLITE_CONSTRAINT_PRIMARYKEY);

    // A value that could not be bound is never replaced by a stale one.
    SqliteStatement select = db.prepare(QStringLiteral("SELECT ?1"));
    QVERIFY(select.bind(1, qint64(7)).ok());
    // The statement has one parameter, so index 2 is out of range. The failed bind sticks: step()
    // refuses to run although ?1 holds 7, and the status stays that of the bind.
    QCOMPARE(select.bind(2, qint64(8)).code, SQLITE_RANGE);
    QCOMPARE(select.step(), SqliteStatement::Step::Error);
    QCOMPARE(select.status().code, SQLITE_RANGE);

    QTemporaryDir dir;
    SqliteDatabase missing;
    // The flags lack SQLITE_OPEN_CREATE and the directory does not exist, so opening must fail and
    // leave the object closed.
    QVERIFY(
        !missing.open(dir.filePath(QStringLiteral("no/such/file")), SQLITE_OPEN_READWRITE).ok());
    QVERIFY(!missing.isOpen());
}

void TestSqliteDatabase::textNullAndEmpty()
{
    SqliteDatabase db;
    QVERIFY(db.open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE).ok());
    SqliteStatement select = db.prepare(QStringLiteral("SELECT ?1, ?1 IS NULL, length(?1)"));
    // A null string, an empty one that is not null, and one with a zero character inside, which
    // survives only if the length is passed along both ways.
    const QList<QString> values{QString(), QLatin1String(""), QStringLiteral("枸杞子\u0000x")};
    for (const QString &value : values) {
        QVERIFY(select.bind(1, value).ok());
        QCOMPARE(select.step(), SqliteStatement::Step::Row);
        QCOMPARE(select.columnText(0), value);
        // QString's == treats null and empty as equal, so the comparison above cannot separate the
        // first two values; this one does.
        QCOMPARE(select.columnText(0).isNull(), value.isNull());
        QCOMPARE(select.columnIsNull(0), value.isNull());
        // SQLite refuses to bind to a statement that has been stepped and not reset, so the next
        // round needs this.
        select.reset();
    }
}

void TestSqliteDatabase::transactionRollsBackUnlessCommitted()
{
    SqliteDatabase db;
    QVERIFY(db.open(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE).ok());
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (x)")).ok());
    const auto rows = [&] {
        SqliteStatement count = db.prepare(QStringLiteral("SELECT count(*) FROM t"));
        count.step();
        return count.columnInt64(0);
    };
    {
        SqliteTransaction transaction(db);
        QVERIFY(transaction.status().ok());
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")).ok());
    }
    QCOMPARE(rows(), 0);
    {
        SqliteTransaction transaction(db);
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")).ok());
        QVERIFY(transaction.commit().ok());
        // The count of the last INSERT is still readable after the commit.
        QCOMPARE(db.changes(), 1);
    }
    QCOMPARE(rows(), 1);
    // A transaction that could not begin (one is open already) cannot commit.
    QVERIFY(db.exec(QStringLiteral("BEGIN")).ok());
    SqliteTransaction nested(db);
    QVERIFY(!nested.status().ok());
    QVERIFY(!nested.commit().ok());
    // This succeeds only while the outer transaction is open, so the refused commit above did not
    // end it.
    QVERIFY(db.exec(QStringLiteral("ROLLBACK")).ok());
}

QTEST_GUILESS_MAIN(TestSqliteDatabase)
#include "TestSqliteDatabase.moc"
