#pragma once

#include <QByteArray>
#include <QString>

namespace queyu {

class OutputSink;
struct OutputTarget;

// What every command of queyuxingpan-cli says on standard error, and how it ends.

// Exit statuses that every command shares.
inline constexpr int kUsageError = 2;   // bad command line or input; nothing was done
inline constexpr int kOutputFailed = 4; // the output could not be written
inline constexpr int kBrokenPipe = 141; // 128 + SIGPIPE: the reader went away (| head); quiet

QString programName();

// A line on standard error, prefixed with the program's name; line breaks, and on a terminal
// every other control character, are shown escaped, so the line cannot steer the terminal.
void reportLine(const QString &text);

// Reports reason and the hint to --help (of command, when given); returns kUsageError.
int usageError(const QString &reason, const QString &command = {});

// "cannot write to ...: why", for a sink that failed.
QString outputProblem(const OutputSink &sink);

// Says where the rows went when a command has written them to a regular file (--output path):
// "wrote 230 rows to 保温杯.csv". Says nothing when target is standard output, a pipe or a device,
// where the rows themselves show.
void reportRowsWritten(const OutputTarget &target, const QString &path, qsizetype rows);

// Writes bytes to --output path (empty: standard output) as OutputSink does, whole. Returns 0,
// kBrokenPipe (quietly) or kOutputFailed after reporting why. With rows (>= 0), the number of
// rows the bytes hold is then said as reportRowsWritten() says it.
int writeWholeOutput(const QString &path, const QByteArray &bytes, qsizetype rows = -1);

} // namespace queyu
