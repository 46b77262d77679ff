#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

struct OutputTarget;

// Helpers that every command uses to read its command line, so that all of them check values and
// word their errors alike.

// text in double quotes, as errors show a value.
QString quoted(const QString &text);

// A size limit as people read it: "64 KiB", "256 MiB", or in bytes when it is neither.
QString byteSizeText(qint64 bytes);

// The value of the whole-number option --option, checked against [min, max]; on a bad value,
// nullopt and error says what --option takes.
std::optional<int> intValue(
    const QString &option, const QString &text, int min, int max, QString *error);

// The arguments decoded from UTF-8; nullopt and error naming the first argument that is not
// UTF-8 text.
std::optional<QStringList> decodeArguments(const QList<QByteArray> &arguments, QString *error);

// Parses arguments with the options parser was given; false and error set to the parser's own
// text when they do not parse.
bool parseOptions(QCommandLineParser &parser, const QStringList &arguments, QString *error);

// The arguments decoded (decodeArguments()) and parsed (parseOptions()); false and error when
// either fails.
bool decodeAndParse(QCommandLineParser &parser, const QList<QByteArray> &arguments, QString *error);

// The file given to --database; nullopt and error when the value is empty.
std::optional<QString> databaseValue(const QString &value, QString *error);

// Reads the --database option into *databasePath when it is given (else leaves it as it is);
// false and error set when its value is empty (databaseValue()).
bool readDatabaseOption(const QCommandLineParser &parser, const QCommandLineOption &option,
    QString *databasePath, QString *error);

// Checks the path given to --output; empty when it can be written, else the error naming it.
QString outputPathProblem(const QString &path);

// Checks that --output does not name the history file at databasePath (empty: the default one)
// or one of its companions; empty when it does not, else the error saying so.
QString outputOverHistoryProblem(const QString &outputPath, const QString &databasePath);

// A file that a command reads: the option that named it (such as "--input") and its path.
struct InputFile
{
    QString option;
    QString path;
};

// Checks that --output does not name one of the files the run reads (inputs, and standard input
// when readsStdin), which the output would replace: the same file however it is reached (another
// spelling, a symbolic or a hard link). Empty when it names none, or names no regular file yet;
// else the error naming the input. Reads nothing from the files.
QString outputOverInputProblem(
    const QString &outputPath, const QList<InputFile> &inputs, bool readsStdin);

// The --format name of an Excel workbook ("xlsx"), which the table commands take beside their
// text formats.
QString workbookFormatName();

// Checks that an Excel workbook (--format xlsx) can go where --output says: a workbook is written
// whole into a file, never to a terminal or pipe. Empty when outputPath (empty: standard output)
// names a regular file or none yet, else the error with a hint.
QString workbookOutputProblem(const QString &outputPath);

// How a command writes csv and tsv cells that a spreadsheet would run as formulas (a ' before
// them, as the window's exports write them): --csv-safe always, --csv-raw never, and by default
// when the output is a regular file, which a spreadsheet may open; standard output, pipes and
// devices, which scripts read, get the text as it is.
struct FormulaGuard
{
    bool safe = false; // --csv-safe
    bool raw = false;  // --csv-raw

    // Whether cells are guarded when the output goes to target.
    bool guards(const OutputTarget &target) const;
};

// Checks --csv-safe and --csv-raw: empty when they may go with the command's format (tableFormat:
// csv or tsv), else the error saying why.
QString formulaGuardProblem(const FormulaGuard &guard, bool tableFormat);

// The help texts of --csv-safe and --csv-raw, alike in every command.
QString csvSafeHelp();
QString csvRawHelp();
// A paragraph of help on what csv and tsv files get, for the commands' help texts.
QString spreadsheetFileHelp();

// What a csv file begins with when it goes to target: the UTF-8 byte-order mark for a regular
// file, so that Excel and WPS read it as UTF-8, as the window's csv exports have it; nothing for
// standard output, pipes and devices, whose readers take UTF-8 without one.
QByteArray csvFileStart(const OutputTarget &target);

} // namespace queyu
