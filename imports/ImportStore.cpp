/*
 * Keeps exports in the tables imports, import_rows and import_names and builds them again from
 * there. Columns and cells are stored as compact JSON, and importHash() is taken over that same
 * JSON, so what is compared is what is kept. save() and remove() do all their work inside a
 * SqliteTransaction and commit as the last step. list() and load() select the same seven columns
 * in the same order, which loadInfo() reads by position.
 */
#include "ImportStore.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace queyu {

namespace {

// UTC with milliseconds, in the format loadInfo() parses; both must change together.
QString timeText(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

// The role is not written, as columnsFromJson() gets it from the name again. This text goes into
// importHash(): another format would give the same content a new hash, and imports kept before
// would no longer be recognised.
QByteArray columnsJson(const QList<ExportColumn> &columns)
{
    QJsonArray array;
    for (const ExportColumn &column : columns)
        array.append(QJsonObject{
            {QStringLiteral("name"), column.name}, {QStringLiteral("text"), column.text}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Text that is no JSON array gives an empty list, not an error.
QList<ExportColumn> columnsFromJson(const QString &text)
{
    QList<ExportColumn> columns;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QStringLiteral("name")).toString();
        columns.append({name, headerRole(name), object.value(QStringLiteral("text")).toBool()});
    }
    return columns;
}

// A row's cells as kept: a number, the text shown (a range or a text cell), null when missing.
QByteArray cellsJson(const ExportTable &table, qsizetype row)
{
    QJsonArray array;
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        const ExportValue &value = table.value(row, c);
        // shown is tested first because a range has both a number and a text. Storing only its
        // middle would lose the range. A row may become ["1,000-2,000",0.1234,null].
        if (!value.shown.isEmpty())
            array.append(value.shown);
        else if (value.isNumber())
            array.append(value.number);
        else
            array.append(QJsonValue::Null);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The way back from cellsJson(). In a text column a string is taken as it stands, even if it looks
// like a number. In a column of numbers it is read again, so "1,000-2,000" regains its middle 1500
// and its shown text. Null stays Missing.
ExportValue valueFromJson(const QJsonValue &cell, bool textColumn)
{
    ExportValue value;
    if (cell.isDouble()) {
        value.kind = ExportValue::Kind::Number;
        value.number = cell.toDouble();
    } else if (cell.isString() && textColumn) {
        value.kind = ExportValue::Kind::Text;
        value.shown = cell.toString();
    } else if (cell.isString()) {
        value = readExportValue(cell.toString());
    }
    return value;
}

} // namespace

QString importHash(const ExportTable &table)
{
    // Rows are hashed in their order, so the same rows sorted differently are another import. The
    // line break and tab set each keyword apart from the cells before and after it.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(columnsJson(table.columns));
    for (qsizetype r = 0; r < table.keywords.size(); ++r) {
        hash.addData("\n");
        hash.addData(table.keywords.at(r).toUtf8());
        hash.addData("\t");
        hash.addData(cellsJson(table, r));
    }
    return QString::fromLatin1(hash.result().toHex());
}

SqliteStatus ImportStore::save(const QString &fileName, const ExportTable &table,
    const QStringList &names, qint64 *id, bool *existing)
{
    // The early returns below count on the transaction being undone when it goes out of scope
    // without commit(), so a failing row leaves no half import.
    SqliteTransaction transaction(m_db);
    if (!transaction.status().ok())
        return transaction.status();
    const QString hash = importHash(table);
    SqliteStatement find = m_db.prepare(QStringLiteral("SELECT id FROM imports WHERE hash = ?"));
    find.bind(1, hash);
    bool found = false;
    SqliteStatus status = find.fetch(&found);
    if (!status.ok())
        return status;
    *existing = found;
    // For content kept already, the stored file name, time and rows stay as they are; only the
    // names further down are added.
    if (found) {
        *id = find.columnInt64(0);
    } else {
        SqliteStatement insert = m_db.prepare(QStringLiteral(
            "INSERT INTO imports (file_name, imported, period_from, period_to, hash, columns, "
            "keywords) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        insert.bind(1, fileName);
        insert.bind(2, timeText(QDateTime::currentDateTimeUtc()));
        // A null QString is bound for an empty period end, so that null and empty strings are
        // stored alike.
        insert.bind(3, table.period.from.isEmpty() ? QString() : table.period.from);
        insert.bind(4, table.period.to.isEmpty() ? QString() : table.period.to);
        insert.bind(5, hash);
        insert.bindUtf8(6, columnsJson(table.columns));
        insert.bind(7, qint64(table.keywords.size()));
        if (!(status = insert.run()).ok())
            return status;
        *id = m_db.lastInsertRowId();
        // *id is read before this statement runs, as inserting rows can change the connection's
        // last row id. The one prepared statement serves all rows, each binding its four values
        // anew.
        SqliteStatement row = m_db.prepare(QStringLiteral(
            "INSERT INTO import_rows (import_id, row, keyword, cells) VALUES (?, ?, ?, ?)"));
        for (qsizetype r = 0; r < table.keywords.size(); ++r) {
            row.bind(1, *id);
            // Counted from 0; load() sorts by it to get the keywords back in their order.
            row.bind(2, qint64(r));
            row.bind(3, table.keywords.at(r));
            row.bindUtf8(4, cellsJson(table, r));
            if (!(status = row.run()).ok())
                return status;
        }
    }
    // Runs for a new and for a kept import alike. OR IGNORE lets a name that would break a
    // uniqueness rule pass without failing the save.
    SqliteStatement name = m_db.prepare(
        QStringLiteral("INSERT OR IGNORE INTO import_names (import_id, name) VALUES (?, ?)"));
    for (const QString &each : names) {
        name.bind(1, *id);
        name.bind(2, each);
        if (!(status = name.run()).ok())
            return status;
    }
    return transaction.commit();
}

// The statement must stand on a row. It is only read here, not stepped: the names come from a
// second statement, so list() can go on with its next row afterwards.
SqliteStatus ImportStore::loadInfo(SqliteStatement &statement, ImportInfo *info)
{
    info->id = statement.columnInt64(0);
    info->fileName = statement.columnText(1);
    info->imported = QDateTime::fromString(statement.columnText(2), Qt::ISODateWithMs);
    info->period = {statement.columnText(3), statement.columnText(4)};
    info->columns = columnsFromJson(statement.columnText(5));
    info->keywords = int(statement.columnInt64(6));
    SqliteStatement names = m_db.prepare(
        QStringLiteral("SELECT name FROM import_names WHERE import_id = ? ORDER BY name"));
    names.bind(1, info->id);
    // Cleared first, so that an info used before does not keep its old names.
    info->names.clear();
    for (;;) {
        switch (names.step()) {
        case SqliteStatement::Step::Row:
            info->names.append(names.columnText(0));
            continue;
        case SqliteStatement::Step::Done:
            return SqliteStatus::success();
        case SqliteStatement::Step::Error:
            return names.status();
        }
    }
}

// Appends to *imports without clearing it; when a later row fails, those read before it stay in
// the list. Newest first rests on the ids growing with each import.
SqliteStatus ImportStore::list(QList<ImportInfo> *imports)
{
    SqliteStatement statement = m_db.prepare(
        QStringLiteral("SELECT id, file_name, imported, period_from, period_to, columns, keywords "
                       "FROM imports ORDER BY id DESC"));
    for (;;) {
        switch (statement.step()) {
        case SqliteStatement::Step::Row: {
            ImportInfo info;
            const SqliteStatus status = loadInfo(statement, &info);
            if (!status.ok())
                return status;
            imports->append(std::move(info));
            continue;
        }
        case SqliteStatement::Step::Done:
            return SqliteStatus::success();
        case SqliteStatement::Step::Error:
            return statement.status();
        }
    }
}

SqliteStatus ImportStore::load(qint64 id, ImportInfo *info, ExportTable *table, bool *found)
{
    SqliteStatement statement = m_db.prepare(
        QStringLiteral("SELECT id, file_name, imported, period_from, period_to, columns, keywords "
                       "FROM imports WHERE id = ?"));
    statement.bind(1, id);
    SqliteStatus status = statement.fetch(found);
    // An unknown id is no error: the status is ok, *found is false, and *info and *table are left
    // untouched.
    if (!status.ok() || !*found)
        return status;
    if (!(status = loadInfo(statement, info)).ok())
        return status;
    *table = ExportTable();
    // Only columns, period, keywords and values are restored. The header row and the counts of
    // unreadable and repeated rows are not stored and keep their defaults.
    table->columns = info->columns;
    table->period = info->period;
    table->keywords.reserve(info->keywords);
    // Widened before multiplying, so that the product is not computed in int.
    table->values.reserve(qsizetype(info->keywords) * info->columns.size());
    SqliteStatement rows = m_db.prepare(
        QStringLiteral("SELECT keyword, cells FROM import_rows WHERE import_id = ? ORDER BY row"));
    rows.bind(1, id);
    for (;;) {
        switch (rows.step()) {
        case SqliteStatement::Step::Row: {
            table->keywords.append(rows.columnText(0));
            const QJsonArray cells
                = QJsonDocument::fromJson(rows.columnBlob(1).toByteArray()).array();
            // Driven by the columns, not by the array: past the end of a short array at() gives an
            // undefined value, which becomes Missing. So values keeps exactly one entry per row
            // and column, as ExportTable::value() needs.
            for (qsizetype c = 0; c < table->columns.size(); ++c)
                table->values.append(valueFromJson(cells.at(c), table->columns.at(c).text));
            continue;
        }
        case SqliteStatement::Step::Done:
            return SqliteStatus::success();
        case SqliteStatement::Step::Error:
            return rows.status();
        }
    }
}

SqliteStatus ImportStore::remove(qint64 id, bool *found)
{
    SqliteTransaction transaction(m_db);
    if (!transaction.status().ok())
        return transaction.status();
    // The rows go first, by their key, so that the deletion costs the rows and not a scan.
    for (const char *sql : {"DELETE FROM import_rows WHERE import_id = ?",
             "DELETE FROM import_names WHERE import_id = ?", "DELETE FROM imports WHERE id = ?"}) {
        SqliteStatement statement = m_db.prepare(QString::fromLatin1(sql));
        statement.bind(1, id);
        const SqliteStatus status = statement.run();
        if (!status.ok())
            return status;
    }
    *found = m_db.changes() > 0;
    // *found comes from changes() after the last DELETE, the one on imports, so that statement
    // must stay last. Finding nothing to delete still commits and is a success.
    return transaction.commit();
}

// Reads run_names, not the import_names that save() fills. Names are appended to the list given.
SqliteStatus ImportStore::runNames(QStringList *names)
{
    SqliteStatement statement
        = m_db.prepare(QStringLiteral("SELECT DISTINCT name FROM run_names ORDER BY name"));
    for (;;) {
        switch (statement.step()) {
        case SqliteStatement::Step::Row:
            names->append(statement.columnText(0));
            continue;
        case SqliteStatement::Step::Done:
            return SqliteStatus::success();
        case SqliteStatement::Step::Error:
            return statement.status();
        }
    }
}

} // namespace queyu
