/*
 * Turns moments and lists of strings into one fixed text form and parses them back, and composes
 * the messages of failed calls. Equal sets of names give equal keys, as they are put in order
 * before they become JSON.
 */
#include "HistoryValues.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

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
    const QDate date = utc.date();
    const QTime time = utc.time();
    // Such a year does not fit the 24 characters filled below.
    if (date.year() < 1 || date.year() > 9999)
        return utc.toString(Qt::ISODateWithMs);
    // What Qt::ISODateWithMs writes for a year of four digits (2026-12-01T08:00:00.000Z), made
    // without its parsing of a format: every query recorded writes one.
    char16_t text[24];
    // Fills from the last digit back, padding with zeros: put(20, 7, 3) writes 7 at 22, then 0 at
    // 21 and 20.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char16_t(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    put(5, date.month(), 2);
    put(8, date.day(), 2);
    put(11, time.hour(), 2);
    put(14, time.minute(), 2);
    put(17, time.second(), 2);
    put(20, time.msec(), 3);
    text[4] = text[7] = u'-';
    text[10] = u'T';
    text[13] = text[16] = u':';
    text[19] = u'.';
    text[23] = u'Z';
    // The array has no terminator, so the length is given.
    return QString(reinterpret_cast<const QChar *>(text), 24);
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
    // Text that is not a JSON array gives an empty list, and an element that is not a string an
    // empty string.
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array())
        list.append(value.toString());
    return list;
}

QString historyNamesKey(QStringList names)
{
    // The names b, a, b and the names a, b both become ["a","b"].
    names.sort();
    names.removeDuplicates();
    return historyJsonArray(names);
}

bool HistoryError::fail(const QString &what, const SqliteStatus &status)
{
    // One arg() call fills the three places together, so a %2 within the path stays as it is.
    m_message = oneLine(Tr::tr("history %1: %2: %3").arg(m_path, what, status.message));
    // The low byte of an extended code is its primary one: 779 (SQLITE_CORRUPT_INDEX) gives 11,
    // SQLITE_CORRUPT.
    const int primary = status.code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        m_message = Tr::tr("the history is damaged: %1").arg(m_message);
    return false;
}

bool HistoryError::fail(const QString &what)
{
    m_message = oneLine(Tr::tr("history %1: %2").arg(m_path, what));
    return false;
}

} // namespace queyu
