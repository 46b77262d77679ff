/*
 * Converts between Qt values and the text the history keeps in SQLite, and words the errors of its
 * reader and writer; nothing here touches the database.
 */
#include "HistoryValues.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Messages people read, in the user's language (the program's installed translation).
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(HistoryValues)
};
} // namespace

namespace queyu {

namespace {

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
    // Text that is not a JSON array gives an empty list; an element that is not a string gives an
    // empty text, so the others keep their places.
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        list.append(value.toString());
    return list;
}

QString historyNamesKey(QStringList names)
{
    // Sorting makes the order given irrelevant: {"b","a","b"} and {"a","b"} both give ["a","b"].
    names.sort();
    names.removeDuplicates();
    return historyJsonArray(names);
}

bool HistoryError::fail(const QString &what, const SqliteStatus &status)
{
    // All three values go into one arg() call, so a "%2" inside the path or SQLite's message stays
    // as it is and is not taken for a placeholder.
    m_message = oneLine(Tr::tr("history %1: %2: %3").arg(m_path, what, status.message));
    return false;
}

bool HistoryError::fail(const QString &what)
{
    m_message = oneLine(Tr::tr("history %1: %2").arg(m_path, what));
    return false;
}

} // namespace queyu
