#pragma once

#include "MiningClock.h"
#include "QuerySource.h"

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace queyu::test {

// Answers from a table, in whatever order the test chooses (or each at once, from the event
// loop), and records what it was asked.
class FakeQuerySource : public QuerySource
{
public:
    enum class Order { Fifo, Lifo, Shuffled };

    QHash<QString, SuggestionList> answers; // missing texts get an empty list
    // Texts missing from answers get this many keywords of their own instead: "<text> 0",
    // "<text> 1"..., each counted "1".
    int madeKeywords = 0;
    // Each query is answered from the event loop as soon as it starts, as answerId() answers it.
    bool answersAtOnce = false;
    QHash<QString, QList<QueryResult>> failures; // given, one per attempt, before the answer
    QHash<quint64, QueryResult> byRequest;       // by request number (1, 2...), before the rest
    QStringList started;
    QStringList cancelled;
    int peakInFlight = 0;
    // With a clock, each start is also noted with its time as "<ms> <text>".
    const MiningClock *clock = nullptr;
    QStringList schedule;

    quint64 start(const QString &itemName) override
    {
        started.append(itemName);
        if (clock) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock->now());
            schedule.append(QString::number(ms.count()) + u' ' + itemName);
            m_startTimes.insert(m_lastId + 1, clock->now());
        }
        m_pending.append({++m_lastId, itemName});
        peakInFlight = std::max(peakInFlight, inFlight());
        if (answersAtOnce)
            QTimer::singleShot(0, this, [this, id = m_lastId] { answerId(id); });
        return m_lastId;
    }

    QString serviceHost() const override { return QStringLiteral("suggest.example:8080"); }

    // With waits, the source says it holds itself to the running limit it is given (it still
    // answers in its own order, so what the miner hands over ahead shows in peakInFlight).
    bool waits = false;
    int runningLimit = 0; // the last one given
    bool setRunningLimit(int count) override
    {
        runningLimit = count;
        return waits;
    }

    // With waits, the pending queries beyond the running limit (in start order) are the ones
    // waiting, not sent.
    QStringList takenBack;
    QList<quint64> takeBackWaiting() override
    {
        QList<quint64> ids;
        while (waits && m_pending.size() > runningLimit) {
            const auto [id, text] = m_pending.takeAt(runningLimit);
            ids.append(id);
            takenBack.append(text);
        }
        return ids;
    }

    void cancel(quint64 id) override
    {
        const auto pending = std::find_if(m_pending.cbegin(), m_pending.cend(),
            [id](const auto &entry) { return entry.first == id; });
        if (pending == m_pending.cend())
            return;
        cancelled.append(pending->second);
        m_pending.erase(pending);
    }

    // The query being answered is no longer in flight.
    int inFlight() const { return int(m_pending.size()) - m_answering; }

    // Finishes one pending query, chosen by order; false when none is pending.
    bool answerOne(Order order, QRandomGenerator &random)
    {
        if (m_pending.isEmpty())
            return false;
        qsizetype pick = 0;
        if (order == Order::Lifo)
            pick = m_pending.size() - 1;
        else if (order == Order::Shuffled)
            pick = random.bounded(m_pending.size());
        answerAt(pick);
        return true;
    }

    // Finishes the pending query for text; false when none is pending.
    bool answer(const QString &text)
    {
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            if (m_pending[i].second == text) {
                answerAt(i);
                return true;
            }
        }
        return false;
    }

    // The first pending query started at or before moment (by clock), in start order; 0 when
    // none.
    quint64 startedBy(std::chrono::nanoseconds moment) const
    {
        for (const auto &[id, text] : m_pending) {
            if (m_startTimes.value(id) <= moment)
                return id;
        }
        return 0;
    }

    // The earliest start among the pending queries; empty when none is pending.
    std::optional<std::chrono::nanoseconds> earliestStart() const
    {
        std::optional<std::chrono::nanoseconds> earliest;
        for (const auto &[id, text] : m_pending)
            earliest = std::min(earliest.value_or(m_startTimes.value(id)), m_startTimes.value(id));
        return earliest;
    }

    // Finishes the pending query id.
    void answerId(quint64 id)
    {
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            if (m_pending[i].first == id)
                return answerAt(i);
        }
    }

private:
    QHash<quint64, std::chrono::nanoseconds> m_startTimes;

    // The query stays pending while finished() is emitted for it: a source that holds queries
    // back under a running limit sends the next one only once finished() has returned.
    void answerAt(qsizetype pick)
    {
        const auto [id, text] = m_pending.at(pick);
        QueryResult result;
        QList<QueryResult> &queued = failures[text];
        if (byRequest.contains(id)) // ids are the request numbers
            result = byRequest.value(id);
        else if (!queued.isEmpty())
            result = queued.takeFirst();
        else if (answers.contains(text) || madeKeywords == 0)
            result.suggestions = answers.value(text);
        else
            result.suggestions = madeFor(text);
        m_answering = 1;
        emit finished(id, result);
        m_answering = 0;
        m_pending.removeIf([id](const auto &entry) { return entry.first == id; });
    }

    SuggestionList madeFor(const QString &text) const
    {
        SuggestionList made;
        for (int i = 0; i < madeKeywords; ++i)
            made.append({text + u' ' + QString::number(i), QStringLiteral("1")});
        return made;
    }

    QList<std::pair<quint64, QString>> m_pending;
    int m_answering = 0; // 1 while finished() is emitted
    quint64 m_lastId = 0;
};

} // namespace queyu::test
