#include "HistoryTexts.h"

#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace queyu {

namespace {

// Texts whose ids a HistoryTexts keeps in memory, at most, and their bytes of UTF-8.
constexpr qsizetype kMaxKnownTexts = 1'000'000;
constexpr qsizetype kMaxKnownBytes = qsizetype(128) << 20;

// XXH64's primes and steps (Yann Collet's xxHash, 64-bit variant).
constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 kPrime5 = 0x27D4EB2F165667C5ULL;

constexpr quint64 rotateLeft(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

constexpr quint64 lanesRound(quint64 accumulator, quint64 input)
{
    return rotateLeft(accumulator + input * kPrime2, 31) * kPrime1;
}

constexpr quint64 mergeRound(quint64 accumulator, quint64 lane)
{
    return (accumulator ^ lanesRound(0, lane)) * kPrime1 + kPrime4;
}

} // namespace

qint64 historyTextHash(QByteArrayView utf8)
{
    const auto *p = reinterpret_cast<const uchar *>(utf8.data());
    const uchar *const end = p + utf8.size();
    quint64 hash;
    if (utf8.size() >= 32) {
        quint64 lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
        for (; end - p >= 32; p += 32) {
            for (int i = 0; i < 4; ++i)
                lanes[i] = lanesRound(lanes[i], qFromLittleEndian<quint64>(p + 8 * i));
        }
        hash = rotateLeft(lanes[0], 1) + rotateLeft(lanes[1], 7) + rotateLeft(lanes[2], 12)
            + rotateLeft(lanes[3], 18);
        for (const quint64 lane : lanes)
            hash = mergeRound(hash, lane);
    } else {
        hash = kPrime5;
    }
    hash += quint64(utf8.size());
    for (; end - p >= 8; p += 8)
        hash = rotateLeft(hash ^ lanesRound(0, qFromLittleEndian<quint64>(p)), 27) * kPrime1
            + kPrime4;
    if (end - p >= 4) {
        hash = rotateLeft(hash ^ (quint64(qFromLittleEndian<quint32>(p)) * kPrime1), 23) * kPrime2
            + kPrime3;
        p += 4;
    }
    for (; p < end; ++p)
        hash = rotateLeft(hash ^ (quint64(*p) * kPrime5), 11) * kPrime1;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    hash ^= hash >> 32;
    return qint64(hash);
}

HistoryTexts::HistoryTexts(SqliteDatabase &db)
    : m_db(db)
{ }

void HistoryTexts::forget()
{
    m_known.clear();
    m_utf8.resize(0);
}

SqliteStatus HistoryTexts::idsOf(const QList<QString> &texts, QList<qint64> *ids)
{
    ids->resize(texts.size());
    // Each text goes at the end of m_utf8 as the outputs write it; the room given for a text is
    // at most three bytes a UTF-16 unit, and of a text found among the known ones nothing stays.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    qsizetype room = 0;
    for (const QString &text : texts)
        room += utf8.requiredSpace(text.size());
    if (m_known.size() + texts.size() > kMaxKnownTexts || m_utf8.size() + room > kMaxKnownBytes)
        forget();
    qsizetype used = m_utf8.size();
    if (m_utf8.capacity() < used + room)
        m_utf8.reserve(std::max(used + room, 2 * m_utf8.capacity()));
    m_utf8.resize(used + room); // the bytes added are not written yet
    m_pending.clear();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        char *const begin = m_utf8.data() + used;
        const QByteArrayView text(begin, utf8.appendToBuffer(begin, texts[i]) - begin);
        const qint64 hash = historyTextHash(text);
        if (const auto known = m_known.constFind(hash); known != m_known.constEnd()
            && QByteArrayView(m_utf8.constData() + known->offset, known->size) == text) {
            (*ids)[i] = known->id;
            continue;
        }
        m_pending.push_back({hash, used, text.size(), i});
        used += text.size();
    }
    m_utf8.resize(used);
    if (m_pending.empty())
        return {};

    if (!m_find.isValid()) {
        m_find = m_db.prepare(QStringLiteral("SELECT text FROM texts WHERE id = ?"));
        m_insert = m_db.prepare(QStringLiteral("INSERT INTO texts (id, text) VALUES (?, ?)"));
        m_tryInsert = m_db.prepare(QStringLiteral(
            "INSERT INTO texts (id, text) VALUES (?, ?) ON CONFLICT (id) DO NOTHING"));
        for (const SqliteStatement *statement : {&m_find, &m_insert, &m_tryInsert}) {
            if (!statement->isValid())
                return statement->status();
        }
    }
    // In the order of the hashes, a text met again in the batch follows the first of its hash,
    // and takes its id without a lookup.
    std::sort(m_pending.begin(), m_pending.end(),
        [](const Pending &a, const Pending &b) { return a.hash < b.hash; });
    const auto bytes = [&](const Pending &text) {
        return QByteArrayView(m_utf8.constData() + text.offset, text.size);
    };
    m_known.reserve(m_known.size() + qsizetype(m_pending.size()));
    for (auto text = m_pending.cbegin(); text != m_pending.cend(); ++text) {
        qint64 id = 0;
        bool found = false;
        for (auto before = text;
             !found && before != m_pending.cbegin() && (before - 1)->hash == text->hash; --before) {
            found = bytes(*(before - 1)) == bytes(*text);
            if (found)
                id = (*ids)[(before - 1)->index];
        }
        if (!found) {
            if (const SqliteStatus status = store(text->hash, bytes(*text), &id); !status.ok())
                return status;
            m_known.insert(text->hash, Known{id, text->offset, text->size});
        }
        (*ids)[text->index] = id;
    }
    return {};
}

// Finds the text's id, storing it when missing: probes from the hash on, to the text's own id
// or the first free one after the ids of other texts with the same hash. A text stored tries the
// next one's insert first, and a text found the next one's lookup: the texts of a run are mostly
// new to the file or mostly there already, and each guess right saves a statement.
SqliteStatus HistoryTexts::store(qint64 hash, QByteArrayView utf8, qint64 *id)
{
    qint64 candidate = hash;
    for (;;) {
        if (m_insertFirst) {
            m_tryInsert.bind(1, candidate);
            m_tryInsert.bindUtf8(2, utf8);
            if (const SqliteStatus status = m_tryInsert.run(); !status.ok())
                return status;
            if (m_db.changes() == 1) {
                *id = candidate;
                return {};
            }
        }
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
            m_insertFirst = !taken;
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
        if (found)
            texts->insert(id, m_find.columnText(0));
        else if (missing)
            ++*missing;
        m_find.reset();
    }
    return {};
}

} // namespace queyu
