#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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

// Checks the path given to --output; empty when it can be written, else the error naming it.
QString outputPathProblem(const QString &path);

// Checks that --output does not name the history file at databasePath (empty: the default one)
// or one of its companions; empty when it does not, else the error saying so.
QString outputOverHistoryProblem(const QString &outputPath, const QString &databasePath);

// The --format name of an Excel workbook ("xlsx"), which the table commands take beside their
// text formats.
QString workbookFormatName();

// Checks that an Excel workbook (--format xlsx) can go where --output says: a workbook is written
// whole into a file, never to a terminal or pipe. Empty when outputPath (empty: standard output)
// names a regular file or none yet, else the error with a hint.
QString workbookOutputProblem(const QString &outputPath);
