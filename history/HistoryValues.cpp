#include "HistoryValues.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryValues)
};
} // namespace

namespace queyu {

namespace {

// Texts whose ids a HistoryTexts keeps in memory, at most (some 100 MiB for long keywords).
constexpr qsizetype kMaxKnownTexts = 1'000'000;

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace

QString historyTime(const QDateTime &moment)
{
    const QDateTime utc = (moment.isValid() ? moment : QDateTime::currentDateTimeUtc()).toUTC();
    return utc.toString(Qt::ISODateWithMs);
}

QDateTime historyTimeFromText(const QString &text)
{
    if (text.isNull())
        return {};
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QString historyJsonArray(const QStringList &list)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QStringList historyListFromJson(const QString &text)
{
    QStringList list;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        list.append(value.toString());
    return list;
}

QString historyNamesKey(QStringList names)
{
    names.sort();
    names.removeDuplicates();
    return historyJsonArray(names);
}

HistoryTexts::HistoryTexts(SqliteDatabase &db)
    : m_db(db)
{ }

SqliteStatus HistoryTexts::idOf(const QString &text, qint64 *id)
{
    const auto known = m_known.constFind(text);
    if (known != m_known.constEnd()) {
        *id = *known;
        return {};
    }
    if (!m_find.isValid()) {
        m_find = m_db.prepare(QStringLiteral("SELECT text FROM texts WHERE id = ?"));
        m_insert = m_db.prepare(QStringLiteral("INSERT INTO texts (id, text) VALUES (?, ?)"));
        if (!m_find.isValid())
            return m_find.status();
        if (!m_insert.isValid())
            return m_insert.status();
    }
    const QByteArray utf8 = text.toUtf8();
    const QByteArray digest = QCryptographicHash::hash(utf8, QCryptographicHash::Md5);
    // Probes from the hash on: the text's own id, or the first free one after the ids of other
    // texts with the same hash.
    for (qint64 candidate = qFromBigEndian<qint64>(digest.constData());; ++candidate) {
        m_find.bind(1, candidate);
        const SqliteStatement::Step step = m_find.step();
        if (step == SqliteStatement::Step::Error) {
            const SqliteStatus status = m_find.status();
            m_find.reset();
            return status;
        }
        const bool free = step == SqliteStatement::Step::Done;
        const bool same = !free && m_find.columnText(0) == text;
        m_find.reset();
        if (free) {
            m_insert.bind(1, candidate);
            m_insert.bind(2, text);
            const SqliteStatus status = m_insert.run();
            if (!status.ok())
                return status;
        }
        if (free || same) {
            if (m_known.size() >= kMaxKnownTexts)
                m_known.clear();
            m_known.insert(text, candidate);
            *id = candidate;
            return {};
        }
    }
}

bool HistoryError::fail(const QString &what, const SqliteStatus &status)
{
    m_message = oneLine(Tr::tr("history %1: %2: %3").arg(m_path, what, status.message));
    return false;
}

bool HistoryError::fail(const QString &what)
{
    m_message = oneLine(Tr::tr("history %1: %2").arg(m_path, what));
    return false;
}

} // namespace queyu
