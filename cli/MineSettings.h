#pragma once

#include "CommandInput.h"
#include "MinedKeywordWriter.h"
#include "MiningOptions.h"
#include "QueryOptions.h"

#include <QString>
#include <optional>

namespace queyu {

// What one run of queyuxingpan-cli is to do, read from its command line.
struct MineSettings
{
    enum class Action {
        Mine,     // query the names and print the keywords
        PrintUrl, // print the request addresses, send nothing
        Help,     // print the help
        Version,  // print the version
    };

    Action action = Action::Mine;
    queyu::MiningOptions mining; // names and suffixes cleaned and checked, never empty of names
    queyu::QueryOptions query;
    queyu::MinedKeywordFormat format = queyu::MinedKeywordFormat::Lines;
    bool workbook = false; // --format xlsx: the window's workbook instead of format (to a file)
    bool csvSafe = false;  // --csv-safe: csv and tsv cells guarded against formulas everywhere
    bool csvRaw = false;   // --csv-raw: not even in a file (FormulaGuard)
    QString outputPath;    // empty: standard output
    bool progress = false;
    bool record = true;   // keep the run in the history (not with --no-history)
    QString databasePath; // the history file; empty: HistoryFile::defaultPath()
    bool resume = false;  // continue the last unfinished run of the same names and options
    QStringList notices;  // what reading the names found worth saying (a header left out)
    // A watch's run: the keywords go to the history only, nothing is printed.
    bool historyOnly = false;
};

struct MineSettingsReading
{
    std::optional<MineSettings> settings;
    QString error; // when there are no settings: what is wrong, naming the first bad argument
};

// Reads the command line into settings, or says what is wrong with it. Checks everything that can
// be checked before a query is sent: arguments are UTF-8, options are known and their values in
// range, taken in the order they were given so that the message names the first bad one; named
// files are read (names, suffixes) or looked at (--output). Reads standard input only for names or
// suffixes that come from it. Sends nothing and writes nothing.
MineSettingsReading readMineSettings(const CommandInput &input);

} // namespace queyu
