#include "HistoryFile.h"

#include "HistoryCompanions.h"
#include "HistoryMigrations.h"
#include "RunLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryFile)
};
} // namespace

namespace queyu {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kBusyTimeout = 5s;
// Marks the file as ours in its header ("QYXP"), so that another program's SQLite file is
// refused rather than given our tables.
constexpr qint64 kApplicationId = 0x51595850;

// Where the file's first page keeps the application id, in SQLite's header of 100 bytes.
constexpr int kHeaderSize = 100;
constexpr int kApplicationIdOffset = 68;

// The first format's tables set the same id (HistoryMigrations.cpp).
static_assert(kApplicationId == 1364809808);

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

std::filesystem::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The path with symbolic links followed and made absolute, also for a file that does not exist
// yet (its folder is resolved then).
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

// Reads the version, the application id and the number of schema entries at one moment:
// another process may be creating the tables meanwhile. Reading them makes SQLite check the
// file's header.
struct Header
{
    qint64 version = 0;
    qint64 applicationId = 0;
    qint64 tables = 0;
};

SqliteStatus readHeader(SqliteDatabase &db, Header *header)
{
    SqliteStatement statement
        = db.prepare(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version),"
                                    " (SELECT application_id FROM pragma_application_id),"
                                    " (SELECT count(*) FROM sqlite_schema)"));
    if (statement.step() != SqliteStatement::Step::Row)
        return statement.status();
    header->version = statement.columnInt64(0);
    header->applicationId = statement.columnInt64(1);
    header->tables = statement.columnInt64(2);
    return {};
}

// Whether opening failed because SQLite could not make the log or the shared memory it reads
// a file in WAL mode with (a write-protected folder: "attempt to write a readonly database"; a
// read-only mount: "unable to open database file").
bool cannotMakeCompanions(const SqliteStatus &status)
{
    const int primary = status.code & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
}

// The SQLite address that opens the file at path as one that does not change while it is
// open: no locks are taken and no log or shared memory is looked for or made.
QString immutableUri(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?immutable=1");
}

// Brings the file from version to the newest format in one transaction, under the write lock;
// the version is read again there, as another process may be migrating the same file. Returns
// an empty text or why it failed.
QString migrate(SqliteDatabase &db)
{
    SqliteTransaction transaction(db);
    if (!transaction.status().ok())
        return Tr::tr("cannot be written (%1)").arg(transaction.status().message);
    Header header;
    SqliteStatus status = readHeader(db, &header);
    if (!status.ok())
        return Tr::tr("cannot be read (%1)").arg(status.message);
    if (header.version < 0 || header.version > historyFormatCount())
        return Tr::tr("was written by a newer version of the program");
    if (header.version == historyFormatCount())
        return {};
    for (int step = int(header.version); step < historyFormatCount(); ++step) {
        status = migrateHistoryFormat(db, step);
        if (!status.ok())
            return Tr::tr("cannot be brought to format %1 (%2)").arg(step + 1).arg(status.message);
    }
    status = db.exec(QStringLiteral("PRAGMA user_version = %1").arg(historyFormatCount()));
    if (status.ok())
        status = transaction.commit();
    if (!status.ok())
        return Tr::tr("cannot be written (%1)").arg(status.message);
    return {};
}

// Runs a pragma that sets the file up for writing. Switching to WAL fails at once, without the
// busy timeout, while another process switches the same new file: it is tried again for as
// long as the timeout.
SqliteStatus setUp(SqliteDatabase &db, const char *pragma)
{
    const QDeadlineTimer deadline(kBusyTimeout);
    SqliteStatus status;
    while (((status = db.exec(QLatin1String(pragma))).code & 0xff) == SQLITE_BUSY
        && !deadline.hasExpired())
        QThread::msleep(10);
    return status;
}

} // namespace

int HistoryFile::schemaVersion()
{
    return historyFormatCount();
}

QString HistoryFile::defaultPath()
{
    // One file for the window and the command line, whose application names differ.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/queyuxingpan/history.sqlite3");
}

QString HistoryFile::placeProblem(const QString &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fsPath(path), error);
    if (error || !std::filesystem::exists(status))
        return {};
    if (std::filesystem::is_directory(status))
        return Tr::tr("is a folder, not a file");
    if (!std::filesystem::is_regular_file(status))
        return Tr::tr("is not a regular file (a FIFO, device or socket)");
    return {};
}

bool HistoryFile::isHistoryOrCompanion(const QString &candidate, const QString &historyPath)
{
    const QString output = resolved(candidate);
    const QString history = resolved(historyPath);
    for (const QString &file :
        {history, history + QStringLiteral("-wal"), history + QStringLiteral("-shm"),
            history + QStringLiteral("-journal"), RunLock::lockPath(history)}) {
        if (samePath(output, file))
            return true;
        // The same file under another name (a hard link).
        std::error_code error;
        if (std::filesystem::equivalent(fsPath(candidate), fsPath(file), error) && !error)
            return true;
    }
    return false;
}

bool HistoryFile::open(
    const QString &path, HistoryAccess access, SqliteDatabase *db, HistoryFileRefusal *refusal)
{
    const auto refuse = [&](const QString &why, bool noHistory = false) {
        db->close();
        refusal->noHistory = noHistory;
        refusal->message = oneLine(Tr::tr("history file %1: %2").arg(path, why));
        return false;
    };
    const bool write = access == HistoryAccess::Write;
    if (path.isEmpty())
        return refuse(Tr::tr("no file name given"));

    // Everything that can refuse the file is looked at before anything is written to it, and
    // its place before it is opened: opening a FIFO would wait for a writer.
    const QString place = placeProblem(path);
    if (!place.isEmpty())
        return refuse(place);
    // SQLite opens the companions without looking at what they are: a FIFO there would hold
    // every opening in open() for good.
    for (const QString &companion : historyCompanions(path)) {
        const QString problem = placeProblem(companion);
        if (!problem.isEmpty()) {
            return refuse(Tr::tr("cannot be opened: %1 beside it %2")
                              .arg(QDir::toNativeSeparators(companion), problem));
        }
    }
    const QFileInfo info(path);
    const bool existed = info.exists();
    // A file under two names has two logs, one beside each name: runs recording it under both
    // at once would each commit into a log the other never reads.
    if (write && existed) {
        std::error_code error;
        const std::uintmax_t links = std::filesystem::hard_link_count(fsPath(path), error);
        if (!error && links > 1) {
            return refuse(Tr::tr("has %1 names (hard links); it is recorded into only under one "
                                 "name: remove the other links, or copy the file")
                              .arg(links));
        }
    }
    if (existed) {
        if (info.size() == 0 && !write)
            return refuse(Tr::tr("holds no history yet"), true);
    } else if (!write) {
        return refuse(Tr::tr("does not exist yet: there is no history"), true);
    } else if (!QDir().mkpath(info.absolutePath())) {
        return refuse(Tr::tr("its folder cannot be created"));
    }

    const int flags = (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY)
        | SQLITE_OPEN_NOMUTEX;
    const auto openAsItIs = [&] {
        return db->open(
            immutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
    };
    // A file this process may not write, with no log beside it, is read as it is: the log and
    // shared memory SQLite would make beside it could not be removed by the reader, which
    // removes them by way of a connection that writes (removeLogLeftByReading()). No one has
    // the file open to write: a writer keeps its log beside it.
    const bool hasNoLog = !QFileInfo::exists(path + QStringLiteral("-wal"))
        && !QFileInfo::exists(path + QStringLiteral("-journal"));
    SqliteStatus status
        = !write && hasNoLog && !info.isWritable() ? openAsItIs() : db->open(path, flags);
    if (!status.ok())
        return refuse(Tr::tr("cannot be opened (%1)").arg(status.message));
    // The header is read through the connection, which has read nothing yet: another file
    // (one with a journal beside it, say) is refused before SQLite looks at it, and this process's
    // other connections to the file keep their locks.
    if (existed && info.size() > 0) {
        QByteArray header;
        status = db->readFileStart(16, &header);
        if (!status.ok())
            return refuse(Tr::tr("cannot be read (%1)").arg(status.message));
        if (header != QByteArray("SQLite format 3", 16))
            return refuse(Tr::tr("is not a history database"));
    }
    // The first page says whose file it is even where the rest cannot be read.
    const auto oursOrNot = [&](const SqliteStatus &status) {
        QByteArray start;
        if (db->readFileStart(kHeaderSize, &start).ok()
            && qFromBigEndian<quint32>(start.constData() + kApplicationIdOffset)
                == quint32(kApplicationId)) {
            refuse(Tr::tr("cannot be read (%1)").arg(status.message));
            refusal->message = Tr::tr("the history is damaged: %1").arg(refusal->message);
            return false;
        }
        return refuse(Tr::tr("is not a history database (%1)").arg(status.message));
    };
    if (write && db->isReadOnly())
        return refuse(Tr::tr("cannot be written"));
    db->setBusyTimeout(kBusyTimeout);

    Header header;
    status = readHeader(*db, &header);
    if (!write && !status.ok() && cannotMakeCompanions(status) && hasNoLog) {
        // A file in a write-protected folder or on a read-only mount, with no log beside it:
        // every commit is in the file, and no one can be writing it, as no log can be made.
        // It is read as it is, without the log and locks SQLite would make beside it.
        status = openAsItIs();
        if (status.ok())
            status = readHeader(*db, &header);
    }
    if (!status.ok()) {
        const int primary = status.code & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            return oursOrNot(status);
        return refuse(Tr::tr("cannot be read (%1)").arg(status.message));
    }
    if (header.version < 0) {
        return refuse(Tr::tr("is of an unknown format (format %1), perhaps written by a newer "
                             "version of the program (this version reads formats up to %2)")
                          .arg(header.version)
                          .arg(historyFormatCount()));
    }
    if (header.version > historyFormatCount()) {
        return refuse(Tr::tr("was written by a newer version of the program (format %1; "
                             "this version reads up to %2)")
                          .arg(header.version)
                          .arg(historyFormatCount()));
    }
    if ((header.version == 0 && header.tables > 0)
        || (header.version > 0 && header.applicationId != kApplicationId))
        return refuse(Tr::tr("is not a history database (another program's tables)"));

    if (!write) {
        if (header.version == historyFormatCount())
            return true;
        if (header.version == 0) // an SQLite file with nothing in it yet
            return refuse(Tr::tr("holds no history yet"), true);
        // Reading changes nothing: bringing the file up to date is a writer's work.
        return refuse(Tr::tr("is of an older format (format %1; this version reads format %2): "
                             "it is read once a mining run or the window, which record into it, "
                             "have brought it up to date")
                          .arg(header.version)
                          .arg(historyFormatCount()));
    }

    // WAL lets readers go on while one process writes, and makes a commit one append. With WAL,
    // synchronous=NORMAL still keeps the file consistent after a crash or a power cut; a power
    // cut (not a killed process) may lose the last commits before the next checkpoint.
    for (const char *pragma :
        {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
        status = setUp(*db, pragma);
        if (!status.ok())
            return refuse(Tr::tr("cannot be set up (%1)").arg(status.message));
    }
    const QString migrated = migrate(*db);
    if (!migrated.isEmpty())
        return refuse(migrated);
    return true;
}

} // namespace queyu
