#pragma once

#include "CommandInput.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// "import FILE": keeps the seller's analytics export in the history; "import --list" lists the
// imports kept, "import --delete ID" deletes one.
struct ImportSettings
{
    bool help = false;
    bool list = false;    // --list
    qint64 deleteId = 0;  // --delete
    QString path;         // the export to import
    QString sheet;        // --sheet: the workbook's sheet; empty: the first
    QStringList names;    // --name: the names it belongs to; empty: those it shares with runs
    QString databasePath; // empty: HistoryFile::defaultPath()
};

struct ImportSettingsReading
{
    std::optional<ImportSettings> settings;
    QString error;
};

// Reads the command's arguments (the program's name, then what follows the command word).
ImportSettingsReading readImportSettings(const CommandInput &input);

class ImportCommand
{
    Q_DECLARE_TR_FUNCTIONS(ImportCommand)

public:
    explicit ImportCommand(const ImportSettings &settings);

    // Imports, lists or deletes. Returns 0; 2 when the file is refused (nothing kept), the
    // history cannot be opened or written, or there is no such import to delete; 4 when standard
    // output cannot be written.
    int execute();

    static QString helpText();
    static QList<QCommandLineOption> options();

private:
    int importFile();
    int listImports();
    int deleteImport();

    ImportSettings m_settings;
};

} // namespace queyu
