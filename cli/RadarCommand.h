#pragma once

#include "CommandInput.h"
#include "HistoryDiffWriter.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// "radar NAME...": what is new, rising, falling and gone among the keywords of the names over
// their last runs made with the same options, and the root words gaining and losing heat. A
// watch's radar would give its names and its options' digest to chooseRadarRuns() instead.
struct RadarSettings
{
    bool help = false;
    QStringList names;    // cleaned as the mining names are; empty only with watch
    QString watch;        // --watch NAME: the names of that watch instead
    int runs = 7;         // --runs N: at most this many runs compared, the newest
    QString databasePath; // empty: HistoryFile::defaultPath()
    double minChangePercent = 0;
    queyu::HistoryDiffFormat format = queyu::HistoryDiffFormat::Text;
    bool workbook = false; // --format xlsx: an Excel workbook instead of format (needs outputPath)
    bool csvSafe = false;  // --csv-safe: csv and tsv cells guarded against formulas everywhere
    bool csvRaw = false;   // --csv-raw: not even in a file (FormulaGuard)
    QString outputPath;    // empty: standard output; never the history file
};

struct RadarSettingsReading
{
    std::optional<RadarSettings> settings;
    QString error;
};

// Reads the command's arguments: input.arguments holds the program's name and then what follows
// the command word. Looks at the output and history paths only to refuse an output that is the
// history.
RadarSettingsReading readRadarSettings(const CommandInput &input);

class RadarCommand
{
    Q_DECLARE_TR_FUNCTIONS(RadarCommand)

public:
    explicit RadarCommand(const RadarSettings &settings);

    // Chooses the runs (chooseRadarRuns()), opening the history to read only, and writes the
    // radar. Returns 0; 2 when the history cannot be read or there is nothing to compare (no
    // run of the names, only one with their latest options); 4 when the output cannot be
    // written (141 when the reader of standard output went away).
    int execute();

    static QString helpText();
    // The options the command takes, as its parser has them.
    static QList<QCommandLineOption> options();

private:
    RadarSettings m_settings;
};

} // namespace queyu
