#pragma once

#include "CommandInput.h"
#include "HistoryDiffWriter.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace queyu {

// "diff NAME...": what changed between two runs of the names kept in the history.
struct DiffSettings
{
    bool help = false;
    QStringList names;                             // may be empty only with runs
    QString databasePath;                          // empty: HistoryFile::defaultPath()
    std::optional<QDateTime> since;                // compare with the last run before it
    std::optional<std::pair<qint64, qint64>> runs; // --runs OLD NEW
    double minChangePercent = 0;
    queyu::HistoryDiffFormat format = queyu::HistoryDiffFormat::Text;
    bool csvSafe = false; // --csv-safe: csv and tsv cells guarded against formulas everywhere
    bool csvRaw = false;  // --csv-raw: not even in a file (FormulaGuard)
    QString outputPath;   // empty: standard output; never the history file
};

struct DiffSettingsReading
{
    std::optional<DiffSettings> settings;
    QString error;
};

// Reads the command's arguments: input.arguments holds the program's name and then what follows
// the command word. --since takes YYYY-MM-DD (the first moment of that day in local time) or an
// ISO 8601 date and time, in local time unless it names an offset. Looks at the output and
// history paths only to refuse an output that is the history.
DiffSettingsReading readDiffSettings(const CommandInput &input);

// A --since value as a moment; nullopt when it is neither form. A local date and time that the
// local time zone skips (a daylight-saving change) is the first moment after the gap.
std::optional<QDateTime> readSinceDate(const QString &text);

class DiffCommand
{
    Q_DECLARE_TR_FUNCTIONS(DiffCommand)

public:
    explicit DiffCommand(const DiffSettings &settings);

    // Compares two runs chosen by RunSelector::pairOf() (or --runs) over the queries of the
    // names, opening the history to read only, and writes the changes. Returns 0; 2 when the
    // history cannot be read, a run is unknown, or there is nothing to compare (no run, only
    // one); 4 when the output cannot be written (141 when the reader of standard output went
    // away).
    int execute();

    static QString helpText();
    // The options the command takes, as its parser has them.
    static QList<QCommandLineOption> options();

private:
    DiffSettings m_settings;
};

} // namespace queyu
