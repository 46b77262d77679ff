/*
 * Puts the program's messages on standard error and turns failed output into exit statuses. Text
 * passes through reportLine(), which prefixes the program's name and has shownOnStderr() escape
 * the rest, so the functions that build messages can insert paths and error texts as they are.
 * writeWholeOutput() combines the pieces: it opens a sink, writes, finishes, and reports the
 * outcome by the same route.
 */
#include "Messages.h"

#include "OutputSink.h"
#include "Terminal.h"

#include <QCoreApplication>
#include <QDir>

#include <climits>

namespace queyu {

namespace {
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(Messages)
};
} // namespace

QString programName()
{
    return QCoreApplication::applicationName();
}

// The text with line breaks, and on a terminal every other control character, escaped, so that a
// message stays one line and cannot steer the terminal; lone surrogates become U+FFFD, as in the
// output.
static QString shownOnStderr(const QString &text)
{
    const bool terminal = Terminal::stderrIsTerminal();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // A valid pair is copied whole and ++i steps over its second half, so the next branch sees
        // only halves without a partner.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (u == '\n') {
            out += u"\\n";
        } else if (u == '\r') {
            out += u"\\r";
        } else if (terminal && ((u < 0x20 && u != '\t') || (u >= 0x7F && u <= 0x9F))) {
            // Padding to two digits gives a bell (7) as \x07 and an escape (27) as \x1B; tabs stay
            // as they are.
            out += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += c;
        }
    }
    return out;
}

void reportLine(const QString &text)
{
    // The closing line break is added after the escaping, or it would be escaped with the rest.
    Terminal::writeStderr(
        (programName() + QStringLiteral(": ") + shownOnStderr(text) + u'\n').toUtf8());
}

int usageError(const QString &reason, const QString &command)
{
    reportLine(reason);
    const QString program = command.isEmpty() ? programName() : programName() + u' ' + command;
    reportLine(Tr::tr("try \"%1 --help\" for more information").arg(program));
    return kUsageError;
}

QString outputProblem(const OutputSink &sink)
{
    return Tr::tr("cannot write to %1: %2")
        .arg(sink.isStandardOutput() ? sink.displayName() : u'"' + sink.displayName() + u'"',
            sink.errorString());
}

void reportRowsWritten(const OutputTarget &target, const QString &path, qsizetype rows)
{
    if (target.kind != OutputTarget::Kind::File)
        return;
    // tr() takes its count as an int, so a larger number of rows is shown as INT_MAX instead of
    // wrapping.
    reportLine(Tr::tr("wrote %n rows to %1", nullptr, int(qMin<qsizetype>(rows, INT_MAX)))
                   .arg(QDir::toNativeSeparators(path)));
}

int writeWholeOutput(const QString &path, const QByteArray &bytes, qsizetype rows)
{
    const OutputTarget target = inspectOutput(path);
    OutputSink sink(target);
    // finish() belongs to the test: the output counts as written only once that has succeeded too.
    if (sink.open() && sink.write(bytes) && sink.finish()) {
        if (rows >= 0)
            reportRowsWritten(target, path, rows);
        return 0;
    }
    if (sink.isBrokenPipe())
        return kBrokenPipe;
    reportLine(outputProblem(sink));
    return kOutputFailed;
}

} // namespace queyu
