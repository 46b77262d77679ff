#pragma once

#include "SqliteDatabase.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QString>

namespace queyu {

// The table of texts, where each keyword's text is kept once per file and answers list it by
// id. A text's id is its hash, the first 8 bytes of the MD5 of its UTF-8 (not for security), so
// that a text is found without an index that would keep it a second time; of texts with the
// same hash (about 1 in 10^7 for a billion texts), the later ones take the next free ids. The
// ids are kept in the file, so the hash never changes.
//
// Texts are kept as the caller gives them (HistoryWriter gives them as the outputs write them).

// Finds and stores the ids of texts, for a writer.
class HistoryTexts
{
public:
    // Works on db, which must outlive it; its statements are prepared at the first call.
    explicit HistoryTexts(SqliteDatabase &db);

    // The ids of texts, one for each in the same order, storing the texts missing from the
    // table. The texts looked up are taken in the order of their ids, so that the table's pages
    // are visited once each, from the first to the last. The caller runs it within a
    // transaction and calls forget() when that transaction is rolled back, or when another
    // connection may have removed texts meanwhile.
    SqliteStatus idsOf(const QList<QString> &texts, QList<qint64> *ids);
    // Forgets the ids found so far (the texts stored by a transaction rolled back are gone).
    void forget() { m_known.clear(); }

private:
    struct Pending;
    SqliteStatus store(Pending &text);

    SqliteDatabase &m_db;
    SqliteStatement m_find;
    SqliteStatement m_insert;
    QCryptographicHash m_md5{QCryptographicHash::Md5};
    // The ids found or stored, so that a text met again costs no lookup.
    QHash<QString, qint64> m_known;
};

// Reads texts by id, for a reader.
class HistoryTextReader
{
public:
    // Works on db, which must outlive it; its statement is prepared at the first call.
    explicit HistoryTextReader(SqliteDatabase &db);

    // The texts of ids (each once, in any order) read from the table into texts; ids not in the
    // table are left out of it. Ids already in texts are not read again, so that one map can
    // serve several calls. Reads in the order of the ids.
    SqliteStatus read(QList<qint64> ids, QHash<qint64, QString> *texts);

private:
    SqliteDatabase &m_db;
    SqliteStatement m_find;
};

} // namespace queyu
