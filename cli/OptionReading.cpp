/*
 * Turns raw argument bytes into checked values and finds outputs that a run must not write to.
 * Arguments pass through decodeArguments() and then parseOptions(); the values are taken from the
 * parser after that. Functions that read a value report a bad one through *error, while those
 * named Problem return the message itself, empty when there is nothing to object to. Questions
 * about paths go to inspectOutput(), FileIdentity and HistoryFile, and no state is kept between
 * calls.
 */
#include "OptionReading.h"

#include "FileIdentity.h"
#include "HistoryFile.h"
#include "OutputSink.h"

#include <QDir>

#include <QCoreApplication>
#include <QStringDecoder>

namespace queyu {

namespace {
struct Tr
{
    // Translations are looked up under this context name, so changing it loses them.
    Q_DECLARE_TR_FUNCTIONS(OptionReading)
};
} // namespace

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString byteSizeText(qint64 bytes)
{
    constexpr qint64 kKiB = 1024;
    // The larger unit goes first, since a multiple of 1 MiB is also one of 1 KiB: 2097152 gives "2
    // MiB", 1572864 gives "1536 KiB" and 1500 stays in bytes. Zero divides evenly by both, so it
    // is kept out by the > 0.
    if (bytes > 0 && bytes % (kKiB * kKiB) == 0)
        return Tr::tr("%1 MiB").arg(bytes / (kKiB * kKiB));
    if (bytes > 0 && bytes % kKiB == 0)
        return Tr::tr("%1 KiB").arg(bytes / kKiB);
    return Tr::tr("%n byte(s)", nullptr, int(bytes));
}

std::optional<int> intValue(
    const QString &option, const QString &text, int min, int max, QString *error)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // ok is also false for empty text and for a number too large for int, so these get the same
    // message as one out of range.
    if (!ok || value < min || value > max) {
        *error = Tr::tr("--%1 takes a whole number from %2 to %3, not %4")
                     .arg(option)
                     .arg(min)
                     .arg(max)
                     .arg(quoted(text));
        return std::nullopt;
    }
    return value;
}

bool parseOptions(QCommandLineParser &parser, const QStringList &arguments, QString *error)
{
    // parse() only reports a failure, where process() would end the program, so the caller decides
    // how to show the error.
    if (parser.parse(arguments))
        return true;
    *error = parser.errorText();
    return false;
}

bool decodeAndParse(QCommandLineParser &parser, const QList<QByteArray> &arguments, QString *error)
{
    const std::optional<QStringList> decoded = decodeArguments(arguments, error);
    return decoded && parseOptions(parser, *decoded, error);
}

std::optional<QString> databaseValue(const QString &value, QString *error)
{
    if (value.isEmpty()) {
        *error = Tr::tr("--database takes a file name, not an empty text");
        return std::nullopt;
    }
    return value;
}

bool readDatabaseOption(const QCommandLineParser &parser, const QCommandLineOption &option,
    QString *databasePath, QString *error)
{
    if (!parser.isSet(option))
        return true;
    // value() gives the last of several --database options, so an empty one before it goes
    // unnoticed.
    const std::optional<QString> database = databaseValue(parser.value(option), error);
    if (!database)
        return false;
    *databasePath = *database;
    return true;
}

std::optional<QStringList> decodeArguments(const QList<QByteArray> &arguments, QString *error)
{
    QStringList decoded;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Stateless makes a sequence cut off at the end of an argument an error at once, instead
        // of being held for more input.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(arguments[i]);
        // The parser takes element 0 as the program name, so i already numbers the first real
        // argument 1. The text shown has replacement characters where the bytes were bad.
        if (decoder.hasError()) {
            *error = Tr::tr("argument %1 (%2) is not UTF-8 text").arg(i).arg(quoted(text));
            return std::nullopt;
        }
        decoded.append(std::move(text));
    }
    return decoded;
}

QString outputPathProblem(const QString &path)
{
    if (path.isEmpty())
        return Tr::tr("--output takes a file name, not an empty text");
    const OutputTarget target = inspectOutput(path);
    if (!target.problem.isEmpty())
        return Tr::tr("cannot write output file %1: %2").arg(quoted(path), target.problem);
    return {};
}

QString outputOverHistoryProblem(const QString &outputPath, const QString &databasePath)
{
    // The default is resolved here, so that an output naming the default history file is caught
    // without --database too.
    const QString history
        = databasePath.isEmpty() ? queyu::HistoryFile::defaultPath() : databasePath;
    if (outputPath.isEmpty() || !queyu::HistoryFile::isHistoryOrCompanion(outputPath, history))
        return {};
    return Tr::tr("--output %1 is the history file %2 (or one of its companions); writing there "
                  "would destroy the history")
        .arg(quoted(outputPath), quoted(QDir::toNativeSeparators(history)));
}

QString outputOverInputProblem(
    const QString &outputPath, const QList<InputFile> &inputs, bool readsStdin)
{
    const std::optional<FileIdentity> output
        = outputPath.isEmpty() ? std::nullopt : FileIdentity::ofPath(outputPath);
    // Must stay ahead of the comparisons: two empty optionals are equal, so an output that does
    // not exist yet would match an input that does not exist either.
    if (!output)
        return {};
    for (const InputFile &input : inputs) {
        if (FileIdentity::ofPath(input.path) == output)
            return Tr::tr("--output %1 is the file that %2 reads (%3); writing there would "
                          "replace an input of this run")
                .arg(
                    quoted(outputPath), input.option, quoted(QDir::toNativeSeparators(input.path)));
    }
    // With "< names.txt --output names.txt" no option names the input, so only the identity of the
    // open standard input gives it away.
    if (readsStdin && FileIdentity::ofStandardInput() == output)
        return Tr::tr("--output %1 is the file on standard input; writing there would replace "
                      "an input of this run")
            .arg(quoted(outputPath));
    return {};
}

QString workbookFormatName()
{
    // The messages of workbookOutputProblem() spell this name out themselves, so a change here has
    // to be made there too.
    return QStringLiteral("xlsx");
}

QString workbookOutputProblem(const QString &outputPath)
{
    if (outputPath.isEmpty())
        return Tr::tr("--format xlsx writes an Excel workbook, which needs a file: add "
                      "--output FILE.xlsx");
    // Kind::File also covers a name where nothing exists yet, so a new file passes. Only the kind
    // counts here; what else is wrong with the path is for outputPathProblem() to tell.
    if (inspectOutput(outputPath).kind != OutputTarget::Kind::File)
        return Tr::tr("--format xlsx writes an Excel workbook, which needs a regular "
                      "file, and %1 is not one: name a file with --output")
            .arg(quoted(outputPath));
    return {};
}

bool FormulaGuard::guards(const OutputTarget &target) const
{
    // With neither flag a regular file is guarded and a stream is not. safe would win over raw,
    // but formulaGuardProblem() refuses the two together.
    return safe || (!raw && target.kind == OutputTarget::Kind::File);
}

QString formulaGuardProblem(const FormulaGuard &guard, bool tableFormat)
{
    // Tested before the format, so that both flags with a format other than csv or tsv are
    // reported as contradicting each other.
    if (guard.safe && guard.raw)
        return Tr::tr("--csv-safe and --csv-raw contradict each other");
    if (guard.safe && !tableFormat)
        return Tr::tr("--csv-safe applies to --format csv or tsv only");
    if (guard.raw && !tableFormat)
        return Tr::tr("--csv-raw applies to --format csv or tsv only");
    return {};
}

// This text, csvRawHelp() and spreadsheetFileHelp() put the rule of FormulaGuard::guards() into
// words and have to change with it.
QString csvSafeHelp()
{
    return Tr::tr("With --format csv or tsv: write a ' before a cell that starts with =, +, -, "
                  "@, tab or CR (numbers aside), so that a spreadsheet cannot take it for a "
                  "formula, also on standard output (a file gets it without asking).");
}

QString csvRawHelp()
{
    return Tr::tr("With --format csv or tsv: write every cell as it is, also into a file, "
                  "where cells that a spreadsheet would take for a formula otherwise get a ' "
                  "before them.");
}

QString spreadsheetFileHelp()
{
    return Tr::tr("In a csv or tsv file (--output, a regular file) a cell that starts with =, +,\n"
                  "-, @, tab or CR (numbers aside) gets a ' before it, against spreadsheet\n"
                  "formulas (--csv-raw: as it is; --csv-safe: on standard output too), and a csv\n"
                  "file starts with a UTF-8 byte-order mark, for Excel and WPS.\n");
}

QByteArray csvFileStart(const OutputTarget &target)
{
    // OutputSink replaces a regular file and does not append to it, so the mark cannot end up in
    // the middle of older rows.
    return target.kind == OutputTarget::Kind::File ? QByteArray("\xEF\xBB\xBF") : QByteArray();
}

} // namespace queyu
