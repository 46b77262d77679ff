#pragma once

#include "ExportTable.h"
#include "SqliteDatabase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace queyu {

// An import as the history keeps it, its rows aside.
struct ImportInfo
{
    qint64 id = 0;
    QString fileName;
    QDateTime imported; // UTC
    ExportPeriod period;
    QStringList names; // sorted
    int keywords = 0;
    QList<ExportColumn> columns;
};

// The seller's exports kept in a history file opened by HistoryFile (Write to save or delete,
// Read to list and load), on a connection it does not own. Every call that fails returns the
// status and changes nothing.
class ImportStore
{
public:
    explicit ImportStore(SqliteDatabase &db)
        : m_db(db)
    { }

    // Keeps table (read from the file fileName) for names, in one transaction. The same content
    // (importHash()) kept already is not kept twice: *id is then the kept import, *existing true,
    // and the names given are added to its own.
    SqliteStatus save(const QString &fileName, const ExportTable &table, const QStringList &names,
        qint64 *id, bool *existing);
    // Every import, newest first.
    SqliteStatus list(QList<ImportInfo> *imports);
    // The import id with its rows; *found false when there is none.
    SqliteStatus load(qint64 id, ImportInfo *info, ExportTable *table, bool *found);
    // Deletes the import id; *found false when there was none.
    SqliteStatus remove(qint64 id, bool *found);
    // The distinct names the history's runs planned, sorted.
    SqliteStatus runNames(QStringList *names);

private:
    SqliteStatus loadInfo(SqliteStatement &statement, ImportInfo *info);

    SqliteDatabase &m_db;
};

// The hash that identifies an export's content: SHA-256, in hex, of its columns, keywords and
// cells as kept; where the file came from and its title lines do not count.
QString importHash(const ExportTable &table);

} // namespace queyu
