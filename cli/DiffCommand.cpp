/*
 * Compares two runs of the history and writes what changed between them. readDiffSettings takes
 * --runs out of the arguments by hand, lets the parser read the rest and checks the options
 * against each other, all without opening the history. DiffCommand::execute then opens it, finds
 * the older and the newer run by their ids or by names and date, and has the store compare them.
 * Every step of execute relies on the one before: both runs must be known before names are checked
 * and the diff is asked for.
 */
#include "DiffCommand.h"

#include "HistoryCommand.h"
#include "HistoryReader.h"
#include "Messages.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "RunSelector.h"
#include "TableOutput.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <cmath>

namespace queyu {

namespace {

// Shared by reading, help and options(), which each build their own copy, so a name or value is
// declared in one place.
struct OptionTable
{
    QCommandLineOption database{QStringLiteral("database"),
        DiffCommand::tr("Read the history from FILE instead of %1.")
            .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
        QStringLiteral("file")};
    QCommandLineOption since{QStringLiteral("since"),
        DiffCommand::tr("Compare the latest run with the last one started before DATE: "
                        "YYYY-MM-DD or an ISO date and time (local time)."),
        QStringLiteral("date")};
    // --runs takes two values; they are taken out of the arguments before parsing, and the
    // option is declared for the help and to name it in errors.
    QCommandLineOption runs{QStringLiteral("runs"),
        DiffCommand::tr("Compare run OLD with run NEW (ids as \"history\" lists them); the names "
                        "may then be left out."),
        QStringLiteral("old new")};
    QCommandLineOption minChange{QStringLiteral("min-change"),
        DiffCommand::tr("Leave out count changes smaller than N percent (default 0: every "
                        "change)."),
        QStringLiteral("n")};
    QCommandLineOption format{{QStringLiteral("f"), QStringLiteral("format")},
        DiffCommand::tr("Output format: text, tsv, csv or jsonl (default text)."),
        QStringLiteral("format")};
    QCommandLineOption csvSafe{QStringLiteral("csv-safe"), csvSafeHelp()};
    QCommandLineOption csvRaw{QStringLiteral("csv-raw"), csvRawHelp()};
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
        DiffCommand::tr("Write to FILE instead of standard output, replacing it when done."),
        QStringLiteral("file")};
    QCommandLineOption help{
        {QStringLiteral("h"), QStringLiteral("help")}, DiffCommand::tr("Show this help and exit.")};

    // Leaves runs out, because QCommandLineParser gives an option one value and not two. helpText
    // adds it separately, and options() lists it so that chooseCommand, counting the words of "old
    // new", skips both ids when it looks for the command word.
    void addTo(QCommandLineParser &parser) const
    {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
        for (const QCommandLineOption *option :
            {&database, &since, &minChange, &format, &csvSafe, &csvRaw, &output, &help})
            parser.addOption(*option);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            DiffCommand::tr("The names whose runs to compare: runs that planned every one of "
                            "them, over their queries."),
            QStringLiteral("NAME..."));
    }
};

// Ids start at 1: "0", "-3", "abc" and a number too large for 64 bits all give nullopt.
std::optional<qint64> runId(const QString &text)
{
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// For messages only: seconds are dropped, so two different moments can read the same.
QString localTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

namespace {

// The first moment of local time after date and time, which local time skips; nullopt when
// there is none within a day.
std::optional<QDateTime> firstLocalMomentAfter(const QDate &date, const QTime &time)
{
    // Local time skips whole minutes, never more than a day.
    const QDateTime wall(date, QTime(time.hour(), time.minute()), Qt::UTC);
    // Steps through the clock minute by minute in UTC, which has no gaps and carries past midnight
    // into the next date. For 00:30 in a gap from 00:00 to 01:00 it tries 00:31, 00:32 and so on,
    // and 01:00 is the first that local time has. The limit is 1500 minutes, an hour more than a
    // day.
    for (int minutes = 1; minutes <= 25 * 60; ++minutes) {
        const QDateTime next = wall.addSecs(60 * minutes);
        const QDateTime local(next.date(), next.time(), Qt::LocalTime);
        // QDateTime may call a skipped time invalid or move it out of the gap, so the time has to
        // come back unchanged as well as be valid.
        if (local.isValid() && local.time() == next.time())
            return local;
    }
    return std::nullopt;
}

} // namespace

// Accepts a bare date, meaning the start of that local day, or a date and time joined by T.
// Anything else gives nullopt, which the caller turns into the message about --since.
std::optional<QDateTime> readSinceDate(const QString &text)
{
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (dateOnly.match(text).hasMatch()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        // The pattern looks at digits only: 2026-02-30 matches it and is refused here.
        if (!date.isValid())
            return std::nullopt;
        // Where a daylight-saving change skips local midnight, the day starts at its first
        // moment that exists.
        const QDateTime start = date.startOfDay();
        if (!start.isValid())
            return std::nullopt;
        return start;
    }
    // Without the T the text is refused, so "2026-12-07 09:30" with a space is not a date and
    // time.
    if (!text.contains(u'T'))
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid() && moment.timeSpec() != Qt::LocalTime)
        return moment; // UTC or an offset: no local time to resolve
    // The date and time as written, read apart from the local time zone.
    const QDateTime written = QDateTime::fromString(text + u'Z', Qt::ISODateWithMs);
    // The added Z makes the parser read the digits as UTC, where no time is skipped, so written
    // keeps exactly what was typed. It is invalid only when the text itself is, as with an hour of
    // 25.
    if (!written.isValid())
        return std::nullopt;
    const QDateTime local(written.date(), written.time(), Qt::LocalTime);
    // Comparing with written catches a time that was silently moved out of a gap; 00:30 turned
    // into 01:30 must not pass as what the user asked for.
    if (local.isValid() && local.date() == written.date() && local.time() == written.time())
        return local;
    // A time that a daylight-saving change skips (00:30 where the clocks go from 00:00 to 01:00)
    // is the first moment after the gap, as a day that starts in one starts there.
    return firstLocalMomentAfter(written.date(), written.time());
}

// Returns settings only when everything fits; otherwise settings stays empty and error says why.
// Options are first read one by one, and what depends on several of them is checked after the
// loop, so their order on the command line does not matter.
DiffSettingsReading readDiffSettings(const CommandInput &input)
{
    DiffSettingsReading reading;
    // A reference into the result, so each early return of reading carries the message just set.
    QString &error = reading.error;
    std::optional<QStringList> arguments = decodeArguments(input.arguments, &error);
    if (!arguments)
        return reading;

    DiffSettings settings;
    // --runs OLD NEW, up to the end of the options ("--").
    for (qsizetype i = 1; i < arguments->size() && arguments->at(i) != u"--"; ++i) {
        if (arguments->at(i) != u"--runs")
            continue;
        if (settings.runs) {
            error = DiffCommand::tr("--runs is given twice");
            return reading;
        }
        // The bounds are checked before each id is read: "--runs 3" at the end of the line leaves
        // the second id empty and gets the message below.
        const std::optional<qint64> oldRun
            = i + 1 < arguments->size() ? runId(arguments->at(i + 1)) : std::nullopt;
        const std::optional<qint64> newRun
            = i + 2 < arguments->size() ? runId(arguments->at(i + 2)) : std::nullopt;
        if (!oldRun || !newRun) {
            error = DiffCommand::tr("--runs takes two run ids, OLD and NEW, as \"history\" lists "
                                    "them");
            return reading;
        }
        if (*oldRun == *newRun) {
            error
                = DiffCommand::tr("--runs takes two different runs, not run %1 twice").arg(*oldRun);
            return reading;
        }
        settings.runs = std::pair(*oldRun, *newRun);
        // Removes --runs with both ids so that the parser does not take the ids for names. The
        // step back makes up for the loop's ++i: in "prog --runs 3 7 shoes" the name moves to
        // index 1, and index 1 is looked at next.
        arguments->remove(i, 3);
        --i;
    }

    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!parseOptions(parser, *arguments, &error))
        return reading;
    // Help needs neither names nor valid option values, so it returns before they are checked.
    // Wrong --runs ids and unknown options have already been reported by now.
    if (parser.isSet(table.help)) {
        settings.help = true;
        reading.settings = settings;
        return reading;
    }
    // optionNames gives the names as typed, in their order, "f" as well as "format", hence the
    // search through each option's names. The first bad value on the command line is the one
    // reported. For an option given twice, value() returns the last one.
    for (const QString &given : parser.optionNames()) {
        const QCommandLineOption *option = nullptr;
        for (const QCommandLineOption *candidate : {&table.database, &table.since, &table.minChange,
                 &table.format, &table.csvSafe, &table.csvRaw, &table.output}) {
            if (candidate->names().contains(given))
                option = candidate;
        }
        if (!option)
            continue;
        const QString name = option->names().constLast();
        const QString value = parser.value(*option);
        if (option == &table.database) {
            const std::optional<QString> database = databaseValue(value, &error);
            if (!database)
                return reading;
            settings.databasePath = *database;
        } else if (option == &table.since) {
            settings.since = readSinceDate(value);
            if (!settings.since) {
                error = DiffCommand::tr("--since takes a date, YYYY-MM-DD, or an ISO date and "
                                        "time such as 2026-12-07T09:30, not %1")
                            .arg(quoted(value));
                return reading;
            }
        } else if (option == &table.minChange) {
            bool ok = false;
            const double percent = value.toDouble(&ok);
            if (!ok || !std::isfinite(percent) || percent < 0) {
                error = DiffCommand::tr("--min-change takes a percentage of 0 or more, not %1")
                            .arg(quoted(value));
                return reading;
            }
            settings.minChangePercent = percent;
        } else if (option == &table.format) {
            const auto format = historyDiffFormatFromName(value);
            if (!format) {
                error
                    = DiffCommand::tr("--format takes one of %1, not %2")
                          .arg(historyDiffFormatNames().join(QStringLiteral(", ")), quoted(value));
                return reading;
            }
            settings.format = *format;
        } else if (option == &table.csvSafe) {
            settings.csvSafe = true;
        } else if (option == &table.csvRaw) {
            settings.csvRaw = true;
        } else if (option == &table.output) {
            error = outputPathProblem(value);
            if (!error.isEmpty())
                return reading;
            settings.outputPath = value;
        }
        Q_UNUSED(name);
    }
    // Has to wait for the end of the loop, since --csv-safe may stand before the --format it
    // depends on.
    error = formulaGuardProblem({settings.csvSafe, settings.csvRaw},
        settings.format == HistoryDiffFormat::Csv || settings.format == HistoryDiffFormat::Tsv);
    if (!error.isEmpty())
        return reading;
    // Needs both paths in their final state, so that -o is compared with the history really read,
    // whichever of the two options came first.
    error = outputOverHistoryProblem(settings.outputPath, settings.databasePath);
    if (!error.isEmpty())
        return reading;
    if (settings.since && settings.runs) {
        error = DiffCommand::tr("--since and --runs both choose the runs; give one of them");
        return reading;
    }
    settings.names = cleanNames(parser.positionalArguments());
    // Names may be missing only when --runs chooses the runs. Given together with --runs, they are
    // passed on to the comparison.
    if (settings.names.isEmpty() && !settings.runs) {
        error = DiffCommand::tr("diff needs the names of the runs to compare, or --runs OLD NEW");
        return reading;
    }
    reading.settings = std::move(settings);
    return reading;
}

DiffCommand::DiffCommand(const DiffSettings &settings)
    : m_settings(settings)
{ }

// Returns kUsageError for whatever keeps the runs from being compared and otherwise the result of
// writing. Nothing goes to the output before the diff is complete.
int DiffCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    const std::unique_ptr<HistoryReader> store = openHistoryToRead(m_settings.databasePath);
    if (!store)
        return kUsageError;
    const QString file = quoted(QDir::toNativeSeparators(store->path()));
    // A read that failed says so rather than "no such run".
    const auto fail = [&](const QString &reason) {
        reportLine(store->lastError().isEmpty() ? reason : store->lastError());
        return kUsageError;
    };

    std::optional<RunInfo> oldRun;
    std::optional<RunInfo> newRun;
    // Given ids are looked up one after the other, so the message can name the one that is absent.
    // The names play no part in choosing the runs here.
    if (m_settings.runs) {
        oldRun = store->runById(m_settings.runs->first);
        if (!oldRun)
            return fail(
                DiffCommand::tr("there is no run %1 in %2").arg(m_settings.runs->first).arg(file));
        newRun = store->runById(m_settings.runs->second);
        if (!newRun)
            return fail(
                DiffCommand::tr("there is no run %1 in %2").arg(m_settings.runs->second).arg(file));
    } else {
        // An invalid QDateTime stands for "no date given".
        const RunPair pair
            = RunSelector(*store).pairOf(m_settings.names, m_settings.since.value_or(QDateTime()));
        newRun = pair.newer;
        oldRun = pair.older;
        // Checked before the older run, because the messages below read the id and start of
        // newRun.
        if (!newRun)
            return fail(DiffCommand::tr("no runs of these names in %1").arg(file));
        if (m_settings.since) {
            if (!oldRun)
                return fail(DiffCommand::tr("no run of these names started before %1; the "
                                            "latest is run %2 of %3")
                                .arg(localTime(*m_settings.since))
                                .arg(newRun->id)
                                .arg(localTime(newRun->started)));
            // Happens when the latest run itself began before the date: with --since 2026-12-07
            // and a latest run of 1 December, both searches end at that run, and comparing it with
            // itself would show no changes.
            if (oldRun->id == newRun->id)
                return fail(DiffCommand::tr("nothing to compare: the latest run of these names, "
                                            "run %1 of %2, started before %3")
                                .arg(newRun->id)
                                .arg(localTime(newRun->started), localTime(*m_settings.since)));
        } else if (!oldRun) {
            return fail(DiffCommand::tr("nothing to compare: only one run of these names, run "
                                        "%1 of %2")
                            .arg(newRun->id)
                            .arg(localTime(newRun->started)));
        }
    }

    // Names neither run planned would be compared over no queries: a mistyped name.
    QStringList unplanned;
    // Both runs are set by now, as every path without one has returned. A name is refused only
    // when neither run has it, so one planned in just the older or just the newer run passes. With
    // --runs and no names the loop does nothing.
    for (const QString &name : m_settings.names) {
        if (!oldRun->names.contains(name) && !newRun->names.contains(name))
            unplanned.append(quoted(name));
    }
    if (!unplanned.isEmpty())
        return fail(DiffCommand::tr("neither run %1 nor run %2 planned %3")
                        .arg(oldRun->id)
                        .arg(newRun->id)
                        .arg(unplanned.join(QStringLiteral(", "))));

    HistoryDiffOptions options;
    options.minChangePercent = m_settings.minChangePercent;
    const std::optional<HistoryDiff> diff
        = store->diff(oldRun->id, newRun->id, m_settings.names, options);
    // A failed comparison goes through fail as well, so an error from the store is shown in place
    // of the general message.
    if (!diff)
        return fail(
            DiffCommand::tr("cannot compare runs %1 and %2").arg(oldRun->id).arg(newRun->id));
    const TableOutputStart output = tableOutputStart(m_settings.outputPath,
        {m_settings.csvSafe, m_settings.csvRaw}, m_settings.format == HistoryDiffFormat::Csv);
    const MinedKeywordWriterOptions &writerOptions = output.options;
    const QByteArray &start = output.start;
    // The start bytes must come before the table. The count passed along is the number of changes,
    // not of queries.
    return writeWholeOutput(m_settings.outputPath,
        start + writeHistoryDiff(*diff, *oldRun, *newRun, m_settings.format, writerOptions),
        historyDiffRowCount(*diff));
}

QList<QCommandLineOption> DiffCommand::options()
{
    const OptionTable table;
    return {table.database, table.since, table.runs, table.minChange, table.format, table.csvSafe,
        table.output, table.help};
}

QString DiffCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    // Added for the help only; the parser that reads the command line never gets it.
    parser.addOption(table.runs);
    QString text = parser.helpText();
    // Puts a usage line with the two ways of choosing runs in place of the parser's first line.
    // The replacement stops before the line break, so the rest of the parser's text keeps its
    // layout.
    text.replace(0, text.indexOf(u'\n'),
        DiffCommand::tr("Usage: %1 diff [options] NAME... [--since DATE | --runs OLD NEW]")
            .arg(programName()));
    return text + DiffCommand::tr(R"TEXT(
Compares two runs kept in the history. The runs of the names are those that planned
every one of them as a seed; by default the latest two of one kind that answered their
queries are compared, over those queries. For each query both runs answered it lists
the keywords new in the latest run, those dropped from it, those that moved, and count
changes (a keyword that moved and changed its count is both); queries a run planned
and got no answer for are counted, not compared.

Formats:
  text   grouped by query: "+ kw (position, count)" new, "- kw (was position)"
         dropped, "~ kw 3→1" moved, "* kw count 980→1200 (+22.4%)" count changed
  tsv    one row per change: query, change (new, dropped, moved or count), keyword,
         old_position, new_position, old_count, new_count; empty where none applies
  csv    the same columns, as RFC 4180 says
  jsonl  one JSON object per change with the same keys; null where none applies

Exit status: 0 compared; 2 bad command line, unreadable history, unknown run, a name
neither run planned or nothing to compare; 4 the output could not be written.
)TEXT") + u'\n'
        + spreadsheetFileHelp();
}

} // namespace queyu
