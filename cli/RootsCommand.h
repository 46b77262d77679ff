#pragma once

#include "AnalysisInput.h"
#include "CommandInput.h"
#include "RootWordWriter.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <optional>

namespace queyu {

// "roots NAME...": the root words (词根) of a run's keywords, hottest first; with --word, the
// keywords holding one of them.
struct RootsSettings
{
    bool help = false;
    AnalysisInputSettings input;
    qsizetype top = 0; // 0: every root word
    queyu::RootWordFormat format = queyu::RootWordFormat::Text;
    bool workbook = false; // --format xlsx: an Excel workbook instead of format (needs outputPath)
    bool csvSafe = false;  // --csv-safe: csv and tsv cells guarded against formulas everywhere
    bool csvRaw = false;   // --csv-raw: not even in a file (FormulaGuard)
    QString word;          // --word: the keywords holding this root word instead of the root words
    QString outputPath;    // empty: standard output
    QString data;          // --data: an import's id or an export file; empty: none
    QString sortBy;        // --sort: a column of the data's numbers; empty: by heat
};

struct RootsSettingsReading
{
    std::optional<RootsSettings> settings;
    QString error;
};

// Reads the command's arguments: input.arguments holds the program's name and then what follows
// the command word. Reads no file.
RootsSettingsReading readRootsSettings(const CommandInput &input);

class RootsCommand
{
    Q_DECLARE_TR_FUNCTIONS(RootsCommand)

public:
    explicit RootsCommand(const RootsSettings &settings);

    // Writes the root words, or the keywords of the --word. Returns 0; 2 when the keywords or a
    // word list cannot be read or no keyword holds the --word; 4 when the output cannot be
    // written (141 when the reader of standard output went away).
    int execute();

    static QString helpText();
    // The options the command takes, as its parser has them.
    static QList<QCommandLineOption> options();

private:
    RootsSettings m_settings;
};

} // namespace queyu
