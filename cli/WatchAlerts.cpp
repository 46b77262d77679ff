/*
 * Tells which alert rules a watch's latest runs meet, puts an alert for them in the outbox and
 * sends what is due. Evaluation reads the history, compares runs through two radars and yields
 * hits; the hits become one message, which the outbox keeps until a delivery round takes it.
 * Raising and delivering are separate steps joined only by the outbox, so an alert can be raised
 * by one call and sent by a later one. Failures are returned as lines of text beside the news.
 */
#include "WatchAlerts.h"

#include "HistoryFile.h"
#include "HistoryReader.h"
#include "KeywordRadar.h"
#include "RadarRuns.h"
#include "SecretStore.h"
#include "WatchAlertSettings.h"
#include "WordDictionary.h"

namespace queyu {

WatchAlerts::WatchAlerts(const QString &path, AlertDelivery delivery)
    : m_path(path)
    , m_delivery(std::move(delivery))
{ }

// Ignores the request and reports failure with a reason, so that a round of deliveries can run
// without a sender.
RobotAnswer WatchAlerts::noSender(RobotKind, const RobotRequest &)
{
    return {false, tr("this build cannot send to robots; the alert waits")};
}

// Opens a reader of its own for the call. Each failure fills *error and returns nullopt, which
// callers must keep apart from an empty list: that one means the rules were looked at and nothing
// was met.
std::optional<QList<AlertHit>> WatchAlerts::evaluate(
    const QString &path, const QStringList &names, const AlertRules &rules, QString *error)
{
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> opened = HistoryReader::open(path, &refusal);
    if (!opened) {
        *error = refusal.message;
        return std::nullopt;
    }
    HistoryReader &reader = *opened;
    const std::optional<RadarRunChoice> choice = chooseRadarRuns(reader, names, kRadarRuns);
    if (!choice) {
        *error = reader.lastError();
        return std::nullopt;
    }
    // A change needs two runs to show, so a watch's first run gives no hits and no error.
    if (choice->runs.size() < 2)
        return QList<AlertHit>();
    const std::optional<QList<RadarRun>> runs = readRadarRuns(reader, choice->runs, names);
    if (!runs) {
        *error = reader.lastError();
        return std::nullopt;
    }
    // Both radars below use the same cutter and lists, so that a root word in one is cut just as
    // in the other and the two can be compared.
    const WordCutter cutter(
        WordDictionary::builtIn(), shippedWordList(ShippedWordList::ShopLexicon));
    const WordList stopWords = shippedWordList(ShippedWordList::StopWords);
    const WordList banned = shippedWordList(ShippedWordList::Banned);
    const RootWordTools tools{cutter, stopWords, banned};
    RadarOptions options;
    options.roots = 100000; // every root, for the rank among the hottest
    const Radar window = computeRadar(*runs, names, tools, options);
    // The rules get the whole window and its end: of five runs, mid(3) leaves the fourth and
    // fifth. With just two runs both radars cover the same ones.
    const Radar lastTwo = computeRadar(runs->mid(runs->size() - 2), names, tools, options);
    return evaluateAlertRules(window, lastTwo, rules);
}

// Writes one line per hit in the order of hits. raise() quotes the first line as its summary, so a
// heading put above the lines would be shown in its place.
AlertMessage WatchAlerts::message(const QString &watchName, const QList<AlertHit> &hits)
{
    AlertMessage message;
    message.title = tr("Watch \"%1\": %n alert(s)", nullptr, int(hits.size())).arg(watchName);
    QStringList lines;
    for (const AlertHit &hit : hits) {
        switch (hit.reason) {
        case AlertReason::NewKeyword:
            lines.append(
                tr("new keyword: %1 (%2, place %3)").arg(hit.text, hit.name).arg(hit.place));
            break;
        case AlertReason::NewWithWord:
            lines.append(tr("new keyword with \"%1\": %2 (%3, place %4)")
                             .arg(hit.word, hit.text, hit.name)
                             .arg(hit.place));
            break;
        case AlertReason::NewRoot:
            lines.append(tr("new hot root word: %1 (%2)").arg(hit.text, hit.name));
            break;
        case AlertReason::Gone:
            lines.append(tr("gone: %1 (%2)").arg(hit.text, hit.name));
            break;
        case AlertReason::Fell:
            // Each arg() call fills the lowest markers still open: first the limit, then text and
            // name together, then the place. With limit 10 and place 14 it reads "fell below place
            // 10" and "now place 14".
            lines.append(tr("fell below place %1: %2 (%3, now place %4)")
                             .arg(hit.limit)
                             .arg(hit.text, hit.name)
                             .arg(hit.place));
            break;
        }
    }
    message.text = lines.join(u'\n');
    return message;
}

QStringList WatchAlerts::afterRun(const Watch &watch, qint64 runId)
{
    return raise(watch, runId, true);
}

QStringList WatchAlerts::raise(const Watch &watch, qint64 runId, bool deliverToo)
{
    QStringList lines;
    QString error;
    const std::unique_ptr<WatchAlertSettingsStore> settingsStore
        = WatchAlertSettingsStore::open(m_path, &error);
    // Stays empty both when the store did not open and when the read failed; the return below
    // takes the message from whichever step it was.
    const std::optional<WatchAlertSettings> settings
        = settingsStore ? settingsStore->read(watch.id) : std::nullopt;
    if (!settings)
        return {settingsStore ? settingsStore->lastError() : error};
    std::unique_ptr<AlertOutbox> outbox = AlertOutbox::open(m_path, &error);
    if (!outbox)
        return {error};
    // One instant serves both steps: it is passed along with the new alert and then decides what
    // is due.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Without rules or with a run id of 0 nothing is evaluated, yet a delivery asked for still
    // goes ahead.
    if (!settings->rules.isEmpty() && runId != 0) {
        const std::optional<QList<AlertHit>> hits
            = evaluate(m_path, watch.names, settings->rules, &error);
        // Failing to evaluate adds a line and goes on, so that alerts already waiting are not held
        // up by it.
        if (!hits) {
            lines.append(tr("watch \"%1\": its alerts cannot be told: %2").arg(watch.name, error));
        } else if (!hits->isEmpty()) {
            const AlertMessage alert = message(watch.name, *hits);
            // False with an empty lastError() means that no alert was raised though nothing
            // failed, and then no line is printed. For three hits the summary is the first one and
            // "(and 2 more)".
            if (outbox->raise(watch.id, watch.name, runId, alert, settings->target, now))
                lines.append(
                    tr("watch \"%1\": alert: %2").arg(watch.name, alert.text.section(u'\n', 0, 0))
                    + (hits->size() > 1 ? tr(" (and %n more)", nullptr, int(hits->size() - 1))
                                        : QString()));
            else if (!outbox->lastError().isEmpty())
                lines.append(outbox->lastError());
        }
    }
    if (deliverToo)
        deliver(*outbox, now, &lines);
    return lines;
}

QStringList WatchAlerts::deliverWaiting()
{
    QString error;
    std::unique_ptr<AlertOutbox> outbox = AlertOutbox::open(m_path, &error);
    if (!outbox)
        return {error};
    QStringList lines;
    deliver(*outbox, QDateTime::currentDateTimeUtc(), &lines);
    return lines;
}

// The outbox gets a function to look secrets up by key, so they are fetched during the round and
// not passed in beforehand. The store is a local captured by reference, which holds because the
// round ends before this returns.
void WatchAlerts::deliver(AlertOutbox &outbox, const QDateTime &now, QStringList *lines)
{
    SecretStore secrets;
    const AlertRound round = outbox.deliverDue(
        now, m_delivery, [&secrets](const QString &key) { return secrets.lookup(key); });
    for (const QString &failure : round.failures)
        lines->append(tr("alert %1").arg(failure));
    if (!outbox.lastError().isEmpty())
        lines->append(outbox.lastError());
}

} // namespace queyu
