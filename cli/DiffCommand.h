#pragma once

#include "HistoryDiffWriter.h"
#include "MineSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// "diff NAME...": what changed between two runs of the names kept in the history.
struct DiffSettings
{
    bool help = false;
    QStringList names;                             // may be empty only with runs
    QString databasePath;                          // empty: HistoryStore::defaultPath()
    std::optional<QDateTime> since;                // compare with the last run before it
    std::optional<std::pair<qint64, qint64>> runs; // --runs OLD NEW
    double minChangePercent = 0;
    queyu::HistoryDiffFormat format = queyu::HistoryDiffFormat::Text;
    QString outputPath; // empty: standard output
};

struct DiffSettingsReading
{
    std::optional<DiffSettings> settings;
    QString error;
};

// Reads the command's arguments: input.arguments holds the program's name and then what follows
// the command word. --since takes YYYY-MM-DD (the start of that day) or an ISO 8601 date and
// time, in local time unless it names an offset. Reads nothing else.
DiffSettingsReading readDiffSettings(const CommandInput &input);

// A --since value as a moment; nullopt when it is neither form.
std::optional<QDateTime> readSinceDate(const QString &text);

class DiffCommand
{
public:
    explicit DiffCommand(const DiffSettings &settings);

    // Compares the latest run of the names with the one chosen (by default the run of the same
    // names before it) and writes the changes. Returns 0; 2 when the history cannot be read,
    // a run is unknown, or there is nothing to compare (no run, only one); 4 when the output
    // cannot be written (141 when the reader of standard output went away).
    int execute();

    static QString helpText();

private:
    DiffSettings m_settings;
};
