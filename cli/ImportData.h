#pragma once

#include "ExportTable.h"
#include "ImportHistory.h"
#include "ImportStore.h"
#include "SqliteDatabase.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <optional>

namespace queyu {

// The seller's own numbers that "roots", "blue" and "import" read: an import kept in the history
// (--data ID) or an export file (--data FILE, read and not kept).
struct ImportData
{
    QString source; // for the user: "import 3 (词表.xlsx)" or the file's path
    queyu::ExportTable table;
};

class ImportDataText
{
    Q_DECLARE_TR_FUNCTIONS(ImportData)

public:
    // What was wrong with the export at path, in one line naming it.
    static QString problem(const queyu::ExportReading &reading, const QString &path);
    // "3 values could not be read: row 12 点击率 "abc", ..." for a table with unreadable values;
    // empty for one without.
    static QString unreadable(const queyu::ExportTable &table);
    // The help line of --data.
    static QString dataOptionHelp();
};

// The --data option of "roots" and "blue".
QCommandLineOption dataOption();

// Opens the history at databasePath (empty: the default) into history, to write or to read only;
// on failure says why on standard error and returns false (a missing history, to read: "no
// imports yet").
bool openImportHistory(const QString &databasePath, bool write, queyu::ImportHistory *history);

// The --data value names: all digits, the import of that id in the history at databasePath; else an
// export file, read with its unreadable values said on standard error. On failure says why on
// standard error and returns nullopt.
std::optional<ImportData> loadImportData(const QString &value, const QString &databasePath);

} // namespace queyu
