#include "HistoryFile.h"
#include "HistoryReader.h"
#include "HistoryStore.h"
#include "HistoryWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace queyu;

class TestHistoryFile : public QObject
{
    Q_OBJECT
private slots:
    void openingAgainKeepsTheLocks();
};

// In WAL mode a connection holds a shared lock on the database file while it is open. Another
// process that can lock the file exclusively takes itself for the last one and removes the log
// when it closes: had a second opening in this process dropped the first one's lock, the first
// one's later commits would go to a log no one else sees.
void TestHistoryFile::openingAgainKeepsTheLocks()
{
#ifndef F_OFD_GETLK
    QSKIP("this system cannot show a process its own locks");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite3"));
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryWriter> writer = HistoryWriter::open(path, &refusal);
    QVERIFY2(writer, qPrintable(refusal.message));

    // A descriptor of its own asks whether anything holds the shared range: an open file
    // description's lock conflicts with the process's own POSIX locks. It stays open until the
    // connections are gone, since closing it would drop their locks as well.
    const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(probe >= 0);
    const auto sharedLockHeld = [probe] {
        struct flock range = {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = 0x40000000 + 2; // SQLite's shared bytes, after its pending and reserved
        range.l_len = 510;
        return ::fcntl(probe, F_OFD_GETLK, &range) == 0 && range.l_type == F_RDLCK;
    };
    QVERIFY(sharedLockHeld());

    {
        const std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
        QVERIFY2(reader, qPrintable(refusal.message));
        QVERIFY(sharedLockHeld());
    }
    QVERIFY(sharedLockHeld());
    {
        QString error;
        const std::unique_ptr<HistoryStore> store = HistoryStore::open(path, &error);
        QVERIFY2(store, qPrintable(error));
        QVERIFY(sharedLockHeld());
    }
    QVERIFY(sharedLockHeld());
    ::close(probe);
#endif
}

QTEST_GUILESS_MAIN(TestHistoryFile)
#include "TestHistoryFile.moc"
