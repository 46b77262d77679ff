#include "MineCommand.h"

#include "BuildSettings.h"
#include "KeywordMiner.h"
#include "OutputSink.h"
#include "ProgressLine.h"
#include "RequestAddress.h"
#include "RunnerQuerySource.h"
#include "SignalWatcher.h"
#include "Terminal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

using namespace queyu;

namespace {

constexpr std::chrono::milliseconds kProgressRedraw{100};

// What 128 + SIGPIPE would give: the reader of standard output went away (| head). Quiet.
constexpr int kBrokenPipe = 141;

QString programName()
{
    return QCoreApplication::applicationName();
}

// The text with line breaks, and on a terminal every other control character, escaped, so that a
// message stays one line and cannot steer the terminal; lone surrogates become U+FFFD, as in the
// output.
QString shownOnStderr(const QString &text)
{
    const bool terminal = Terminal::stderrIsTerminal();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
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
            out += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        } else {
            out += c;
        }
    }
    return out;
}

QString outputProblem(const OutputSink &sink)
{
    return QStringLiteral("cannot write to %1: %2")
        .arg(sink.displayName() == u"standard output" ? sink.displayName()
                                                      : u'"' + sink.displayName() + u'"',
            sink.errorString());
}

} // namespace

MineCommand::MineCommand(const MineSettings &settings)
    : m_settings(settings)
{ }

int MineCommand::execute()
{
    switch (m_settings.action) {
    case MineSettings::Action::Help:
    case MineSettings::Action::Version: {
        const QString text = m_settings.action == MineSettings::Action::Help
            ? mineHelpText(programName())
            : programName() + u' ' + QString::fromLatin1(kProgramVersion) + u'\n';
        OutputSink out(inspectOutput({}));
        if (out.write(text.toUtf8()))
            return AllAnswered;
        if (out.isBrokenPipe())
            return kBrokenPipe;
        report(outputProblem(out));
        return OutputFailed;
    }
    case MineSettings::Action::PrintUrl:
        return printAddresses();
    case MineSettings::Action::Mine:
        break;
    }
    return mine();
}

int MineCommand::usageError(const QString &reason)
{
    report(reason);
    report(QStringLiteral("try \"%1 --help\" for more information").arg(programName()));
    return UsageError;
}

void MineCommand::report(const QString &text)
{
    Terminal::writeStderr(
        (programName() + QStringLiteral(": ") + shownOnStderr(text) + u'\n').toUtf8());
}

int MineCommand::printAddresses()
{
    bool cut = false;
    QByteArray out;
    for (const MinedQuery &query : KeywordMiner::planFirstLevel(m_settings.mining, &cut))
        out += buildRequestAddress(query.query, m_settings.query.host) + '\n';
    OutputSink sink(inspectOutput(m_settings.outputPath));
    if (!sink.open() || !sink.write(out) || !sink.finish()) {
        if (sink.isBrokenPipe())
            return kBrokenPipe;
        report(outputProblem(sink));
        return OutputFailed;
    }
    if (cut)
        report(QStringLiteral("--max-queries %1 reached; the addresses of the queries planned "
                              "beyond it are not listed")
                   .arg(m_settings.mining.maxQueries));
    return AllAnswered;
}

int MineCommand::mine()
{
    const OutputTarget target = inspectOutput(m_settings.outputPath);
    OutputSink sink(target);
    // A regular file gets its temporary copy at open(), so the signals are caught before it; a
    // device or FIFO may block in open() until a reader comes, so they are caught after it, and a
    // signal while it waits ends the program at once, which leaves nothing behind.
    std::unique_ptr<SignalWatcher> watcher;
    if (target.kind == OutputTarget::Kind::File)
        watcher = std::make_unique<SignalWatcher>();
    if (!sink.open()) {
        report(outputProblem(sink));
        return OutputFailed;
    }
    if (!watcher)
        watcher = std::make_unique<SignalWatcher>();

    MinedKeywordWriterOptions writerOptions;
    writerOptions.guardFormulas = m_settings.csvSafe;
    writerOptions.escapeControls = sink.isTerminal();
    MinedKeywordWriter writer(m_settings.format, writerOptions);
    ProgressLine progress(m_settings.progress);
    RunnerQuerySource source(m_settings.query);
    KeywordMiner miner(m_settings.mining, &source);
    QEventLoop loop;

    enum class Stop { None, OutputFailed, Interrupted };
    Stop stop = Stop::None;
    // Ends the run at once: the queries in flight are cancelled, nothing more is sent, and the
    // rows the miner still reports are not written.
    const auto halt = [&](Stop why) {
        if (stop == Stop::None)
            stop = why;
        miner.stop();
        loop.quit();
    };
    const auto emitOutput = [&](const QByteArray &bytes) {
        if (stop != Stop::None || bytes.isEmpty())
            return;
        if (sink.sharesTerminal())
            progress.clear();
        if (!sink.write(bytes))
            halt(Stop::OutputFailed);
    };

    QObject::connect(watcher.get(), &SignalWatcher::interrupted, [&] { halt(Stop::Interrupted); });
    QObject::connect(&miner, &KeywordMiner::keywordsFound,
        [&](const MinedKeywordList &rows) { emitOutput(writer.write(rows)); });
    QObject::connect(&miner, &KeywordMiner::queryFailed,
        [&](const MinedQuery &query, const QueryResult &result) {
            if (stop != Stop::None)
                return;
            QString text = QStringLiteral("query \"%1\" failed: %2")
                               .arg(query.query, failureName(result.failure));
            if (!result.message.isEmpty())
                text += QStringLiteral(": ") + result.message;
            progress.clear();
            report(text);
        });
    QTimer redraw;
    redraw.setInterval(kProgressRedraw);
    QObject::connect(&redraw, &QTimer::timeout, [&] { progress.show(miner.progress()); });
    QObject::connect(&miner, &KeywordMiner::finished, &loop, &QEventLoop::quit);

    emitOutput(writer.begin());
    if (stop == Stop::None) {
        miner.start();
        progress.show(miner.progress());
        if (m_settings.progress)
            redraw.start();
        loop.exec();
        redraw.stop();
    }
    if (stop == Stop::None)
        emitOutput(writer.end());

    switch (stop) {
    case Stop::Interrupted:
        progress.clear();
        sink.discard();
        return Interrupted;
    case Stop::OutputFailed:
        progress.clear();
        sink.discard();
        if (sink.isBrokenPipe())
            return kBrokenPipe;
        report(outputProblem(sink)
            + QStringLiteral("; stopped after %1 of %2 queries")
                  .arg(miner.progress().done)
                  .arg(miner.progress().planned));
        return OutputFailed;
    case Stop::None:
        break;
    }

    const MiningProgress done = miner.progress();
    progress.finish(done);
    if (done.skipped > 0)
        report(QStringLiteral("--max-queries %1 reached; the queries planned beyond it were not "
                              "sent")
                   .arg(m_settings.mining.maxQueries));

    if (miner.isBlocked())
        report(QStringLiteral("the service is refusing queries; stopped after %1; try again later")
                   .arg(done.done));
    const int exitCode = miner.isBlocked() ? Refused
        : done.failed == 0                 ? AllAnswered
        : done.answered == 0               ? AllFailed
                                           : SomeFailed;
    // A file is replaced only by answers: with none, it keeps what it held.
    if (done.answered == 0 && done.failed > 0 && target.kind == OutputTarget::Kind::File) {
        sink.discard();
        report(QStringLiteral("every query failed; \"%1\" was left as it was")
                   .arg(m_settings.outputPath));
        return exitCode;
    }
    if (!sink.finish()) {
        report(outputProblem(sink));
        return OutputFailed;
    }
    return exitCode;
}
