#include "HistoryTexts.h"

#include <QStringEncoder>

#include <algorithm>
#include <limits>

namespace queyu {

namespace {

// Texts whose ids a HistoryTexts keeps in memory, at most, and their bytes of UTF-8.
constexpr qsizetype kMaxKnownTexts = 1'000'000;
constexpr qsizetype kMaxKnownBytes = qsizetype(128) << 20;

// Rows a walk steps over before it seeks the next one instead, and the lookups it seeks at once
// after stepping did not reach one (the table then holds many other texts between the ones
// looked up). A step costs about a third of a seek; with another text between each two looked
// up on average, 4 steps fell short for one lookup in 16, and half the lookups became seeks.
constexpr int kStepsBeforeSeek = 16;
constexpr int kSeeksBeforeSteps = 16;

// How far past its hash a text's id may be: texts of the same hash are about 1 in 10^7 for a
// billion texts, so a text read from further is not the one stored there.
constexpr quint64 kMostSameHash = 1 << 16;

// Reads the texts of ids taken in increasing order along one statement (SELECT id, text FROM
// texts WHERE id >= ? ORDER BY id): a row just ahead is reached by a step, one farther on by a
// seek. Resets the statement when it ends.
class TableWalk
{
public:
    explicit TableWalk(SqliteStatement &statement)
        : m_statement(statement)
    { }
    ~TableWalk() { m_statement.reset(); }
    TableWalk(const TableWalk &) = delete;
    TableWalk &operator=(const TableWalk &) = delete;

    // The UTF-8 of the text at id into *text (valid until the next call), or a null view when
    // there is none; each id greater than the one before.
    SqliteStatus at(qint64 id, QByteArrayView *text)
    {
        *text = {};
        const int steps = m_seeksLeft > 0 ? 0 : kStepsBeforeSeek;
        m_seeksLeft = std::max(0, m_seeksLeft - 1);
        for (int step = 0; m_positioned && m_row && m_rowId < id && step < steps; ++step) {
            if (const SqliteStatus status = next(); !status.ok())
                return status;
        }
        if (!m_positioned || (m_row && m_rowId < id)) {
            if (m_positioned && steps > 0)
                m_seeksLeft = kSeeksBeforeSteps;
            m_statement.reset();
            m_statement.bind(1, id);
            if (const SqliteStatus status = next(); !status.ok())
                return status;
            m_positioned = true;
        }
        if (m_row && m_rowId == id) {
            *text = m_statement.columnBlob(1);
            if (text->isNull())
                *text = QByteArrayView("", 0); // an empty text is still a text
        }
        return {};
    }

private:
    SqliteStatus next()
    {
        const SqliteStatus status = m_statement.fetch(&m_row);
        if (m_row)
            m_rowId = m_statement.columnInt64(0);
        return status;
    }

    SqliteStatement &m_statement;
    bool m_positioned = false; // a row, or the end, is current
    bool m_row = false;        // a row is current
    qint64 m_rowId = 0;
    int m_seeksLeft = 0; // lookups that seek without stepping first
};

} // namespace

HistoryTexts::HistoryTexts(SqliteDatabase &db)
    : m_db(db)
{ }

void HistoryTexts::release()
{
    forget();
    m_find = SqliteStatement();
    m_walk = SqliteStatement();
    m_insert = SqliteStatement();
    m_tryInsert = SqliteStatement();
}

void HistoryTexts::forget()
{
    m_known.clear();
    m_utf8.resize(0);
    m_pending.clear();
    m_lastBatchKnown = false;
}

// The texts of the last batch join the known ones when the next one begins, not before its
// commit: a run's last batch, often its largest, does not wait for them.
void HistoryTexts::keepLastBatch()
{
    if (!m_lastBatchKnown)
        return;
    m_lastBatchKnown = false;
    m_known.reserve(m_known.size() + qsizetype(m_pending.size()));
    for (const Pending &text : m_pending) {
        if (text.twin < 0 && text.inBuffer)
            m_known.insert(
                text.hash, Known{text.id, text.utf8 - m_utf8.constData(), qsizetype(text.size)});
    }
}

namespace {

// Texts given as UTF-16, encoded as they are asked for.
class Utf16Texts : public HistoryTextSource
{
public:
    explicit Utf16Texts(const QList<QStringView> &texts)
        : m_texts(texts)
    { }
    qsizetype size() const override { return m_texts.size(); }
    qsizetype utf8Room() const override
    {
        qsizetype room = 0;
        for (const QStringView text : m_texts)
            room += m_encoder.requiredSpace(text.size());
        return room;
    }
    char *writeUtf8(qsizetype index, char *out) override
    {
        return m_encoder.appendToBuffer(out, m_texts[index]);
    }

private:
    const QList<QStringView> &m_texts;
    mutable QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace

SqliteStatus HistoryTexts::idsOf(const QList<QStringView> &texts, QList<qint64> *ids)
{
    Utf16Texts source(texts);
    return idsOf(source, ids);
}

SqliteStatus HistoryTexts::idsOf(HistoryTextSource &texts, QList<qint64> *ids)
{
    keepLastBatch();
    ids->resize(texts.size());
    // Each text goes at the end of m_utf8 as the outputs write it, in the room the source asks
    // for; of a text found among the known ones nothing stays.
    const qsizetype room = texts.utf8Room();
    if (m_known.size() + texts.size() > kMaxKnownTexts || m_utf8.size() + room > kMaxKnownBytes)
        forget();
    qsizetype used = m_utf8.size();
    if (m_utf8.capacity() < used + room)
        m_utf8.reserve(std::max(used + room, 2 * m_utf8.capacity()));
    m_utf8.resize(used + room); // the bytes added are not written yet
    m_pending.clear();
    m_pending.reserve(size_t(texts.size()));
    // m_utf8 has its room: the texts written stay where they are until the next batch.
    char *const buffer = m_utf8.data();
    const qsizetype count = texts.size();
    for (qsizetype i = 0; i < count; ++i) {
        QByteArrayView text = texts.utf8View(i);
        const bool inBuffer = text.isNull();
        if (inBuffer)
            text = QByteArrayView(
                buffer + used, texts.writeUtf8(i, buffer + used) - (buffer + used));
        const qint64 hash = historyTextHash(text);
        if (const auto known = m_known.constFind(hash); known != m_known.constEnd()
            && QByteArrayView(m_utf8.constData() + known->offset, known->size) == text) {
            (*ids)[i] = known->id;
            continue;
        }
        Pending pending{hash, text.data(), quint32(text.size())};
        pending.index = qint32(i);
        pending.inBuffer = inBuffer;
        m_pending.push_back(pending);
        if (inBuffer)
            used += text.size();
    }
    m_utf8.resize(used); // smaller: the texts do not move
    if (m_pending.empty())
        return {};

    if (!m_find.isValid()) {
        m_find = m_db.prepare(QStringLiteral("SELECT text FROM texts WHERE id = ?"));
        m_walk
            = m_db.prepare(QStringLiteral("SELECT id, text FROM texts WHERE id >= ? ORDER BY id"));
        m_insert = m_db.prepare(QStringLiteral("INSERT INTO texts (id, text) VALUES (?, ?)"));
        m_tryInsert = m_db.prepare(QStringLiteral(
            "INSERT INTO texts (id, text) VALUES (?, ?) ON CONFLICT (id) DO NOTHING"));
        for (const SqliteStatement *statement : {&m_find, &m_walk, &m_insert, &m_tryInsert}) {
            if (!statement->isValid())
                return statement->status();
        }
    }
    // In the order of the hashes, a text met again in the batch follows the first of its hash,
    // and takes its id without a lookup. The others are looked up in one walk along the table,
    // then the ones missing stored, and the ones whose id another text holds moved on.
    std::sort(m_pending.begin(), m_pending.end(),
        [](const Pending &a, const Pending &b) { return a.hash < b.hash; });
    const auto bytes = [](const Pending &text) { return QByteArrayView(text.utf8, text.size); };
    // A batch after one whose texts were mostly new to the file skips the walk: its texts are
    // stored at once, and the ones already there found when their insert does nothing.
    {
        TableWalk walk(m_walk);
        for (auto text = m_pending.begin(); text != m_pending.end(); ++text) {
            for (auto before = text;
                 before != m_pending.begin() && (before - 1)->hash == text->hash; --before) {
                if (bytes(*(before - 1)) == bytes(*text)) {
                    text->twin = qint32((before - 1) - m_pending.begin());
                    break;
                }
            }
            if (text->twin >= 0 || m_mostlyNew)
                continue;
            QByteArrayView stored;
            if (const SqliteStatus status = walk.at(text->hash, &stored); !status.ok())
                return status;
            text->place = stored.isNull() ? Place::Free
                : stored == bytes(*text)  ? Place::Same
                                          : Place::Taken;
        }
    }
    qsizetype looked = 0;
    qsizetype added = 0;
    for (Pending &text : m_pending) {
        if (text.twin >= 0) {
            text.id = m_pending[text.twin].id;
        } else if (text.place == Place::Same) {
            text.id = text.hash;
        } else {
            bool stored = false;
            if (text.place == Place::Free) {
                // Free when looked up, unless a text of this batch with the same hash took it.
                m_tryInsert.bind(1, text.hash);
                m_tryInsert.bindUtf8(2, bytes(text));
                if (const SqliteStatus status = m_tryInsert.run(); !status.ok())
                    return status;
                stored = m_db.changes() == 1;
                text.id = text.hash;
                added += stored ? 1 : 0;
            }
            if (!stored) {
                if (const SqliteStatus status = store(text.hash, bytes(text), &text.id);
                    !status.ok())
                    return status;
            }
        }
        looked += text.twin < 0 ? 1 : 0;
        (*ids)[text.index] = text.id;
    }
    m_mostlyNew = 2 * added > looked;
    m_lastBatchKnown = true;
    return {};
}

// Finds the text's id, storing it when missing: probes from the hash on, to the text's own id
// or the first free one after the ids of other texts with the same hash.
SqliteStatus HistoryTexts::store(qint64 hash, QByteArrayView utf8, qint64 *id)
{
    qint64 candidate = hash;
    for (;;) {
        m_find.bind(1, candidate);
        bool taken = false;
        if (const SqliteStatus status = m_find.fetch(&taken); !status.ok())
            return status;
        const bool same = taken && m_find.columnBlob(0) == utf8;
        m_find.reset();
        if (!taken) {
            m_insert.bind(1, candidate);
            m_insert.bindUtf8(2, utf8);
            if (const SqliteStatus status = m_insert.run(); !status.ok())
                return status;
        }
        if (!taken || same) {
            *id = candidate;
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

SqliteStatus HistoryTextReader::read(
    QList<qint64> ids, QHash<qint64, QString> *texts, qsizetype *missing)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ids.removeIf([&](qint64 id) { return texts->contains(id); });
    if (missing)
        *missing = 0;
    if (ids.isEmpty())
        return {};
    if (!m_find.isValid()) {
        m_find = m_db.prepare(QStringLiteral("SELECT text FROM texts WHERE id = ?"));
        if (!m_find.isValid())
            return m_find.status();
    }
    texts->reserve(texts->size() + ids.size());
    for (const qint64 id : std::as_const(ids)) {
        m_find.bind(1, id);
        bool found = false;
        if (const SqliteStatus status = m_find.fetch(&found); !status.ok())
            return status;
        // A text's id is its hash, or one of the next few ids where texts of the same hash
        // came first; the ids wrap around at the end of their range.
        found
            = found && quint64(id) - quint64(historyTextHash(m_find.columnBlob(0))) < kMostSameHash;
        if (found)
            texts->insert(id, m_find.columnText(0));
        else if (missing)
            ++*missing;
        m_find.reset();
    }
    return {};
}

} // namespace queyu
