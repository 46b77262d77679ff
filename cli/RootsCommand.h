#pragma once

#include "AnalysisInput.h"
#include "MineSettings.h"
#include "RootWordWriter.h"

#include <QString>
#include <optional>

// "roots NAME...": the root words (词根) of a run's keywords, hottest first.
struct RootsSettings
{
    bool help = false;
    AnalysisInputSettings input;
    qsizetype top = 0; // 0: every root word
    queyu::RootWordFormat format = queyu::RootWordFormat::Text;
    bool csvSafe = false;
    QString outputPath; // empty: standard output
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
public:
    explicit RootsCommand(const RootsSettings &settings);

    // Writes the root words. Returns 0; 2 when the keywords or a word list cannot be read; 4 when
    // the output cannot be written (141 when the reader of standard output went away).
    int execute();

    static QString helpText();

private:
    RootsSettings m_settings;
};
