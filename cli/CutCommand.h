#pragma once

#include "AnalysisInput.h"
#include "CommandInput.h"
#include "RootWordWriter.h"

#include <QCoreApplication>
#include <QString>
#include <optional>

namespace queyu {

// "cut NAME...": every keyword of a run with the words it is cut into, as the root words and
// titles count them.
struct CutSettings
{
    bool help = false;
    AnalysisInputSettings input;
    queyu::RootWordFormat format = queyu::RootWordFormat::Text;
    bool workbook = false; // --format xlsx: an Excel workbook instead of format (needs outputPath)
    bool csvSafe = false;
    bool csvRaw = false;
    QString outputPath;  // empty: standard output
    bool learn = false;  // --learn: the new words the keywords suggest instead of the cuts
    bool accept = false; // --accept: add acceptWords to the user dictionary, read no keywords
    QStringList acceptWords;
};

struct CutSettingsReading
{
    std::optional<CutSettings> settings;
    QString error;
};

// Reads the command's arguments: input.arguments holds the program's name and then what follows
// the command word. Reads no file.
CutSettingsReading readCutSettings(const CommandInput &input);

class CutCommand
{
    Q_DECLARE_TR_FUNCTIONS(CutCommand)

public:
    explicit CutCommand(const CutSettings &settings);

    // Writes the keywords with their words, or (--learn) the new words they suggest, or
    // (--accept) adds words to the user dictionary. Returns 0; 2 when the keywords or a word list
    // cannot be read; 4 when the output or the dictionary cannot be written (141 when the reader
    // of standard output went away).
    int execute();

    static QString helpText();
    // Every option the command takes, to tell an option's value from the command word.
    static QList<QCommandLineOption> options();
    // The part of the help on --learn and --accept.
    static QString learningHelp();

private:
    int writeNewWordsOf(const AnalysisInput &input);
    int acceptWords();

    CutSettings m_settings;
};

} // namespace queyu
