#pragma once

#include "SqliteDatabase.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

namespace queyu {

// How the history file keeps values that SQLite has no type for, and the errors of its reader
// and writer; shared by the two, used by nothing else.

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

// The table of texts, where each keyword's text is kept once per file and answers list it by
// id. A text's id is its hash, the first 8 bytes of the MD5 of its UTF-8 (not for security), so
// that a text is found without an index that would keep it a second time; of texts with the
// same hash (about 1 in 10^7 for a billion texts), the later ones take the next free ids. The
// ids are kept in the file, so the hash never changes.
class HistoryTexts
{
public:
    // Works on db, which must outlive it; its statements are prepared at the first call.
    explicit HistoryTexts(SqliteDatabase &db);

    // The id of text in the table, storing it there when missing. The caller runs it within a
    // transaction and calls forget() when that transaction is rolled back.
    SqliteStatus idOf(const QString &text, qint64 *id);
    // Forgets the ids found so far (the texts stored by a transaction rolled back are gone).
    void forget() { m_known.clear(); }

private:
    SqliteDatabase &m_db;
    SqliteStatement m_find;
    SqliteStatement m_insert;
    // The ids found or stored, so that a text met again costs no lookup.
    QHash<QString, qint64> m_known;
};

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

    // Sets "history FILE: what: SQLite's message" (or without it); returns false.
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
