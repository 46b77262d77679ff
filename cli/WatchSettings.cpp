/*
 * Turns a watch command line into WatchSettings, or into an error text without settings.
 * readWatchSettings() decodes and parses the arguments, finds the subcommand, then goes through
 * the options in turn. What an add or edit would keep is last put through readMineSettings(), so a
 * bad mining option is found now and not at a scheduled run. watchMiningArguments() builds the
 * command line for that trial and for the real runs, so that both are read by the same rules.
 */
#include "WatchSettings.h"

#include "MineOptionTable.h"
#include "MineSettings.h"
#include "OptionReading.h"
#include "Watch.h"
#include "WatchScheduler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QUrl>

namespace queyu {

namespace {
// Gives the free functions and the option table below a tr() with the context of WatchSettings.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(WatchSettings)
};

// The options of the watch command itself, beside the mining options it keeps.
struct WatchOptionTable
{
    // The texts are translated when a table is constructed, so a translator has to be installed
    // before that. Options without a value name, such as --due and --alert-root, are plain flags.
    const QCommandLineOption name{QStringLiteral("name"),
        Tr::tr("An item name the watch mines. Repeatable."), QStringLiteral("name")};
    const QCommandLineOption daily{QStringLiteral("daily"),
        Tr::tr("Run every day at these times (HH:MM, several joined by commas)."),
        QStringLiteral("times")};
    const QCommandLineOption every{QStringLiteral("every"),
        Tr::tr("Run every N hours (1 to %1).").arg(WatchSchedule::kMaxHours), QStringLiteral("Nh")};
    const QCommandLineOption weekdays{QStringLiteral("weekdays"),
        Tr::tr("Run only on these weekdays, 1 Monday to 7 Sunday (1-5, 1,3,5)."),
        QStringLiteral("days")};
    const QCommandLineOption due{
        QStringLiteral("due"), Tr::tr("With run: every watch whose time has come, once each.")};
    const QCommandLineOption show{QStringLiteral("show"),
        Tr::tr("With schedule: print what is registered, or would be, and register nothing.")};
    const QCommandLineOption unitFolder{QStringLiteral("unit-folder"),
        Tr::tr("With schedule and unschedule: the folder of the systemd user units, in place "
               "of the user's own."),
        QStringLiteral("folder")};
    const QCommandLineOption alert{QStringLiteral("alert"),
        Tr::tr("Alert on every new keyword (new), or on nothing (none)."), QStringLiteral("new")};
    const QCommandLineOption alertWord{QStringLiteral("alert-word"),
        Tr::tr("Alert on a new keyword holding this word. Repeatable."), QStringLiteral("word")};
    const QCommandLineOption alertRoot{QStringLiteral("alert-root"),
        Tr::tr("Alert on a new root word among the %1 hottest.").arg(AlertRules::kHotRoots)};
    const QCommandLineOption alertDrop{QStringLiteral("alert-drop"),
        Tr::tr("Alert when this keyword is gone, or falls below PLACE. Repeatable."),
        QStringLiteral("keyword[@place]")};
    const QCommandLineOption notify{QStringLiteral("notify"),
        Tr::tr("Send the alerts to a group robot: dingtalk, wecom, feishu or json, and its "
               "webhook address."),
        QStringLiteral("kind=url")};
    const QCommandLineOption notifySecretFile{QStringLiteral("notify-secret-file"),
        Tr::tr("The robot's signing secret, read from this file (- for standard input)."),
        QStringLiteral("file")};
};

// One word of the command line and what it selects. takesName means that the name of a watch must
// follow the word; run --due is the exception, dealt with in readWatchSettings().
struct Subcommand
{
    const char16_t *word;
    WatchSettings::Action action;
    bool takesName;
};

// The words are compared exactly, with case. Each word stands here once, so the lookup need not
// stop at its first match.
constexpr Subcommand kSubcommands[] = {
    {u"add", WatchSettings::Action::Add, true},
    {u"list", WatchSettings::Action::List, false},
    {u"show", WatchSettings::Action::Show, true},
    {u"edit", WatchSettings::Action::Edit, true},
    {u"pause", WatchSettings::Action::Pause, true},
    {u"resume", WatchSettings::Action::Resume, true},
    {u"remove", WatchSettings::Action::Remove, true},
    {u"run", WatchSettings::Action::Run, true},
    {u"schedule", WatchSettings::Action::Schedule, false},
    {u"unschedule", WatchSettings::Action::Unschedule, false},
    {u"help", WatchSettings::Action::Help, false},
};

// The mining options a watch keeps, and those a watch's run has no use for.
QList<const QCommandLineOption *> keptMiningOptions(const MineOptionTable &table)
{
    // These are stored with the watch and given again at each of its runs. --input and --database
    // are left out because they are handled apart: the names are stored themselves, and the
    // database is the one that holds the watch.
    return {&table.expand, &table.separator, &table.depth, &table.concurrency, &table.interval,
        &table.maxInterval, &table.maxQueries, &table.timeout, &table.retries, &table.retryDelay,
        &table.host};
}

QList<const QCommandLineOption *> refusedMiningOptions(const MineOptionTable &table)
{
    // The parser still knows these options, so that using one gets an explanation and not just an
    // unknown option error.
    return {&table.format, &table.csvSafe, &table.csvRaw, &table.output, &table.printUrl,
        &table.noHistory, &table.resume, &table.progress, &table.noProgress, &table.version};
}

QList<const QCommandLineOption *> allOptions(
    const MineOptionTable &mine, const WatchOptionTable &own)
{
    // An option missing from this list is unknown to the parser. The pointers lead into the two
    // tables, which must outlive the list.
    return keptMiningOptions(mine) + refusedMiningOptions(mine)
        + QList<const QCommandLineOption *>{&own.name, &own.daily, &own.every, &own.weekdays,
            &own.due, &own.show, &own.unitFolder, &own.alert, &own.alertWord, &own.alertRoot,
            &own.alertDrop, &own.notify, &own.notifySecretFile, &mine.input, &mine.database,
            &mine.help};
}

QString longName(const QCommandLineOption &option)
{
    // Relies on the long name being declared last among an option's names.
    return option.names().constLast();
}

// Adds an --alert option's rule to the settings' rules; false with *error when its value is bad.
bool readAlertRule(const WatchOptionTable &own, const QString &name, const QString &value,
    WatchSettings *settings, QString *error)
{
    // The first alert option creates the rules. Unset rules therefore mean that no alert option
    // was given, while "--alert none" gives rules that are set but empty.
    AlertRules &rules
        = settings->alertRules ? *settings->alertRules : settings->alertRules.emplace();
    if (name == longName(own.alert)) {
        if (value == QLatin1String("new")) {
            rules.anyNew = true;
        } else if (value == QLatin1String("none")) {
            // Drops the rules given so far, but later options add to the empty set again:
            // --alert-word a --alert none --alert-word b leaves the word b alone.
            rules = AlertRules();
        } else {
            *error = Tr::tr("--alert takes new or none, not %1").arg(quoted(value));
            return false;
        }
    } else if (name == longName(own.alertWord)) {
        if (value.trimmed().isEmpty()) {
            *error = Tr::tr("--alert-word takes a word");
            return false;
        }
        rules.words.append(value.trimmed());
    } else if (name == longName(own.alertRoot)) {
        rules.newRoot = true;
    } else {
        // The caller passes just the four alert options, so what is left here is --alert-drop.
        const std::optional<AlertDrop> drop = AlertRules::parseDrop(value);
        if (!drop) {
            *error = Tr::tr("--alert-drop takes a keyword, or KEYWORD@PLACE with a place from 1, "
                            "not %1")
                         .arg(quoted(value));
            return false;
        }
        rules.drops.append(*drop);
    }
    return true;
}

// The signing secret from the file at path, or standard input for "-": its first line, trimmed.
// Never shown in a message.
std::optional<QByteArray> readSecret(const CommandInput &input, const QString &path, QString *error)
{
    std::unique_ptr<QIODevice> device;
    if (path == QLatin1String("-")) {
        // Without an opener there is no standard input to read, and this ends in the same error as
        // a file that cannot be opened.
        device = input.openStdin ? input.openStdin() : nullptr;
    } else {
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::ReadOnly))
            device = std::move(file);
    }
    if (!device) {
        *error = Tr::tr("cannot read the signing secret from %1").arg(quoted(path));
        return std::nullopt;
    }
    // At most 4096 bytes are read. Trimming also takes off the carriage return of a Windows line
    // end: "abc\r\nxyz" gives "abc". An empty first line is an error even if a later line holds
    // text.
    const QByteArray secret = device->read(4096).split('\n').constFirst().trimmed();
    if (secret.isEmpty()) {
        *error = Tr::tr("no signing secret in %1").arg(quoted(path));
        return std::nullopt;
    }
    return secret;
}

} // namespace

// Returns copies, since the tables the pointers lead into end with this function.
QList<QCommandLineOption> watchOptions()
{
    const MineOptionTable mine;
    const WatchOptionTable own;
    QList<QCommandLineOption> options;
    for (const QCommandLineOption *option : allOptions(mine, own))
        options.append(*option);
    return options;
}

// The order matters: the stored options come first, then the fixed ones, and "--" ends the options
// so that an item name starting with a dash is still read as a name. Options --depth and 2 with
// the name -x give: program, --depth, 2, --no-progress, --database, path, --, -x.
QList<QByteArray> watchMiningArguments(
    const QStringList &options, const QStringList &names, const QString &databasePath)
{
    // The first argument is the program's own path, as on any command line.
    QList<QByteArray> arguments{QCoreApplication::applicationFilePath().toUtf8()};
    for (const QString &option : options)
        arguments.append(option.toUtf8());
    arguments += {"--no-progress", "--database", databasePath.toUtf8(), "--"};
    for (const QString &name : names)
        arguments.append(name.toUtf8());
    return arguments;
}

WatchSettingsReading readWatchSettings(const CommandInput &input)
{
    WatchSettingsReading reading;
    // A reference into the result, so each early return below hands back the error text with no
    // settings set.
    QString &error = reading.error;
    const std::optional<QStringList> arguments = decodeArguments(input.arguments, &error);
    if (!arguments)
        return reading;

    const MineOptionTable mine;
    const WatchOptionTable own;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const QCommandLineOption *option : allOptions(mine, own))
        parser.addOption(*option);
    if (!parseOptions(parser, *arguments, &error))
        return reading;

    WatchSettings settings;
    const QStringList words = parser.positionalArguments();
    // Tested before the subcommand is looked up, so --help works even after an unknown word. The
    // settings returned are the default ones.
    if (parser.isSet(mine.help) || words.isEmpty()) {
        reading.settings = settings;
        return reading;
    }
    const Subcommand *subcommand = nullptr;
    for (const Subcommand &candidate : kSubcommands) {
        if (words.constFirst() == QStringView(candidate.word))
            subcommand = &candidate;
    }
    if (!subcommand) {
        error = Tr::tr("unknown watch command %1").arg(quoted(words.constFirst()));
        return reading;
    }
    settings.action = subcommand->action;
    // --due and --show turn run and schedule into actions of their own. With another subcommand
    // they change nothing here and are refused in the option loop.
    if (settings.action == WatchSettings::Action::Run && parser.isSet(own.due))
        settings.action = WatchSettings::Action::RunDue;
    if (settings.action == WatchSettings::Action::Schedule && parser.isSet(own.show))
        settings.action = WatchSettings::Action::ShowSchedule;
    // run takes a name but run --due takes none, so "run --due x" fails below with x as an
    // unexpected argument.
    const bool takesName
        = subcommand->takesName && settings.action != WatchSettings::Action::RunDue;
    if (takesName && words.size() < 2) {
        error = Tr::tr("watch %1 needs the name of a watch").arg(words.constFirst());
        return reading;
    }
    // One word for the subcommand and, where it takes one, a second for the watch. The message
    // names the last word: "list a b" complains of b.
    if (words.size() > (takesName ? 2 : 1)) {
        error = Tr::tr("unexpected argument %1").arg(quoted(words.constLast()));
        return reading;
    }
    if (takesName) {
        settings.name = words[1];
        // An empty text means that the name is acceptable, and it leaves the error empty for the
        // steps that follow.
        error = Watch::nameProblem(settings.name);
        if (!error.isEmpty())
            return reading;
    }

    // The options in the order they were given, so that the first bad one is named.
    const bool definesWatch = settings.action == WatchSettings::Action::Add
        || settings.action == WatchSettings::Action::Edit;
    const bool schedules = settings.action == WatchSettings::Action::Schedule
        || settings.action == WatchSettings::Action::Unschedule
        || settings.action == WatchSettings::Action::ShowSchedule;
    // Counts how often each option has come up so far, to pair each occurrence with its own value.
    QHash<QString, int> occurrences;
    QStringList names;
    QStringList miningOptions;
    std::optional<QString> inputPath;
    for (const QString &given : parser.optionNames()) {
        // An option may be given by its short name, so it is brought to the long one before the
        // comparisons and the count.
        const QString name = mine.longName(given);
        const QStringList values = parser.values(name);
        const int occurrence = occurrences[name]++;
        // The parser returns all values of an option together. For --name a --daily 08:00 --name b
        // the second --name has occurrence 1 and takes values[1], which is b. A flag has no values
        // and gets a null string.
        const QString value = occurrence < values.size() ? values[occurrence] : QString();
        const QString dashed = QStringLiteral("--") + name;
        const auto isOne
            = [&](const QCommandLineOption &option) { return name == longName(option); };
        bool known = false;
        // Tested before the subcommand's own rules, so the explanation is the same for each
        // subcommand.
        for (const QCommandLineOption *option : refusedMiningOptions(mine)) {
            if (isOne(*option)) {
                error = Tr::tr("%1 is not an option of a watch: a watch's keywords are kept in "
                               "the history (see the history and diff commands)")
                            .arg(dashed);
                return reading;
            }
        }
        // The database goes with all subcommands, so it is read before the tests of what fits. If
        // it is repeated, the last one counts.
        if (isOne(mine.database)) {
            const std::optional<QString> path = databaseValue(value, &error);
            if (!path)
                return reading;
            settings.databasePath = *path;
            continue;
        }
        if (isOne(own.due) || isOne(own.show) || isOne(own.unitFolder)) {
            // The action has already been changed for --due and --show, so comparing with it shows
            // whether they came with their own subcommand. --unit-folder fits schedule, with or
            // without --show, and unschedule.
            const bool fits = isOne(own.due) ? settings.action == WatchSettings::Action::RunDue
                : isOne(own.show) ? settings.action == WatchSettings::Action::ShowSchedule
                                  : schedules;
            if (!fits) {
                error = Tr::tr("%1 does not go with watch %2").arg(dashed, words.constFirst());
                return reading;
            }
            if (isOne(own.unitFolder))
                settings.unitFolder = value;
            continue;
        }
        // The options left from here on describe a watch, so they go with add and edit alone.
        if (!definesWatch) {
            error = Tr::tr("%1 does not go with watch %2").arg(dashed, words.constFirst());
            return reading;
        }
        if (isOne(own.alert) || isOne(own.alertWord) || isOne(own.alertRoot)
            || isOne(own.alertDrop)) {
            if (!readAlertRule(own, name, value, &settings, &error))
                return reading;
        } else if (isOne(own.notify)) {
            // Split at the first equals sign, so the address may hold more of them: json=A?k=1
            // splits at 4 into json and A?k=1. With no sign, or nothing before it, there is no
            // kind and the option is refused.
            const qsizetype equals = value.indexOf(u'=');
            const std::optional<RobotKind> kind
                = equals > 0 ? robotKindFromName(value.left(equals)) : std::nullopt;
            if (!kind) {
                error = Tr::tr("--notify takes KIND=URL, the kind one of %1")
                            .arg(robotKindNames().join(QLatin1String(", ")));
                return reading;
            }
            const QString address = value.mid(equals + 1).trimmed();
            // The address is checked against the rules of its kind, so the kind has to be known
            // first. An empty text means that no problem was found.
            error = RobotMessage::addressProblem(*kind, QUrl(address));
            if (!error.isEmpty())
                return reading;
            settings.notifyKind = kind;
            settings.notifyAddress = address;
        } else if (isOne(own.notifySecretFile)) {
            // The file is read now and its contents are kept in the settings, not its path.
            settings.notifySecret = readSecret(input, value, &error);
            if (!settings.notifySecret)
                return reading;
        } else if (isOne(own.name)) {
            names.append(value);
        } else if (isOne(mine.input)) {
            inputPath = value;
        } else if (isOne(own.daily)) {
            // A later --daily replaces an earlier one and does not add to it; several times go
            // into one value, joined by commas.
            settings.dailyTimes = WatchSchedule::parseTimes(value);
            if (!settings.dailyTimes) {
                error = Tr::tr("--daily takes times of day as HH:MM from 00:00 to 23:59, several "
                               "joined by commas, not %1")
                            .arg(quoted(value));
                return reading;
            }
        } else if (isOne(own.every)) {
            settings.everyHours = WatchSchedule::parseHours(value);
            if (!settings.everyHours) {
                error = Tr::tr("--every takes a number of hours from 1 to %1, such as 6h, not %2")
                            .arg(WatchSchedule::kMaxHours)
                            .arg(quoted(value));
                return reading;
            }
        } else if (isOne(own.weekdays)) {
            settings.weekdays = WatchSchedule::parseWeekdays(value);
            if (!settings.weekdays) {
                error = Tr::tr("--weekdays takes days from 1 (Monday) to 7 (Sunday), as 1-5 or "
                               "1,3,5, not %1")
                            .arg(quoted(value));
                return reading;
            }
        } else {
            for (const QCommandLineOption *option : keptMiningOptions(mine)) {
                if (isOne(*option)) {
                    known = true;
                    // Stored in the long form, with the value as a separate word: --depth 2
                    // becomes the two entries --depth and 2. A flag adds one entry.
                    miningOptions.append(dashed);
                    if (!option->valueName().isEmpty())
                        miningOptions.append(value);
                }
            }
            // Catches an option that the parser knows but no branch above handles. --help cannot
            // get here, as it returned earlier.
            if (!known) {
                error = Tr::tr("%1 does not go with watch %2").arg(dashed, words.constFirst());
                return reading;
            }
        }
    }
    // For the other subcommands the settings are complete; what follows concerns what an add or
    // edit gives.
    if (!definesWatch) {
        reading.settings = std::move(settings);
        return reading;
    }

    // Tested after the loop, since the two may come in either order. This covers one command line;
    // an edit is not compared here with the schedule the watch already has.
    if (settings.dailyTimes && settings.everyHours) {
        error = Tr::tr("--daily and --every contradict each other: a watch has one schedule");
        return reading;
    }
    if (!names.isEmpty() && inputPath) {
        error = Tr::tr("--name and --input contradict each other: give the names one way");
        return reading;
    }
    // An edit may leave out names and schedule, which then stay unset in the settings. An add must
    // give both.
    const bool namesGiven = !names.isEmpty() || inputPath;
    if (settings.action == WatchSettings::Action::Add) {
        if (!namesGiven) {
            error = Tr::tr("watch add needs the item names: --name NAME (repeatable) or --input "
                           "FILE");
            return reading;
        }
        if (!settings.dailyTimes && !settings.everyHours) {
            error = Tr::tr("watch add needs a schedule: --daily HH:MM or --every Nh");
            return reading;
        }
    }

    // The mining options are checked as the watch's runs will read them, and the names read
    // and cleaned as a mining run reads them. A placeholder stands for names kept unchanged.
    QStringList checked = miningOptions;
    // --input joins the trial only and not miningOptions, so it is not stored with the watch.
    if (inputPath)
        checked += {QStringLiteral("--input"), *inputPath};
    // A copy of the input, so the trial keeps its means of opening standard input while the
    // arguments are replaced.
    CommandInput mining = input;
    // With --input the names come from the file, so none are passed. If no database was given,
    // "history" fills its place for the trial and is not kept in the settings.
    mining.arguments = watchMiningArguments(checked,
        inputPath        ? QStringList()
            : namesGiven ? names
                         : QStringList{QStringLiteral("placeholder")},
        settings.databasePath.isEmpty() ? QStringLiteral("history") : settings.databasePath);
    const MineSettingsReading run = readMineSettings(mining);
    if (!run.settings) {
        error = run.error;
        return reading;
    }
    // Takes the names as the mining reading returned them, including those from an --input file.
    // Runs are given these stored names, so later changes to the file do not reach the watch.
    if (namesGiven)
        settings.names = run.settings->mining.names;
    // The options given form the whole new list; they are not merged with older ones here. An edit
    // without any leaves the list unset, while an add without any sets it to an empty list, so the
    // two can be told apart.
    if (!miningOptions.isEmpty())
        settings.miningOptions = miningOptions;
    else if (settings.action == WatchSettings::Action::Add)
        settings.miningOptions = QStringList();
    reading.settings = std::move(settings);
    return reading;
}

QString watchHelpText(const QString &programName)
{
    // %1 is the program name and %2 the check interval in minutes. The other figures, such as the
    // 20 hottest roots, are written out, so a change to the constants or options behind them has
    // to be made in this text as well.
    return Tr::tr(R"(Usage: %1 watch COMMAND [NAME] [options]

Watches mine the same item names by themselves on a schedule, and keep every run in the
keyword history, where the history and diff commands read them.

Commands:
  add NAME (--name N [--name N]... | --input FILE) [mining options]
      (--daily HH:MM[,HH:MM...] | --every Nh) [--weekdays 1-5]
                     make a watch
  edit NAME [the same options]
                     change what is given: names, mining options, schedule, weekdays
  list               every watch with its next and last run
  show NAME          one watch whole
  pause NAME, resume NAME, remove NAME
  run NAME           run the watch now
  run --due          run every watch whose time has come, once each
  schedule           have the system run "watch run --due" every %2 minutes
  schedule --show    print what schedule registers, or would, and register nothing
  unschedule         remove it again
                     (Linux: --unit-folder DIR writes the systemd units to DIR only)

Alerts (with add and edit; the rules given replace the watch's):
  --alert new        every new keyword          --alert none   no alerts
  --alert-word W     a new keyword holding W (repeatable)
  --alert-root       a new root word among the 20 hottest
  --alert-drop KW[@PLACE]
                     KW gone, or fallen below PLACE (repeatable)
  --notify KIND=URL  send them to a group robot: dingtalk, wecom, feishu or json
  --notify-secret-file FILE
                     its signing secret, from FILE (- for standard input)
The address and the secret are kept in the secret store, never in the history. An alert
waits in the history until its robot took it, tried again at each later run.

Mining options (as the mining command takes them): --expand, --separator, --depth,
--concurrency, --interval, --max-interval, --max-queries, --timeout, --retries,
--retry-delay, --host. Every option: --database FILE (the history, as mining takes it).

A computer that was off or asleep at a watch's time runs it once when next checked. A due
watch waits while another mining run records into the same history. Times of day are
the computer's own clock; --every counts hours as they pass.

Exit status:
  0  done: every due watch ran, whatever it found (some queries may have failed)
  1  a watch could not run: every query failed, the service refused, the history could not
     be written, the watch is running elsewhere, or the scheduler refused
  2  bad command line: an unknown watch, a bad time, an option a run would refuse
)")
        .arg(programName)
        .arg(WatchScheduler::kCheckInterval.count());
}

} // namespace queyu
