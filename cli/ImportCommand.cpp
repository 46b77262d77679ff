/*
 * Imports an analytics export into the history, lists the imports kept there or deletes one. The
 * argument reader lets through exactly one of these actions (or help), and execute() relies on
 * that when it picks the method to run. Each action opens an ImportHistory, works on its database
 * through an ImportStore and turns a failed SqliteStatus into a reported line and kUsageError.
 * Output is written only after the store's work is done, so a failure to write it does not undo an
 * import or a deletion.
 */
#include "ImportCommand.h"

#include "ExportFile.h"
#include "ExportJoin.h"
#include "HistoryCommand.h"
#include "HistoryFile.h"
#include "ImportData.h"
#include "ImportStore.h"
#include "Messages.h"
#include "MinedKeywordWriter.h"
#include "OptionReading.h"
#include "Terminal.h"
#include "TerminalColumns.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <limits>

namespace queyu {

namespace {

// Serves both the parser's set-up and the later lookups, so reading a value cannot use another
// spelling than the one registered.
struct OptionTable
{
    QCommandLineOption name{QStringLiteral("name"),
        ImportCommand::tr("A name the export belongs to (may be given more than once; default: "
                          "the names of the history's runs that its keywords hold)."),
        QStringLiteral("name")};
    QCommandLineOption sheet{QStringLiteral("sheet"),
        ImportCommand::tr("Read this sheet of the workbook instead of the first."),
        QStringLiteral("name")};
    QCommandLineOption list{
        QStringLiteral("list"), ImportCommand::tr("List the imports kept in the history.")};
    // The member is called remove because delete is a C++ keyword.
    QCommandLineOption remove{QStringLiteral("delete"),
        ImportCommand::tr("Delete the import ID from the history."), QStringLiteral("id")};
    QCommandLineOption database{QStringLiteral("database"),
        ImportCommand::tr("Keep the imports in FILE instead of %1.")
            .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
        QStringLiteral("file")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
        ImportCommand::tr("Show this help and exit.")};

    void addTo(QCommandLineParser &parser) const
    {
        // Goes over pointers so that the options are not copied into the list. A new option must
        // be added here and in options().
        for (const QCommandLineOption *option : {&name, &sheet, &list, &remove, &database, &help})
            parser.addOption(*option);
        // Shown in brackets as optional because --list and --delete go without a file.
        parser.addPositionalArgument(QStringLiteral("FILE"),
            ImportCommand::tr("The analytics export to import (.xlsx, .csv or .tsv)."),
            QStringLiteral("[FILE]"));
    }
};

// No start gives "-", equal ends give the one date, and otherwise both are shown. 2026-12-01 ~
// 2026-12-30 is 23 characters, the width of the period column in listImports().
QString periodText(const ExportPeriod &period)
{
    if (period.from.isEmpty())
        return QStringLiteral("-");
    return period.from == period.to ? period.from : period.from + QStringLiteral(" ~ ") + period.to;
}

} // namespace

// Settings are filled in only at the end or for help, so a reading with an error never carries
// half-read settings.
ImportSettingsReading readImportSettings(const CommandInput &input)
{
    ImportSettingsReading reading;
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    if (!decodeAndParse(parser, input.arguments, &reading.error))
        return reading;
    ImportSettings settings;
    // Help returns before the check for exactly one action, so it needs no file or other option.
    if (parser.isSet(table.help)) {
        settings.help = true;
        reading.settings = settings;
        return reading;
    }
    if (!readDatabaseOption(parser, table.database, &settings.databasePath, &reading.error))
        return reading;
    settings.list = parser.isSet(table.list);
    if (parser.isSet(table.remove)) {
        // An id starts at 1, so a deleteId above 0 can stand for "--delete was given" both below
        // and in execute().
        const std::optional<int> id = intValue(QStringLiteral("delete"), parser.value(table.remove),
            1, std::numeric_limits<int>::max(), &reading.error);
        if (!id)
            return reading;
        settings.deleteId = *id;
    }
    const QStringList files = parser.positionalArguments();
    // Counts the actions asked for. No arguments give 0 and a file with --list gives 2, both
    // refused; two files count as one action, which is why the number of files is tested as well.
    const int actions = int(settings.list) + int(settings.deleteId > 0) + int(!files.isEmpty());
    if (actions != 1 || files.size() > 1) {
        reading.error
            = ImportCommand::tr("import takes one export file, or --list, or --delete ID");
        return reading;
    }
    if (!files.isEmpty()) {
        settings.path = files.first();
        // Empty when --sheet is not given; when it is repeated, the parser returns the last value.
        settings.sheet = parser.value(table.sheet);
        // Uses values() since --name may be repeated. The result can be empty, and importFile()
        // then looks for names itself.
        settings.names = cleanNames(parser.values(table.name));
    } else if (parser.isSet(table.name) || parser.isSet(table.sheet)) {
        // Refused rather than ignored, so that nobody believes a name or sheet had an effect on a
        // list or a deletion.
        reading.error = ImportCommand::tr("--name and --sheet go with an export file to import");
        return reading;
    }
    reading.settings = settings;
    return reading;
}

ImportCommand::ImportCommand(const ImportSettings &settings)
    : m_settings(settings)
{ }

// Only one action can be set after readImportSettings(), so the order of the tests matters just
// for help. The import is what remains when no other action was chosen.
int ImportCommand::execute()
{
    if (m_settings.help)
        return writeWholeOutput({}, helpText().toUtf8());
    if (m_settings.list)
        return listImports();
    if (m_settings.deleteId > 0)
        return deleteImport();
    return importFile();
}

int ImportCommand::importFile()
{
    // The whole file is read before the history is touched: a refused one leaves nothing.
    ExportReading reading = readExportFile(m_settings.path, m_settings.sheet);
    if (!reading.ok()) {
        reportLine(ImportDataText::problem(reading, m_settings.path));
        return kUsageError;
    }
    // Refers into reading, which therefore has to live until the end of the method.
    const ExportTable &table = reading.table;
    ImportHistory history;
    // The two actions that change the history pass true here; listImports() passes false.
    if (!openImportHistory(m_settings.databasePath, true, &history))
        return kUsageError;
    // Declared after history, whose database it works on, so that it is destroyed first.
    ImportStore store(history.db());
    QStringList names = m_settings.names;
    // Names given by the user are taken as they are; the history's runs are consulted only when
    // there are none.
    if (names.isEmpty()) {
        QStringList runNames;
        const SqliteStatus status = store.runNames(&runNames);
        if (!status.ok()) {
            reportLine(tr("cannot read the history's runs: %1").arg(status.message));
            return kUsageError;
        }
        // May still find nothing. The import is then kept without names, and the output says so.
        names = namesSharedWith(table, runNames);
    }
    qint64 id = 0;
    bool existing = false;
    // Only the file's name is handed over, without its folder. The save also sets id and existing,
    // which choose the message below.
    const SqliteStatus status
        = store.save(QFileInfo(m_settings.path).fileName(), table, names, &id, &existing);
    if (!status.ok()) {
        reportLine(tr("cannot keep the import in the history: %1").arg(status.message));
        return kUsageError;
    }
    // Reported after the save because values that cannot be read do not stop an import; the exit
    // status is not changed by them.
    const QString unreadable = ImportDataText::unreadable(table);
    if (!unreadable.isEmpty())
        reportLine(unreadable);
    const bool escape = Terminal::stdoutIsTerminal();
    // The file name is put in last: if it held a marker such as %1, a later arg() would replace
    // that as well.
    QString text = existing
        ? tr("import %1: the same content was imported before; it is kept once").arg(id)
        : tr("import %1: %n keyword(s) from %2", "", int(table.keywords.size()))
              .arg(id)
              .arg(oneLineText(QFileInfo(m_settings.path).fileName(), escape));
    text += u'\n';
    // An export without a period gets no period line at all, whereas the list shows "-" for it.
    if (!table.period.from.isEmpty())
        text += tr("period: %1").arg(periodText(table.period)) + u'\n';
    QStringList columns;
    for (const ExportColumn &column : table.columns)
        columns.append(oneLineText(column.name, escape));
    text += tr("columns: %1").arg(columns.join(QStringLiteral(", "))) + u'\n';
    QStringList shownNames;
    for (const QString &name : std::as_const(names))
        shownNames.append(oneLineText(name, escape));
    text += (names.isEmpty() ? tr("names: none (no run's name is in its keywords; give --name)")
                             : tr("names: %1").arg(shownNames.join(QStringLiteral(", "))))
        + u'\n';
    return writeWholeOutput({}, text.toUtf8());
}

int ImportCommand::listImports()
{
    QList<ImportInfo> imports;
    SqliteStatus status;
    {
        // The block ends the life of history before anything is reported or written; only imports
        // and status outlive it.
        ImportHistory history;
        if (!openImportHistory(m_settings.databasePath, false, &history))
            return kUsageError;
        status = ImportStore(history.db()).list(&imports);
    }
    if (!status.ok()) {
        reportLine(tr("cannot read the imports of the history: %1").arg(status.message));
        return kUsageError;
    }
    const bool escape = Terminal::stdoutIsTerminal();
    const auto row = [](const QStringList &cells) {
        // Takes exactly six cells in the order of the headings. The file name is last and
        // unpadded, so a long one shifts no other column.
        return QStringList{alignedRight(cells[0], 6), alignedLeft(cells[1], 16),
            alignedLeft(cells[2], 23), alignedRight(cells[3], 8), alignedLeft(cells[4], 16),
            cells[5]}
            .join(QStringLiteral("  "));
    };
    QStringList lines{row({tr("import", "column heading"), tr("imported", "column heading"),
        tr("period", "column heading"), tr("keywords", "column heading"),
        tr("names", "column heading"), tr("file", "column heading")})};
    for (const ImportInfo &info : std::as_const(imports)) {
        QStringList names;
        for (const QString &name : info.names)
            names.append(oneLineText(name, escape));
        lines.append(row({QString::number(info.id),
            info.imported.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            periodText(info.period), QString::number(info.keywords),
            names.join(QStringLiteral(", ")), oneLineText(info.fileName, escape)}));
    }
    // With no imports the headings alone are written and the command succeeds, unlike the history
    // listing, which reports an empty result as an error.
    return writeWholeOutput({}, (lines.join(u'\n') + u'\n').toUtf8());
}

// An id that is not in the history is not a database failure: the status is fine and found stays
// false, so it is tested separately and gets its own message.
int ImportCommand::deleteImport()
{
    ImportHistory history;
    if (!openImportHistory(m_settings.databasePath, true, &history))
        return kUsageError;
    bool found = false;
    const SqliteStatus status = ImportStore(history.db()).remove(m_settings.deleteId, &found);
    if (!status.ok()) {
        reportLine(tr("cannot delete the import: %1").arg(status.message));
        return kUsageError;
    }
    if (!found) {
        reportLine(tr("there is no import %1 (see import --list)").arg(m_settings.deleteId));
        return kUsageError;
    }
    return writeWholeOutput(
        {}, (tr("deleted import %1").arg(m_settings.deleteId) + u'\n').toUtf8());
}

QList<QCommandLineOption> ImportCommand::options()
{
    const OptionTable table;
    return {table.name, table.sheet, table.list, table.remove, table.database, table.help};
}

QString ImportCommand::helpText()
{
    const OptionTable table;
    QCommandLineParser parser;
    table.addTo(parser);
    QString text = parser.helpText();
    // Only the first line is replaced, so the option descriptions made by the parser stay below
    // the command's own usage.
    text.replace(0, text.indexOf(u'\n'),
        ImportCommand::tr("Usage: %1 import FILE [--name NAME]... [--sheet NAME] | --list | "
                          "--delete ID")
            .arg(programName()));
    return text
        + ImportCommand::tr(R"TEXT(
Keeps the seller's own analytics export (the marketplace's search analysis saved
as .xlsx, .csv or .tsv, UTF-8 or GBK) in the history, to use with roots --data
and blue --data. The header is the first row holding a keyword column (搜索词,
关键词, 关键字, 词, 搜索关键词); title lines above it are skipped, and a period
such as 统计时间：2026-12-01 ~ 2026-12-30 is kept. Values are read as the pages
write them: 1,234; 12.34% (a share); 1.2万; a range 1,000-2,000 (its middle);
-, -- and blank are missing. A value that cannot be read is missing, never 0, and
said. A file that cannot be read, or has no keyword column, is refused and
nothing is kept. The same content imported twice is kept once.

Exit status: 0 done; 2 bad command line, a refused file, a history that cannot
be opened or written, or no such import; 4 the output could not be written.

Examples:
  %1 import 搜索分析.xlsx --name 连衣裙
  %1 import --list
  %1 roots 连衣裙 --data 1
)TEXT")
              .arg(programName());
}

} // namespace queyu
