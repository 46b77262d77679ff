#pragma once

#include "HistoryStore.h"
#include "QueryResult.h"
#include "SqliteDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <sqlite3.h>

// What the tests of the history's file, writer, reader and run lock share: answers and failures
// to record, a fixed clock, what a file holds as its own connection reads it, and a fresh folder
// for each case.
namespace queyu::test {

inline QueryResult answered(const SuggestionList &suggestions)
{
    QueryResult result;
    result.httpStatus = 200;
    result.suggestions = suggestions;
    return result;
}

inline QueryResult failed(QueryFailure failure, int httpStatus = 0)
{
    QueryResult result;
    result.failure = failure;
    result.httpStatus = httpStatus;
    result.message = QStringLiteral("failed");
    return result;
}

inline QDateTime at(int day, int hour = 8)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), Qt::UTC);
}

// The first column of the first row of sql, run on its own connection to path.
inline QString scalar(const QString &path, const QString &sql)
{
    SqliteDatabase db;
    if (!db.open(path, SQLITE_OPEN_READONLY).ok())
        return QStringLiteral("<cannot open>");
    SqliteStatement statement = db.prepare(sql);
    if (statement.step() != SqliteStatement::Step::Row)
        return QStringLiteral("<error: %1>").arg(statement.status().message);
    return statement.columnText(0);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A history file in a folder of its own, made anew for each case (init() calls makeFolder()).
class HistoryStoreFixture
{
protected:
    void makeFolder()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    QString filePath(const QString &name = QStringLiteral("history.sqlite3")) const
    {
        return m_dir->filePath(name);
    }
    std::unique_ptr<HistoryStore> openStore()
    {
        QString error;
        std::unique_ptr<HistoryStore> store = HistoryStore::open(filePath(), &error);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

    // The runs' ids, in order.
    static QList<qint64> ids(const QList<RunInfo> &runs)
    {
        QList<qint64> list;
        for (const RunInfo &run : runs)
            list.append(run.id);
        return list;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace queyu::test
