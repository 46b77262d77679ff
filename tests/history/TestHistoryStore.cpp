/*
 * Drives the history store against real SQLite files in a temporary folder: opening and refusing
 * files, recording and reading back, bringing older formats up to date, and behaviour under locks,
 * killed processes, damage and files swapped underneath. A typical test opens a store, records
 * through its writer, then checks the result twice: through the reader, and through scalar(),
 * whose separate connection sees committed data alone. Where a file is to be copied, truncated or
 * edited, the store is closed first, because SQLite folds its log into the file when the last
 * connection closes. Some tests start a helper program as a second process.
 */
#include "HistoryStore.h"
#include "HistoryTexts.h"
#include "JsonReading.h"
#include "RunLock.h"
#include "RunSelector.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <filesystem>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

using namespace queyu;
using namespace std::chrono_literals;

namespace {

// An answer that succeeded: status 200 and no failure set. An empty list makes an answered query
// without keywords, which the history tells apart from a failed one.
QueryResult answered(const SuggestionList &suggestions)
{
    QueryResult result;
    result.httpStatus = 200;
    result.suggestions = suggestions;
    return result;
}

// A query that got no usable answer. The status stays 0 unless the failure came with an HTTP
// reply, as with the 503 in recordsAndReadsBack().
QueryResult failed(QueryFailure failure, int httpStatus = 0)
{
    QueryResult result;
    result.failure = failure;
    result.httpStatus = httpStatus;
    result.message = QStringLiteral("failed");
    return result;
}

// Fixed UTC times keep the tests free of the clock and the local time zone. The day must be 1 to
// 31 and the hour 0 to 23, or the result is an invalid QDateTime.
QDateTime at(int day, int hour = 8)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC);
}

// The first column of the first row of sql, run on its own connection to path.
QString scalar(const QString &path, const QString &sql)
{
    // Declared before the statement so that it is destroyed after it: a statement has to be
    // finalized before its connection closes. Problems come back as text in angle brackets, so a
    // failed comparison prints the reason where the value should be.
    SqliteDatabase db;
    if (!db.open(path, SQLITE_OPEN_READONLY).ok())
        return QStringLiteral("<cannot open>");
    SqliteStatement statement = db.prepare(sql);
    // A query that yields no row ends here too, so callers ask for something that gives one, such
    // as count(*).
    if (statement.step() != SqliteStatement::Step::Row)
        return QStringLiteral("<error: %1>").arg(statement.status().message);
    return statement.columnText(0);
}

// A file that cannot be opened reads as an empty array. A missing file and an empty one therefore
// compare equal, and a test that must tell them apart also asks whether the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A slot whose name ends in _data supplies the rows for the test named before the suffix, and that
// test then runs once per row, with a fresh init() each time. Helpers stay outside the slots
// section, or Qt Test would run them as tests.
class TestHistoryStore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void opensNewStore_data();
    void opensNewStore();
    void refusesFileUntouched_data();
    void refusesFileUntouched();
    void refusesPlace_data();
    void refusesPlace();
    void opensToRead_data();
    void opensToRead();
    void readsAFileNoLogCanBeMadeBeside();
    void refusesWhatIsNotAFile_data();
    void refusesWhatIsNotAFile();
    void recognisesTheHistoryFile_data();
    void recognisesTheHistoryFile();
    void refusesCompanionThatIsNotAFile_data();
    void refusesCompanionThatIsNotAFile();
    void refusesToRecordAFileOfTwoNames();
    void callsATruncatedFileDamaged_data();
    void callsATruncatedFileDamaged();
    void recordsAndReadsBack();
    void keepsWhatTheOutputShows();
    void recordsPendingAnswerAsWhole();
    void recordsQueriesTogether();
    void textsSharingAHashStayApart_data();
    void textsSharingAHashStayApart();
    void findsRuns();
    void selectsRunsByPlannedNames();
    void runLockTellsRunningFromKilled();
    void resumesUnfinishedRun();
    void previousKeywords();
    void diffsStoredRuns();
    void recordsRefusals();
    void readsOlderFormat_data();
    void readsOlderFormat();
    void bringsLargeOlderFileUpToDate_data();
    void bringsLargeOlderFileUpToDate();
    void committedBatchesSurviveKill();
    void twoProcessesRecordAtOnce();
    void reportsBusyWrite();
    void reportsRemovedFile();
    void reportsDamageAsDamage_data();
    void reportsDamageAsDamage();
    void keepsItsLogFromAFileInItsPlace_data();
    void keepsItsLogFromAFileInItsPlace();
    void closingOnAMovedFileLeavesTheNewLogAlone();
    void dropsQueriesOfUnknownRun();

private:
    // Takes names relative to the test's folder. QTemporaryDir turns an absolute path down, so the
    // tests whose rows hold paths such as /dev/null build theirs with QDir instead.
    QString filePath(const QString &name = QStringLiteral("history.sqlite3")) const
    {
        return m_dir->filePath(name);
    }
    // Opens the history at the default place and creates it when it is missing. A failure gives
    // null and prints the reason as a warning; callers check the pointer before they use it.
    std::unique_ptr<HistoryStore> openStore()
    {
        QString error;
        std::unique_ptr<HistoryStore> store = HistoryStore::open(filePath(), &error);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

    // The runs' ids, in order.
    static QList<qint64> ids(const QList<RunInfo> &runs)
    {
        QList<qint64> list;
        for (const RunInfo &run : runs)
            list.append(run.id);
        return list;
    }

    // The folder of the current test. Replacing it in init() deletes the previous one with its
    // files, and the last goes with the test object. Stores are locals of the tests, so they are
    // closed by then.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test function, so no test runs without its folder.
    QVERIFY(m_dir->isValid());
}

void TestHistoryStore::opensNewStore_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("emptyFileFirst");
    // Neither a nor b exists, so the opening has to make both folders before the file.
    QTest::newRow("missing file in missing folders") << "a/b/history.sqlite3" << false;
    QTest::newRow("empty file") << "history.sqlite3" << true;
}

void TestHistoryStore::opensNewStore()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, emptyFileFirst);
    const QString path = filePath(relativePath);
    // Opening for writing is enough to leave a file of zero bytes. Such a file counts as a new
    // history, unlike a foreign file with content, which refusesFileUntouched() covers.
    if (emptyFileFirst) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
    QVERIFY2(store, qPrintable(error));
    QCOMPARE(store->path(), path);
    // A failed read would also give an empty list; the empty lastError() is what shows that the
    // table was there and held no runs.
    QVERIFY(RunSelector(store->reader()).runsOf({QStringLiteral("x")}).isEmpty());
    QCOMPARE(store->reader().lastError(), QString());
    // SQLite keeps the WAL mode in the file itself, so another connection sees it without having
    // set it.
    QCOMPARE(scalar(path, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    QCOMPARE(scalar(path, QStringLiteral("PRAGMA user_version")),
        QString::number(HistoryFile::schemaVersion()));
    // Closes the file before the second opening, which then starts from what is on disk. The store
    // that opening returns is a temporary and closes at the end of its statement.
    store.reset();
    // Opening again finds the same, up-to-date file.
    QVERIFY(HistoryStore::open(path));
}

void TestHistoryStore::refusesFileUntouched_data()
{
    QTest::addColumn<QString>("sql"); // builds an SQLite file when not empty
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray random(4096, '\0');
    // The fixed seed gives the same bytes at each run, so a failure can be repeated. fillRange()
    // counts 32-bit words: 4096 bytes are 1024 of them.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("random bytes") << QString() << random << "is not a history database";
    QTest::newRow("text file") << QString() << QByteArray("枸杞子\n红枣\n")
                               << "is not a history database";
    // The length is given because the header ends in a zero byte: 15 characters and the NUL make
    // 16. The beginning thus passes for SQLite's, and the refusal has to come from what follows.
    QTest::newRow("SQLite header, garbage after")
        << QString() << QByteArray("SQLite format 3\0", 16) + random << "is not a history database";
    QTest::newRow("newer format") << "PRAGMA user_version = 99; CREATE TABLE future (x);"
                                  << QByteArray()
                                  << "was written by a newer version of the program";
    // Being in WAL mode, this file invites SQLite to make a log and shared memory beside it as
    // soon as it is read. The listing of the folder afterwards shows whether any were left.
    QTest::newRow("newer format, WAL")
        << "PRAGMA journal_mode = WAL; PRAGMA user_version = 9; CREATE TABLE future (x);"
        << QByteArray() << "was written by a newer version of the program";
    // With this application_id set, the file is reported as having an unknown format; the contacts
    // database further down sets none and is reported as no history at all.
    QTest::newRow("unknown format")
        << "PRAGMA application_id = 1364809808; PRAGMA user_version = -1; CREATE TABLE x (y);"
        << QByteArray() << "is of an unknown format (format -1)";
    // Here user_version is 0, the value SQLite gives a new file. The table it holds is what sets
    // it apart from an empty file that may be filled.
    QTest::newRow("another program's database")
        << "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('a');" << QByteArray()
        << "is not a history database";
}

void TestHistoryStore::refusesFileUntouched()
{
    QFETCH(QString, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = filePath();
    if (!sql.isEmpty()) {
        // This connection closes at the end of the block. For the WAL row that folds the log into
        // the file and removes it, so the snapshot taken below has the whole content in one file.
        SqliteDatabase db;
        QVERIFY(db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        QVERIFY(db.exec(sql).ok());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Sets the file's time three days back. A rewrite, even one with identical bytes, would move
    // it to the present and show.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile file(path);
        // Opened for reading and writing because WriteOnly alone would truncate the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readAll(path);
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    QString error;
    QVERIFY(!HistoryStore::open(path, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY2(error.contains(path), qPrintable(error));
    // The message has to stay on one line, also when the reason for the refusal comes from SQLite.
    QVERIFY(!error.contains(QLatin1Char('\n')));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), old);
    // Compares the names in the folder, so a log, lock or journal left behind by the refused
    // opening fails the test.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
}

void TestHistoryStore::refusesPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << "folder"
                              << "is a folder";
    // The parent of this path is a plain file, so the folder it needs cannot be made.
    QTest::newRow("under a file") << "file/history.sqlite3"
                                  << "cannot be created";
#ifdef Q_OS_LINUX
    // The kernel lets nobody create files in /proc, root included, so the row also holds where
    // tests run as root.
    QTest::newRow("where no file can be made") << "/proc/queyu-history.sqlite3"
                                               << "cannot be opened";
#endif
}

void TestHistoryStore::refusesPlace()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QFile file(filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // absoluteFilePath() leaves a path that is already absolute as it is, which the /proc row
    // relies on.
    const QString full = QDir(m_dir->path()).absoluteFilePath(path);

    QString error;
    QVERIFY(!HistoryStore::open(full, &error));
    QVERIFY2(error.contains(message) && error.contains(full), qPrintable(error));
    // The places that stood in the way are left alone: the file is still empty and nothing was put
    // into the folder.
    QCOMPARE(QFileInfo(filePath(QStringLiteral("file"))).size(), 0);
    QVERIFY(QDir(filePath(QStringLiteral("folder"))).isEmpty());
}

void TestHistoryStore::opensToRead_data()
{
    // A null array stands for no file and an empty one for a file of zero bytes; QByteArray() and
    // QByteArray("") differ in isNull() alone. The words "history" and "read-only" are markers for
    // the test and are not written to the file.
    QTest::addColumn<QByteArray>("contents"); // null: no file
    QTest::addColumn<bool>("noHistory");
    QTest::newRow("missing file") << QByteArray() << true;
    QTest::newRow("empty file") << QByteArray("") << true;
    QTest::newRow("a history") << QByteArray("history") << false;
    QTest::newRow("a history, write-protected") << QByteArray("read-only") << false;
}

void TestHistoryStore::opensToRead()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, noHistory);
    const QString path = filePath();
    qint64 run = 0;
    if (contents == "history" || contents == "read-only") {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        run = store->writer().beginRun(RunKind::Mining, {"a"}, {}, {}, at(1));
        QVERIFY(store->writer().recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
        QVERIFY(store->writer().endRun(run, RunStatus::Finished));
    } else if (!contents.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The store above is closed by now, so its content is in the main file and write protection
    // cuts nothing off.
    if (contents == "read-only")
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3).addMSecs(-123);
    // The write-protected file is passed over because it could not be opened for writing. Its own
    // modification time serves for the comparison below.
    if (QFile::exists(path) && contents != "read-only") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readAll(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
    // The refusal separates two cases for the caller: a missing or empty file simply holds no
    // history yet, while other refusals, such as those of refusesWhatIsNotAFile(), leave noHistory
    // false.
    QCOMPARE(!reader, noHistory);
    QCOMPARE(refusal.noHistory, noHistory);
    if (reader) {
        const QList<RunInfo> runs = RunSelector(*reader).runsOf({"a"});
        QCOMPARE(ids(runs), QList<qint64>{run});
        QCOMPARE(runs[0].keywords, 1);
        QCOMPARE(reader->lastError(), QString());
    } else {
        QVERIFY2(refusal.message.contains(path), qPrintable(refusal.message));
    }
    // Closed before the folder is compared, since an open reader may have a log and shared memory
    // beside the file.
    reader.reset();
    // Nothing was created or changed.
    QCOMPARE(QFile::exists(path), !contents.isNull());
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    // Nor made beside it: the log and shared memory of the reading went with the reader.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
    // Gives the owner write access again: Windows does not delete a write-protected file, and the
    // temporary folder has to go at the end.
    if (contents == "read-only")
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file in a write-protected folder or on a read-only mount (root is held back by neither: a
// log whose place cannot be made stands in for them).
void TestHistoryStore::readsAFileNoLogCanBeMadeBeside()
{
#ifndef Q_OS_UNIX
    QSKIP("a symbolic link stands in for the place no log can be made");
#else
    // Recorded in a block of its own so that the store closes and takes its log away. The link
    // made next needs the name history.sqlite3-wal to be free.
    qint64 run = 0;
    {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        run = store->writer().beginRun(RunKind::Mining, {"a"}, {}, {}, at(1));
        QVERIFY(store->writer().recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
        QVERIFY(store->writer().endRun(run, RunStatus::Finished));
    }
    // The link points into a folder that does not exist. Whoever opens the log through it can
    // neither find the target nor create it, whatever rights the user has.
    QVERIFY(QFile::link(filePath(QStringLiteral("missing/folder/log")), filePath() + "-wal"));
    const QByteArray before = readAll(filePath());
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal);
    QVERIFY2(reader, qPrintable(refusal.message));
    const QList<RunInfo> runs = RunSelector(*reader).runsOf({"a"});
    QCOMPARE(ids(runs), QList<qint64>{run});
    QCOMPARE(reader->answers(run).size(), 1);
    QCOMPARE(reader->lastError(), QString());
    reader.reset();
    // Reading this way must leave the file byte for byte as it was and make no shared memory
    // beside it.
    QCOMPARE(readAll(filePath()), before);
    QVERIFY(!QFileInfo::exists(filePath() + "-shm"));
#endif
}

void TestHistoryStore::refusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("relativePath");
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "/dev/null";
    // The link row shows that the kind of file is judged at the link's target and not at the link.
    QTest::newRow("link to a FIFO") << "link";
#else
    QSKIP("FIFOs and devices in the file system are a POSIX case");
#endif
}

void TestHistoryStore::refusesWhatIsNotAFile()
{
    QFETCH(QString, relativePath);
    // Keeps /dev/null as it stands and puts the other names into the test's folder.
    const QString path = QDir(m_dir->path()).absoluteFilePath(relativePath);
#ifdef Q_OS_UNIX
    // Opened, a FIFO would wait for a writer for good.
    QCOMPARE(::mkfifo(QFile::encodeName(filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    // Both special files are made for each row, though a row opens just one path.
    QVERIFY(QFile::link(filePath(QStringLiteral("fifo")), filePath(QStringLiteral("link"))));
#endif
    QString error;
    QVERIFY(!HistoryStore::open(path, &error));
    QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
    HistoryFileRefusal refusal;
    // A FIFO must not pass for a missing history: with noHistory set, a caller would take it that
    // nothing was recorded yet. Opening to record and opening to read therefore both name the real
    // reason.
    QVERIFY(!HistoryReader::open(path, &refusal));
    QVERIFY(!refusal.noHistory);
    QVERIFY2(refusal.message.contains(QStringLiteral("not a regular file")),
        qPrintable(refusal.message));
}

void TestHistoryStore::recognisesTheHistoryFile_data()
{
    QTest::addColumn<QString>("candidate"); // relative to the folder, where history.sqlite3 is
    QTest::addColumn<bool>("isHistory");
    QTest::newRow("the file") << "history.sqlite3" << true;
    // This row and the link rows reach the same file by other paths, the hard link even under an
    // unrelated name, so comparing path strings would not do.
    QTest::newRow("another way there") << "sub/../history.sqlite3" << true;
    QTest::newRow("its WAL") << "history.sqlite3-wal" << true;
    QTest::newRow("its shared memory") << "history.sqlite3-shm" << true;
    QTest::newRow("its journal") << "history.sqlite3-journal" << true;
    QTest::newRow("its lock") << "history.sqlite3-lock" << true;
#ifdef Q_OS_UNIX // QFile::link() makes a shortcut on Windows, not a link
    QTest::newRow("a symbolic link to it") << "link" << true;
    QTest::newRow("a symbolic link to its folder") << "folder-link/history.sqlite3" << true;
    QTest::newRow("a hard link to it") << "hard" << true;
#endif
    // These must stay usable as output files. A shared beginning of the name is not enough, nor is
    // the same name in another folder.
    QTest::newRow("another file") << "out.tsv" << false;
    QTest::newRow("a name like it") << "history.sqlite3.tsv" << false;
    QTest::newRow("in another folder") << "sub/history.sqlite3" << false;
}

void TestHistoryStore::recognisesTheHistoryFile()
{
    QFETCH(QString, candidate);
    QFETCH(bool, isHistory);
    // Creates the history and closes it again within the statement. The test makes no companion
    // file itself; the candidates are judged without their having to exist.
    QVERIFY(openStore());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(filePath(), filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(m_dir->path(), filePath(QStringLiteral("folder-link"))));
    QCOMPARE(::link(QFile::encodeName(filePath()).constData(),
                 QFile::encodeName(filePath(QStringLiteral("hard"))).constData()),
        0);
#endif
    // The candidate comes first and the history second. For "hard", the two share no name and
    // still count as one file.
    QCOMPARE(HistoryFile::isHistoryOrCompanion(filePath(candidate), filePath()), isHistory);
}

void TestHistoryStore::refusesCompanionThatIsNotAFile_data()
{
    QTest::addColumn<QString>("suffix");
#ifdef Q_OS_UNIX
    QTest::newRow("journal") << "-journal";
    QTest::newRow("log") << "-wal";
    QTest::newRow("shared memory") << "-shm";
    QTest::newRow("lock") << "-lock";
#else
    QSKIP("FIFOs in the file system are a POSIX case");
#endif
}

// SQLite opens the journal it finds beside a file to read it: a FIFO there would hold the
// opening for good.
void TestHistoryStore::refusesCompanionThatIsNotAFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, suffix);
    {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        // Puts a run into the file, so the openings below meet an existing history and not a new
        // one.
        QVERIFY(store->writer().beginRun(RunKind::Mining, {"a"}, {}, {}) > 0);
    }
    const QString companion = filePath() + suffix;
    // A companion may have stayed after the store closed, and mkfifo() fails on a name that is
    // taken. The result is ignored because there may be nothing to remove.
    QFile::remove(companion);
    QCOMPARE(::mkfifo(QFile::encodeName(companion).constData(), 0600), 0);
    QString error;
    QVERIFY(!HistoryStore::open(filePath(), &error));
    // The message names the companion and not just the history, since the companion is the file
    // the user has to deal with.
    QVERIFY2(error.contains(companion) && error.contains(QStringLiteral("not a regular file")),
        qPrintable(error));
    HistoryFileRefusal refusal;
    QVERIFY(!HistoryReader::open(filePath(), &refusal));
    QVERIFY2(refusal.message.contains(QStringLiteral("not a regular file")),
        qPrintable(refusal.message));
#endif
}

// Each name of a file has a log of its own beside it: two runs recording the file under two
// names would both take run id 2, one of them lost at the next checkpoint.
void TestHistoryStore::refusesToRecordAFileOfTwoNames()
{
#ifndef Q_OS_UNIX
    QSKIP("QFile::link() makes a shortcut on Windows, not a hard link");
#else
    {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        QVERIFY(store->writer().beginRun(RunKind::Mining, {"a"}, {}, {}) > 0);
    }
    const QString other = filePath(QStringLiteral("other.sqlite3"));
    // The link is made after the store has closed, so both names lead to the complete file with no
    // log beside either.
    QCOMPARE(
        ::link(QFile::encodeName(filePath()).constData(), QFile::encodeName(other).constData()), 0);
    // Neither name is the original as far as the file system knows, so recording is refused under
    // the first name as well as the second.
    for (const QString &name : {filePath(), other}) {
        QString error;
        QVERIFY(!HistoryStore::open(name, &error));
        QVERIFY2(error.contains(QStringLiteral("hard links")) && error.contains(name),
            qPrintable(error));
        HistoryFileRefusal refusal;
        // A writer opened on its own goes by the same rule as a store.
        QVERIFY(!HistoryWriter::open(name, &refusal));
        // Reading through either name is safe.
        const std::unique_ptr<HistoryReader> reader = HistoryReader::open(name, &refusal);
        QVERIFY2(reader, qPrintable(refusal.message));
        QCOMPARE(RunSelector(*reader).runsOf({"a"}).size(), 1);
    }
    // With the second name gone the link count is back to one and recording works again: the
    // refusal depends on the present state and is not kept in the file.
    QVERIFY(QFile::remove(other));
    QVERIFY(openStore());
#endif
}

void TestHistoryStore::callsATruncatedFileDamaged_data()
{
    // A positive number is the count of pages kept, a negative one a divisor of the file's pages,
    // and 0 stands for the first 80 bytes.
    QTest::addColumn<int>("pages"); // kept of the file
    QTest::newRow("first page only") << 1;
    QTest::newRow("half of its pages") << -2;
    QTest::newRow("the header's first 80 bytes") << 0;
}

void TestHistoryStore::callsATruncatedFileDamaged()
{
    QFETCH(int, pages);
    {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        // Three runs of 200 queries with 10 keywords each make 6000 different texts, enough to
        // spread the tables over many pages so that a cut takes some of them away.
        for (int r = 0; r < 3; ++r) {
            const qint64 run = store->writer().beginRun(RunKind::Mining, {"a"}, {}, {});
            QList<QueryRecord> queries;
            for (int q = 0; q < 200; ++q) {
                SuggestionList keywords;
                for (int k = 0; k < 10; ++k)
                    keywords.append({QStringLiteral("关键词 %1 %2 %3").arg(r).arg(q).arg(k), "1"});
                queries.append(
                    {{"a", QStringLiteral("a%1").arg(q), 1, q}, answered(keywords), {}, 0});
            }
            QVERIFY(store->writer().recordQueries(run, queries));
            QVERIFY(store->writer().endRun(run, RunStatus::Finished));
        }
    }
    // Asked while the file is still whole; after the cut SQLite might not be able to tell.
    const qint64 pageSize = scalar(filePath(), QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 size = QFileInfo(filePath()).size();
    QVERIFY(size > 8 * pageSize);
    // For -2 and a file of 101 pages, 101 / 2 gives 50 whole pages, so the cut falls on a page
    // boundary. The 80 bytes end inside SQLite's 100-byte file header, which leaves not even the
    // first page's own header.
    const qint64 kept = pages > 0 ? pages * pageSize
        : pages < 0               ? size / pageSize / -pages * pageSize
                                  : 80;
    QVERIFY(QFile::resize(filePath(), kept));

    QString message;
    HistoryFileRefusal refusal;
    // The damage may show at the opening or at the first read, depending on what was cut. Either
    // is accepted, but the message must call it damage, and a reader that did open must not return
    // runs.
    if (const std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal)) {
        QVERIFY(RunSelector(*reader).runsOf({"a"}).isEmpty());
        message = reader->lastError();
    } else {
        message = refusal.message;
    }
    QVERIFY2(message.startsWith(QStringLiteral("the history is damaged: ")), qPrintable(message));
    QString error;
    // The same for recording. A file cut to 80 bytes must not be taken for an empty one and set up
    // anew.
    if (std::unique_ptr<HistoryStore> store = HistoryStore::open(filePath(), &error)) {
        QVERIFY(RunSelector(store->reader()).runsOf({"a"}).isEmpty());
        error = store->reader().lastError();
    }
    QVERIFY2(error.startsWith(QStringLiteral("the history is damaged: ")), qPrintable(error));
}

void TestHistoryStore::recordsAndReadsBack()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    HistoryReader &reader = store->reader();
    const QStringList names{QStringLiteral("枸杞子"), QStringLiteral("红枣")};
    const qint64 run = writer.beginRun(
        RunKind::Mining, names, QStringLiteral(R"({"depth":1})"), QStringLiteral("d1"), at(1));
    QVERIFY(run > 0);
    // Three kinds of entry: a keyword with its count, one whose count is missing, and one that is
    // a single space, which must not be trimmed or dropped.
    const SuggestionList first{{QStringLiteral("枸杞子 宁夏"), QStringLiteral("1200")},
        {QStringLiteral("枸杞子 泡水"), QString()}, {QStringLiteral(" "), QStringLiteral("3")}};
    // The query is given as seed, text, a number and its index in the plan. The index decides the
    // order in which answers are read back.
    QVERIFY(writer.recordQuery(run, {names[0], names[0], 0, 0}, answered(first), at(1, 9)));
    QVERIFY(writer.recordQuery(
        run, {names[1], names[1], 0, 1}, failed(QueryFailure::HttpStatus, 503), at(1, 9)));
    // The service answered but suggested nothing. That counts as answered, unlike the 503 before
    // it.
    QVERIFY(writer.recordQuery(
        run, {names[1], QStringLiteral("红枣 新疆"), 0, 2}, answered({}), at(1, 9)));
    QVERIFY(writer.endRun(run, RunStatus::Finished, at(1, 10)));

    const std::optional<RunInfo> info = reader.runById(run);
    QVERIFY(info);
    QCOMPARE(info->id, run);
    QCOMPARE(info->kind, RunKind::Mining);
    QCOMPARE(info->status, RunStatus::Finished);
    QCOMPARE(info->started, at(1));
    QCOMPARE(info->ended, at(1, 10));
    QCOMPARE(info->names, names);
    QCOMPARE(info->options, QStringLiteral(R"({"depth":1})"));
    QCOMPARE(info->digest, QStringLiteral("d1"));
    // Three queries were recorded. The 503 is not among the answered, which leaves two, and their
    // keywords are 3 and 0.
    QCOMPARE(info->queries, 3);
    QCOMPARE(info->answered, 2);
    QCOMPARE(info->keywords, 3);

    const QList<RecordedAnswer> answers = reader.answers(run);
    // Failed queries have no entry here, so the second element is the query with plan index 2.
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[0].query.query, names[0]);
    QCOMPARE(answers[0].query.seed, names[0]);
    QCOMPARE(answers[0].httpStatus, 200);
    QCOMPARE(answers[0].suggestions, first);
    QCOMPARE(answers[1].query.query, QStringLiteral("红枣 新疆"));
    QCOMPARE(answers[1].query.index, 2);
    QVERIFY(answers[1].suggestions.isEmpty());
    // Only the queries of some seeds.
    QCOMPARE(reader.answers(run, {names[1]}).size(), 1);
    // 红枣 has two queries, but one of them failed, hence one answer above. A seed the run does not
    // know gives an empty list.
    QCOMPARE(reader.answers(run, {QStringLiteral("x")}).size(), 0);

    // As kept in the file: the failure's name, the status; a missing count reads back missing.
    QCOMPARE(scalar(filePath(),
                 QStringLiteral("SELECT outcome || ' ' || http_status FROM queries"
                                " WHERE plan_index = 1")),
        QStringLiteral("http-status 503"));
    // A missing count comes back null and not as an empty string, so that it stays distinct from a
    // count the service did send.
    QVERIFY(answers[0].suggestions[1].count.isNull());
    QVERIFY(!answers[0].suggestions[0].count.isNull());
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("3"));
    // Times are kept as ISO 8601 text in UTC with milliseconds, a form in which sorting the text
    // also sorts the times.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT started FROM runs")),
        QStringLiteral("2026-12-01T08:00:00.000Z"));
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

void TestHistoryStore::keepsWhatTheOutputShows()
{
    // A reply may hold a lone surrogate ("x\ud800" in its JSON): the outputs write it as U+FFFD,
    // and so does the history, so that a resumed run writes what an uninterrupted one does.
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    // 0xD800 is the first half of a surrogate pair. Without its second half it has no valid UTF-8
    // form, so it cannot be stored as it is.
    const QString lone = QStringLiteral("x") + QChar(0xD800);
    const QString shown = QStringLiteral("x\uFFFD");
    const qint64 run = store->writer().beginRun(RunKind::Mining, {lone}, {}, {});
    // The lone surrogate is in a name, a seed, a query, a keyword and a count, so the replacement
    // must happen in all five. The emoji is a proper pair and must come through unchanged.
    QVERIFY(store->writer().recordQuery(run, {lone, lone, 0, 0},
        answered({{lone, QStringLiteral("1")}, {QStringLiteral("枸杞\U0001F600"), lone}})));
    const QList<RecordedAnswer> answers = store->reader().answers(run);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].query.query, shown);
    QCOMPARE(answers[0].query.seed, shown);
    QCOMPARE(answers[0].suggestions,
        (SuggestionList{{shown, QStringLiteral("1")}, {QStringLiteral("枸杞\U0001F600"), shown}}));
    QCOMPARE(store->reader().runById(run)->names, QStringList{shown});
    // Some encoders write a question mark for what they cannot encode; no such text may be in the
    // file.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts WHERE text = 'x?'")),
        QStringLiteral("0"));
}

void TestHistoryStore::recordsPendingAnswerAsWhole()
{
    // A large answer is recorded from its reply's bytes, its keywords never made strings: what
    // the history keeps of it is what it keeps of the same answer made whole (the same texts,
    // counts and ids), escapes, lone surrogates, byte order marks and keywords met twice too.
    QByteArray json
        = QByteArrayLiteral("{\"result\":[[\"caf\\u00e9\\n\",\"12\"],[\"x\\ud800\",\"x\\ud800\"],"
                            "[\"\xEF\xBB\xBF"
                            "bom\",3.5],[\"\\ud83d\\ude00\\/\",-7],[\"\",\"\"],[\"alone\"],"
                            "[\"\xE6\x9E\xB8\xE6\x9D\x9E\",\"1\\u4e07+\"],[\"caf\\u00e9\\n\",12],"
                            "[\"\\uFEFFbom\",\"0012\"],[\"dup\",\"1\"],[\"dup\",\"2\"]");
    // Adds 3000 entries over 2000 keywords, so keywords 0 to 999 come twice with different counts:
    // "keyword 5" has 5 and later 2005. The size is meant to have the scan leave the answer
    // pending, which is checked right after.
    for (int i = 0; i < 3000; ++i)
        json += QByteArrayLiteral(",[\"keyword ") + QByteArray::number(i % 2000)
            + QByteArrayLiteral("\",") + QByteArray::number(i) + ']';
    json += "]}";
    const std::optional<JsonReading> reading = scanJsonReadingPending(json);
    QVERIFY(reading && reading->pending);
    const PendingSuggestions &pending = *reading->pending;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        // As the outputs write it: a lone surrogate as U+FFFD.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        // The encoder is stateless, so a surrogate at the end of a keyword becomes U+FFFD at once
        // and is not held back for a next call.
        const QByteArray utf8 = encoder.encode(pending.at(i).keyword);
        // The room is an upper bound. writeKeywordUtf8() returns the end of what it wrote, and the
        // array is cut to that length before the comparison.
        QByteArray written(pending.keywordUtf8Room(i), '\0');
        written.truncate(pending.writeKeywordUtf8(i, written.data()) - written.data());
        QCOMPARE(written, utf8);
        // A null view means that the keyword's bytes cannot be handed out directly. Where there is
        // a view, it must agree with the written form.
        if (!pending.keywordUtf8(i).isNull())
            QCOMPARE(pending.keywordUtf8(i).toByteArray(), utf8);
        QCOMPARE(pending.count(i), pending.at(i).count);
    }

    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    // The suggestions stay empty and the pending answer carries the content, so the writer has to
    // look there.
    QueryResult asItIs = answered({});
    asItIs.pending = reading->pending;
    const QueryResult whole = answered(pending.all());
    const auto texts
        = [&] { return scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")); };
    // Reads the stored listing as raw bytes, which is stricter than comparing what the reader
    // makes of it. scalar() returns the first row, so this is used while a run has a single
    // answer.
    const auto listing = [&](qint64 run) {
        return scalar(filePath(),
            QStringLiteral(
                "SELECT hex(a.listing) FROM answers a JOIN queries q ON q.id = a.query_id"
                " WHERE q.run_id = %1")
                .arg(run));
    };
    // Pending first, into a file that has none of the texts, then whole; and the other way.
    const qint64 first = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(first, {"a", "a", 0, 0}, asItIs));
    // The number of texts after the pending answer. Recording the same answer whole must add none,
    // which shows that both ways arrive at the same texts.
    const QString stored = texts();
    const qint64 second = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(second, {"a", "a", 0, 0}, whole));
    QCOMPARE(texts(), stored);
    QCOMPARE(listing(second), listing(first));
    // Run 2 still lists the same texts after run 1 is deleted, and the batch that follows, pending
    // first and whole second, again adds none.
    QVERIFY(writer.deleteRun(first));
    QVERIFY(writer.recordQueries(second,
        {QueryRecord{{"a", "b", 0, 1}, asItIs, {}}, QueryRecord{{"a", "c", 0, 2}, whole, {}}}));
    QCOMPARE(texts(), stored);
    const QList<RecordedAnswer> answers = store->reader().answers(second);
    // Read back in plan order, 0 to 2, and equal entry by entry, however the answers were
    // recorded.
    QCOMPARE(answers.size(), 3);
    // "a" and "c" were recorded whole, "b" pending.
    QCOMPARE(answers[0].suggestions.size(), pending.size());
    QCOMPARE(answers[1].suggestions, answers[0].suggestions);
    QCOMPARE(answers[2].suggestions, answers[0].suggestions);
    // Entry 1 of the reply has a lone surrogate in both keyword and count, and both became U+FFFD.
    QCOMPARE(answers[1].suggestions[1],
        (Suggestion{QStringLiteral("x\uFFFD"), QStringLiteral("x\uFFFD")}));
}

void TestHistoryStore::recordsQueriesTogether()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    // Counts through a separate connection, which sees a row only after its transaction has been
    // committed.
    const auto committed = [&] {
        return scalar(filePath(), QStringLiteral("SELECT count(*) FROM queries")).toInt();
    };
    // Each call commits before it returns.
    QVERIFY(writer.recordQuery(run, {"a", "0", 0, 0}, answered({{"k", "1"}})));
    // One query from the first call, then two more from the batch. A failed query is stored as a
    // row as well.
    QCOMPARE(committed(), 1);
    QVERIFY(writer.recordQueries(run,
        {QueryRecord{{"a", "1", 0, 1}, answered({{"k", "1"}}), {}},
            QueryRecord{{"a", "2", 0, 2}, failed(QueryFailure::Timeout), {}}}));
    QCOMPARE(committed(), 3);
    // All or nothing: a run that is not in the file takes none.
    QVERIFY(!writer.recordQueries(run + 1, {QueryRecord{{"a", "3", 0, 3}, answered({}), {}}}));
    // The message names the run that was asked for, and the count below stays at 3.
    QVERIFY2(writer.lastError().contains(QStringLiteral("no run %1").arg(run + 1)),
        qPrintable(writer.lastError()));
    QCOMPARE(committed(), 3);
    QVERIFY(writer.endRun(run, RunStatus::Interrupted));
    // The successful endRun() clears the error the refused batch left.
    QCOMPARE(writer.lastError(), QString());

    // A keyword's text is kept once in the file, however many answers list it, also when
    // another writer (another process) lists it.
    const qint64 again = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(again, {"a", "0", 0, 0}, answered({{"k", "2"}, {"k2", "1"}})));
    HistoryFileRefusal refusal;
    // A second writer on the same file while the first is still open stands in for another
    // process. It starts without knowledge of the texts the first one stored.
    std::unique_ptr<HistoryWriter> other = HistoryWriter::open(filePath(), &refusal);
    QVERIFY2(other, qPrintable(refusal.message));
    // Lists the two texts in the opposite order. Both are in the file already, so the count of
    // texts must stay at two.
    QVERIFY(other->recordQuery(again, {"a", "1", 0, 1}, answered({{"k2", "1"}, {"k", "1"}})));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("2"));
    // One keyword in each of the first run's two answers and two in each of the second run's: 1 +
    // 1 + 2 + 2 = 6.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("6"));
    const QList<RecordedAnswer> answers = store->reader().answers(again);
    QCOMPARE(answers.size(), 2);
    // The order belongs to the answer and not to the texts it shares with others.
    QCOMPARE(answers[1].suggestions, (SuggestionList{{"k2", "1"}, {"k", "1"}}));
}

void TestHistoryStore::textsSharingAHashStayApart_data()
{
    // The writer looks a batch's texts up in one walk along the table, in id order, stepping
    // to a row just ahead and seeking one farther on; the text that meets another at its id may
    // be the batch's only one, or among new texts and ones the file holds already.
    QTest::addColumn<int>("newTexts");
    QTest::addColumn<int>("knownTexts");
    // The four rows combine texts the file lacks with texts it holds, so the colliding text is met
    // both by itself and in the middle of a walk along the table.
    QTest::newRow("alone") << 0 << 0;
    QTest::newRow("among new texts") << 40 << 0;
    QTest::newRow("among known texts") << 0 << 40;
    QTest::newRow("among both") << 40 << 40;
}

void TestHistoryStore::textsSharingAHashStayApart()
{
    // A text is kept under its hash; another text already there (the same hash) moves it on to
    // the next free id, and both read back as written.
    QFETCH(int, newTexts);
    QFETCH(int, knownTexts);
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    // The id the writer would choose for this keyword, computed from its UTF-8 bytes.
    const qint64 id = historyTextHash(QByteArrayView("枸杞"));
    {
        SqliteDatabase db;
        QVERIFY(db.open(filePath(), SQLITE_OPEN_READWRITE).ok());
        // Puts a different text at that id by hand, which amounts to a hash collision without
        // having to find one.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO texts VALUES (%1, 'other')").arg(id)).ok());
    }
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    SuggestionList known;
    for (int i = 0; i < knownTexts; ++i)
        known.append({QStringLiteral("known %1").arg(i), QStringLiteral("1")});
    // Stored beforehand so that the later batch finds these texts in the file. Its plan index of 2
    // places the answer last when reading back.
    if (knownTexts > 0)
        QVERIFY(writer.recordQuery(run, {"a", "k", 0, 2}, answered(known)));
    SuggestionList first{{"枸杞", "1"}, {"b", "2"}};
    for (int i = 0; i < newTexts; ++i)
        first.append({QStringLiteral("new %1").arg(i), QStringLiteral("1")});
    first += known;
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered(first)));
    // A second answer with the moved text has to find it at its new id. Looking at the hash's own
    // id alone would store it again, which the count of 1 below rules out.
    QVERIFY(writer.recordQuery(run, {"a", "b", 0, 1}, answered({{"枸杞", "3"}})));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT text FROM texts WHERE id = %1").arg(id)),
        QStringLiteral("other"));
    // The neighbouring id was free, so the text landed one above its hash.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT text FROM texts WHERE id = %1").arg(id + 1)),
        QStringLiteral("枸杞"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts WHERE text = '枸杞'")),
        QStringLiteral("1"));
    const QList<RecordedAnswer> answers = store->reader().answers(run);
    QCOMPARE(answers.size(), knownTexts > 0 ? 3 : 2); // in plan order: "k" last
    QCOMPARE(answers[0].suggestions, first);
    QCOMPARE(answers[1].suggestions, (SuggestionList{{"枸杞", "3"}}));
    // "other", 枸杞 and "b" make the 3; the known texts occur in two answers and count once. In the
    // last row that is 3 + 40 + 40 = 83.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")),
        QString::number(3 + newTexts + knownTexts));
}

void TestHistoryStore::findsRuns()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    RunSelector select(store->reader());
    const QString a = QStringLiteral("枸杞子"), b = QStringLiteral("红枣"), c = QStringLiteral("c");
    const qint64 r1 = writer.beginRun(RunKind::Mining, {a, b}, {}, {}, at(1));
    const qint64 r2 = writer.beginRun(RunKind::Lookup, {a}, {}, {}, at(2));
    // Plans the names in reverse and one of them twice; neither may change whether the run is
    // found or how often it is listed.
    const qint64 r3 = writer.beginRun(RunKind::Mining, {b, a, a}, {}, {}, at(3));
    const qint64 r4 = writer.beginRun(RunKind::Mining, {c}, {}, {}, at(4));
    const qint64 r5 = writer.beginRun(RunKind::Mining, {a, b}, {}, {}, at(5));
    QCOMPARE(ids(select.runsOf({a})), (QList<qint64>{r5, r3, r2, r1}));
    QCOMPARE(ids(select.runsOf({a}, RunKind::Mining)), (QList<qint64>{r5, r3, r1}));
    // A run matches when it planned all the names asked for, so the lookup r2 drops out, and {b,
    // c} finds nothing although each name has runs of its own.
    QCOMPARE(ids(select.runsOf({b, a})), (QList<qint64>{r5, r3, r1}));
    QCOMPARE(ids(select.runsOf({b, c})), QList<qint64>{});
    QCOMPARE(ids(select.runsOf({c})), QList<qint64>{r4});
    QCOMPARE(ids(select.runsOf({QStringLiteral("none")})), QList<qint64>{});
    // The names are those of the newest matching run, r5, in its own order, and not the names of
    // the request.
    QCOMPARE(select.runsOf({b}).first().names, (QStringList{a, b}));
    QCOMPARE(select.latestOf({a})->id, r5);
    QCOMPARE(select.latestOf({a}, RunKind::Lookup)->id, r2);
    // No match gives an empty optional, as does an unknown run id. Neither sets lastError(), which
    // is kept for reads that fail.
    QCOMPARE(select.latestOf({c, a}), std::nullopt);
    QCOMPARE(store->reader().runById(999), std::nullopt);
    QCOMPARE(store->reader().lastError(), QString());
}

void TestHistoryStore::selectsRunsByPlannedNames()
{
    // Run 1 planned 甲 and 乙, run 2 甲 alone, run 3 乙 alone but was never answered, run 4 is a
    // lookup of 甲: every command takes the same runs of a name.
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const QString jia = QStringLiteral("甲"), yi = QStringLiteral("乙");
    const qint64 r1 = writer.beginRun(RunKind::Mining, {jia, yi}, {}, {}, at(1));
    QVERIFY(writer.recordQuery(r1, {jia, jia, 0, 0}, answered({{"甲1", "1"}, {"甲2", "1"}})));
    QVERIFY(writer.recordQuery(r1, {yi, yi, 0, 1}, answered({{"乙1", "1"}})));
    // This query belongs to 甲 by its seed, though its text differs. It passes the filter by name
    // in diff() and then finds no partner in run 2.
    QVERIFY(writer.recordQuery(r1, {jia, QStringLiteral("甲 a"), 0, 2}, answered({{"x", "1"}})));
    const qint64 r2 = writer.beginRun(RunKind::Mining, {jia}, {}, {}, at(2));
    QVERIFY(writer.recordQuery(r2, {jia, jia, 0, 0}, answered({{"甲1", "1"}, {"甲3", "1"}})));
    const qint64 r3 = writer.beginRun(RunKind::Mining, {yi}, {}, {}, at(3));
    QVERIFY(writer.recordQuery(r3, {yi, yi, 0, 0}, failed(QueryFailure::Timeout)));
    const qint64 r4 = writer.beginRun(RunKind::Lookup, {jia}, {}, {}, at(4));
    QVERIFY(writer.recordQuery(r4, {jia, jia, 0, 0}, answered({{"甲9", "1"}})));
    HistoryReader &reader = store->reader();
    RunSelector select(reader);

    QCOMPARE(ids(select.runsOf({jia})), (QList<qint64>{r4, r2, r1}));
    QCOMPARE(ids(select.runsOf({yi})), (QList<qint64>{r3, r1}));
    // The default pair: the last two runs of one kind that answered the names' queries.
    RunPair pair = select.pairOf({jia});
    // The kind of the newest answered run settles the kind of the pair. As r4 is a lookup and the
    // sole one, the older place stays empty and is not filled with a mining run.
    QCOMPARE(pair.newer->id, r4);
    QCOMPARE(pair.older, std::nullopt); // the only lookup of 甲
    pair = select.pairOf({jia}, {}, RunKind::Mining);
    QCOMPARE(pair.newer->id, r2);
    QCOMPARE(pair.older->id, r1);
    pair = select.pairOf({yi}); // run 3 answered nothing of 乙
    // runsOf() lists run 3 for 乙 because it planned the name. A pair needs answers to compare, so
    // run 3 is passed over and run 1 is the newer.
    QCOMPARE(pair.newer->id, r1);
    QCOMPARE(pair.older, std::nullopt);
    pair = select.pairOf({jia}, at(2), RunKind::Mining);
    QCOMPARE(pair.older->id, r1);
    // The comparison reads only the queries of 甲: run 1's 乙 is left out, and "甲 a", which run
    // 2 never asked, is neither compared nor counted as unanswered.
    const std::optional<HistoryDiff> diff = reader.diff(r1, r2, {jia});
    QVERIFY(diff);
    // The one query both runs answered. The counters for unanswered queries stay at 0 because run
    // 2 has no record of "甲 a", not even a failed one.
    QCOMPARE(diff->queries.size(), 1);
    QCOMPARE(diff->queries[0].query, jia);
    QCOMPARE(diff->notAnsweredInNew, 0);
    QCOMPARE(diff->notAnsweredInOld, 0);
    // Run 3 asked 乙 in vain; of 甲 it asked nothing.
    QCOMPARE(reader.unansweredTexts(r3), QSet<QString>{yi});
    // The filter by seed applies here as well: what failed in run 3 belongs to 乙, so nothing is
    // left for 甲.
    QCOMPARE(reader.unansweredTexts(r3, {jia}), QSet<QString>{});
    QCOMPARE(reader.lastError(), QString());
}

void TestHistoryStore::runLockTellsRunningFromKilled()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const qint64 run = store->writer().beginRun(RunKind::Mining, {"a"}, {}, {});
    // Nobody holds its lock: a run marked running is one that was killed.
    QCOMPARE(store->reader().runById(run)->status, RunStatus::Interrupted);
    // The status depends on the file and the lock together. The file still marks the run as
    // running, but without a held lock the reader reports it as interrupted.
    QVERIFY(!RunLock::isTaken(filePath(), run));
    {
        RunLock lock;
        QString error;
        QVERIFY2(lock.acquire(filePath(), run, &error), qPrintable(error));
        QVERIFY(RunLock::isTaken(filePath(), run));
        // The lock is for one run and not for the whole history, so other runs can be recorded
        // meanwhile.
        QVERIFY(!RunLock::isTaken(filePath(), run + 1));
        QCOMPARE(store->reader().runById(run)->status, RunStatus::Running);
        // A second holder, in this process or another, is refused.
        RunLock second;
        // Being refused because another holds the lock is no error, so the message stays empty. A
        // caller can thus tell a busy run from a lock that could not be tried.
        QVERIFY(!second.acquire(filePath(), run, &error));
        QCOMPARE(error, QString());
        // The refused attempt leaves the object usable: it can still take the lock of another run.
        QVERIFY(second.acquire(filePath(), run + 1, &error));
    }
    // The block's end destroyed both locks, and the destructor lets go of what it held.
    QVERIFY(!RunLock::isTaken(filePath(), run));
    QCOMPARE(store->reader().runById(run)->status, RunStatus::Interrupted);

    // A process killed while it records leaves its run free at once.
    QProcess writer;
    // The arguments are the file, the name to plan, the number of queries and how many go into one
    // commit. Ten million queries keep the process busy until it is killed.
    writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
        {filePath(), QStringLiteral("killed"), QStringLiteral("10000000"), QStringLiteral("4")});
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
    // The first output tells that the process is at work; before it, the run looked up next might
    // not exist.
    QVERIFY(writer.waitForReadyRead(10'000));
    const std::optional<RunInfo> running = RunSelector(store->reader()).latestOf({"killed"});
    QVERIFY(running);
    QCOMPARE(running->status, RunStatus::Running);
    RunLock taken;
    // The lock is refused across processes as well. The same object takes it at the end, once the
    // killed process has let go.
    QVERIFY(!taken.acquire(filePath(), running->id));
    writer.kill();
    QVERIFY(writer.waitForFinished(10'000));
    // Windows may take a moment to let a dead process's locks go.
    QTRY_COMPARE(store->reader().runById(running->id)->status, RunStatus::Interrupted);
    QVERIFY(taken.acquire(filePath(), running->id));
}

void TestHistoryStore::resumesUnfinishedRun()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    HistoryReader &reader = store->reader();
    const QString digest = QStringLiteral("abc");
    // A finished run with the same digest must not be offered for resuming.
    const qint64 done = writer.beginRun(RunKind::Mining, {"a"}, {}, digest, at(1));
    QVERIFY(writer.endRun(done, RunStatus::Finished));
    QCOMPARE(reader.unfinishedRun(digest), std::nullopt);
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, digest, at(2));
    QCOMPARE(reader.unfinishedRun(digest)->id, run); // still marked running: killed
    // The digest has to match, and an empty one finds nothing.
    QCOMPARE(reader.unfinishedRun(QStringLiteral("other")), std::nullopt);
    QCOMPARE(reader.unfinishedRun(QString()), std::nullopt);

    // Interrupted with one query failed; resumed, the failed text is asked again.
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"a 1", "5"}})));
    QVERIFY(writer.recordQuery(run, {"a", "a x", 0, 1}, failed(QueryFailure::Timeout)));
    QVERIFY(writer.endRun(run, RunStatus::Interrupted));
    // An interrupted run counts as unfinished just like one still marked running, although it has
    // an end time.
    std::optional<RunInfo> unfinished = reader.unfinishedRun(digest);
    QVERIFY(unfinished);
    QCOMPARE(unfinished->status, RunStatus::Interrupted);
    QCOMPARE(reader.answers(run).size(), 1);

    // Takes the lock before the run is reopened. Reopening marks the run as running in the file,
    // but without the lock the reader would still call it interrupted.
    RunLock lock;
    QVERIFY(lock.acquire(filePath(), run));
    QVERIFY(writer.reopenRun(run));
    QCOMPARE(reader.runById(run)->status, RunStatus::Running);
    // Reopening clears the end time that the interruption set.
    QVERIFY(!reader.runById(run)->ended.isValid());
    // Recorded under the same text and plan index as the failed attempt. It takes that record's
    // place, so the run still has 2 queries afterwards and not 3.
    QVERIFY(writer.recordQuery(run, {"a", "a x", 0, 1}, answered({{"a x 1", "7"}, {"a x 2", ""}})));
    QVERIFY(writer.endRun(run, RunStatus::Finished));
    QCOMPARE(reader.unfinishedRun(digest), std::nullopt);

    const RunInfo info = *reader.runById(run);
    QCOMPARE(info.queries, 2);
    QCOMPARE(info.answered, 2);
    // One keyword from the answer before the interruption and two from the one after it.
    QCOMPARE(info.keywords, 3);
    const QList<RecordedAnswer> answers = reader.answers(run);
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[1].query.query, QStringLiteral("a x"));
    QCOMPARE(answers[1].suggestions.size(), 2);

    QVERIFY(!writer.reopenRun(999));
    QVERIFY(writer.lastError().contains(QStringLiteral("no run 999")));
    // Running is no status a run can end with, so endRun() turns it down.
    QVERIFY(!writer.endRun(run, RunStatus::Running));
}

void TestHistoryStore::previousKeywords()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 r1 = writer.beginRun(RunKind::Lookup, {"a"}, {}, {}, at(1));
    writer.recordQuery(r1, {"a", "a", 0, 0}, answered({{"x", "1"}, {"y", ""}}));
    const qint64 r2 = writer.beginRun(RunKind::Lookup, {"a"}, {}, {}, at(2));
    // Run 2 recorded the query as failed. A comparison with it would make x and y look newly gone,
    // so the search has to go further back.
    writer.recordQuery(r2, {"a", "a", 0, 0}, failed(QueryFailure::ConnectionRefused));
    const qint64 r3 = writer.beginRun(RunKind::Lookup, {"a"}, {}, {}, at(3));
    QVERIFY(writer.recordQuery(r3, {"a", "a", 0, 0}, answered({{"z", "1"}})));

    HistoryReader &reader = store->reader();
    // The search looks below the given run id: for r3 it returns r1's answer and for r3 + 1 the
    // answer of r3 itself.
    PreviousKeywords previous = reader.previousKeywords(QStringLiteral("a"), r3);
    QVERIFY(previous.asked); // the failed run in between is passed over
    QCOMPARE(previous.runId, r1);
    QCOMPARE(previous.keywords, (QSet<QString>{"x", "y"}));
    previous = reader.previousKeywords(QStringLiteral("a"), r3 + 1);
    QCOMPARE(previous.runId, r3);
    QCOMPARE(previous.keywords, QSet<QString>{"z"});
    previous = reader.previousKeywords(QStringLiteral("a"), r1);
    // asked tells a query without an earlier answer from one that was answered with an empty list;
    // the set is empty in both cases.
    QVERIFY(!previous.asked);
    QVERIFY(previous.keywords.isEmpty());
    QVERIFY(!reader.previousKeywords(QStringLiteral("b"), r3 + 1).asked);
}

void TestHistoryStore::diffsStoredRuns()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 r1 = writer.beginRun(RunKind::Mining, {"a"}, {}, {}, at(1));
    // x falls from place 1 to 2 while its count rises from 100 to 150, y rises to place 1 with 10
    // as before, and n is new without a count. That makes the three changes below.
    writer.recordQuery(r1, {"a", "a", 0, 0}, answered({{"x", "100"}, {"y", "10"}}));
    writer.recordQuery(r1, {"a", "a b", 0, 1}, answered({{"gone", "1"}}));
    const qint64 r2 = writer.beginRun(RunKind::Mining, {"a"}, {}, {}, at(2));
    writer.recordQuery(r2, {"a", "a", 0, 0}, answered({{"y", "10"}, {"x", "150"}, {"n", ""}}));
    writer.recordQuery(r2, {"a", "a b", 0, 1}, failed(QueryFailure::Timeout));
    QVERIFY(writer.endRun(r2, RunStatus::Finished));

    HistoryReader &reader = store->reader();
    const std::optional<HistoryDiff> diff = reader.diff(r1, r2);
    QVERIFY(diff);
    QCOMPARE(diff->oldRun, r1);
    QCOMPARE(diff->newRun, r2);
    QCOMPARE(diff->queries.size(), 1);
    QCOMPARE(diff->queries[0].query, QStringLiteral("a"));
    QCOMPARE(diff->queries[0].changes.size(), 3); // y moved, x moved and counted, n new
    // The changes follow the new answer's order, y, x, n, so index 1 is x: 50 more on 100.
    QCOMPARE(diff->queries[0].changes[1].changePercent, 50.0);
    // "a b" failed in run 2: not compared, its keyword not "dropped", by query or by name.
    QCOMPARE(diff->notAnsweredInNew, 1);
    // The name's keywords are gathered from the compared queries alone, so "gone", listed under "a
    // b", does not turn up as a change.
    QCOMPARE(diff->names.size(), 1);
    QCOMPARE(diff->names[0].name, QStringLiteral("a"));
    QCOMPARE(diff->names[0].changes.size(), 3);

    // Where a keyword stood: over every answer, over one name's, or in one query's.
    writer.recordQuery(r2, {"a", "a b", 0, 1}, answered({{"x", "90"}}));
    // Puts run, place and count of each sighting into one string. Just before, run 2's failed "a
    // b" was recorded anew as answered, which gives x a second place in that run.
    const auto places = [&](const SightingScope &scope) {
        QStringList seen;
        for (const KeywordSighting &sighting : reader.keywordSightings("x", scope))
            seen.append(QStringLiteral("%1:%2=%3")
                            .arg(sighting.runId)
                            .arg(sighting.position)
                            .arg(sighting.count));
        return seen.join(u' ');
    };
    // Each run is shown with the best place of x. For run 2 that is place 1 in "a b" with 90,
    // ahead of place 2 in "a" with 150; the higher count does not decide.
    QCOMPARE(places({}), QStringLiteral("%1:1=100 %2:1=90").arg(r1).arg(r2));
    QCOMPARE(places({QStringLiteral("a"), {}}), QStringLiteral("%1:1=100 %2:1=90").arg(r1).arg(r2));
    // The second member of the scope is a query's text, the first a name. With the query "a"
    // alone, run 2 falls back to place 2 with 150.
    QCOMPARE(
        places({{}, QStringLiteral("a")}), QStringLiteral("%1:1=100 %2:2=150").arg(r1).arg(r2));
    QCOMPARE(places({QStringLiteral("b"), {}}), QString());

    QCOMPARE(reader.diff(r1, 999), std::nullopt);
    QVERIFY(reader.lastError().contains(QStringLiteral("no run 999")));
}

// Each query keeps how many times the service refused it before its outcome; a run adds them up.
void TestHistoryStore::recordsRefusals()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    // The last member is the number of refusals; the second record leaves it out and gets 0. The
    // failed query keeps its 5, since the count does not depend on the outcome.
    QVERIFY(writer.recordQueries(run,
        {QueryRecord{{"a", "a", 0, 0}, answered({{"k", "1"}}), {}, 2},
            QueryRecord{{"a", "a1", 0, 1}, answered({}), {}},
            QueryRecord{{"a", "a2", 0, 2}, failed(QueryFailure::HttpStatus), {}, 5}}));
    QVERIFY(writer.recordQuery(run, {"a", "a3", 0, 3}, answered({}), {}, 1));
    QVERIFY(writer.endRun(run, RunStatus::Refused));
    QCOMPARE(scalar(filePath(),
                 QStringLiteral("SELECT group_concat(text || '=' || refusals, ' ') FROM"
                                " (SELECT text, refusals FROM queries ORDER BY plan_index)")),
        QStringLiteral("a=2 a1=0 a2=5 a3=1"));
    // 2 + 0 + 5 + 1 = 8, with the failed query included and the one recorded singly after the
    // batch.
    QCOMPARE(store->reader().runById(run)->refusals, 8);
    const qint64 calm = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QVERIFY(writer.recordQuery(calm, {"a", "a", 0, 0}, answered({})));
    QCOMPARE(store->reader().runById(calm)->refusals, 0);
    // A run of no queries yet counts none either.
    const qint64 empty = writer.beginRun(RunKind::Mining, {QStringLiteral("a")}, {}, {});
    QCOMPARE(store->reader().runById(empty)->refusals, 0);
}

// The files earlier versions wrote are brought up to date when opened, and read as they were
// written; their queries count no refusals.
void TestHistoryStore::readsOlderFormat_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("format 1") << "history-v1.sql";
    QTest::newRow("format 2") << "history-v2.sql";
    QTest::newRow("format 3") << "history-v3.sql";
    QTest::newRow("format 4") << "history-v4.sql";
}

void TestHistoryStore::readsOlderFormat()
{
    QFETCH(QString, fixture);
    // The macro comes from the build and is a string literal, so the compiler joins it with the
    // slash.
    QFile script(QStringLiteral(QUEYU_HISTORY_FIXTURES "/") + fixture);
    QVERIFY(script.open(QIODevice::ReadOnly));
    {
        // The script builds the old file at the place where the store looks for it. The connection
        // closes with the block, before the bytes are compared.
        SqliteDatabase db;
        QVERIFY(db.open(filePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        const SqliteStatus status = db.exec(QString::fromUtf8(script.readAll()));
        QVERIFY2(status.ok(), qPrintable(status.message));
    }
    // A reader leaves it as it is, and says that a writer brings it up to date.
    const QByteArray before = readAll(filePath());
    HistoryFileRefusal refusal;
    QVERIFY(!HistoryReader::open(filePath(), &refusal));
    // An old file does hold a history, so noHistory must stay false, or a caller would report that
    // nothing was recorded.
    QVERIFY(!refusal.noHistory);
    QVERIFY2(refusal.message.contains(QStringLiteral("older format")), qPrintable(refusal.message));
    QCOMPARE(readAll(filePath()), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"history.sqlite3"});

    // Opening to record is the step that converts the file; what follows reads the converted
    // content through the current reader.
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const QString name = QStringLiteral("枸杞子");
    const QList<RunInfo> runs = RunSelector(store->reader()).runsOf({name});
    // Newest first, so index 0 is run 2, which was left unfinished, and index 1 is run 1.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].id, 2);
    QCOMPARE(runs[0].status, RunStatus::Interrupted);
    // The milliseconds must survive the conversion too.
    QCOMPARE(runs[1].ended, QDateTime(QDate(2026, 12, 1), QTime(8, 1, 30, 500), Qt::UTC));
    QCOMPARE(runs[1].queries, 2);
    QCOMPARE(runs[1].answered, 1);
    QCOMPARE(runs[1].keywords, 3);
    QCOMPARE(runs[1].refusals, 0);
    QCOMPARE(store->reader().unfinishedRun(QStringLiteral("aa11"))->id, 2);
    QCOMPARE(RunSelector(store->reader()).pairOf({name}).older->id, 1);

    const QList<RecordedAnswer> answers = store->reader().answers(1);
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].suggestions,
        (SuggestionList{{QStringLiteral("枸杞子 宁夏"), QStringLiteral("1200")},
            {QStringLiteral("枸杞子 特级"), QStringLiteral("800")},
            {QStringLiteral("枸杞子 泡水"), QString()}}));
    const std::optional<HistoryDiff> diff = store->reader().diff(1, 2);
    QVERIFY(diff);
    QCOMPARE(diff->queries.size(), 1);
    QCOMPARE(diff->queries[0].changes.size(),
        4); // 特级 (recounted) and 宁夏 moved, 黑 new, 泡水 dropped

    // Brought to the newest format: each of the four keyword texts kept once, under its hash.
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA user_version")),
        QString::number(HistoryFile::schemaVersion()));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("4"));
    for (const char *text : {"枸杞子 宁夏", "枸杞子 特级", "枸杞子 泡水", "枸杞子 黑"}) {
        // Looking a text up by the hash of its bytes shows that the conversion gave it the id the
        // writer computes for new answers. Otherwise the same keyword would be stored a second
        // time when next recorded.
        QCOMPARE(scalar(filePath(),
                     QStringLiteral("SELECT text FROM texts WHERE id = %1")
                         .arg(historyTextHash(QByteArrayView(text)))),
            QString::fromUtf8(text));
    }
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("6"));
    // The tables and the index that served the older formats are gone after the conversion.
    QCOMPARE(scalar(filePath(),
                 QStringLiteral("SELECT count(*) FROM sqlite_schema"
                                " WHERE name IN ('keywords', 'listings', 'texts_by_md5')")),
        QStringLiteral("0"));
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")),
        QStringLiteral("0"));

    // And it takes new runs.
    const qint64 run = store->writer().beginRun(RunKind::Lookup, {name}, {}, {});
    // One text the file already holds and one it does not, so the number of texts goes from 4 to
    // 5. The last argument is the number of refusals.
    QVERIFY(store->writer().recordQuery(
        run, {name, name, 0, 0}, answered({{"枸杞子 宁夏", "1"}, {"k", "1"}}), {}, 3));
    QVERIFY(store->writer().endRun(run, RunStatus::Finished));
    QCOMPARE(RunSelector(store->reader()).runsOf({name}).size(), 3);
    QCOMPARE(store->reader().runById(run)->refusals, 3);
    // The texts the file held keep their ids: of the new answer, only the new text is stored.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("5"));
}

void TestHistoryStore::bringsLargeOlderFileUpToDate_data()
{
    QTest::addColumn<QString>("format");
    // Reads query 2599's keywords (k) and counts (c) in that format.
    QTest::addColumn<QString>("keywordsOf2599");
    // Each format needs its own query because format 1 keeps the keyword in the row, while format
    // 3 refers to a table of texts.
    QTest::newRow("format 1") << "1"
                              << "SELECT keyword AS k, count AS c FROM keywords"
                                 " WHERE query_id = 2599 ORDER BY position";
    QTest::newRow("format 3") << "3"
                              << "SELECT t.text AS k, l.count AS c FROM listings l JOIN texts t"
                                 " ON t.id = l.text_id WHERE l.query_id = 2599 ORDER BY position";
}

void TestHistoryStore::bringsLargeOlderFileUpToDate()
{
    // 100 000 keywords in 5 000 answers, as an older format kept them (script/bench times this).
    QFETCH(QString, format);
    QFETCH(QString, keywordsOf2599);
    {
        SqliteDatabase db;
        QVERIFY(db.open(filePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        // The first script makes the small history that readsOlderFormat() uses, the second adds
        // the large run to it. The placeholders in the SQL are replaced by 5000 queries and 100000
        // keywords, which is 20 for each query.
        for (const QString &name :
            {QStringLiteral("history-v%1.sql"), QStringLiteral("history-v%1-many.sql")}) {
            QFile script(QStringLiteral(QUEYU_HISTORY_FIXTURES "/") + name.arg(format));
            QVERIFY(script.open(QIODevice::ReadOnly));
            const SqliteStatus status = db.exec(QString::fromUtf8(script.readAll())
                                                    .replace(QStringLiteral("%1"), "5000")
                                                    .replace(QStringLiteral("%2"), "100000"));
            QVERIFY2(status.ok(), qPrintable(status.message));
        }
    }
    // Taken before the conversion as "keyword=count" joined by bars, with a dash for a missing
    // count. The converted answer is written in the same form further down.
    const QString before = scalar(filePath(),
        QStringLiteral("SELECT group_concat(k || '=' || ifnull(c, '-'), '|') FROM (%1)")
            .arg(keywordsOf2599));
    // scalar() reports trouble as text that begins with an angle bracket; without this check, an
    // error could stand in for the expected value.
    QVERIFY(!before.isEmpty() && !before.startsWith(u'<'));
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    // The large run's 100000 texts and the 4 of the small history. Likewise the sum of keywords
    // below is 100000 and the small history's 6.
    QCOMPARE(
        scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("100004"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("100006"));
    const std::optional<RunInfo> run = store->reader().runById(3);
    QVERIFY(run);
    QCOMPARE(run->queries, 5000);
    QCOMPARE(run->keywords, 100000);
    const QList<RecordedAnswer> answers = store->reader().answers(3);
    QCOMPARE(answers.size(), 5000);
    QStringList after;
    // The answer at index 2499 of run 3 is that of query 2599, from the middle of the table, where
    // a conversion done in portions could lose or shift rows.
    for (const Suggestion &suggestion : answers[2499].suggestions)
        after.append(
            suggestion.keyword + u'=' + (suggestion.count.isNull() ? "-" : suggestion.count));
    QCOMPARE(after.join(u'|'), before);
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

void TestHistoryStore::committedBatchesSurviveKill()
{
    // Each round kills a writer at a random moment after a few commits, then checks the file;
    // the next round writes into the file the killed one left.
    constexpr int kFlushEvery = 8;
    // Seeded anew each time, so repeated runs of the test kill the writer at different moments.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    for (int round = 0; round < 4; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
            {filePath(), QStringLiteral("run%1").arg(round), QStringLiteral("10000000"),
                QString::number(kFlushEvery)});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QByteArray out;
        // Waits for three reported commits. The output arrives in pieces of arbitrary length, so
        // it is gathered and counted as a whole.
        while (out.count("committed") < 3) {
            QVERIFY2(writer.waitForReadyRead(10'000), writer.readAllStandardError().constData());
            out += writer.readAllStandardOutput();
        }
        // Waits 0 to 39 ms more, so that the kill may fall inside a transaction as well as between
        // two.
        QTest::qWait(int(random.bounded(40)));
        writer.kill();
        QVERIFY(writer.waitForFinished(10'000));
        // What the process printed before it died is still in the pipe, and those reports count as
        // promises too.
        out += writer.readAllStandardOutput();

        // Ends up with the number in the last report, the total of queries committed so far:
        // "committed 24" gives 24 after the 10 characters of the word and its space.
        int reported = 0;
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("committed "))
                reported = line.mid(10).toInt();
        }
        QVERIFY(reported >= 3 * kFlushEvery);

        // Checked before a store is opened, so the file and the log the killed process left have
        // to be sound by themselves.
        QCOMPARE(
            scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        const std::optional<RunInfo> run
            = RunSelector(store->reader()).latestOf({QStringLiteral("run%1").arg(round)});
        QVERIFY(run);
        // Marked running, its lock gone (on Windows maybe a moment after the kill).
        QTRY_COMPARE(
            RunSelector(store->reader()).latestOf(run->names)->status, RunStatus::Interrupted);
        // Every reported batch is there, and batches are whole.
        QVERIFY2(run->queries >= reported,
            qPrintable(QStringLiteral("%1 < %2").arg(run->queries).arg(reported)));
        // The run may hold more than was reported, as the kill can fall between a commit and its
        // message. A commit holds 8 queries, so a remainder would mean half a batch got in.
        QCOMPARE(run->queries % kFlushEvery, 0);
        // The helper records ten keywords for each query, so this shows that answers and queries
        // were committed together.
        QCOMPARE(run->keywords, qint64(run->queries) * 10);
    }
}

void TestHistoryStore::twoProcessesRecordAtOnce()
{
    constexpr int kQueries = 400;
    QProcess writers[2];
    for (int i = 0; i < 2; ++i) {
        // Both start while there is no file yet, so they may also meet while creating it. From
        // then on each commits 100 batches of 4 queries.
        writers[i].start(QStringLiteral(QUEYU_HISTORY_WRITER),
            {filePath(), QStringLiteral("w%1").arg(i), QString::number(kQueries),
                QStringLiteral("4")});
    }
    for (QProcess &writer : writers) {
        QVERIFY(writer.waitForFinished(120'000));
        // A writer that gave up on a locked file would end with an error code, and its message is
        // shown here.
        QVERIFY2(writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0,
            writer.readAllStandardError().constData());
        QVERIFY(writer.readAllStandardOutput().contains("done "));
    }
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    for (int i = 0; i < 2; ++i) {
        const std::optional<RunInfo> run
            = RunSelector(store->reader()).latestOf({QStringLiteral("w%1").arg(i)});
        QVERIFY(run);
        QCOMPARE(run->status, RunStatus::Finished);
        // Each run has its own 400 queries and 4000 keywords: no commit was lost, and none was
        // booked on the other run.
        QCOMPARE(run->queries, kQueries);
        QCOMPARE(run->keywords, kQueries * 10);
    }
}

void TestHistoryStore::reportsBusyWrite()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    // Keeps the wait for the lock short, since the calls below are meant to run into it.
    writer.setBusyTimeout(50ms);
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(run > 0);
    SqliteDatabase other;
    QVERIFY(other.open(filePath(), SQLITE_OPEN_READWRITE).ok());
    // Takes SQLite's write lock at once, without writing a row, and holds it until the rollback.
    QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")).ok());

    QVERIFY(!writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY2(writer.lastError().contains(QStringLiteral("locked")), qPrintable(writer.lastError()));
    QVERIFY(writer.lastError().contains(filePath()));
    // Ending a run is a write as well and meets the same lock.
    QVERIFY(!writer.endRun(run, RunStatus::Finished));

    QVERIFY(other.exec(QStringLiteral("ROLLBACK")).ok());
    // The same call goes through once the lock is free, so a refused write neither breaks the
    // writer nor needs a new one.
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY(writer.endRun(run, RunStatus::Finished));
    QCOMPARE(writer.lastError(), QString());
    // One keyword: the refused attempt left no trace, and the repeated one counts once.
    QCOMPARE(store->reader().runById(run)->keywords, 1);
}

void TestHistoryStore::reportsRemovedFile()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(run > 0);
    // On POSIX systems a removed file lives on for those who have it open. SQLite could go on
    // writing without an error into a file nobody can find again.
    if (!QFile::remove(filePath()))
        QSKIP("this system does not remove a file that is open (Windows)");
    // The companions go as well, so nothing beside the old name is left for the writer to hold on
    // to.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(filePath() + suffix);
    QVERIFY(!writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY2(
        writer.lastError().contains(QStringLiteral("removed")), qPrintable(writer.lastError()));
    QVERIFY(!writer.endRun(run, RunStatus::Finished));
    // A beginRun() that fails returns 0, which is no run's id; the ids of recorded runs are above
    // 0.
    QCOMPARE(writer.beginRun(RunKind::Mining, {"a"}, {}, {}), 0);
}

void TestHistoryStore::reportsDamageAsDamage_data()
{
    QTest::addColumn<QString>("damage");
    // The first row removes a few entries from one page, and the next two empty a page entirely.
    // The last leaves the row counts as they are and changes a stored text.
    QTest::newRow("a page of answers lists fewer") << "answers";
    QTest::newRow("the runs' page lists none") << "runs";
    QTest::newRow("the names' page lists none") << "run_names";
    QTest::newRow("a keyword's text changed") << "text";
}

// Damage that SQLite reads without complaint, as a flipped bit in a page's header makes it: the
// page then lists fewer rows, or a text reads as another.
void TestHistoryStore::reportsDamageAsDamage()
{
    QFETCH(QString, damage);
    qint64 recorded = 0;
    {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        // Six runs of 40 queries with 12 keywords each, 2880 keywords altogether. The runs differ
        // in the hour they start, 0 to 5.
        for (int r = 0; r < 6; ++r) {
            const qint64 run
                = store->writer().beginRun(RunKind::Mining, {"a", "b"}, {}, {}, at(1, r));
            QList<QueryRecord> queries;
            for (int q = 0; q < 40; ++q) {
                SuggestionList keywords;
                for (int k = 0; k < 12; ++k)
                    keywords.append({QStringLiteral("kw %1 %2 %3").arg(r).arg(q).arg(k), "1"});
                recorded += keywords.size();
                queries.append(
                    {{"a", QStringLiteral("a%1").arg(q), 1, q}, answered(keywords), {}, 0});
            }
            QVERIFY(store->writer().recordQueries(run, queries));
            QVERIFY(store->writer().endRun(run, RunStatus::Finished));
        }
    }
    const qint64 pageSize = scalar(filePath(), QStringLiteral("PRAGMA page_size")).toLongLong();
    // The file is edited directly, which works because the store is closed and no log is left that
    // could cover up the change.
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The cell count of a b-tree page, in its header (after the file's header on page 1).
    const auto cellCountAt
        = [&](qint64 page) { return (page - 1) * pageSize + (page == 1 ? 100 : 0) + 3; };
    // Finds the leftmost leaf page of a table or index. It starts at the root page named in the
    // schema and follows first children until the page is no longer an interior one.
    const auto leafOf = [&](const QString &table) {
        qint64 page = scalar(filePath(),
            QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '%1'").arg(table))
                          .toLongLong();
        // Down the first child of each interior page (0x05 a table's, 0x02 an index's).
        for (;;) {
            // Pages count from 1, and page 1 begins with the file's 100-byte header, so its own
            // page header comes after that.
            const qint64 header = (page - 1) * pageSize + (page == 1 ? 100 : 0);
            const char type = bytes[header];
            if (type != 0x05 && type != 0x02)
                return page;
            // An interior page's header takes 12 bytes, followed by the offsets of its cells,
            // counted from the start of the page. A cell there begins with the child's page number
            // in four bytes, big-endian.
            const quint16 firstCell = qFromBigEndian<quint16>(bytes.constData() + header + 12);
            page = qFromBigEndian<quint32>(bytes.constData() + (page - 1) * pageSize + firstCell);
        }
    };
    if (damage == u"text") {
        // Turns "kw 3 17 5" into "kx 3 17 5". The length stays the same, so the record remains
        // well formed and SQLite has nothing to object to.
        const qsizetype at = bytes.indexOf("kw 3 17 5");
        QVERIFY(at > 0);
        bytes[at + 1] = 'x';
    } else {
        const qint64 at = cellCountAt(leafOf(damage));
        const quint16 cells = qFromBigEndian<quint16>(bytes.constData() + at);
        // Keeps the reduced count above zero for the answers, where 20 cells would become 17. The
        // other tables get a count of 0.
        QVERIFY(cells > 3);
        qToBigEndian<quint16>(damage == u"answers" ? cells - 3 : 0, bytes.data() + at);
    }
    // readAll() left the position at the end; without going back, the bytes would be appended.
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal);
    // The file opens, since the damage is in rows that the opening does not have to notice. It
    // must come out when the rows are read.
    QVERIFY2(reader, qPrintable(refusal.message));
    qint64 read = 0;
    QString error;
    const QList<RunInfo> runs = RunSelector(*reader).runsOf({"a"});
    // The first error is kept, as later reads may set lastError() anew. With the page of runs
    // emptied the loop does not run at all, so this is the one chance to catch it.
    error = reader->lastError();
    for (const RunInfo &run : runs) {
        for (const RecordedAnswer &answer : reader->answers(run.id))
            read += answer.suggestions.size();
        if (error.isEmpty())
            error = reader->lastError();
    }
    QVERIFY2(error.startsWith(QStringLiteral("the history is damaged: ")),
        qPrintable(
            QStringLiteral("%1 of %2 keywords read; %3").arg(read).arg(recorded).arg(error)));
    // Fewer keywords than recorded must come back where rows were cut off. A changed text removes
    // no row, so there the count may be complete and the error alone tells.
    QVERIFY(read < recorded || damage == u"text");
}

void TestHistoryStore::keepsItsLogFromAFileInItsPlace_data()
{
    QTest::addColumn<bool>("ownConnection"); // a writer of its own, as a run's recorder has
    QTest::newRow("a writer of its own") << true;
    QTest::newRow("a store's writer") << false;
}

// Another history moved over the one a writer records: the writer's log, beside the file in
// its place under the same name, would be read as that file's own, and a checkpoint would write
// the old file's pages over the new one's.
void TestHistoryStore::keepsItsLogFromAFileInItsPlace()
{
    QFETCH(bool, ownConnection);
    std::unique_ptr<HistoryStore> store;
    std::unique_ptr<HistoryWriter> own;
    HistoryFileRefusal refusal;
    if (ownConnection)
        own = HistoryWriter::open(filePath(), &refusal);
    else
        store = openStore();
    // Both rows go through the same pointer. It is null when the opening failed, which the check
    // after it reports.
    HistoryWriter *writer = own ? own.get() : store ? &store->writer() : nullptr;
    QVERIFY(writer);
    const qint64 run = writer->beginRun(RunKind::Mining, {"old"}, {}, {});
    // These commits sit in the writer's log, beside the name that the other history takes over
    // below.
    QVERIFY(writer->recordQuery(run, {"old", "old", 0, 0}, answered({{"old 1", "1"}})));

    // Made in the same folder, so the rename stays within one file system and replaces the file in
    // one step.
    const QString placed = filePath(QStringLiteral("placed.sqlite3"));
    {
        QString error;
        std::unique_ptr<HistoryStore> other = HistoryStore::open(placed, &error);
        QVERIFY2(other, qPrintable(error));
        // Two runs named "new" against one named "old" make it plain later which file is being
        // read.
        for (int day = 1; day <= 2; ++day) {
            const qint64 id = other->writer().beginRun(RunKind::Mining, {"new"}, {}, {}, at(day));
            QVERIFY(other->writer().recordQuery(id, {"new", "new", 0, 0}, answered({{"n", "1"}})));
            QVERIFY(other->writer().endRun(id, RunStatus::Finished));
        }
    }
    // The rename moves the main file alone. Commits still in a log of placed.sqlite3 would stay
    // behind, and the test would then blame the store for their loss.
    if (!QFile::exists(placed) || QFile::exists(placed + "-wal"))
        QFAIL("the placed file holds its commits itself");
    std::error_code moved;
    // std::filesystem::rename() replaces an existing target, which QFile::rename() refuses to do.
    // With the error code given, it reports failure there and does not throw.
    std::filesystem::rename(placed.toStdString(), filePath().toStdString(), moved);
    if (moved)
        QSKIP("this system does not replace a file that is open (Windows)");

    QVERIFY(!writer->recordQuery(run, {"old", "old2", 0, 1}, answered({{"old 2", "1"}})));
    QVERIFY2(
        writer->lastError().contains(QStringLiteral("replaced")), qPrintable(writer->lastError()));
    QVERIFY(!writer->endRun(run, RunStatus::Finished));

    // The file in its place reads as itself, while the writer lives and after.
    const auto placedRuns = [this] {
        // Opens a new reader at each call and gives the number of runs for "old" and "new" and
        // then the last error. A failed opening gives its message as the sole element, so the
        // comparison prints it.
        HistoryFileRefusal opening;
        const std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &opening);
        if (!reader)
            return QStringList{opening.message};
        QStringList found;
        for (const char *name : {"old", "new"})
            found.append(QString::number(RunSelector(*reader).runsOf({name}).size()));
        found.append(reader->lastError());
        return found;
    };
    QCOMPARE(placedRuns(), (QStringList{"0", "2", ""}));
    // Closing the old connections is the risky moment, since SQLite normally writes the log back
    // into the file when the last one goes.
    store.reset();
    own.reset();
    QCOMPARE(placedRuns(), (QStringList{"0", "2", ""}));
    // A new store on the replaced file must find it whole, and opening and closing it must not
    // bring the old run back.
    std::unique_ptr<HistoryStore> next = openStore();
    QVERIFY(next);
    QCOMPARE(RunSelector(next->reader()).runsOf({"new"}).size(), 2);
    next.reset();
    QCOMPARE(placedRuns(), (QStringList{"0", "2", ""}));
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A connection still open on the file that was moved away (the store a mining run reads from,
// beside its recorder's) closes after the file in its place has commits of its own in the log:
// as the last connection of its file, it must not checkpoint that log into the file moved away,
// nor remove it (SQLite looks whether the file moved before it does either).
void TestHistoryStore::closingOnAMovedFileLeavesTheNewLogAlone()
{
    // This connection stays open and idle through the swap, while the recorder beside it does the
    // writing.
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryFileRefusal opening;
    const std::unique_ptr<HistoryWriter> recorder = HistoryWriter::open(filePath(), &opening);
    QVERIFY2(recorder, qPrintable(opening.message));
    const qint64 run = recorder->beginRun(RunKind::Mining, {"old"}, {}, {});
    QVERIFY(run > 0);
    const QString placed = filePath(QStringLiteral("placed.sqlite3"));
    {
        QString error;
        std::unique_ptr<HistoryStore> other = HistoryStore::open(placed, &error);
        QVERIFY2(other, qPrintable(error));
        // One run named "new" marks the file that will be in place at the end.
        QVERIFY(other->writer().beginRun(RunKind::Mining, {"new"}, {}, {}, at(1)) > 0);
    }
    std::error_code moved;
    std::filesystem::rename(placed.toStdString(), filePath().toStdString(), moved);
    if (moved)
        QSKIP("this system does not replace a file that is open (Windows)");
    // The recorder finds the file replaced at its next write, and lets go of it.
    QVERIFY(!recorder->recordQuery(run, {"old", "old", 0, 0}, answered({{"k", "1"}})));

    // Another process records into the file now in place, and is killed: its commits are in the
    // log beside it.
    QProcess writer;
    // The name now leads to the new file, so the helper plans "later" there, with four queries to
    // a commit.
    writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
        {filePath(), QStringLiteral("later"), QStringLiteral("10000000"), QStringLiteral("4")});
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
    QByteArray out;
    // Two reported commits of four queries are the 8 that must be found at the end.
    while (out.count("committed") < 2) {
        QVERIFY2(writer.waitForReadyRead(10'000), writer.readAllStandardError().constData());
        out += writer.readAllStandardOutput();
    }
    // A killed process closes nothing, so its commits stay in the log and are not folded into the
    // file. That log is what the next step could harm.
    writer.kill();
    QVERIFY(writer.waitForFinished(10'000));

    // The step the test is about: the last connection to the file moved away closes while a log
    // that is not its own lies under its old name.
    store.reset();
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal);
    QVERIFY2(reader, qPrintable(refusal.message));
    // "new" comes from the placed file itself and "later" from the log. "old" must be absent,
    // since it belongs to the file that was moved away.
    QCOMPARE(RunSelector(*reader).runsOf({"new"}).size(), 1);
    const QList<RunInfo> later = RunSelector(*reader).runsOf({"later"});
    QCOMPARE(later.size(), 1);
    QVERIFY(later[0].queries >= 8);
    QCOMPARE(RunSelector(*reader).runsOf({"old"}).size(), 0);
}

void TestHistoryStore::dropsQueriesOfUnknownRun()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    // The keyword is known and the query well formed; the unknown run alone is the reason for the
    // refusal.
    QVERIFY(!writer.recordQuery(run + 1, {"a", "b", 0, 1}, answered({{"k", "1"}})));
    QVERIFY2(writer.lastError().contains(QStringLiteral("no run %1").arg(run + 1)),
        qPrintable(writer.lastError()));
    // The failure holds nothing up: the next query of the run is recorded.
    QVERIFY(writer.recordQuery(run, {"a", "c", 0, 2}, answered({{"k", "1"}})));
    // The queries "a" and "c". The refused "b" was neither stored under its unknown run nor added
    // to this one.
    QCOMPARE(store->reader().runById(run)->queries, 2);
}

// Defines main() with a QCoreApplication, which the child processes and waiting calls need, and
// without a GUI. The moc file follows because the class with Q_OBJECT is declared in this source
// file.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "TestHistoryStore.moc"
