#pragma once

#include "AnalysisInput.h"
#include "CommandInput.h"
#include "TitleBuilder.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// "title NAME...": a listing title made of the hottest root words of a run's keywords.
struct TitleSettings
{
    bool help = false;
    AnalysisInputSettings input;
    int budget = queyu::kDefaultTitleBudget;
    QStringList must;
    QStringList avoid;
    QString brand;          // --brand: the seller's own
    bool forDevice = false; // --for-device: 适用 before a device's brand
    int candidates = 1;     // --candidates: how many titles to offer
    QString check;          // --check: a title to read instead of building one
    bool checking = false;
    QString data; // --data: an import's id or an export file; empty: by the heat
    QString by;   // --by: the data's column to weigh by; empty: its demand (搜索人气...)
};

struct TitleSettingsReading
{
    std::optional<TitleSettings> settings;
    QString error;
};

// Reads the command's arguments: input.arguments holds the program's name and then what follows
// the command word. Reads no file.
TitleSettingsReading readTitleSettings(const CommandInput &input);

class TitleCommand
{
    Q_DECLARE_TR_FUNCTIONS(TitleCommand)

public:
    explicit TitleCommand(const TitleSettings &settings);

    // Prints the title, its length in units and its coverage, then the words used with their
    // heat; with candidates above 1, each title offered with its length and coverage; with
    // check, what that title holds (TitleCheck). Returns 0; 2 when the keywords or a word list
    // cannot be read or no title can be made (the must words do not fit...); 4 when standard output
    // cannot be written (141 when its reader went away).
    int execute();

    static QString helpText();
    // The options the command takes, as its parser has them.
    static QList<QCommandLineOption> options();

private:
    QString checkText(const AnalysisInput &input, const queyu::RootWordTable &table,
        const queyu::TitleOptions &options, bool escape) const;

    TitleSettings m_settings;
};

} // namespace queyu
