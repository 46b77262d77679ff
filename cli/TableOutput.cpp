/*
 * Turns a table command's output options into checked values, and those into what the writer
 * needs. The two readers report a problem through *error before any output is begun;
 * tableOutputStart() then inspects the target and derives from it the cell handling and the
 * opening bytes.
 */
#include "TableOutput.h"

#include "Messages.h"
#include "Terminal.h"

namespace queyu {

bool readRootWordFormat(const QCommandLineParser &parser, const QCommandLineOption &option,
    const QString &badFormat, RootWordFormat *format, bool *workbook, QString *error)
{
    if (!parser.isSet(option))
        return true;
    const QString name = parser.value(option);
    const auto named = rootWordFormatFromName(name);
    *workbook = name == workbookFormatName();
    // On failure *format is left alone. When only the workbook name matches, *format becomes Text,
    // so a caller has to look at *workbook first.
    if (!named && !*workbook) {
        *error = badFormat.arg(
            (rootWordFormatNames() << workbookFormatName()).join(QStringLiteral(", ")),
            quoted(name));
        return false;
    }
    *format = named.value_or(RootWordFormat::Text);
    return true;
}

std::optional<TableOutputOptions> readTableOutputOptions(const QCommandLineParser &parser,
    const QCommandLineOption &csvSafe, const QCommandLineOption &csvRaw,
    const QCommandLineOption &output, bool tableFormat, const QString &databasePath,
    const QList<InputFile> &inputs, QString *error)
{
    TableOutputOptions options;
    options.csvSafe = parser.isSet(csvSafe);
    options.csvRaw = parser.isSet(csvRaw);
    *error = formulaGuardProblem({options.csvSafe, options.csvRaw}, tableFormat);
    // Each check answers with a text, empty for no problem, so *error is overwritten even on
    // success and then ends empty.
    if (!error->isEmpty())
        return std::nullopt;
    // Without the option outputPath stays empty, meaning standard output, and no path is checked.
    if (parser.isSet(output)) {
        *error = outputPathProblem(parser.value(output));
        if (!error->isEmpty())
            return std::nullopt;
        options.outputPath = parser.value(output);
        *error = outputOverHistoryProblem(options.outputPath, databasePath);
        // Runs only when the history check found nothing; otherwise its answer would replace the
        // first problem.
        if (error->isEmpty())
            *error = outputOverInputProblem(options.outputPath, inputs, false);
        if (!error->isEmpty())
            return std::nullopt;
    }
    return options;
}

TableOutputStart tableOutputStart(const QString &outputPath, const FormulaGuard &guard, bool csv)
{
    TableOutputStart output;
    output.target = inspectOutput(outputPath);
    // Needs the target inspected above, since whether formulas are guarded depends on where the
    // text goes.
    output.options.guardFormulas = guard.guards(output.target);
    // A terminal on standard output does not matter when a path is given: the cells going to that
    // file keep their control characters unescaped.
    output.options.escapeControls = outputPath.isEmpty() && Terminal::stdoutIsTerminal();
    if (csv)
        output.start = csvFileStart(output.target);
    return output;
}

} // namespace queyu
