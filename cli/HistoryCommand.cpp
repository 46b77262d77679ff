#include "HistoryCommand.h"

#include "HistoryReader.h"
#include "LineList.h"
#include "Messages.h"
#include "MinedKeywordWriter.h"
#include "OptionReading.h"
#include "RunSelector.h"
#include "Terminal.h"
#include "TerminalColumns.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

using namespace queyu;

namespace {

struct OptionTable
{
    QCommandLineOption database{QStringLiteral("database"),
        HistoryCommand::tr("Read the history from FILE instead of %1.")
            .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
        QStringLiteral("file")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        HistoryCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.addOption(database);
        parser.addOption(help);
        parser.addPositionalArgument(QStringLiteral("NAME"),
            HistoryCommand::tr(
                "Names whose runs to list; a run is listed when it planned every one "
                "of them."),
            QStringLiteral("NAME..."));
    }
};

QString localTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

std::unique_ptr<HistoryReader> openHistoryToRead(const QString &databasePath)
{
    const QString path = databasePath.isEmpty() ? HistoryFile::defaultPath() : databasePath;
    HistoryFileRefusal refusal;
    std::unique_ptr<HistoryReader> reader = HistoryReader::open(path, &refusal);
    if (reader)
        return reader;
    // Reading creates nothing: a missing or empty file is a history with no runs yet.
    if (refusal.noHistory)
        reportLine(HistoryCommand::tr("there is no history in %1 yet")
                       .arg(quoted(QDir::toNativeSeparators(path))));
    else
        reportLine(refusal.message);
    return nullptr;
}

// The names given as arguments, cleaned as the mining names are.
QStringList cleanNames(const QStringList &arguments)
{
    QStringList names;
    for (const QString &argument : arguments) {
        QString name = cleanListEntry(argument);
        if (!name.isEmpty() && !names.contains(name))
            names.append(std::move(name));
    }
    return names;
}

HistorySettingsReading readHistorySettings(const CommandInput &input)
{
    HistorySettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!decodeAndParse(parser, input.arguments, &reading.error))
        return reading;
    HistorySettings settings;
    if (parser.isSet(table.help)) {
        settings.help = true;
        reading.settings = settings;
        return reading;
    }
    if (parser.isSet(table.database)) {
        const std::optional<QString> database
            = databaseValue(parser.value(table.database), &reading.error);
        if (!database)
            return reading;
        settings.databasePath = *database;
    }
    settings.names = cleanNames(parser.positionalArguments());
    if (settings.names.isEmpty()) {
        reading.error = HistoryCommand::tr("history needs the names whose runs to list");
        return reading;
    }
    reading.settings = settings;
    return reading;
}

HistoryCommand::HistoryCommand(const HistorySettings &settings)
    : m_settings(settings)
{ }

int HistoryCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    const std::unique_ptr<HistoryReader> store = openHistoryToRead(m_settings.databasePath);
    if (!store)
        return kUsageError;
    const QList<RunInfo> runs = RunSelector(*store).runsOf(m_settings.names);
    if (!store->lastError().isEmpty()) {
        reportLine(store->lastError());
        return kUsageError;
    }
    if (runs.isEmpty()) {
        reportLine(HistoryCommand::tr("no runs of these names in %1")
                       .arg(quoted(QDir::toNativeSeparators(store->path()))));
        return kUsageError;
    }
    const bool escape = Terminal::stdoutIsTerminal();
    // Padded by terminal columns, so that the columns stay aligned in Chinese too.
    const auto row = [](const QStringList &cells) {
        return QStringList{alignedRight(cells[0], 6), alignedLeft(cells[1], 16),
            alignedLeft(cells[2], 6), alignedLeft(cells[3], 13), alignedRight(cells[4], 7),
            alignedRight(cells[5], 8), alignedRight(cells[6], 8), alignedRight(cells[7], 7),
            cells[8]}
            .join(QStringLiteral("  "));
    };
    QStringList lines{row(
        {tr("run", "column heading"), tr("started", "column heading"), tr("kind", "column heading"),
            tr("status", "column heading"), tr("queries", "column heading"),
            tr("answered", "column heading"), tr("listed", "column heading"),
            tr("refused", "column heading"), tr("names", "column heading")})};
    for (const RunInfo &run : runs) {
        QStringList names;
        for (const QString &name : run.names)
            names.append(oneLineText(name, escape));
        lines.append(row({QString::number(run.id), localTime(run.started), runKindText(run.kind),
            runStatusText(run.status), QString::number(run.queries), QString::number(run.answered),
            QString::number(run.keywords), QString::number(run.refusals),
            names.join(QStringLiteral(", "))}));
    }
    return writeWholeOutput({}, (lines.join(u'\n') + u'\n').toUtf8());
}

QString HistoryCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'\n'),
        HistoryCommand::tr("Usage: %1 history [--database FILE] NAME...").arg(programName()));
    return text + HistoryCommand::tr(R"TEXT(
Lists the runs kept in the history that planned every one of the names as a seed,
newest first: run id, start (local time), kind (mining, or the window's lookup),
status (running, finished, interrupted, refused, output-failed; a run that was
killed is interrupted), queries recorded, queries answered, keywords listed
(every answer's, repeats included: a keyword two queries list counts twice), the
times the service refused a query (each was asked again, more slowly) and the
run's names. The file is only read.
)TEXT");
}
