#pragma once

#include "RunLock.h"
#include "SqliteDatabase.h"
#include "Watch.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>

namespace queyu {

// A watch claimed to run: while it lives, no other claim of the same watch succeeds, in this
// process or another; the operating system lets go of it when the process ends in any way.
struct WatchClaim
{
    Watch watch; // as it was when claimed, lastStarted set to the claim's moment
    RunLock lock;
};

// Why WatchStore::claim() did not claim a watch.
enum class WatchClaimRefusal {
    None,
    Unknown, // there is no watch of that name
    Busy,    // another claim holds it: it is running elsewhere
    NotDue,  // it is paused, or not due (another process has just run it)
    Error,   // the history could not be read or written; lastError() says why
};

// The watches kept in a keyword history file, and the claims that keep a watch from running
// twice at once. Each call is one transaction; every failure leaves the file as it was and sets
// lastError() (a one-line message naming the file). Used by one thread at a time.
class WatchStore
{
public:
    // Opens the history at path to write (HistoryFile::open); nullptr when it is refused, with
    // the reason in *error.
    static std::unique_ptr<WatchStore> open(const QString &path, QString *error = nullptr);

    QString path() const { return m_path; }
    QString lastError() const { return m_error; }

    // Every watch, by name; empty on failure too (then lastError() is set).
    QList<Watch> list();
    // The watch called name; empty when there is none or on failure (then lastError() is set).
    std::optional<Watch> find(const QString &name);
    // Keeps a new watch, setting its id (and created, when invalid, to now). False when its name
    // is taken or on failure.
    bool add(Watch &watch);
    // Keeps what can be edited of a kept watch (by id): name, names, options, schedule, paused.
    bool update(const Watch &watch);
    // Removes the watch called name; false when there is none or on failure. Its runs stay.
    bool remove(const QString &name);

    // Claims the watch called name to run at now: takes its lock without waiting, then, in a
    // transaction that reads it again, checks that it is due when ifDue (the lock's holder may
    // just have run it) and marks it running since now. Empty with *refusal saying why.
    std::optional<WatchClaim> claim(const QString &name, const QDateTime &now, bool ifDue,
        const QTimeZone &zone, WatchClaimRefusal *refusal);
    // Keeps how the claimed run ended and the run it recorded (0: none); the claim stays held.
    bool recordOutcome(const WatchClaim &claim, WatchOutcome outcome, qint64 runId);

    // Whether a mining run records into this history right now, from this process or another
    // (its run lock is held): a due watch waits until it has ended.
    bool anotherRunIsAsking();

    // The byte of the history's lock file that a watch's claim locks: far beyond any run's.
    static qint64 claimLockOffset(qint64 watchId);

private:
    explicit WatchStore(const QString &path);
    std::optional<Watch> read(const QString &name);
    bool fail(const QString &what, const SqliteStatus &status);
    bool fail(const QString &what);

    QString m_path;
    SqliteDatabase m_db;
    QString m_error;
};

} // namespace queyu
