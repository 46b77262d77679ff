/*
 * Keeps raised alerts in a SQLite history file and sends those with a target to their robot; a
 * failed one stays queued for a later round. raise() writes the alert and its outbox row in one
 * transaction. deliverDue() lets claimDue() mark the due rows and commit, sends them one by one,
 * then records each result with its own UPDATE. The rows hold only the keys of the address and the
 * secret, which the caller's functions resolve at sending time. Once the file is open, failures go
 * through fail() into m_error, which raise(), deliverDue(), list() and markSeen() clear when they
 * start.
 */
#include "AlertOutbox.h"

#include "HistoryFile.h"
#include "HistoryValues.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace {
struct Tr
{
    // Gives Tr a static tr() with AlertOutbox as its translation context, since the class itself
    // is no QObject.
    Q_DECLARE_TR_FUNCTIONS(AlertOutbox)
};
} // namespace

namespace queyu {

std::unique_ptr<AlertOutbox> AlertOutbox::open(const QString &path, QString *error)
{
    // The constructor is private, out of reach for std::make_unique, hence the plain new.
    std::unique_ptr<AlertOutbox> outbox(new AlertOutbox);
    outbox->m_path = path;
    HistoryFileRefusal refusal;
    if (!HistoryFile::open(path, HistoryAccess::Write, &outbox->m_db, &refusal)) {
        // The reason goes out through error because the caller gets no object to ask for
        // lastError().
        if (error)
            *error = refusal.message;
        return nullptr;
    }
    return outbox;
}

// The result is false in each case, so a bool method can return it directly; raise() puts a comma
// and 0 behind it to return its own failure value.
bool AlertOutbox::fail(const QString &what, const SqliteStatus &status)
{
    // The three-argument arg() fills the markers in one pass, so a %2 inside the path stays as it
    // is.
    m_error
        = Tr::tr("history %1: %2: %3").arg(QDir::toNativeSeparators(m_path), what, status.message);
    return false;
}

std::chrono::seconds AlertOutbox::backOff(int attempts)
{
    constexpr qint64 kLongest = 6 * 3600;
    qint64 seconds = 60;
    // Stopping at kLongest also keeps seconds from overflowing, however large attempts grows.
    // Attempt 1 gives 60 and attempt 9 gives 15360; attempt 10 reaches 30720, which the min below
    // cuts to 21600.
    for (int i = 1; i < attempts && seconds < kLongest; ++i)
        seconds *= 2;
    return std::chrono::seconds(std::min(seconds, kLongest));
}

qint64 AlertOutbox::raise(qint64 watchId, const QString &watchName, qint64 runId,
    const AlertMessage &message, const std::optional<AlertTarget> &target, const QDateTime &now)
{
    m_error.clear();
    SqliteTransaction transaction(m_db);
    if (!transaction.status().ok())
        return fail(Tr::tr("cannot keep the alert"), transaction.status()), 0;
    // OR IGNORE turns a uniqueness conflict into a successful statement that changed no row, which
    // the changes() test below tells apart from a real failure.
    SqliteStatement insert = m_db.prepare(
        QStringLiteral("INSERT OR IGNORE INTO alerts (watch_id, watch_name, run_id, raised, title,"
                       " text) VALUES (?, ?, ?, ?, ?, ?)"));
    insert.bind(1, watchId);
    insert.bind(2, watchName);
    insert.bind(3, runId);
    insert.bind(4, historyTime(now));
    insert.bind(5, message.title);
    insert.bind(6, message.text);
    if (const SqliteStatus status = insert.run(); !status.ok())
        return fail(Tr::tr("cannot keep the alert"), status), 0;
    if (m_db.changes() == 0)
        return 0; // that run raised its alert already
    // Read before the insert into outbox, which could replace it with the id of that row.
    const qint64 id = m_db.lastInsertRowId();
    if (target) {
        SqliteStatement queue = m_db.prepare(
            QStringLiteral("INSERT INTO outbox (alert_id, kind, address_key, secret_key, state,"
                           " next_attempt) VALUES (?, ?, ?, ?, 'waiting', ?)"));
        queue.bind(1, id);
        // Stored by name, so kept rows do not depend on the numeric values of RobotKind.
        queue.bind(2, robotKindName(target->kind));
        queue.bind(3, target->addressKey);
        // NULL stands for an unsigned target; claimDue() reads it back as an empty key.
        if (target->secretKey.isEmpty())
            queue.bindNull(4);
        else
            queue.bind(4, target->secretKey);
        // Due at once: the first round at this time or later picks it up, with no back-off.
        queue.bind(5, historyTime(now));
        if (const SqliteStatus status = queue.run(); !status.ok())
            return fail(Tr::tr("cannot keep the alert"), status), 0;
    }
    // Both rows are committed together, so an alert with a target is not kept without its
    // delivery.
    if (const SqliteStatus status = transaction.commit(); !status.ok())
        return fail(Tr::tr("cannot keep the alert"), status), 0;
    return id;
}

QList<AlertOutbox::Claimed> AlertOutbox::claimDue(const QDateTime &now)
{
    QList<Claimed> claimed;
    SqliteTransaction transaction(m_db);
    if (!transaction.status().ok()) {
        fail(Tr::tr("cannot read the outbox"), transaction.status());
        return {};
    }
    // A row qualifies when its back-off is over and no claim on it still runs. Both tests compare
    // stored times with historyTime(now), so these values have to sort in time order.
    SqliteStatement select = m_db.prepare(
        QStringLiteral("SELECT o.alert_id, o.attempts, o.kind, o.address_key, o.secret_key,"
                       " a.title, a.text FROM outbox o JOIN alerts a ON a.id = o.alert_id"
                       " WHERE o.state <> 'delivered' AND o.next_attempt <= ?"
                       " AND (o.claimed_until IS NULL OR o.claimed_until <= ?)"
                       " ORDER BY o.alert_id"));
    select.bind(1, historyTime(now));
    select.bind(2, historyTime(now));
    SqliteStatement::Step step;
    while ((step = select.step()) == SqliteStatement::Step::Row) {
        Claimed one;
        one.alertId = select.columnInt64(0);
        one.attempts = int(select.columnInt64(1));
        one.target.kind = robotKindFromName(select.columnText(2)).value_or(RobotKind::Json);
        one.target.addressKey = select.columnText(3);
        one.target.secretKey = select.columnIsNull(4) ? QString() : select.columnText(4);
        one.message.title = select.columnText(5);
        one.message.text = select.columnText(6);
        claimed.append(one);
    }
    // The loop also ends on an error, so the rows read so far are dropped rather than sent from a
    // partial list.
    if (step == SqliteStatement::Step::Error) {
        fail(Tr::tr("cannot read the outbox"), select.status());
        return {};
    }
    SqliteStatement mark
        = m_db.prepare(QStringLiteral("UPDATE outbox SET claimed_until = ? WHERE alert_id = ?"));
    for (const Claimed &one : std::as_const(claimed)) {
        // SQLite takes new bindings only on a statement that has been reset since its last run.
        mark.reset();
        // The claim ends by itself: a row claimed at 12:00 whose process dies before recording a
        // result is due again at 12:05, because its state and next_attempt were not touched.
        mark.bind(1, historyTime(now.addSecs(std::chrono::seconds(kClaimTime).count())));
        mark.bind(2, one.alertId);
        if (const SqliteStatus status = mark.run(); !status.ok()) {
            fail(Tr::tr("cannot claim the alert"), status);
            return {};
        }
    }
    // Nothing is handed out for sending until the claims are committed, where other processes can
    // see them.
    if (const SqliteStatus status = transaction.commit(); !status.ok()) {
        fail(Tr::tr("cannot claim the alert"), status);
        return {};
    }
    return claimed;
}

AlertRound AlertOutbox::deliverDue(
    const QDateTime &now, const AlertDelivery &delivery, const AlertSecrets &secrets)
{
    // An empty round can mean that nothing was due or that claiming failed; only lastError() tells
    // the two apart, so it must not hold an older message.
    m_error.clear();
    AlertRound round;
    for (const Claimed &one : claimDue(now)) {
        RobotAnswer answer;
        const std::optional<QByteArray> address = secrets(one.target.addressKey);
        // An unsigned target gets an empty secret, while nullopt is left to mean that a named
        // secret was not found.
        const std::optional<QByteArray> secret = one.target.secretKey.isEmpty()
            ? std::optional<QByteArray>(QByteArray())
            : secrets(one.target.secretKey);
        // A missing address or secret counts as a failed attempt without calling the robot, so it
        // is retried after the usual back-off, by when the key may have been stored.
        if (!address || address->isEmpty())
            answer.detail = Tr::tr("the robot's address is not in the secret store");
        else if (!secret)
            answer.detail = Tr::tr("the signing secret is not in the secret store");
        else
            answer = delivery(one.target.kind,
                RobotMessage::request(one.target.kind, QUrl(QString::fromUtf8(*address)),
                    one.message, QString::fromUtf8(*secret), now));
        SqliteStatement update;
        if (answer.delivered) {
            update = m_db.prepare(
                QStringLiteral("UPDATE outbox SET state = 'delivered', attempts = attempts + 1,"
                               " claimed_until = NULL, answer = NULL WHERE alert_id = ?"));
            update.bind(1, one.alertId);
            ++round.delivered;
        } else {
            // Counted here and not in SQL because the back-off depends on the new number.
            const int attempts = one.attempts + 1;
            update
                = m_db.prepare(QStringLiteral("UPDATE outbox SET state = 'failing', attempts = ?,"
                                              " next_attempt = ?, claimed_until = NULL, answer = ?"
                                              " WHERE alert_id = ?"));
            update.bind(1, qint64(attempts));
            // The wait runs from the round's now, not from the end of the sending: a second
            // failure in a round at 12:00 is due at 12:02.
            update.bind(2, historyTime(now.addSecs(backOff(attempts).count())));
            update.bind(3, answer.detail);
            update.bind(4, one.alertId);
            ++round.failed;
            round.failures.append(
                Tr::tr("%1: not delivered (%2)").arg(one.message.title, answer.detail));
        }
        // A failed write does not stop the round, as the remaining rows are claimed already;
        // m_error keeps the last such failure.
        if (const SqliteStatus status = update.run(); !status.ok())
            fail(Tr::tr("cannot keep how the delivery went"), status);
    }
    return round;
}

QList<KeptAlert> AlertOutbox::list()
{
    m_error.clear();
    // The LEFT JOIN keeps alerts that were raised without a target and so have no outbox row.
    SqliteStatement select = m_db.prepare(
        QStringLiteral("SELECT a.id, a.watch_name, a.run_id, a.raised, a.title, a.text, a.seen,"
                       " o.state, o.attempts, o.answer FROM alerts a"
                       " LEFT JOIN outbox o ON o.alert_id = a.id ORDER BY a.id DESC"));
    QList<KeptAlert> alerts;
    SqliteStatement::Step step;
    while ((step = select.step()) == SqliteStatement::Step::Row) {
        KeptAlert alert;
        alert.id = select.columnInt64(0);
        alert.watchName = select.columnText(1);
        alert.runId = select.columnInt64(2);
        alert.raised = historyTimeFromText(select.columnText(3));
        alert.message.title = select.columnText(4);
        alert.message.text = select.columnText(5);
        alert.seen = select.columnInt64(6) != 0;
        // A NULL state means there is no outbox row; state then stays empty and attempts 0.
        if (!select.columnIsNull(7)) {
            alert.state = select.columnText(7);
            alert.attempts = int(select.columnInt64(8));
            alert.answer = select.columnIsNull(9) ? QString() : select.columnText(9);
        }
        alerts.append(alert);
    }
    if (step == SqliteStatement::Step::Error) {
        fail(Tr::tr("cannot read the alerts"), select.status());
        return {};
    }
    return alerts;
}

bool AlertOutbox::markSeen(qint64 alertId)
{
    m_error.clear();
    SqliteStatement update
        = m_db.prepare(QStringLiteral("UPDATE alerts SET seen = 1 WHERE id = ?"));
    update.bind(1, alertId);
    // An id that no alert has still gives true, since an UPDATE that matches no row succeeds.
    if (const SqliteStatus status = update.run(); !status.ok())
        return fail(Tr::tr("cannot mark the alert seen"), status);
    return true;
}

} // namespace queyu
