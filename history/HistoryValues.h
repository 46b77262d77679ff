#pragma once

#include "SqliteDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace queyu {

// How the history file keeps values that SQLite has no type for, and the errors of its reader
// and writer; shared by the two and the watches' store.

// A moment as kept: ISO 8601 in UTC with milliseconds, so that times sort as text. An invalid
// moment is now.
QString historyTime(const QDateTime &moment);
// A kept moment in UTC; invalid for NULL.
QDateTime historyTimeFromText(const QString &text);
// A list of texts as a compact JSON array, and back.
QString historyJsonArray(const QStringList &list);
QStringList historyListFromJson(const QString &text);
// The set of names as one text: distinct, sorted, as a JSON array.
QString historyNamesKey(QStringList names);

// The last error of a reader or writer: a one-line message naming the file, empty after a call
// that succeeded.
class HistoryError
{
public:
    explicit HistoryError(const QString &path)
        : m_path(path)
    { }
    QString path() const { return m_path; }
    QString message() const { return m_message; }
    bool isSet() const { return !m_message.isEmpty(); }

    // Sets "history FILE: what: SQLite's message" (or without it); returns false. A status that
    // says the file is damaged (SQLite found a page malformed) makes it "the history is damaged:
    // ...".
    bool fail(const QString &what, const SqliteStatus &status);
    bool fail(const QString &what);
    // Clears the message; returns true.
    bool succeed()
    {
        m_message.clear();
        return true;
    }

private:
    QString m_path;
    QString m_message;
};

} // namespace queyu
