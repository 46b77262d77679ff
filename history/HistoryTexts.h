#pragma once

#include "HistoryTextHash.h"
#include "SqliteDatabase.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

namespace queyu {

// The table of texts, where each keyword's text is kept once per file and answers list it by
// id. A text's id is its hash, historyTextHash() of its UTF-8 (not for security), so that a text
// is found without an index that would keep it a second time; of texts with the same hash (about
// 1 in 10^7 for a billion texts), the later ones take the next free ids. The ids are kept in the
// file, so the hash of a format never changes: formats 2 to 4 used the first 8 bytes of the MD5,
// format 5 re-keyed every text to XXH64, which costs a long keyword a tenth as much.

// The texts of a batch, one after another, for HistoryTexts::idsOf: how many, the most bytes
// their UTF-8 takes together, and each one's UTF-8 as the outputs write it (a lone surrogate as
// U+FFFD, a null text as an empty one). Asked for in order, each text once.
class HistoryTextSource
{
public:
    virtual ~HistoryTextSource() = default;
    virtual qsizetype size() const = 0;
    virtual qsizetype utf8Room() const = 0;
    // The UTF-8 of text index where it stands already, valid until idsOf returns; a null view
    // when it is to be written instead. utf8Room() counts only the texts written.
    virtual QByteArrayView utf8View(qsizetype /*index*/) { return {}; }
    // Writes the UTF-8 of text index at out and returns the end of what it wrote.
    virtual char *writeUtf8(qsizetype index, char *out) = 0;
};

// Finds and stores the ids of texts, for a writer.
class HistoryTexts
{
public:
    // Works on db, which must outlive it; its statements are prepared at the first call.
    explicit HistoryTexts(SqliteDatabase &db);

    // The ids of texts, one for each in the same order, storing the texts missing from the
    // table. Each text is kept as the outputs write it: a lone surrogate as U+FFFD, a null text
    // as an empty one. The texts looked up are taken in the order of their ids, so that the
    // table's pages are visited once each, from the first to the last. The caller runs it
    // within a transaction and calls forget() when that transaction is rolled back, or when
    // another connection may have removed texts meanwhile.
    SqliteStatus idsOf(const QList<QStringView> &texts, QList<qint64> *ids);
    // The same for texts given by a source.
    SqliteStatus idsOf(HistoryTextSource &texts, QList<qint64> *ids);
    // Forgets the ids found so far (the texts stored by a transaction rolled back are gone).
    void forget();
    // Forgets them and finalizes the statements, before the connection is closed; the next
    // call prepares them again.
    void release();

private:
    // Where a text was found in the table: at its hash, another text at its hash, or none.
    enum class Place : char { Same, Taken, Free };
    // A text of the batch not known yet: its hash, where its UTF-8 is (in m_utf8, or where the
    // source gave it), and what was found of it.
    struct Pending
    {
        qint64 hash;
        const char *utf8;
        quint32 size;
        qint32 twin = -1;      // the pending text of the same UTF-8 before it, if any
        qint32 index = 0;      // in the texts given (a batch holds fewer than 2^31)
        bool inBuffer = false; // written into m_utf8, rather than a view of the source's
        Place place = Place::Free;
        qint64 id = 0;
    };
    // A text whose id was found or stored, and where its UTF-8 is in m_utf8 (compared before
    // its id is taken).
    struct Known
    {
        qint64 id;
        qsizetype offset;
        qsizetype size;
    };
    SqliteStatus store(qint64 hash, QByteArrayView utf8, qint64 *id);
    void keepLastBatch();

    SqliteDatabase &m_db;
    SqliteStatement m_find;
    SqliteStatement m_insert;
    SqliteStatement m_walk;      // the texts from an id on, in id order
    SqliteStatement m_tryInsert; // stores a text unless its id is taken
    bool m_mostlyNew = false;    // whether most texts of the last batch were new to the file
    // The UTF-8 of the known texts, then of the batch's texts not known yet, one after another:
    // the texts are kept once, in one allocation, and not as strings of their own. Texts the
    // source gave as views are not copied here: they stay where they are, and are not kept
    // among the known ones after their batch (a large reply's keywords are not held twice).
    QByteArray m_utf8;
    std::vector<Pending> m_pending; // the last batch's, with their ids once it is done
    bool m_lastBatchKnown = false;  // whether m_pending is a batch done, not in m_known yet
    // The ids found or stored, by hash, so that a text met again costs no lookup. Of texts with
    // the same hash, only the last met is kept.
    QHash<qint64, Known> m_known;
};

// Reads texts by id, for a reader.
class HistoryTextReader
{
public:
    // Works on db, which must outlive it; its statement is prepared at the first call.
    explicit HistoryTextReader(SqliteDatabase &db);

    // The texts of ids (in any order, repeated or not) read from the table into texts; ids not
    // in the table are left out of it, and so is a text that cannot be the one stored under its
    // id (its hash is not the id, nor a little before it: a damaged page); *missing (when
    // given) says how many distinct ids that was. Ids already in texts are not read again, so
    // that one map can serve several calls. Reads in the order of the ids.
    SqliteStatus read(QList<qint64> ids, QHash<qint64, QString> *texts, qsizetype *missing);

private:
    SqliteDatabase &m_db;
    SqliteStatement m_find;
};

} // namespace queyu
