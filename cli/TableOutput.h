#pragma once

#include "MinedKeywordWriter.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "RootWordWriter.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

namespace queyu {

// Reads the --format option of a table of root words into *format, or *workbook for "xlsx";
// false and error set to badFormat (a text taking the names and the value given) for another
// name. Leaves both as they are when the option is not given.
bool readRootWordFormat(const QCommandLineParser &parser, const QCommandLineOption &option,
    const QString &badFormat, RootWordFormat *format, bool *workbook, QString *error);

// A table command's --csv-safe, --csv-raw and --output (empty: standard output).
struct TableOutputOptions
{
    bool csvSafe = false;
    bool csvRaw = false;
    QString outputPath;
};

// Reads the options, checking that --csv-safe and --csv-raw go with the format (tableFormat: csv
// or tsv) and that --output can be written and names neither the history at databasePath nor
// one of inputs; nullopt and error set when one of them is wrong.
std::optional<TableOutputOptions> readTableOutputOptions(const QCommandLineParser &parser,
    const QCommandLineOption &csvSafe, const QCommandLineOption &csvRaw,
    const QCommandLineOption &output, bool tableFormat, const QString &databasePath,
    const QList<InputFile> &inputs, QString *error);

// What a table command needs before writing its text to --output: where the text goes, how the
// writer treats its cells there, and the bytes the output begins with.
struct TableOutputStart
{
    OutputTarget target;
    MinedKeywordWriterOptions
        options;      // formulas guarded as guard says, controls escaped on a terminal
    QByteArray start; // csvFileStart() for csv, else nothing
};

// The start of a table's output to outputPath (empty: standard output) in a csv format or not.
TableOutputStart tableOutputStart(const QString &outputPath, const FormulaGuard &guard, bool csv);

} // namespace queyu
