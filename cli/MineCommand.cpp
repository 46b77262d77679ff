/*
 * Carries out one mining command from settings already read: prints help or the version, lists
 * request addresses, or mines and writes the keywords. For mining, openHistory() supplies a
 * recorder and the answers of a resumed run, and mine() wires a KeywordMiner to the output, the
 * history, the progress line and the signals, then waits in a local event loop. Results arrive as
 * signals; an interruption or a failed write goes through halt(), which keeps the first reason in
 * stop. After the loop, stop and the miner's counts decide what becomes of the output, the
 * recorded status and the exit status.
 */
#include "MineCommand.h"

#include "BuildSettings.h"
#include "HistoryStore.h"
#include "KeywordMiner.h"
#include "KeywordTableXlsx.h"
#include "Messages.h"
#include "MineOptionTable.h"
#include "MiningDigest.h"
#include "OptionReading.h"
#include "OutputSink.h"
#include "ProgressLine.h"
#include "RequestAddress.h"
#include "RunRecorder.h"
#include "RunResumption.h"
#include "RunSelector.h"
#include "RunnerQuerySource.h"
#include "SignalWatcher.h"
#include "Terminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace queyu {

namespace {

constexpr std::chrono::milliseconds kProgressRedraw{100};
constexpr std::chrono::milliseconds kOutputFlush{100};

QString localTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Why --resume finds nothing to continue, and what there is instead; a history that cannot
// be read says that instead.
QString nothingToResume(HistoryReader &reader, const QStringList &names, const QString &digest)
{
    const std::optional<RunInfo> last = RunSelector(reader).latestOf(names, RunKind::Mining);
    // No run and a failed read can both leave last empty, so the error is looked at first;
    // otherwise an unreadable history would be described as one without runs.
    if (!reader.lastError().isEmpty())
        return reader.lastError();
    if (!last)
        return MineCommand::tr("no interrupted run with these names and options to resume; there "
                               "is no run of these names in %1")
            .arg(quoted(QDir::toNativeSeparators(reader.path())));
    // An equal digest means the last run had these same options but is not one to continue, so its
    // status is given; a different digest means the options are what stands in the way.
    if (last->digest == digest)
        return MineCommand::tr("no interrupted run with these names and options to resume; the "
                               "last one, run %1 of %2, is %3")
            .arg(last->id)
            .arg(localTime(last->started), runStatusText(last->status));
    return MineCommand::tr("no interrupted run with these names and options to resume; the last "
                           "one was run %1 of %2 (%3) with other options")
        .arg(last->id)
        .arg(localTime(last->started), runStatusText(last->status));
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
    case MineSettings::Action::Mine:
        break;
    }
    for (const QString &notice : m_settings.notices)
        report(notice);
    if (m_settings.action == MineSettings::Action::PrintUrl)
        return printAddresses();
    return mine();
}

int MineCommand::usageError(const QString &reason)
{
    // The qualified name reaches the free function; without it this method would call itself.
    return queyu::usageError(reason);
}

void MineCommand::report(const QString &text)
{
    reportLine(text);
}

int MineCommand::printAddresses()
{
    bool cut = false;
    QByteArray out;
    // cut tells whether --max-queries left queries out, which is said only after the addresses
    // have been written.
    const QList<MinedQuery> planned = KeywordMiner::planFirstLevel(m_settings.mining, &cut);
    for (const MinedQuery &query : planned)
        out += buildRequestAddress(query.query, m_settings.query.host) + '\n';
    const int written = writeWholeOutput(m_settings.outputPath, out, planned.size());
    if (written != 0)
        return written;
    if (cut)
        report(tr("--max-queries %1 reached; the addresses of the queries planned beyond it are "
                  "not listed")
                   .arg(m_settings.mining.maxQueries));
    return AllAnswered;
}

// Comes back in one of three states: empty when recording is off, with error set when mining must
// not start, or with a recorder whose run has begun. priorAnswers is filled only when resuming.
// mine() tests error alone, so a failure here has to set it.
MineCommand::History MineCommand::openHistory()
{
    History history;
    if (!m_settings.record)
        return history;
    const QString path
        = m_settings.databasePath.isEmpty() ? HistoryFile::defaultPath() : m_settings.databasePath;
    QString error;
    history.store = HistoryStore::open(path, &error);
    if (!history.store) {
        history.error = tr("%1; --no-history mines without recording").arg(error);
        return history;
    }
    HistoryReader &reader = history.store->reader();
    qint64 resumed = 0;
    if (m_settings.resume) {
        const QString digest = miningDigest(m_settings.mining, m_settings.query);
        std::optional<RunResumption> resumption = findRunToResume(reader, digest);
        if (!resumption) {
            // Having no run to resume may mean a failed read or a true absence; only the second is
            // explained through nothingToResume().
            history.error = reader.lastError().isEmpty()
                ? nothingToResume(reader, m_settings.mining.names, digest)
                : reader.lastError();
            return history;
        }
        history.priorAnswers = std::move(resumption->priorAnswers);
        resumed = resumption->run.id;
    }
    history.recorder = std::make_unique<RunRecorder>(path);
    if (!history.recorder->begin(m_settings.mining, m_settings.query, resumed)) {
        history.error = history.recorder->error();
        // The hint is given only when no run was begun and none is being resumed: --resume needs
        // the history, so mining without it would not help there.
        if (history.recorder->runId() == 0 && resumed == 0)
            history.error = tr("%1; --no-history mines without recording").arg(history.error);
        history.recorder.reset();
    }
    return history;
}

// The connected lambdas capture locals of this method by reference, so those have to outlive the
// event loop; the timers are stopped as soon as it returns.
int MineCommand::mine()
{
    // The history is opened first: when it refuses, nothing has been sent or written.
    History history = openHistory();
    if (!history.error.isEmpty()) {
        report(history.error);
        return UsageError;
    }
    RunRecorder *const recorder = history.recorder.get();
    m_runId = recorder ? recorder->runId() : 0;
    // Each return below is preceded by one call to this with the status to record; a new way out
    // needs one too, or the run is never told that it ended. Without a recorder it does nothing.
    const auto endRecording = [&](RunStatus status) {
        if (recorder)
            recorder->end(status);
    };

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
        endRecording(RunStatus::OutputFailed);
        return OutputFailed;
    }
    if (!watcher)
        watcher = std::make_unique<SignalWatcher>();

    MinedKeywordWriterOptions writerOptions;
    writerOptions.guardFormulas
        = FormulaGuard{m_settings.csvSafe, m_settings.csvRaw}.guards(target);
    writerOptions.escapeControls = sink.isTerminal();
    MinedKeywordWriter writer(m_settings.format, writerOptions);
    ProgressLine progress(m_settings.progress);
    // Nothing keeps a whole answer: a large reply's keywords are made a slice at a time as they
    // are written, rather than all at once on the reading thread, and the history takes them
    // from the reply's bytes.
    QueryOptions queryOptions = m_settings.query;
    queryOptions.keepLargeRepliesPending = true;
    RunnerQuerySource source(queryOptions);
    KeywordMiner miner(m_settings.mining, &source);
    // Handed over before start(), so that a resumed run has the earlier answers from the
    // beginning.
    miner.setPriorAnswers(std::move(history.priorAnswers));
    QEventLoop loop;
    if (recorder) {
        recorder->attach(&miner);
        QObject::connect(recorder, &RunRecorder::writeFailed, [&](const QString &why) {
            progress.clear();
            report(
                tr("cannot record the run in the history any more: %1; mining goes on").arg(why));
        });
    }

    enum class Stop { None, OutputFailed, Interrupted };
    Stop stop = Stop::None;
    // Ends the run at once: the queries in flight are cancelled, nothing more is sent, and the
    // rows the miner still reports are not written. The loop goes on until the miner has
    // reported the queries answered already, so that the history keeps them.
    const auto halt = [&](Stop why) {
        // The first reason wins: an output error after an interruption leaves the run Interrupted.
        if (stop == Stop::None)
            stop = why;
        miner.stop();
        // A miner that is not running may have no finished() left to send, so the loop is ended
        // here.
        if (!miner.isRunning())
            loop.quit();
    };
    const auto emitOutput = [&](const QByteArray &bytes) {
        if (stop != Stop::None || bytes.isEmpty() || m_settings.historyOnly)
            return;
        // Rows and progress line share the screen here, so the line is wiped first; otherwise the
        // rows would run into it.
        if (sink.sharesTerminal())
            progress.clear();
        // A failed write is not returned but kept in stop, so code that calls this must look at
        // stop before it goes on.
        if (!sink.write(bytes))
            halt(Stop::OutputFailed);
    };

    QObject::connect(watcher.get(), &SignalWatcher::interrupted, [&] { halt(Stop::Interrupted); });
    // A workbook is made whole once the run has ended: its rows wait until then.
    MinedKeywordList workbookRows;
    qsizetype rowsWritten = 0;
    QObject::connect(&miner, &KeywordMiner::keywordsFound, [&](const MinedKeywordList &rows) {
        if (stop != Stop::None)
            return;
        if (!m_settings.workbook)
            emitOutput(writer.write(rows));
        else
            workbookRows += rows;
        rowsWritten += rows.size();
    });
    QObject::connect(&miner, &KeywordMiner::queryFailed,
        [&](const MinedQuery &query, const QueryResult &result) {
            // Once the run is being ended, failures are no longer shown, so they cannot bury the
            // reason for the end.
            if (stop != Stop::None)
                return;
            const QString text = result.message.isEmpty()
                ? tr("query \"%1\" failed: %2").arg(query.query, failureText(result.failure))
                : tr("query \"%1\" failed: %2: %3")
                      .arg(query.query, failureText(result.failure), result.message);
            progress.clear();
            report(text);
        });
    // Rows held back by the sink reach a pipe or file within this long.
    QTimer flush;
    flush.setInterval(kOutputFlush);
    QObject::connect(&flush, &QTimer::timeout, [&] {
        if (stop == Stop::None && !sink.flush())
            halt(Stop::OutputFailed);
    });
    QTimer redraw;
    redraw.setInterval(kProgressRedraw);
    QObject::connect(&redraw, &QTimer::timeout,
        [&] { progress.show(miner.progress(), miner.pace(), miner.serviceWait()); });
    // This is what ends loop.exec() in a normal run; halt() relies on it as well while the miner
    // is still winding down.
    QObject::connect(&miner, &KeywordMiner::finished, &loop, &QEventLoop::quit);

    // The header is passed on at once: an output that cannot take it stops the run before a
    // query is sent.
    emitOutput((m_settings.format == MinedKeywordFormat::Csv ? csvFileStart(target) : QByteArray())
        + writer.begin());
    if (stop == Stop::None && !sink.flush())
        halt(Stop::OutputFailed);
    // If the header could not be written, the miner is never started and control goes on to the
    // switch below, with no query sent.
    if (stop == Stop::None) {
        miner.start();
        progress.show(miner.progress(), miner.pace());
        if (m_settings.progress)
            redraw.start();
        flush.start();
        loop.exec();
        flush.stop();
        redraw.stop();
    }
    // The workbook is built here, once all rows are in. Writing it can still fail, and
    // emitOutput() then sets stop, which is why the switch has to come after this step. A workbook
    // that cannot be built has its own way out, because the reason is then in why and not in the
    // sink.
    if (stop == Stop::None && m_settings.workbook) {
        QString why;
        if (const std::optional<QByteArray> workbook = keywordTableXlsx(workbookRows, &why)) {
            emitOutput(*workbook);
        } else {
            progress.clear();
            sink.discard();
            endRecording(RunStatus::OutputFailed);
            report(tr("cannot write the workbook %1: %2").arg(quoted(m_settings.outputPath), why));
            return OutputFailed;
        }
    } else if (stop == Stop::None) {
        emitOutput(writer.end());
    }

    switch (stop) {
    case Stop::Interrupted:
        progress.clear();
        // discard() takes the place of finish() here, so the rows of a run cut short do not
        // replace a file that was there before.
        sink.discard();
        endRecording(RunStatus::Interrupted);
        // Without a recorder there is no run to resume, so nothing is said.
        if (recorder)
            report(tr("interrupted; run the same command with --resume to continue run %1")
                       .arg(recorder->runId()));
        return Interrupted;
    case Stop::OutputFailed:
        progress.clear();
        sink.discard();
        endRecording(RunStatus::OutputFailed);
        if (sink.isBrokenPipe())
            return kBrokenPipe;
        // %n is the planned count and %2 the number done, as in "stopped after 12 of 40 queries".
        report(tr("%1; stopped after %2 of %n queries", nullptr, miner.progress().planned)
                   .arg(outputProblem(sink), QString::number(miner.progress().done)));
        return OutputFailed;
    case Stop::None:
        break;
    }

    const MiningProgress done = miner.progress();
    progress.finish(done, miner.pace());
    if (done.skipped > 0)
        report(tr("--max-queries %1 reached; the queries planned beyond it were not sent")
                   .arg(m_settings.mining.maxQueries));

    if (miner.isBlocked())
        report(tr("the service is refusing queries; stopped after %1; try again later")
                   .arg(done.done));
    // A file is replaced only by answers: with none, it keeps what it held.
    const bool leaveFile
        = done.answered == 0 && done.failed > 0 && target.kind == OutputTarget::Kind::File;
    bool outputFailed = false;
    if (leaveFile)
        sink.discard();
    else
        outputFailed = !sink.finish();
    // A failed output outranks a refusing service in the history, just as it does in the exit
    // status below.
    endRecording(outputFailed   ? RunStatus::OutputFailed
            : miner.isBlocked() ? RunStatus::Refused
                                : RunStatus::Finished);
    // The order matters: a refusal comes before the counts. With 8 answered and 2 failed the
    // result is SomeFailed, with 0 answered and 3 failed AllFailed, and with none failed
    // AllAnswered.
    const int exitCode = miner.isBlocked() ? Refused
        : done.failed == 0                 ? AllAnswered
        : done.answered == 0               ? AllFailed
                                           : SomeFailed;
    // leaveFile requires a failure and no answer, so exitCode is Refused or AllFailed here.
    if (leaveFile) {
        report(tr("every query failed; \"%1\" was left as it was").arg(m_settings.outputPath));
        return exitCode;
    }
    if (outputFailed) {
        report(outputProblem(sink));
        return OutputFailed;
    }
    reportRowsWritten(target, m_settings.outputPath, rowsWritten);
    return exitCode;
}

} // namespace queyu
