#pragma once

#include "CommandInput.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace queyu {

class HistoryReader;

// "history [NAME...]": lists the runs kept in the history that planned every one of the names
// (RunSelector's rule), or the latest runs when no name is given.
struct HistorySettings
{
    bool help = false;
    QStringList names;    // cleaned as the mining names are; empty: runs of any names
    int limit = -1;       // at most this many runs, the newest; -1: every run
    QString databasePath; // empty: HistoryFile::defaultPath()
};

// How many runs "history" lists when it is given no names and no --limit.
inline constexpr int kLatestRunsListed = 20;

struct HistorySettingsReading
{
    std::optional<HistorySettings> settings;
    QString error; // when there are no settings: what is wrong
};

// Reads the command's arguments: input.arguments holds the program's name and then what follows
// the command word. Reads nothing else.
HistorySettingsReading readHistorySettings(const CommandInput &input);

class HistoryCommand
{
    Q_DECLARE_TR_FUNCTIONS(HistoryCommand)

public:
    explicit HistoryCommand(const HistorySettings &settings);

    // Prints the runs, newest first: id, start (local time), kind, status, queries, answered,
    // keywords and names. Returns 0, 2 when the history cannot be read or holds no run (of the
    // names, when given), 4 when standard output cannot be written (141 when its reader went away).
    int execute();

    static QString helpText();
    // The options the command takes, as its parser has them.
    static QList<QCommandLineOption> options();

private:
    HistorySettings m_settings;
};

// Opens the history at databasePath (empty: the default) to read only: nothing in the file is
// changed, a missing or empty file is "no history yet". On failure says why on standard error
// and returns nullptr.
std::unique_ptr<queyu::HistoryReader> openHistoryToRead(const QString &databasePath);

// Names given as arguments, cleaned as mining names are, blank and repeated ones left out.
QStringList cleanNames(const QStringList &arguments);

} // namespace queyu
