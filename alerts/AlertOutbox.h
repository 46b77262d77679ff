#pragma once

#include "RobotMessage.h"
#include "SqliteDatabase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace queyu {

// Sends one request to a robot of kind and says what it answered (RobotMessage::readAnswer());
// an unreachable robot is an answer that was not delivered, with why in its detail (never the
// address in full).
using AlertDelivery = std::function<RobotAnswer(RobotKind kind, const RobotRequest &request)>;
// The secret kept under a key of the secret store; empty when there is none.
using AlertSecrets = std::function<std::optional<QByteArray>(const QString &key)>;

// Where a watch's alerts go: a robot's kind and the secret store's keys of its address and of
// its signing secret (empty: not signed).
struct AlertTarget
{
    RobotKind kind = RobotKind::Json;
    QString addressKey;
    QString secretKey;
};

// An alert kept in the history, with how its delivery stands.
struct KeptAlert
{
    qint64 id = 0;
    QString watchName;
    qint64 runId = 0;
    QDateTime raised;
    AlertMessage message;
    bool seen = false;
    QString state; // "waiting", "failing", "delivered"; empty: it goes to no robot
    int attempts = 0;
    QString answer; // the robot's answer to the last failed attempt
};

// What one round of deliveries did.
struct AlertRound
{
    int delivered = 0;
    int failed = 0;
    QStringList failures; // one line each: the alert's title and the robot's answer
};

// The alerts raised by watches, and the outbox they wait in until their robot took them, in the
// keyword history file. A delivery is claimed in a transaction before it is sent, so that two
// processes never both send it; one that failed is tried again after a back-off, by whichever
// process delivers next. Each call is one transaction or a few; failures set lastError().
class AlertOutbox
{
public:
    static std::unique_ptr<AlertOutbox> open(const QString &path, QString *error = nullptr);

    QString lastError() const { return m_error; }

    // Keeps the alert a watch's run raised and, with a target, puts it in the outbox. Once per
    // run: 0 when that run raised one already (or on failure, with lastError() set).
    qint64 raise(qint64 watchId, const QString &watchName, qint64 runId,
        const AlertMessage &message, const std::optional<AlertTarget> &target,
        const QDateTime &now);

    // Sends every delivery due at now; secrets gives the addresses and signing secrets.
    AlertRound deliverDue(
        const QDateTime &now, const AlertDelivery &delivery, const AlertSecrets &secrets);

    // Every alert kept, newest first.
    QList<KeptAlert> list();
    bool markSeen(qint64 alertId);

    // How long a delivery waits after its attempts-th failure: a minute, doubled each time,
    // at most six hours.
    static std::chrono::seconds backOff(int attempts);
    // How long a claim keeps other processes from sending the same delivery.
    static constexpr std::chrono::minutes kClaimTime{5};

private:
    AlertOutbox() = default;
    bool fail(const QString &what, const SqliteStatus &status);
    struct Claimed
    {
        qint64 alertId = 0;
        int attempts = 0;
        AlertTarget target;
        AlertMessage message;
    };
    QList<Claimed> claimDue(const QDateTime &now);

    SqliteDatabase m_db;
    QString m_path;
    QString m_error;
};

} // namespace queyu
