/*
 * Reads the words of the "team" command into TeamSettings and carries out the action. Help and
 * disconnect finish without contacting the team store; the other actions settle the address, check
 * it, read the password and open the store, in that order. Connect then keeps the address and
 * member name in the settings file, where later runs find them, and disconnect removes them.
 * Status, push, pull and sync work through a TeamSync between the history and the open store. The
 * password goes into the login only and is not among the values kept.
 */
#include "TeamCommand.h"

#include "HistoryFile.h"
#include "Messages.h"
#include "OptionReading.h"
#include "TeamStore.h"
#include "TeamSync.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

namespace queyu {

namespace {

// The team store refused or could not be reached.
constexpr int kTeamFailed = 3;
// The most a password file may hold.
constexpr qint64 kPasswordLimit = 4096;

// The one definition of the options, used for parsing, for options() and for the help text, so the
// three cannot drift apart. It is built anew in each call, so the translations and the default
// history path are those of that moment.
struct OptionTable
{
    QCommandLineOption passwordFile{QStringLiteral("password-file"),
        TeamCommand::tr("Read the team store's password from the first line of FILE (- for "
                        "standard input)."),
        QStringLiteral("file")};
    QCommandLineOption member{QStringLiteral("member"),
        TeamCommand::tr("connect: the name the team sees beside your runs."),
        QStringLiteral("name")};
    QCommandLineOption database{QStringLiteral("database"),
        TeamCommand::tr("Use the history in FILE instead of %1.")
            .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
        QStringLiteral("file")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")}, TeamCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.addOption(passwordFile);
        parser.addOption(member);
        parser.addOption(database);
        parser.addOption(help);
        // Declared for the help text only: the parser does not check positional words, so
        // readTeamSettings() checks the action and the number of words itself.
        parser.addPositionalArgument(QStringLiteral("ACTION"),
            TeamCommand::tr("connect URL, status, push, pull, sync or disconnect."),
            QStringLiteral("ACTION"));
    }
};

} // namespace

// Either settings is filled, or it stays empty and error says why; the caller tells the two apart
// by settings.
TeamSettingsReading readTeamSettings(const CommandInput &input)
{
    TeamSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!decodeAndParse(parser, input.arguments, &reading.error))
        return reading;
    TeamSettings settings;
    if (parser.isSet(table.help)) {
        // Default settings carry Action::Help. Returning here, before the database option and the
        // action are read, lets --help work beside a wrong or absent action.
        reading.settings = settings;
        return reading;
    }
    if (!readDatabaseOption(parser, table.database, &settings.databasePath, &reading.error))
        return reading;
    // An option not given yields an empty string, which is what TeamSettings takes as not set.
    // --member is accepted with other actions too, but execute() uses it for connect alone.
    settings.passwordFile = parser.value(table.passwordFile);
    settings.member = parser.value(table.member);
    const QStringList words = parser.positionalArguments();
    const QString action = words.value(0);
    // The action itself counts as a word: "connect URL" is 2 and "push" is 1, so "push now" is
    // turned down below with 2 words against 1.
    const int wanted = action == u"connect" ? 2 : 1;
    if (action == u"connect")
        settings.action = TeamSettings::Action::Connect;
    else if (action == u"status")
        settings.action = TeamSettings::Action::Status;
    else if (action == u"push")
        settings.action = TeamSettings::Action::Push;
    else if (action == u"pull")
        settings.action = TeamSettings::Action::Pull;
    else if (action == u"sync")
        settings.action = TeamSettings::Action::Sync;
    else if (action == u"disconnect")
        settings.action = TeamSettings::Action::Disconnect;
    else {
        reading.error = action.isEmpty()
            ? TeamCommand::tr("say what to do: connect URL, status, push, pull, sync or disconnect")
            : TeamCommand::tr(
                "unknown action %1: connect URL, status, push, pull, sync or disconnect")
                  .arg(quoted(action));
        return reading;
    }
    if (words.size() != wanted) {
        reading.error = wanted == 2 ? TeamCommand::tr("connect takes the team store's address")
                                    : TeamCommand::tr("%1 takes no other words").arg(action);
        return reading;
    }
    // Empty for actions other than connect, as the count check left them a single word.
    settings.connection = words.value(1);
    reading.settings = settings;
    return reading;
}

TeamCommand::TeamCommand(const TeamSettings &settings, const CommandInput &input)
    : m_settings(settings)
    , m_input(input)
{ }

QString TeamCommand::settingsPath()
{
    // The generic location does not depend on the application's name, so the file's path is fixed
    // by the suffix alone.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/queyuxingpan/team.ini");
}

// Three outcomes: nullopt when the source cannot be opened (already reported), an empty string
// when no password file was named, else the first line.
std::optional<QString> TeamCommand::readPassword()
{
    // Not nullopt, which execute() takes as a failure: with no file named the login goes on and
    // libpq may find the password itself.
    if (m_settings.passwordFile.isEmpty())
        return QString();
    std::unique_ptr<QIODevice> device;
    if (m_settings.passwordFile == u"-") {
        // openStdin may hold no function; device then stays null and ends in the same message as a
        // file that does not open.
        device = m_input.openStdin ? m_input.openStdin() : nullptr;
    } else {
        auto file = std::make_unique<QFile>(m_settings.passwordFile);
        if (file->open(QIODevice::ReadOnly))
            device = std::move(file);
    }
    if (!device) {
        reportLine(tr("cannot read the password from %1")
                       .arg(quoted(QDir::toNativeSeparators(m_settings.passwordFile))));
        return std::nullopt;
    }
    // The limit counts bytes and includes the line end; anything past the first line is dropped.
    QByteArray line = device->read(kPasswordLimit);
    const qsizetype end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    // Has to follow the cut at the LF, which leaves the CR last: "abc\r\nnote" becomes "abc\r",
    // then "abc". Spaces are kept as part of the password.
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

int TeamCommand::execute()
{
    if (m_settings.action == TeamSettings::Action::Help)
        return writeWholeOutput({}, helpText().toUtf8());
    QSettings kept(settingsPath(), QSettings::IniFormat);
    // Handled before the address and password are looked at, so it works with no address kept or
    // with the store out of reach.
    if (m_settings.action == TeamSettings::Action::Disconnect) {
        kept.remove(QStringLiteral("connection"));
        kept.remove(QStringLiteral("member"));
        // Writes the file now; left to the destructor, a failed write would come too late for
        // status() to show it.
        kept.sync();
        if (kept.status() != QSettings::NoError) {
            reportLine(tr("cannot keep the team store's address in %1")
                           .arg(quoted(QDir::toNativeSeparators(settingsPath()))));
            return kUsageError;
        }
        return writeWholeOutput({}, (tr("no team store is set now") + u'\n').toUtf8());
    }
    TeamLogin login;
    login.pcName = QSysInfo::machineHostName();
    if (m_settings.action == TeamSettings::Action::Connect) {
        login.connection = m_settings.connection;
        login.memberName
            = m_settings.member.isEmpty() ? qEnvironmentVariable("USER") : m_settings.member;
    } else {
        login.connection = kept.value(QStringLiteral("connection")).toString();
        login.memberName = kept.value(QStringLiteral("member")).toString();
        // A key missing from the file reads as an empty string, so this covers both a first run
        // and one after disconnect.
        if (login.connection.isEmpty()) {
            reportLine(tr("no team store is set: run \"team connect URL\" first"));
            return kUsageError;
        }
    }
    // An address that cannot be used is the command line's fault, before any password is read.
    const QString problem = TeamStore::addressProblem(login.connection);
    if (!problem.isEmpty()) {
        reportLine(problem);
        return kUsageError;
    }
    const std::optional<QString> password = readPassword();
    if (!password)
        return kUsageError;
    login.password = *password;
    QString error;
    // The login has to be complete by here. The store is declared before the TeamSync that refers
    // to it, so it is destroyed after it.
    const std::unique_ptr<TeamStore> store = TeamStore::open(login, &error);
    if (!store) {
        reportLine(error);
        return kTeamFailed;
    }
    const QString access = store->isReadOnly() ? tr("read-only") : tr("member");
    // Reached only once the store has opened, so a failed connect leaves the formerly kept address
    // as it was.
    if (m_settings.action == TeamSettings::Action::Connect) {
        kept.setValue(QStringLiteral("connection"), login.connection);
        kept.setValue(QStringLiteral("member"), login.memberName);
        kept.sync();
        if (kept.status() != QSettings::NoError) {
            reportLine(tr("cannot keep the team store's address in %1")
                           .arg(quoted(QDir::toNativeSeparators(settingsPath()))));
            return kUsageError;
        }
        return writeWholeOutput({},
            (tr("connected to %1 as %2 (%3)").arg(store->serverName(), store->member(), access)
                + u'\n')
                .toUtf8());
    }
    const QString history
        = m_settings.databasePath.isEmpty() ? HistoryFile::defaultPath() : m_settings.databasePath;
    TeamSync sync(history, *store);
    // Stays empty when the TeamSync call fails; the code after the switch relies on that to choose
    // between lastError() and the message.
    std::optional<TeamSyncCount> count;
    QString said;
    switch (m_settings.action) {
    case TeamSettings::Action::Status:
        // Here pushed and pulled count the runs still waiting to go each way; status transfers
        // none itself.
        count = sync.waiting();
        if (count)
            said = tr("%1 as %2 (%3): runs to push: %4, to pull: %5")
                       .arg(store->serverName(), store->member(), access)
                       .arg(count->pushed)
                       .arg(count->pulled);
        break;
    case TeamSettings::Action::Push:
        count = sync.push();
        if (count)
            said = tr("pushed %n run(s)", nullptr, count->pushed);
        break;
    case TeamSettings::Action::Pull:
        count = sync.pull();
        if (count)
            said = tr("pulled %n run(s)", nullptr, count->pulled);
        break;
    // Only Sync gets here, as Help, Connect and Disconnect have returned above; an action added to
    // the enum would be run as a sync unless it gets its own case.
    default: {
        count = sync.push();
        // No pull is tried after a failed push, so lastError() still tells of the push.
        const std::optional<TeamSyncCount> pulled = count ? sync.pull() : std::nullopt;
        if (pulled)
            said = tr("pushed %n run(s)", nullptr, count->pushed) + u'\n'
                + tr("pulled %n run(s)", nullptr, pulled->pulled);
        else
            count.reset();
        break;
    }
    }
    if (!count) {
        reportLine(sync.lastError());
        return kTeamFailed;
    }
    return writeWholeOutput({}, (said + u'\n').toUtf8());
}

QList<QCommandLineOption> TeamCommand::options()
{
    const OptionTable table;
    // The options are returned as copies, so they outlive the local table.
    return {table.passwordFile, table.member, table.database, table.help};
}

QString TeamCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    // Replaces the parser's own usage line, up to but not including its line break, since that
    // line does not show the "team" word or the actions.
    text.replace(0, text.indexOf(u'\n'),
        tr("Usage: %1 team connect URL | status | push | pull | sync | disconnect [--password-file "
           "FILE]")
            .arg(programName()));
    return text + tr(R"TEXT(
Shares the history's runs with a team through a PostgreSQL database. "connect"
checks the address (a postgresql:// address or key=value pairs, as libpq takes
them, with no password in it) and keeps it; "status" says what waits; "push"
sends the runs that have ended and the team lacks; "pull" adds the team's runs
this history lacks; "sync" does both; "disconnect" forgets the address. The
password comes from --password-file (- for standard input) or from libpq's own
password file, never from the command line.
)TEXT");
}

} // namespace queyu
