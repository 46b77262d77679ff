#include "HistoryTexts.h"

#include <QtEndian>

#include <algorithm>
#include <limits>
#include <numeric>

namespace queyu {

namespace {

// Texts whose ids a HistoryTexts keeps in memory, at most (some 100 MiB for long keywords).
constexpr qsizetype kMaxKnownTexts = 1'000'000;

} // namespace

// A text not known yet: where its id is looked for first, and where it was found or stored.
struct HistoryTexts::Pending
{
    qint64 hash = 0;
    QString text;
    QByteArray utf8;
    qint64 id = 0;
};

HistoryTexts::HistoryTexts(SqliteDatabase &db)
    : m_db(db)
{ }

SqliteStatus HistoryTexts::idsOf(const QList<QString> &texts, QList<qint64> *ids)
{
    ids->resize(texts.size());
    // Each text not known yet is looked up once, however often it occurs; pendingAt[i] is the
    // pending entry of texts[i], or -1 when its id is known.
    QList<Pending> pending;
    pending.reserve(texts.size());
    QHash<QString, qsizetype> pendingOf;
    pendingOf.reserve(texts.size());
    QList<qsizetype> pendingAt(texts.size(), -1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString &text = texts[i];
        if (const auto known = m_known.constFind(text); known != m_known.constEnd()) {
            (*ids)[i] = *known;
            continue;
        }
        auto slot = pendingOf.constFind(text);
        if (slot == pendingOf.constEnd()) {
            slot = pendingOf.insert(text, pending.size());
            Pending entry;
            entry.text = text;
            entry.utf8 = text.toUtf8();
            m_md5.reset();
            m_md5.addData(entry.utf8);
            entry.hash = qFromBigEndian<qint64>(m_md5.resultView().data());
            pending.append(std::move(entry));
        }
        pendingAt[i] = *slot;
    }
    if (pending.isEmpty())
        return {};

    if (!m_find.isValid()) {
        m_find = m_db.prepare(QStringLiteral("SELECT text FROM texts WHERE id = ?"));
        m_insert = m_db.prepare(QStringLiteral("INSERT INTO texts (id, text) VALUES (?, ?)"));
        if (!m_find.isValid())
            return m_find.status();
        if (!m_insert.isValid())
            return m_insert.status();
    }
    QList<qsizetype> order(pending.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
        [&](qsizetype a, qsizetype b) { return pending[a].hash < pending[b].hash; });
    for (const qsizetype index : std::as_const(order)) {
        const SqliteStatus status = store(pending[index]);
        if (!status.ok())
            return status;
    }

    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (pendingAt[i] >= 0)
            (*ids)[i] = pending[pendingAt[i]].id;
    }
    if (m_known.size() + pending.size() > kMaxKnownTexts)
        m_known.clear();
    m_known.reserve(m_known.size() + pending.size());
    for (const Pending &entry : std::as_const(pending))
        m_known.insert(entry.text, entry.id);
    return {};
}

// Finds the text's id, storing it when missing: probes from the hash on, to the text's own id
// or the first free one after the ids of other texts with the same hash.
SqliteStatus HistoryTexts::store(Pending &text)
{
    qint64 candidate = text.hash;
    for (;;) {
        m_find.bind(1, candidate);
        const SqliteStatement::Step step = m_find.step();
        if (step == SqliteStatement::Step::Error) {
            const SqliteStatus status = m_find.status();
            m_find.reset();
            return status;
        }
        const bool free = step == SqliteStatement::Step::Done;
        const bool same = !free && m_find.columnBlob(0) == QByteArrayView(text.utf8);
        m_find.reset();
        if (free) {
            m_insert.bind(1, candidate);
            m_insert.bindUtf8(2, text.utf8);
            const SqliteStatus status = m_insert.run();
            if (!status.ok())
                return status;
        }
        if (free || same) {
            text.id = candidate;
            return {};
        }
        // The ids wrap around at the end of their range.
        candidate = candidate == std::numeric_limits<qint64>::max()
            ? std::numeric_limits<qint64>::min()
            : candidate + 1;
    }
}

HistoryTextReader::HistoryTextReader(SqliteDatabase &db)
    : m_db(db)
{ }

SqliteStatus HistoryTextReader::read(QList<qint64> ids, QHash<qint64, QString> *texts)
{
    ids.removeIf([&](qint64 id) { return texts->contains(id); });
    if (ids.isEmpty())
        return {};
    std::sort(ids.begin(), ids.end());
    if (!m_find.isValid()) {
        m_find = m_db.prepare(QStringLiteral("SELECT text FROM texts WHERE id = ?"));
        if (!m_find.isValid())
            return m_find.status();
    }
    for (const qint64 id : std::as_const(ids)) {
        m_find.bind(1, id);
        const SqliteStatement::Step step = m_find.step();
        if (step == SqliteStatement::Step::Error) {
            const SqliteStatus status = m_find.status();
            m_find.reset();
            return status;
        }
        if (step == SqliteStatement::Step::Row)
            texts->insert(id, m_find.columnText(0));
        m_find.reset();
    }
    return {};
}

} // namespace queyu
