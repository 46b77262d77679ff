#pragma once

#include "CommandInput.h"

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QString>
#include <optional>

namespace queyu {

// "team connect URL | status | push | pull | sync | disconnect": shares the history's runs with a
// team through a PostgreSQL database. The address is kept (without a password) in team.ini in the
// user's configuration folder; the password is read from --password-file each time (- for standard
// input), or libpq's own password file serves.
struct TeamSettings
{
    enum class Action { Help, Connect, Status, Push, Pull, Sync, Disconnect };
    Action action = Action::Help;
    QString connection;   // connect: libpq's connection text
    QString member;       // connect: the member's display name; empty: the system's user name
    QString passwordFile; // empty: none; "-": standard input
    QString databasePath; // the history; empty: HistoryFile::defaultPath()
};

struct TeamSettingsReading
{
    std::optional<TeamSettings> settings;
    QString error; // when there are no settings: what is wrong
};

// Reads the command's arguments (the program's name, then what follows the command word).
TeamSettingsReading readTeamSettings(const CommandInput &input);

class TeamCommand
{
    Q_DECLARE_TR_FUNCTIONS(TeamCommand)

public:
    TeamCommand(const TeamSettings &settings, const CommandInput &input);

    // Does the action and says what it did on standard output. Returns 0; 2 when the command
    // line, the history, the kept address or the password file is wrong; 3 when the team store
    // refuses or cannot be reached (read-only included, for push).
    int execute();

    static QString helpText();
    static QList<QCommandLineOption> options();
    // Where the team store's address is kept.
    static QString settingsPath();

private:
    std::optional<QString> readPassword();

    TeamSettings m_settings;
    CommandInput m_input;
};

} // namespace queyu
