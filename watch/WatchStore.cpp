/*
 * Stores watches as rows of an SQLite table and hands out claims that let one run of a watch go
 * ahead at a time. A store comes from open(); public calls that query the database clear m_error
 * first, and the fail() overloads fill it, so an empty result with an empty m_error means "nothing
 * there" rather than "could not look". claim() combines two guards: a byte lock held for as long
 * as the claim lives, and a transaction that marks the row as running. recordOutcome() then takes
 * that claim to write how the run ended.
 */
#include "WatchStore.h"

#include "HistoryFile.h"
#include "HistoryValues.h"

#include <QCoreApplication>
#include <QDir>
#include <sqlite3.h>

namespace {
// Gives the code below a tr() with the translation context "WatchStore" without making the store a
// QObject. Changing the context name would detach existing translations.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(WatchStore)
};
} // namespace

namespace queyu {

namespace {

// A watch's claim locks the byte at this offset plus its id: run ids, which lock the bytes at
// their own values, never come near.
constexpr qint64 kClaimLockBase = qint64(1) << 40;

// The columns every query of a whole watch reads, in the order rowToWatch() takes them.
const char kColumns[] = "id, name, names, options, schedule, paused, created, last_started,"
                        " last_run_id, last_outcome";

// Columns are taken by position, so a column added to or moved within kColumns needs the matching
// index changed here. The statement must be standing on a row.
Watch rowToWatch(const SqliteStatement &row)
{
    Watch watch;
    watch.id = row.columnInt64(0);
    watch.name = row.columnText(1);
    watch.names = historyListFromJson(row.columnText(2));
    watch.options = historyListFromJson(row.columnText(3));
    // A schedule this program cannot read leaves the watch never due, shown as it is.
    watch.schedule = WatchSchedule::parse(row.columnText(4)).value_or(WatchSchedule::daily({}));
    watch.paused = row.columnInt64(5) != 0;
    watch.created = historyTimeFromText(row.columnText(6));
    watch.lastStarted = historyTimeFromText(row.columnText(7));
    // NULL becomes 0, the "no run" value that recordOutcome() turns back into NULL.
    watch.lastRunId = row.columnIsNull(8) ? 0 : row.columnInt64(8);
    // A watch without a recorded outcome has NULL here, and lastOutcome keeps the value a new
    // Watch starts with.
    if (!row.columnIsNull(9))
        watch.lastOutcome = watchOutcomeFromName(row.columnText(9));
    return watch;
}

} // namespace

WatchStore::WatchStore(const QString &path)
    : m_path(path)
{ }

std::unique_ptr<WatchStore> WatchStore::open(const QString &path, QString *error)
{
    std::unique_ptr<WatchStore> store(new WatchStore(path));
    HistoryFileRefusal refusal;
    if (!HistoryFile::open(path, HistoryAccess::Write, &store->m_db, &refusal)) {
        if (error)
            *error = refusal.message;
        return nullptr;
    }
    return store;
}

// Adds the id to the base of 2^40 = 1099511627776, so watch 7 locks byte 1099511627783. Processes
// exclude each other only if they compute the same offset, so changing the base would let two
// differing builds claim one watch together.
qint64 WatchStore::claimLockOffset(qint64 watchId)
{
    return kClaimLockBase + watchId;
}

// Returns false so that a bool method can set the message and leave in one statement; methods with
// other return types ignore the result.
bool WatchStore::fail(const QString &what, const SqliteStatus &status)
{
    m_error
        = Tr::tr("history %1: %2: %3").arg(QDir::toNativeSeparators(m_path), what, status.message);
    return false;
}

bool WatchStore::fail(const QString &what)
{
    m_error = Tr::tr("history %1: %2").arg(QDir::toNativeSeparators(m_path), what);
    return false;
}

QList<Watch> WatchStore::list()
{
    m_error.clear();
    SqliteStatement select = m_db.prepare(
        QStringLiteral("SELECT %1 FROM watches ORDER BY name").arg(QLatin1String(kColumns)));
    QList<Watch> watches;
    SqliteStatement::Step step;
    while ((step = select.step()) == SqliteStatement::Step::Row)
        watches.append(rowToWatch(select));
    // The loop also ends when a step fails partway, so rows already gathered are dropped rather
    // than passed off as the full list.
    if (step == SqliteStatement::Step::Error) {
        fail(Tr::tr("cannot read the watches"), select.status());
        return {};
    }
    return watches;
}

// Leaves m_error alone on success and when no row matches, setting it only when the query fails.
// Callers clear it beforehand and can then tell a missing watch from a failed read.
std::optional<Watch> WatchStore::read(const QString &name)
{
    SqliteStatement select = m_db.prepare(
        QStringLiteral("SELECT %1 FROM watches WHERE name = ?").arg(QLatin1String(kColumns)));
    select.bind(1, name);
    bool found = false;
    if (const SqliteStatus status = select.fetch(&found); !status.ok()) {
        fail(Tr::tr("cannot read the watches"), status);
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    return rowToWatch(select);
}

std::optional<Watch> WatchStore::find(const QString &name)
{
    m_error.clear();
    return read(name);
}

bool WatchStore::add(Watch &watch)
{
    m_error.clear();
    if (!watch.created.isValid())
        watch.created = QDateTime::currentDateTimeUtc();
    // The name check and the insert share this transaction, and nothing is kept until commit()
    // succeeds.
    SqliteTransaction transaction(m_db);
    if (!transaction.status().ok())
        return fail(Tr::tr("cannot keep the watch"), transaction.status());
    if (read(watch.name))
        return fail(Tr::tr("there is a watch called \"%1\" already").arg(watch.name));
    // read() came back empty, which is good news only if it set no error; otherwise its message
    // stands.
    if (!m_error.isEmpty())
        return false;
    SqliteStatement insert = m_db.prepare(
        QStringLiteral("INSERT INTO watches (name, names, options, schedule, paused, created)"
                       " VALUES (?, ?, ?, ?, ?, ?)"));
    insert.bind(1, watch.name);
    insert.bind(2, historyJsonArray(watch.names));
    insert.bind(3, historyJsonArray(watch.options));
    insert.bind(4, watch.schedule.toText());
    insert.bind(5, qint64(watch.paused));
    insert.bind(6, historyTime(watch.created));
    if (const SqliteStatus status = insert.run(); !status.ok())
        return fail(Tr::tr("cannot keep the watch"), status);
    const qint64 id = m_db.lastInsertRowId();
    if (const SqliteStatus status = transaction.commit(); !status.ok())
        return fail(Tr::tr("cannot keep the watch"), status);
    // The id is handed over only after the commit, so a failed add() leaves watch.id as the caller
    // had it, although created may already be filled in.
    watch.id = id;
    return true;
}

bool WatchStore::update(const Watch &watch)
{
    m_error.clear();
    SqliteStatement change = m_db.prepare(
        QStringLiteral("UPDATE watches SET name = ?, names = ?, options = ?, schedule = ?,"
                       " paused = ? WHERE id = ?"));
    change.bind(1, watch.name);
    change.bind(2, historyJsonArray(watch.names));
    change.bind(3, historyJsonArray(watch.options));
    change.bind(4, watch.schedule.toText());
    change.bind(5, qint64(watch.paused));
    change.bind(6, watch.id);
    if (const SqliteStatus status = change.run(); !status.ok()) {
        // A rename onto a taken name is caught by the table's constraint, not by a lookup as in
        // add(). This is one of SQLite's extended result codes, so status.code has to carry those
        // for the branch to be taken.
        if (status.code == SQLITE_CONSTRAINT_UNIQUE)
            return fail(Tr::tr("there is a watch called \"%1\" already").arg(watch.name));
        return fail(Tr::tr("cannot change the watch"), status);
    }
    // SQLite counts matched rows even when the new values equal the old ones, so zero means that
    // no row has this id.
    if (m_db.changes() == 0)
        return fail(Tr::tr("there is no watch called \"%1\"").arg(watch.name));
    return true;
}

bool WatchStore::remove(const QString &name)
{
    m_error.clear();
    SqliteStatement erase = m_db.prepare(QStringLiteral("DELETE FROM watches WHERE name = ?"));
    erase.bind(1, name);
    if (const SqliteStatus status = erase.run(); !status.ok())
        return fail(Tr::tr("cannot remove the watch"), status);
    if (m_db.changes() == 0)
        return fail(Tr::tr("there is no watch called \"%1\"").arg(name));
    return true;
}

std::optional<WatchClaim> WatchStore::claim(const QString &name, const QDateTime &now, bool ifDue,
    const QTimeZone &zone, WatchClaimRefusal *refusal)
{
    m_error.clear();
    // Sets the reason and yields the empty result together. It writes through refusal unchecked,
    // so callers must pass a valid pointer.
    const auto refuse = [&](WatchClaimRefusal why) {
        *refusal = why;
        return std::nullopt;
    };
    // This first read serves to learn the id, which the lock's offset is built from; its other
    // values may be stale by the time the lock is held.
    const std::optional<Watch> known = read(name);
    if (!known) {
        if (!m_error.isEmpty())
            return refuse(WatchClaimRefusal::Error);
        fail(Tr::tr("there is no watch called \"%1\"").arg(name));
        return refuse(WatchClaimRefusal::Unknown);
    }
    WatchClaim claim;
    QString lockError;
    if (!claim.lock.acquire(m_path, claimLockOffset(known->id), &lockError)) {
        // A failed acquire with no message means that the lock is held elsewhere, an ordinary
        // refusal that leaves lastError() empty.
        if (!lockError.isEmpty()) {
            fail(lockError);
            return refuse(WatchClaimRefusal::Error);
        }
        return refuse(WatchClaimRefusal::Busy);
    }
    SqliteTransaction transaction(m_db);
    if (!transaction.status().ok()) {
        fail(Tr::tr("cannot claim the watch"), transaction.status());
        return refuse(WatchClaimRefusal::Error);
    }
    // Read again under the lock: a run that ended between the first read and the lock has moved
    // the watch's time on.
    std::optional<Watch> watch = read(name);
    // The ids can differ if the watch was removed and added again in between: with "news" going
    // from id 7 to 8, the lock held is on 7's byte and would not protect 8.
    if (!watch || watch->id != known->id)
        return refuse(m_error.isEmpty() ? WatchClaimRefusal::Unknown : WatchClaimRefusal::Error);
    // With ifDue false the schedule is not consulted, so a watch can be claimed ahead of its time.
    if (ifDue && !watch->isDue(now, zone))
        return refuse(WatchClaimRefusal::NotDue);
    SqliteStatement mark = m_db.prepare(
        QStringLiteral("UPDATE watches SET last_started = ?, last_outcome = ? WHERE id = ?"));
    mark.bind(1, historyTime(now));
    mark.bind(2, watchOutcomeName(WatchOutcome::Running));
    mark.bind(3, watch->id);
    SqliteStatus status = mark.run();
    if (status.ok())
        status = transaction.commit();
    if (!status.ok()) {
        fail(Tr::tr("cannot claim the watch"), status);
        return refuse(WatchClaimRefusal::Error);
    }
    // Brings the copy in line with the row just written. lastRunId still names the previous run
    // until recordOutcome() replaces it.
    watch->lastStarted = now;
    watch->lastOutcome = WatchOutcome::Running;
    claim.watch = std::move(*watch);
    *refusal = WatchClaimRefusal::None;
    return claim;
}

bool WatchStore::recordOutcome(const WatchClaim &claim, WatchOutcome outcome, qint64 runId)
{
    m_error.clear();
    SqliteStatement record = m_db.prepare(
        QStringLiteral("UPDATE watches SET last_outcome = ?, last_run_id = ? WHERE id = ?"));
    record.bind(1, watchOutcomeName(outcome));
    if (runId != 0)
        record.bind(2, runId);
    else
        record.bindNull(2);
    // Matching by id keeps this working when the watch was renamed during its run.
    record.bind(3, claim.watch.id);
    if (const SqliteStatus status = record.run(); !status.ok())
        return fail(Tr::tr("cannot keep how the watch's run ended"), status);
    return true;
}

// A row marked running is not enough, since a process that died may have left it so; its lock is
// tested as well. With runs 3 and 9 marked and only 9's lock held, 3 is passed over and 9 gives
// true.
bool WatchStore::anotherRunIsAsking()
{
    m_error.clear();
    SqliteStatement running
        = m_db.prepare(QStringLiteral("SELECT id FROM runs WHERE status = 'running'"));
    SqliteStatement::Step step;
    while ((step = running.step()) == SqliteStatement::Step::Row) {
        if (RunLock::isTaken(m_path, running.columnInt64(0)))
            return true;
    }
    // A failed read also returns false, so callers must look at lastError() before taking false as
    // "nobody is running".
    if (step == SqliteStatement::Step::Error)
        fail(Tr::tr("cannot read the runs"), running.status());
    return false;
}

} // namespace queyu
