/*
 * Drives the history store, reader and writer on real files to check when a file is created,
 * opened, upgraded or refused, and how damage, removal or replacement under an open connection is
 * reported. Most bodies first record a small history through the store, or build one with raw
 * SQLite or plain bytes, and close it by leaving a block. They then change the file, its names or
 * its companions, and open it again. Closing first matters, because the last connection folds the
 * log into the file, so that the bytes on disk are the whole history. Failed openings are judged
 * by their message, reads by lastError() together with the runs found. Where a file must stay
 * untouched, its bytes, time and folder listing are compared before and after.
 */
#include "HistoryFile.h"
#include "HistoryReader.h"
#include "HistoryStore.h"
#include "HistoryStoreFixture.h"
#include "HistoryTexts.h"
#include "HistoryWriter.h"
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
#include <fcntl.h>

#include <filesystem>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

using namespace queyu;
using namespace queyu::test;
using namespace std::chrono_literals;

// QObject has to come first among the bases for moc. The fixture brings in the shared state, such
// as the folder m_dir in which the tests make their files.
class TestHistoryFile : public QObject, public HistoryStoreFixture
{
    Q_OBJECT
private slots:
    void init();
    void openingAgainKeepsTheLocks();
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
    void readsOlderFormat_data();
    void readsOlderFormat();
    void bringsLargeOlderFileUpToDate_data();
    void bringsLargeOlderFileUpToDate();
    void reportsRemovedFile();
    void reportsDamageAsDamage_data();
    void reportsDamageAsDamage();
    void keepsItsLogFromAFileInItsPlace_data();
    void keepsItsLogFromAFileInItsPlace();
    void closingOnAMovedFileLeavesTheNewLogAlone();
};

// Qt Test calls this before each test function and again before each row of a data-driven one, so
// a row doesn't meet the files an earlier row left.
void TestHistoryFile::init()
{
    makeFolder();
}

// In WAL mode a connection holds a shared lock on the database file while it is open. Another
// process that can lock the file exclusively takes itself for the last one and removes the log
// when it closes: had a second opening in this process dropped the first one's lock, the first
// one's later commits would go to a log no one else sees.
void TestHistoryFile::openingAgainKeepsTheLocks()
{
#ifndef F_OFD_GETLK
    // An ordinary F_GETLK doesn't report locks of the calling process; only an open file
    // description's query counts them as a conflict.
    QSKIP("this system cannot show a process its own locks");
#else
    // Declared before the writer and the readers, so it is destroyed after them and the folder
    // goes once their connections are closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite3"));
    HistoryFileRefusal refusal;
    // Stays open to the end of the test: its shared lock is the one that must outlive the other
    // openings.
    const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(path, &refusal);
    QVERIFY2(writer, qPrintable(refusal.message));

    // A descriptor of its own asks whether anything holds the shared range: an open file
    // description's lock conflicts with the process's own POSIX locks. It stays open until the
    // connections are gone, since closing it would drop their locks as well.
    const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(probe >= 0);
    // Asks whether a write lock on the shared range could be placed. The kernel overwrites range
    // with the lock in the way, or sets l_type to F_UNLCK when there is none, so F_RDLCK
    // afterwards means a shared lock is held.
    const auto sharedLockHeld = [probe] {
        // Zeroed because the F_OFD commands require l_pid to be 0.
        struct flock range = {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = 0x40000000 + 2; // SQLite's shared bytes, after its pending and reserved
        range.l_len = 510;
        return ::fcntl(probe, F_OFD_GETLK, &range) == 0 && range.l_type == F_RDLCK;
    };
    // The starting point: the probe does see the writer's lock before anything else opens the
    // file.
    QVERIFY(sharedLockHeld());

    {
        // POSIX drops a process's locks on a file as soon as it closes one descriptor of that
        // file. Opening may do so while it inspects the file, and closing may do so at the end of
        // the block. The check after the block counts most, since with the reader gone only the
        // writer's lock is left to find.
        const std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
        QVERIFY2(reader, qPrintable(refusal.message));
        QVERIFY(sharedLockHeld());
    }
    QVERIFY(sharedLockHeld());
    {
        // The same for a store, which opens the file to write as well as to read.
        QString error;
        const std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
        QVERIFY2(store, qPrintable(error));
        QVERIFY(sharedLockHeld());
    }
    QVERIFY(sharedLockHeld());
    ::close(probe);
#endif
}

void TestHistoryFile::opensNewStore_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<bool>("emptyFileFirst");
    QTest::newRow("missing file in missing folders") << "a/b/history.sqlite3" << false;
    // A file of zero bytes counts as a history yet to be made, not as something foreign to refuse.
    QTest::newRow("empty file") << "history.sqlite3" << true;
}

void TestHistoryFile::opensNewStore()
{
    QFETCH(QString, relativePath);
    QFETCH(bool, emptyFileFirst);
    const QString path = filePath(relativePath);
    // Opening for writing and leaving the block without a write is enough to leave a file of zero
    // bytes.
    if (emptyFileFirst) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
    QVERIFY2(store, qPrintable(error));
    QCOMPARE(store->path(), path);
    // An empty list alone could also come from a read that failed; the empty lastError() after it
    // shows that the tables are there and hold no runs.
    QVERIFY(RunSelector(store->reader()).runsOf({QStringLiteral("x")}).isEmpty());
    QCOMPARE(store->reader().lastError(), QString());
    // WAL mode and the version number are both kept in the database header, so these answers hold
    // for the file and not just for the store's own connection.
    QCOMPARE(scalar(path, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    QCOMPARE(scalar(path, QStringLiteral("PRAGMA user_version")),
        QString::number(HistoryFile::schemaVersion()));
    // The store is closed first, so that the second opening works from what was left on disk.
    store.reset();
    // Opening again finds the same, up-to-date file.
    QVERIFY(HistoryStore::open(path));
}

// Each row fills either sql or bytes, and the body picks the way to build the file by whether sql
// is empty. The rows for newer formats need version numbers above HistoryFile::schemaVersion():
// should the schema reach 10, the WAL row has to move on.
void TestHistoryFile::refusesFileUntouched_data()
{
    QTest::addColumn<QString>("sql"); // builds an SQLite file when not empty
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QByteArray random(4096, '\0');
    // The fixed seed gives the same bytes in each run. fillRange() counts 32-bit words, so 4096
    // bytes are 1024 of them.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("random bytes") << QString() << random << "is not a history database";
    QTest::newRow("text file") << QString() << QByteArray("枸杞子\n红枣\n")
                               << "is not a history database";
    // The length 16 is given because the header string ends in a null byte, at which a QByteArray
    // made from the bare literal would stop. The file is 16 + 4096 bytes long and passes for
    // SQLite only by its first 16.
    QTest::newRow("SQLite header, garbage after")
        << QString() << QByteArray("SQLite format 3\0", 16) + random << "is not a history database";
    QTest::newRow("newer format") << "PRAGMA user_version = 99; CREATE TABLE future (x);"
                                  << QByteArray()
                                  << "was written by a newer version of the program";
    // The header keeps WAL mode, so a mere look at this file through SQLite could leave a log and
    // shared memory beside it; the folder listing in the body would show them.
    QTest::newRow("newer format, WAL")
        << "PRAGMA journal_mode = WAL; PRAGMA user_version = 10; CREATE TABLE future (x);"
        << QByteArray() << "was written by a newer version of the program";
    // SQLite keeps user_version as a signed number, so a negative format can be stored, and the
    // message has to quote it as it stands.
    QTest::newRow("unknown format")
        << "PRAGMA application_id = 1364809808; PRAGMA user_version = -1; CREATE TABLE x (y);"
        << QByteArray() << "is of an unknown format (format -1)";
    // Its user_version is still 0, as in a database just created. The table it holds is what must
    // keep it from being taken for a new history and filled with tables.
    QTest::newRow("another program's database")
        << "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('a');" << QByteArray()
        << "is not a history database";
}

// Builds the file, notes everything an opening could disturb, and expects a refusal that leaves
// all of it as it was.
void TestHistoryFile::refusesFileUntouched()
{
    QFETCH(QString, sql);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = filePath();
    if (!sql.isEmpty()) {
        // Goes out of scope before the file is measured, so that a log from the WAL row is not
        // still there to be counted.
        SqliteDatabase db;
        QVERIFY(db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        QVERIFY(db.exec(sql).ok());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Three days back, so that even a write that puts the same bytes in place shows as a changed
    // time.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readAll(path);
    // Catches a log, shared memory, journal or lock file that the refused opening would leave
    // beside the database.
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    QString error;
    QVERIFY(!HistoryStore::open(path, &error));
    // The message has to give the reason and the path, and fit on one line.
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(!error.contains(QLatin1Char('\n')));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
}

void TestHistoryFile::refusesPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << "folder"
                              << "is a folder";
    // "file" is a plain file in the test's folder, so the folder that would have to hold the
    // history can't be made.
    QTest::newRow("under a file") << "file/history.sqlite3"
                                  << "cannot be created";
#ifdef Q_OS_LINUX
    // An absolute path passes through absoluteFilePath() unchanged. /proc takes no new files, not
    // even from root, so here the folder exists and it is the opening that fails.
    QTest::newRow("where no file can be made") << "/proc/queyu-history.sqlite3"
                                               << "cannot be opened";
#endif
}

void TestHistoryFile::refusesPlace()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // The folder and the file are made for each row, whichever of them its path uses, since both
    // are checked at the end.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
    QFile file(filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString full = QDir(m_dir->path()).absoluteFilePath(path);

    QString error;
    QVERIFY(!HistoryStore::open(full, &error));
    QVERIFY2(error.contains(message) && error.contains(full), qPrintable(error));
    // The refused opening must neither write into the file in its way nor put something into the
    // folder.
    QCOMPARE(QFileInfo(filePath(QStringLiteral("file"))).size(), 0);
    QVERIFY(QDir(filePath(QStringLiteral("folder"))).isEmpty());
}

void TestHistoryFile::opensToRead_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: no file
    QTest::addColumn<bool>("noHistory");
    QTest::newRow("missing file") << QByteArray() << true;
    // Empty but not null: isNull() in the body is what tells this row from the missing file.
    QTest::newRow("empty file") << QByteArray("") << true;
    // This word and "read-only" below are not written to the file; they tell the body to record a
    // history through the store.
    QTest::newRow("a history") << QByteArray("history") << false;
    QTest::newRow("a history, write-protected") << QByteArray("read-only") << false;
}

// Opens the file with a reader only, which must neither create a history nor alter one, and must
// tell "nothing recorded yet" apart from other refusals.
void TestHistoryFile::opensToRead()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, noHistory);
    const QString path = filePath();
    qint64 run = 0;
    // One finished run with one query and one keyword, closed at the end of the block. In the
    // other rows run stays 0 and isn't used.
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
    if (contents == "read-only")
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3).addMSecs(-123);
    // Setting the time needs the file open for writing, which the protected file refuses, so that
    // row keeps the time of its recording.
    if (QFile::exists(path) && contents != "read-only") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray before = readAll(path);
    // Read back from the file instead of compared with old, so that the same check serves each
    // row: the protected file kept its own time, and a missing file gives an invalid one both
    // times.
    const QDateTime modified = QFileInfo(path).lastModified();
    const QStringList filesBefore = QDir(m_dir->path()).entryList(QDir::Files);

    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
    QCOMPARE(!reader, noHistory);
    // noHistory is true for a missing or an empty file, where nothing has gone wrong and there is
    // just nothing to read.
    QCOMPARE(refusal.noHistory, noHistory);
    if (reader) {
        const QList<RunInfo> runs = RunSelector(*reader).runsOf({"a"});
        QCOMPARE(ids(runs), QList<qint64>{run});
        QCOMPARE(runs[0].keywords, 1);
        QCOMPARE(reader->lastError(), QString());
    } else {
        QVERIFY2(refusal.message.contains(path), qPrintable(refusal.message));
    }
    reader.reset();
    // Nothing was created or changed.
    QCOMPARE(QFile::exists(path), !contents.isNull());
    QCOMPARE(readAll(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    // Nor made beside it: the log and shared memory of the reading went with the reader.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), filesBefore);
    // Write permission is given back so that the folder can be cleared on systems that don't
    // delete a read-only file.
    if (contents == "read-only")
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file in a write-protected folder or on a read-only mount (root is held back by neither: a
// log whose place cannot be made stands in for them).
void TestHistoryFile::readsAFileNoLogCanBeMadeBeside()
{
#ifndef Q_OS_UNIX
    QSKIP("a symbolic link stands in for the place no log can be made");
#else
    qint64 run = 0;
    {
        // The block closes the store, which moves the commits into the file and frees the log's
        // name for the link made next.
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        run = store->writer().beginRun(RunKind::Mining, {"a"}, {}, {}, at(1));
        QVERIFY(store->writer().recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
        QVERIFY(store->writer().endRun(run, RunStatus::Finished));
    }
    // The link leads into a folder that doesn't exist, so a log can be neither opened nor created
    // through it, whoever runs the test.
    QVERIFY(QFile::link(filePath(QStringLiteral("missing/folder/log")), filePath() + "-wal"));
    const QByteArray before = readAll(filePath());
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal);
    QVERIFY2(reader, qPrintable(refusal.message));
    const QList<RunInfo> runs = RunSelector(*reader).runsOf({"a"});
    QCOMPARE(ids(runs), QList<qint64>{run});
    // Reads an answer as well as the list of runs, so that the tables of queries and keywords are
    // seen to be readable without a log.
    QCOMPARE(reader->answers(run).size(), 1);
    QCOMPARE(reader->lastError(), QString());
    reader.reset();
    QCOMPARE(readAll(filePath()), before);
    // Shared memory goes with a log; a reading that does without the one must not leave the other
    // behind.
    QVERIFY(!QFileInfo::exists(filePath() + "-shm"));
#endif
}

void TestHistoryFile::refusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("relativePath");
#ifdef Q_OS_UNIX
    QTest::newRow("FIFO") << "fifo";
    // Being absolute, this path is used as it stands and not looked for in the test's folder.
    QTest::newRow("device") << "/dev/null";
    // The link has to be followed before the kind of file is judged, as opening it would open the
    // FIFO behind it.
    QTest::newRow("link to a FIFO") << "link";
#else
    // A skip in the data function skips the test itself, so no rows are needed here.
    QSKIP("FIFOs and devices in the file system are a POSIX case");
#endif
}

void TestHistoryFile::refusesWhatIsNotAFile()
{
    QFETCH(QString, relativePath);
    const QString path = QDir(m_dir->path()).absoluteFilePath(relativePath);
#ifdef Q_OS_UNIX
    // Opened, a FIFO would wait for a writer for good.
    QCOMPARE(::mkfifo(QFile::encodeName(filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
    // Made for each row, though only one uses the link.
    QVERIFY(QFile::link(filePath(QStringLiteral("fifo")), filePath(QStringLiteral("link"))));
#endif
    QString error;
    QVERIFY(!HistoryStore::open(path, &error));
    QVERIFY2(error.contains(QStringLiteral("not a regular file")), qPrintable(error));
    HistoryFileRefusal refusal;
    QVERIFY(!HistoryReader::open(path, &refusal));
    // Something does stand at the path, so this must not be reported as a history that hasn't been
    // started.
    QVERIFY(!refusal.noHistory);
    QVERIFY2(refusal.message.contains(QStringLiteral("not a regular file")),
        qPrintable(refusal.message));
}

void TestHistoryFile::recognisesTheHistoryFile_data()
{
    QTest::addColumn<QString>("candidate"); // relative to the folder, where history.sqlite3 is
    QTest::addColumn<bool>("isHistory");
    QTest::newRow("the file") << "history.sqlite3" << true;
    // Goes through the folder "sub", which the body makes. Its text differs from the history's
    // path, so comparing the two as strings would not do.
    QTest::newRow("another way there") << "sub/../history.sqlite3" << true;
    // The store is closed before the question is asked, so the companions need not exist at that
    // moment: their names beside the history are enough.
    QTest::newRow("its WAL") << "history.sqlite3-wal" << true;
    QTest::newRow("its shared memory") << "history.sqlite3-shm" << true;
    QTest::newRow("its journal") << "history.sqlite3-journal" << true;
    QTest::newRow("its lock") << "history.sqlite3-lock" << true;
#ifdef Q_OS_UNIX // QFile::link() makes a shortcut on Windows, not a link
    QTest::newRow("a symbolic link to it") << "link" << true;
    QTest::newRow("a symbolic link to its folder") << "folder-link/history.sqlite3" << true;
    // A hard link has no target to resolve, and its name says nothing; only the identity of the
    // file behind both names shows that they are one.
    QTest::newRow("a hard link to it") << "hard" << true;
#endif
    QTest::newRow("another file") << "out.tsv" << false;
    // Begins with the history's name but goes on with a suffix that is no companion's, so a
    // comparison of beginnings would wrongly match it.
    QTest::newRow("a name like it") << "history.sqlite3.tsv" << false;
    QTest::newRow("in another folder") << "sub/history.sqlite3" << false;
}

void TestHistoryFile::recognisesTheHistoryFile()
{
    QFETCH(QString, candidate);
    QFETCH(bool, isHistory);
    // The store returned is dropped at the end of the statement and leaves behind the file that
    // the links below need.
    QVERIFY(openStore());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(filePath(), filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(m_dir->path(), filePath(QStringLiteral("folder-link"))));
    QCOMPARE(::link(QFile::encodeName(filePath()).constData(),
                 QFile::encodeName(filePath(QStringLiteral("hard"))).constData()),
        0);
#endif
    // The candidate comes first and the history second; the question is not symmetrical, since
    // only the history's companions count.
    QCOMPARE(HistoryFile::isHistoryOrCompanion(filePath(candidate), filePath()), isHistory);
}

void TestHistoryFile::refusesCompanionThatIsNotAFile_data()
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
void TestHistoryFile::refusesCompanionThatIsNotAFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, suffix);
    {
        // A real history is made first, so that the companion is the only thing left to refuse.
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        QVERIFY(store->writer().beginRun(RunKind::Mining, {"a"}, {}, {}) > 0);
    }
    const QString companion = filePath() + suffix;
    // mkfifo() fails on a name that exists, so a companion left by the store has to go first. The
    // result isn't checked because there may be none.
    QFile::remove(companion);
    QCOMPARE(::mkfifo(QFile::encodeName(companion).constData(), 0600), 0);
    QString error;
    QVERIFY(!HistoryStore::open(filePath(), &error));
    // The message names the companion and not just the history, as it is the companion the user
    // has to remove.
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
void TestHistoryFile::refusesToRecordAFileOfTwoNames()
{
#ifndef Q_OS_UNIX
    QSKIP("QFile::link() makes a shortcut on Windows, not a hard link");
#else
    {
        // The first run is recorded while the file still has one name, and the store is closed
        // before the second name is added.
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        QVERIFY(store->writer().beginRun(RunKind::Mining, {"a"}, {}, {}) > 0);
    }
    const QString other = filePath(QStringLiteral("other.sqlite3"));
    QCOMPARE(
        ::link(QFile::encodeName(filePath()).constData(), QFile::encodeName(other).constData()), 0);
    // Both names are tried, the one the file was made under too: the number of links belongs to
    // the file, so neither name is the proper one.
    for (const QString &name : {filePath(), other}) {
        QString error;
        QVERIFY(!HistoryStore::open(name, &error));
        QVERIFY2(error.contains(QStringLiteral("hard links")) && error.contains(name),
            qPrintable(error));
        HistoryFileRefusal refusal;
        QVERIFY(!HistoryWriter::open(name, &refusal));
        // Reading through either name is safe.
        const std::unique_ptr<HistoryReader> reader = HistoryReader::open(name, &refusal);
        QVERIFY2(reader, qPrintable(refusal.message));
        QCOMPARE(RunSelector(*reader).runsOf({"a"}).size(), 1);
    }
    // With one name left, recording is allowed again: the refusal depends on the links at the time
    // of opening, not on something stored in the file.
    QVERIFY(QFile::remove(other));
    QVERIFY(openStore());
#endif
}

void TestHistoryFile::callsATruncatedFileDamaged_data()
{
    QTest::addColumn<int>("pages"); // kept of the file
    // Above 0 the number is a count of pages to keep, below 0 a divisor of the file's pages, and 0
    // stands for 80 bytes, which is less than SQLite's header of 100.
    QTest::newRow("first page only") << 1;
    QTest::newRow("half of its pages") << -2;
    QTest::newRow("the header's first 80 bytes") << 0;
}

void TestHistoryFile::callsATruncatedFileDamaged()
{
    QFETCH(int, pages);
    {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        // 3 runs of 200 queries with 10 keywords each make 6000 keywords. Each text is different,
        // so none is shared between answers and the file grows to many pages.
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
    // Asked before the cut, while the file can still answer.
    const qint64 pageSize = scalar(filePath(), QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 size = QFileInfo(filePath()).size();
    // With more than 8 pages, each of the three cuts is sure to take away pages in use.
    QVERIFY(size > 8 * pageSize);
    // Dividing first keeps whole pages. With pages of 4096 bytes and a file of 101 of them, -2
    // keeps 101 / 2 = 50 pages, or 204800 bytes, and 1 keeps 4096.
    const qint64 kept = pages > 0 ? pages * pageSize
        : pages < 0               ? size / pageSize / -pages * pageSize
                                  : 80;
    QVERIFY(QFile::resize(filePath(), kept));

    QString message;
    HistoryFileRefusal refusal;
    // Depending on the cut, the damage may show at opening or only at the first read. Either will
    // do, as long as no runs are returned and the message calls it damage.
    if (const std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal)) {
        QVERIFY(RunSelector(*reader).runsOf({"a"}).isEmpty());
        message = reader->lastError();
    } else {
        message = refusal.message;
    }
    QVERIFY2(message.startsWith(QStringLiteral("the history is damaged: ")), qPrintable(message));
    QString error;
    // The same two ways for a store. When it does open, error takes the reader's message, so that
    // the one check below serves both.
    if (std::unique_ptr<HistoryStore> store = HistoryStore::open(filePath(), &error)) {
        QVERIFY(RunSelector(store->reader()).runsOf({"a"}).isEmpty());
        error = store->reader().lastError();
    }
    QVERIFY2(error.startsWith(QStringLiteral("the history is damaged: ")), qPrintable(error));
}

// The files earlier versions wrote are brought up to date when opened, and read as they were
// written; their queries count no refusals.
void TestHistoryFile::readsOlderFormat_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("format 1") << "history-v1.sql";
    QTest::newRow("format 2") << "history-v2.sql";
    QTest::newRow("format 3") << "history-v3.sql";
    QTest::newRow("format 4") << "history-v4.sql";
}

void TestHistoryFile::readsOlderFormat()
{
    QFETCH(QString, fixture);
    // QUEYU_HISTORY_FIXTURES is a string literal set by the build and joined to the "/" at compile
    // time.
    QFile script(QStringLiteral(QUEYU_HISTORY_FIXTURES "/") + fixture);
    QVERIFY(script.open(QIODevice::ReadOnly));
    {
        SqliteDatabase db;
        QVERIFY(db.open(filePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        const SqliteStatus status = db.exec(QString::fromUtf8(script.readAll()));
        QVERIFY2(status.ok(), qPrintable(status.message));
    }
    // A reader leaves it as it is, and says that a writer brings it up to date.
    const QByteArray before = readAll(filePath());
    HistoryFileRefusal refusal;
    QVERIFY(!HistoryReader::open(filePath(), &refusal));
    QVERIFY(!refusal.noHistory);
    QVERIFY2(refusal.message.contains(QStringLiteral("older format")), qPrintable(refusal.message));
    QCOMPARE(readAll(filePath()), before);
    // The exact list shows that the refused reading left no log, shared memory or lock beside the
    // file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"history.sqlite3"});

    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    const QString name = QStringLiteral("枸杞子");
    const QList<RunInfo> runs = RunSelector(store->reader()).runsOf({name});
    QCOMPARE(runs.size(), 2);
    // Runs come newest first, so runs[0] is run 2 and runs[1] is run 1.
    QCOMPARE(runs[0].id, 2);
    QCOMPARE(runs[0].status, RunStatus::Interrupted);
    QCOMPARE(runs[1].ended, QDateTime(QDate(2026, 12, 1), QTime(8, 1, 30, 500), Qt::UTC));
    QCOMPARE(runs[1].queries, 2);
    QCOMPARE(runs[1].answered, 1);
    QCOMPARE(runs[1].keywords, 3);
    QCOMPARE(runs[1].refusals, 0);
    // Run 2 is the interrupted one, so after the upgrade it must still be offered as unfinished.
    QCOMPARE(store->reader().unfinishedRun(QStringLiteral("aa11"))->id, 2);
    QCOMPARE(RunSelector(store->reader()).pairOf({name}).older->id, 1);

    const QList<RecordedAnswer> answers = store->reader().answers(1);
    QCOMPARE(answers.size(), 1);
    // The keywords keep the order they were recorded in; the last one came without a count.
    QCOMPARE(answers[0].suggestions,
        (SuggestionList{{QStringLiteral("枸杞子 宁夏"), QStringLiteral("1200")},
            {QStringLiteral("枸杞子 特级"), QStringLiteral("800")},
            {QStringLiteral("枸杞子 泡水"), QString()}}));
    const std::optional<HistoryDiff> diff = store->reader().diff(1, 2);
    QVERIFY(diff);
    // Run 1 holds two queries but only one answer, so no more than one query can be compared.
    QCOMPARE(diff->queries.size(), 1);
    QCOMPARE(diff->queries[0].changes.size(),
        4); // 特级 (recounted) and 宁夏 moved, 黑 new, 泡水 dropped

    // Brought to the newest format: each of the four keyword texts kept once, under its hash.
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA user_version")),
        QString::number(HistoryFile::schemaVersion()));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("4"));
    for (const char *text : {"枸杞子 宁夏", "枸杞子 特级", "枸杞子 泡水", "枸杞子 黑"}) {
        // The id is worked out here from the text's UTF-8 bytes and must lead back to the same
        // text, so the upgrade and historyTextHash() have to agree.
        QCOMPARE(scalar(filePath(),
                     QStringLiteral("SELECT text FROM texts WHERE id = %1")
                         .arg(historyTextHash(QByteArrayView(text)))),
            QString::fromUtf8(text));
    }
    // Counted per answer, so a text listed in both runs counts twice: 3 keywords in run 1 and 3 in
    // run 2 make 6 out of 4 texts.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("6"));
    // The tables and the index of the older formats must be gone, not left beside the new ones.
    QCOMPARE(scalar(filePath(),
                 QStringLiteral("SELECT count(*) FROM sqlite_schema"
                                " WHERE name IN ('keywords', 'listings', 'texts_by_md5')")),
        QStringLiteral("0"));
    // integrity_check doesn't look at foreign keys, so rows that point at missing ones need the
    // second check.
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")),
        QStringLiteral("0"));

    // And it takes new runs.
    const qint64 run = store->writer().beginRun(RunKind::Lookup, {name}, {}, {});
    // The closing 3 is the number of refusals, read back below from the run; the runs from the
    // older file have 0.
    QVERIFY(store->writer().recordQuery(
        run, {name, name, 0, 0}, answered({{"枸杞子 宁夏", "1"}, {"k", "1"}}), {}, 3));
    QVERIFY(store->writer().endRun(run, RunStatus::Finished));
    QCOMPARE(RunSelector(store->reader()).runsOf({name}).size(), 3);
    QCOMPARE(store->reader().runById(run)->refusals, 3);
    // The texts the file held keep their ids: of the new answer, only the new text is stored.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("5"));
}

void TestHistoryFile::bringsLargeOlderFileUpToDate_data()
{
    QTest::addColumn<QString>("format");
    // Reads query 2599's keywords (k) and counts (c) in that format.
    QTest::addColumn<QString>("keywordsOf2599");
    QTest::newRow("format 1") << "1"
                              << "SELECT keyword AS k, count AS c FROM keywords"
                                 " WHERE query_id = 2599 ORDER BY position";
    QTest::newRow("format 3") << "3"
                              << "SELECT t.text AS k, l.count AS c FROM listings l JOIN texts t"
                                 " ON t.id = l.text_id WHERE l.query_id = 2599 ORDER BY position";
}

void TestHistoryFile::bringsLargeOlderFileUpToDate()
{
    // 100 000 keywords in 5 000 answers, as an older format kept them (script/bench times this).
    QFETCH(QString, format);
    QFETCH(QString, keywordsOf2599);
    {
        SqliteDatabase db;
        QVERIFY(db.open(filePath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE).ok());
        // The first script is the small history of readsOlderFormat(), with runs 1 and 2, and the
        // second adds a large run to it, so their order matters.
        for (const QString &name :
            {QStringLiteral("history-v%1.sql"), QStringLiteral("history-v%1-many.sql")}) {
            QFile script(QStringLiteral(QUEYU_HISTORY_FIXTURES "/") + name.arg(format));
            QVERIFY(script.open(QIODevice::ReadOnly));
            // The %1 and %2 inside the scripts stand for the number of answers and of keywords,
            // which comes to 20 keywords an answer.
            const SqliteStatus status = db.exec(QString::fromUtf8(script.readAll())
                                                    .replace(QStringLiteral("%1"), "5000")
                                                    .replace(QStringLiteral("%2"), "100000"));
            QVERIFY2(status.ok(), qPrintable(status.message));
        }
    }
    // Has to be read before the store opens the file, because the upgrade drops the tables this
    // query names. The result reads "keyword=count|keyword=count", with "-" for a missing count.
    const QString before = scalar(filePath(),
        QStringLiteral("SELECT group_concat(k || '=' || ifnull(c, '-'), '|') FROM (%1)")
            .arg(keywordsOf2599));
    // An empty text here would leave the comparison further down with nothing to prove.
    QVERIFY(!before.isEmpty() && !before.startsWith(u'<'));
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    // The 4 texts of the small history and 100000 new ones.
    QCOMPARE(
        scalar(filePath(), QStringLiteral("SELECT count(*) FROM texts")), QStringLiteral("100004"));
    // The 6 keywords of the small history and 100000 of the large run.
    QCOMPARE(scalar(filePath(), QStringLiteral("SELECT sum(keywords) FROM answers")),
        QStringLiteral("100006"));
    // The small history uses ids 1 and 2, so the large run is the third.
    const std::optional<RunInfo> run = store->reader().runById(3);
    QVERIFY(run);
    QCOMPARE(run->queries, 5000);
    QCOMPARE(run->keywords, 100000);
    const QList<RecordedAnswer> answers = store->reader().answers(3);
    QCOMPARE(answers.size(), 5000);
    QStringList after;
    // Position 2499 among the run's answers is the query with id 2599. It is written out in the
    // same form as before, a null count as "-", so that order, texts and counts are all compared
    // at once.
    for (const Suggestion &suggestion : answers[2499].suggestions)
        after.append(
            suggestion.keyword + u'=' + (suggestion.count.isNull() ? "-" : suggestion.count));
    QCOMPARE(after.join(u'|'), before);
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

void TestHistoryFile::reportsRemovedFile()
{
    std::unique_ptr<HistoryStore> store = openStore();
    QVERIFY(store);
    HistoryWriter &writer = store->writer();
    const qint64 run = writer.beginRun(RunKind::Mining, {"a"}, {}, {});
    QVERIFY(run > 0);
    // POSIX removes the name and leaves the open file to the writer, whose later commits would
    // then go to a file no one else can open. The writer has to notice that by itself.
    if (!QFile::remove(filePath()))
        QSKIP("this system does not remove a file that is open (Windows)");
    // The log and shared memory go too, as when a user clears away the whole history. The results
    // aren't checked, since what matters is that the names are gone.
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(filePath() + suffix);
    QVERIFY(!writer.recordQuery(run, {"a", "a", 0, 0}, answered({{"k", "1"}})));
    QVERIFY2(
        writer.lastError().contains(QStringLiteral("removed")), qPrintable(writer.lastError()));
    // The writer stays refused after the first failure: the run can't be ended, and a new one gets
    // 0, the id that stands for failure.
    QVERIFY(!writer.endRun(run, RunStatus::Finished));
    QCOMPARE(writer.beginRun(RunKind::Mining, {"a"}, {}, {}), 0);
}

void TestHistoryFile::reportsDamageAsDamage_data()
{
    QTest::addColumn<QString>("damage");
    // "answers", "runs" and "run_names" are looked up as table names in the schema; "text" is the
    // one row that changes a keyword instead of a page header.
    QTest::newRow("a page of answers lists fewer") << "answers";
    QTest::newRow("the runs' page lists none") << "runs";
    QTest::newRow("the names' page lists none") << "run_names";
    QTest::newRow("a keyword's text changed") << "text";
}

// Damage that SQLite reads without complaint, as a flipped bit in a page's header makes it: the
// page then lists fewer rows, or a text reads as another.
void TestHistoryFile::reportsDamageAsDamage()
{
    QFETCH(QString, damage);
    qint64 recorded = 0;
    {
        std::unique_ptr<HistoryStore> store = openStore();
        QVERIFY(store);
        // 6 runs of 40 queries with 12 keywords each record 2880 keywords. A smaller history could
        // leave a page with too few rows for the cell count check below.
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
    QFile file(filePath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The whole file is changed in memory and written back at the same length, so that nothing but
    // the chosen bytes differs.
    QByteArray bytes = file.readAll();
    // The cell count of a b-tree page, in its header (after the file's header on page 1).
    const auto cellCountAt
        = [&](qint64 page) { return (page - 1) * pageSize + (page == 1 ? 100 : 0) + 3; };
    // Finds the first leaf page of a table, starting from the root page that the schema names.
    // Pages are numbered from 1, so page n begins at (n - 1) * pageSize.
    const auto leafOf = [&](const QString &table) {
        qint64 page = scalar(filePath(),
            QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '%1'").arg(table))
                          .toLongLong();
        // Down the first child of each interior page (0x05 a table's, 0x02 an index's).
        for (;;) {
            // Page 1 begins with the file's header of 100 bytes, and only then comes its own.
            const qint64 header = (page - 1) * pageSize + (page == 1 ? 100 : 0);
            // A table WITHOUT ROWID is kept in an index's kind of tree, so both interior types can
            // turn up.
            const char type = bytes[header];
            if (type != 0x05 && type != 0x02)
                return page;
            // An interior page's header takes 12 bytes, and the list of cell offsets follows; the
            // first entry is a big-endian 16-bit number.
            const quint16 firstCell = qFromBigEndian<quint16>(bytes.constData() + header + 12);
            // A cell's offset counts from the start of the page, on page 1 too, and an interior
            // cell begins with its child's page number. With pages of 4096 bytes, page 3 starts at
            // 8192 and its first offset is at 8204; if that says 4000, the child's number is at
            // 12192.
            page = qFromBigEndian<quint32>(bytes.constData() + (page - 1) * pageSize + firstCell);
        }
    };
    if (damage == u"text") {
        // The run, query and keyword numbers in it make this text belong to one keyword only. One
        // letter is changed and the length kept, so SQLite still finds a well-formed row, but the
        // text no longer fits the hash it is stored under.
        const qsizetype at = bytes.indexOf("kw 3 17 5");
        QVERIFY(at > 0);
        bytes[at + 1] = 'x';
    } else {
        const qint64 at = cellCountAt(leafOf(damage));
        const quint16 cells = qFromBigEndian<quint16>(bytes.constData() + at);
        // More than 3 cells, so that taking away 3 still leaves a page that lists some rows.
        QVERIFY(cells > 3);
        // The answers' page loses its last 3 rows, 20 cells becoming 17 for instance, while the
        // other tables' page is made to look empty. The cells themselves stay in place, unlisted.
        qToBigEndian<quint16>(damage == u"answers" ? cells - 3 : 0, bytes.data() + at);
    }
    // readAll() left the position at the end, where a write would append instead of replacing.
    QVERIFY(file.seek(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal);
    // The file has to open: this damage can be noticed only by comparing what is read with what
    // should be there.
    QVERIFY2(reader, qPrintable(refusal.message));
    qint64 read = 0;
    QString error;
    const QList<RunInfo> runs = RunSelector(*reader).runsOf({"a"});
    // The first message met is kept, from the list of runs or from one run's answers, because the
    // list itself can come back short.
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
    // Shows that the damage did hide rows. A changed text still counts as a keyword read, so that
    // row is let off.
    QVERIFY(read < recorded || damage == u"text");
}

void TestHistoryFile::keepsItsLogFromAFileInItsPlace_data()
{
    QTest::addColumn<bool>("ownConnection"); // a writer of its own, as a run's recorder has
    QTest::newRow("a writer of its own") << true;
    QTest::newRow("a store's writer") << false;
}

// Another history moved over the one a writer records: the writer's log, beside the file in
// its place under the same name, would be read as that file's own, and a checkpoint would write
// the old file's pages over the new one's.
void TestHistoryFile::keepsItsLogFromAFileInItsPlace()
{
    QFETCH(bool, ownConnection);
    std::unique_ptr<HistoryStore> store;
    std::unique_ptr<HistoryWriter> own;
    HistoryFileRefusal refusal;
    if (ownConnection)
        own = HistoryWriter::open(filePath(), &refusal);
    else
        store = openStore();
    // Only one of the two was opened; a null writer means that opening failed, and the next check
    // stops the test.
    HistoryWriter *writer = own ? own.get() : store ? &store->writer() : nullptr;
    QVERIFY(writer);
    // The run is left unfinished, so that the writer still has something to record once the file
    // has been replaced.
    const qint64 run = writer->beginRun(RunKind::Mining, {"old"}, {}, {});
    QVERIFY(writer->recordQuery(run, {"old", "old", 0, 0}, answered({{"old 1", "1"}})));

    const QString placed = filePath(QStringLiteral("placed.sqlite3"));
    {
        QString error;
        std::unique_ptr<HistoryStore> other = HistoryStore::open(placed, &error);
        QVERIFY2(other, qPrintable(error));
        // Two finished runs for "new" and none for "old" make the two files easy to tell apart in
        // the checks below.
        for (int day = 1; day <= 2; ++day) {
            const qint64 id = other->writer().beginRun(RunKind::Mining, {"new"}, {}, {}, at(day));
            QVERIFY(other->writer().recordQuery(id, {"new", "new", 0, 0}, answered({{"n", "1"}})));
            QVERIFY(other->writer().endRun(id, RunStatus::Finished));
        }
    }
    // Only the file itself is moved, so commits still in a log of its own would be left behind and
    // the later counts would mean nothing.
    if (!QFile::exists(placed) || QFile::exists(placed + "-wal"))
        QFAIL("the placed file holds its commits itself");
    // QFile::rename() refuses to replace a file that exists; this call does replace it.
    std::error_code moved;
    std::filesystem::rename(placed.toStdString(), filePath().toStdString(), moved);
    if (moved)
        QSKIP("this system does not replace a file that is open (Windows)");

    // The writer must see that the path now leads to another file before it adds to a log under
    // that name.
    QVERIFY(!writer->recordQuery(run, {"old", "old2", 0, 1}, answered({{"old 2", "1"}})));
    QVERIFY2(
        writer->lastError().contains(QStringLiteral("replaced")), qPrintable(writer->lastError()));
    QVERIFY(!writer->endRun(run, RunStatus::Finished));

    // The file in its place reads as itself, while the writer lives and after.
    const auto placedRuns = [this] {
        // Gives the number of runs of "old", the number of runs of "new" and the reader's error. A
        // refused opening gives its message alone, which then shows in the failed comparison.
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
    // Closing is the moment a last connection would checkpoint and remove the log. One of the two
    // pointers is null here, and resetting it does nothing.
    store.reset();
    own.reset();
    QCOMPARE(placedRuns(), (QStringList{"0", "2", ""}));
    // Opening to write and closing again adds a checkpoint of the new file's own, after which it
    // must still read the same.
    std::unique_ptr<HistoryStore> next = openStore();
    QVERIFY(next);
    QCOMPARE(RunSelector(next->reader()).runsOf({"new"}).size(), 2);
    next.reset();
    QCOMPARE(placedRuns(), (QStringList{"0", "2", ""}));
    // Pages of the old file written over the new one's would break its trees even if the counts
    // above came out right.
    QCOMPARE(scalar(filePath(), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A connection still open on the file that was moved away (the store a mining run reads from,
// beside its recorder's) closes after the file in its place has commits of its own in the log:
// as the last connection of its file, it must not checkpoint that log into the file moved away,
// nor remove it (SQLite looks whether the file moved before it does either).
void TestHistoryFile::closingOnAMovedFileLeavesTheNewLogAlone()
{
    // The connection under test: it stays idle on the first file through the replacement and is
    // closed only near the end.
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
        // One run under a name of its own, stored in the placed file itself once this block has
        // closed it.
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
    // Ten million queries keep the program busy until it is killed; it commits after every 4.
    writer.start(QStringLiteral(QUEYU_HISTORY_WRITER),
        {filePath(), QStringLiteral("later"), QStringLiteral("10000000"), QStringLiteral("4")});
    QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
    QByteArray out;
    // Two commits reported means that at least 8 queries are in the log. A wait of 10 seconds
    // without output fails the test with what the program wrote to its error stream.
    while (out.count("committed") < 2) {
        QVERIFY2(writer.waitForReadyRead(10'000), writer.readAllStandardError().constData());
        out += writer.readAllStandardOutput();
    }
    // Killed and not asked to stop, so it has no chance to close its connection, which would fold
    // the log into the file and remove it.
    writer.kill();
    QVERIFY(writer.waitForFinished(10'000));

    // The closing that the test is about, with the log of the other file now under the name this
    // connection knew.
    store.reset();
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(filePath(), &refusal);
    QVERIFY2(reader, qPrintable(refusal.message));
    // "new" comes from the placed file and "later" from the log beside it, so a log removed or
    // written elsewhere would show as a missing "later", and one mixed with the old file as a run
    // of "old".
    QCOMPARE(RunSelector(*reader).runsOf({"new"}).size(), 1);
    const QList<RunInfo> later = RunSelector(*reader).runsOf({"later"});
    QCOMPARE(later.size(), 1);
    // At least 8 and not exactly 8, since the program may have committed again before it was
    // killed.
    QVERIFY(later[0].queries >= 8);
    QCOMPARE(RunSelector(*reader).runsOf({"old"}).size(), 0);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file has to be
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestHistoryFile)
#include "TestHistoryFile.moc"
