/*
 * Turns the command line of an analysis command into the keywords, word lists and word cutter that
 * the root word count needs. AnalysisOptionTable adds the options to a parser and then reads them
 * into AnalysisInputSettings, refusing combinations that contradict each other. loadAnalysisInput
 * takes those settings, reads the word lists, and gets the keywords from either the history or an
 * exported file; both ways feed a KeywordTally and narrow a run of several names to one unless the
 * whole run is asked for. rootWordsOf consumes the loaded result. Failures while loading are
 * reported where they occur and travel up as nullopt, so a caller has nothing more to print; read
 * and chooseAnalysisRun hand their message back through *error instead.
 */
#include "AnalysisInput.h"

#include "BoundedReading.h"
#include "HistoryCommand.h"
#include "HistoryReader.h"
#include "KeywordTableExport.h"
#include "Messages.h"
#include "MinedKeywordReader.h"
#include "NormalForm.h"
#include "OptionReading.h"
#include "RunSelector.h"
#include "UserWordLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <utility>
#include <vector>

namespace queyu {

namespace {

// Gives the free functions here a tr() of their own. The context name is part of the key of each
// translated text, so renaming it would detach the existing translations.
struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(AnalysisInput)
};

QString localTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Keeps the service's count both as its text and as a number; a text that does not read as a
// number counts as 0, so the keyword still takes part with its place.
KeywordListing listing(const QString &keyword, int position, const QString &count)
{
    return KeywordListing{keyword, position, count, keywordCountNumber(count).value_or(0)};
}

// The name whose keywords are counted, of the names the keywords descend from (in their
// order); empty for all of them. nullopt, having said why, when none of them is it. Adds the
// name to *source when there are several.
std::optional<QString> chosenName(
    const QStringList &seeds, const AnalysisInputSettings &settings, QString *source)
{
    // An empty name means no filter. A run without any answers also ends here, and so gives an
    // empty list of keywords rather than an error.
    if (settings.wholeRun || seeds.isEmpty())
        return QString();
    // The first one present wins: --seed, then the first name typed, then the first name of the
    // run.
    QString name = settings.seed;
    if (name.isEmpty())
        name = settings.names.isEmpty() ? seeds.constFirst() : settings.names.constFirst();
    // The exact spelling beats one that only shares the normal form, wherever it stands. With the
    // names ABC and abc and abc wanted, ABC is taken first and then replaced by abc; once the
    // exact one is found, the empty check keeps later near matches out.
    QString found;
    for (const QString &seed : seeds) {
        if (seed == name || (found.isEmpty() && normalForm(seed) == normalForm(name)))
            found = seed;
    }
    // *source must already describe the run, since this message and the one below build on it.
    if (found.isEmpty()) {
        reportLine(Tr::tr("%1 has no keywords of the name %2; its names: %3")
                       .arg(*source, quoted(name), seeds.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    if (seeds.size() > 1)
        *source = Tr::tr("%1, name %2").arg(*source, found);
    return found;
}

// Keeps the names in the order they first appear. Rows of one name usually follow each other, so
// comparing with the last entry first spares searching the list for nearly every row.
void appendOnce(QStringList *seeds, const QString &seed)
{
    if (seeds->isEmpty() || seeds->constLast() != seed) {
        if (!seeds->contains(seed))
            seeds->append(seed);
    }
}

// Every listing's keyword with the query it answered, kept for learning words.
using Listed = QList<std::pair<QString, QString>>;

// The keywords of the run in the history, of the name chosen; each listing in *listed too,
// when not null.
std::optional<QList<KeywordHeat>> historyKeywords(
    const AnalysisInputSettings &settings, QString *source, Listed *listed)
{
    const std::unique_ptr<HistoryReader> store = openHistoryToRead(settings.databasePath);
    if (!store)
        return std::nullopt;
    QString error;
    const std::optional<RunInfo> run
        = chooseAnalysisRun(*store, settings.names, settings.runId, &error);
    // When the history could not be read, chooseAnalysisRun still fills error with "no run", so
    // the store's own error is shown in preference to it.
    if (!run) {
        reportLine(store->lastError().isEmpty() ? error : store->lastError());
        return std::nullopt;
    }
    QList<RecordedAnswer> recorded = store->answers(run->id, settings.names);
    if (!store->lastError().isEmpty()) {
        reportLine(store->lastError());
        return std::nullopt;
    }
    *source = Tr::tr("run %1 of %2 (%3)")
                  .arg(run->id)
                  .arg(localTime(run->started), run->names.join(QStringLiteral(", ")));
    // The names come from the answers themselves, so a planned name that got no answer cannot be
    // chosen.
    QStringList seeds;
    for (const RecordedAnswer &answer : std::as_const(recorded))
        appendOnce(&seeds, answer.query.seed);
    const std::optional<QString> name = chosenName(seeds, settings, source);
    if (!name)
        return std::nullopt;
    KeywordTally tally;
    // Numbers only the answers that are counted: with answers of the names A, B, A and A chosen,
    // the two of A get 0 and 1. All keywords of one answer share its number.
    qsizetype index = 0;
    for (RecordedAnswer &answer : recorded) {
        // A plain comparison is enough, because chosenName returns the name as the run spells it,
        // not as the user typed it.
        if (name->isEmpty() || answer.query.seed == *name) {
            // What the query added to the name, such as 推荐 in 连衣裙推荐. It goes with each listing so
            // that a word gets no heat from answers to a query that already held it.
            const QString suffix
                = expansionSuffix(answer.query.seed, answer.query.query, answer.query.level);
            // Places start at 1, hence the increment before use; a place of 0 would break the heat
            // of 1 / place.
            int position = 0;
            for (const Suggestion &suggestion : std::as_const(answer.suggestions)) {
                KeywordListing one = listing(suggestion.keyword, ++position, suggestion.count);
                one.suffix = suffix;
                if (listed)
                    listed->append({suggestion.keyword, answer.query.query});
                tally.add(one, index);
            }
            ++index;
        }
        answer = RecordedAnswer(); // tallied: let it go
    }
    return tally.take();
}

// Says why the file of keywords shown could not be read within its limits.
void reportRowFileProblem(const QString &shown, const BoundedLines &lines)
{
    // Has no default on purpose of the switch: each problem has its own case, and None prints
    // nothing. The size limits quoted are those the lines were read with, so the message follows
    // when kRowFileLimits changes.
    switch (lines.problem()) {
    case BoundedReadProblem::None:
        break;
    case BoundedReadProblem::Nul: // a row may hold one: never asked for
    case BoundedReadProblem::Unreadable:
        reportLine(Tr::tr("cannot read %1: %2").arg(shown, lines.detail()));
        break;
    case BoundedReadProblem::TooLarge:
        reportLine(Tr::tr("%1 is larger than %2: no file of keywords this program wrote")
                       .arg(shown, byteSizeText(kRowFileLimits.maxBytes)));
        break;
    case BoundedReadProblem::NotUtf8:
        reportLine(Tr::tr("%1: the file is not UTF-8 text").arg(shown));
        break;
    case BoundedReadProblem::LineTooLong:
        reportLine(Tr::tr("%1, line %2: longer than %3, which no row this program writes is")
                       .arg(shown)
                       .arg(lines.line())
                       .arg(byteSizeText(kRowFileLimits.maxLineBytes)));
        break;
    }
}

// The lines of a file read at a time, and how many such batches are parsed at once.
constexpr qsizetype kBatchLines = 1 << 14;
// Together with kBatchLines this bounds the raw text held: at most 8 batches of 16384 lines,
// 131072 lines, wait to be parsed before they are tallied and dropped.
constexpr int kParsingThreads = 8;

// The keywords of a file of ours, of the name chosen: each row its own answer, a keyword with
// the place it had in the answer that found it first; each row in *listed too, when not null.
std::optional<QList<KeywordHeat>> fileKeywords(
    const AnalysisInputSettings &settings, QString *source, Listed *listed)
{
    const QString &path = settings.fromPath;
    const QString shown = quoted(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportLine(Tr::tr("cannot read %1: %2").arg(shown, file.errorString()));
        return std::nullopt;
    }
    *source = QDir::toNativeSeparators(path);
    // Read a batch of lines at a time (each batch with the file's header line), each row
    // tallied and let go at once, so that the whole file's rows are never held together.
    BoundedLines lines(file, kRowFileLimits);
    const QByteArray first = lines.next();
    // A jsonl file has no header line: its first line, with or without a byte order mark, is
    // already a row. Repeating it in front of every batch as a header would count it again each
    // time.
    const bool jsonl = first.startsWith('{') || first.startsWith("\xEF\xBB\xBF{");
    const QByteArray header = jsonl ? QByteArray() : first;
    QByteArray batch = first;
    // The first line is already in the batch. The first batch of a tsv or csv file therefore holds
    // the header and 16383 rows, later ones the header and 16384 rows.
    qsizetype batchLines = 1;
    QString name = settings.wholeRun ? QString() : settings.seed;
    // False until the name is known: without --seed or --whole-run the first row of the file
    // settles it, which is one reason the batches must be tallied in order.
    bool named = settings.wholeRun || !settings.seed.isEmpty();
    QStringList seeds;
    KeywordTally tally;
    qsizetype index = 0;
    const auto tallyRows = [&](MinedKeywordList &rows) {
        for (MinedKeyword &row : rows) {
            appendOnce(&seeds, row.seed);
            if (!named) {
                name = row.seed;
                named = true;
            }
            // Rows are counted before all names of the file are known, so an exact spelling cannot
            // be preferred as chosenName does. With --seed, every spelling of the same normal form
            // counts; a name taken from the first row must match exactly.
            if (settings.wholeRun || row.seed == name
                || (!settings.seed.isEmpty() && normalForm(row.seed) == normalForm(name))) {
                KeywordListing one = listing(row.keyword, row.position, row.count);
                one.suffix = expansionSuffix(row.seed, row.query, row.level);
                if (listed)
                    listed->append({row.keyword, row.query});
                // Each row gets a number of its own, and index doubles as the count of rows that
                // matched, which the checks after the loop rely on.
                tally.add(one, index++);
            }
            row = MinedKeyword(); // its texts live on in the keyword, the rest goes now
        }
    };
    // Batches are read by the file's thread, parsed a few at once on other threads, and tallied
    // in the file's order.
    QThreadPool pool;
    // On a machine with 4 threads, 4 batches are gathered before each tally; with 16 it stays at
    // 8. The lower bound of 1 keeps the batch count below from being compared with zero.
    pool.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), kParsingThreads));
    std::vector<QByteArray> batches;
    std::vector<MinedKeywordReading> readings;
    const auto tallyBatches = [&]() -> bool {
        // Sized before any task starts: each task writes only its own element, and growing the
        // vector while they run would move the elements away under them.
        readings.assign(batches.size(), {});
        for (size_t i = 1; i < batches.size(); ++i)
            pool.start([&, i] { readings[i] = readMinedKeywords(batches[i]); });
        // This thread parses the first batch itself, so the pool gets one task fewer than there
        // are batches. There must be at least one batch, which both callers see to.
        readings[0] = readMinedKeywords(batches[0]);
        // The tasks refer to batches and readings by reference, so both must stay untouched until
        // all of them are done.
        pool.waitForDone();
        batches.clear();
        bool all = true;
        for (MinedKeywordReading &reading : readings) {
            // Once one batch fails, the later ones are only freed: tallying them would leave a gap
            // in the file's order.
            all = all && reading.rows.has_value();
            if (all)
                tallyRows(*reading.rows);
            reading = MinedKeywordReading();
        }
        return all;
    };
    const auto endBatch = [&] {
        // Hands over the full batch and starts the next with the header in one step, so that each
        // batch can be parsed as a file by itself.
        batches.push_back(std::exchange(batch, header));
        batchLines = 0;
    };
    bool read = true;
    while (read && lines.problem() == BoundedReadProblem::None && !lines.atEnd()) {
        const QByteArray line = lines.next();
        if (line.isEmpty())
            break;
        batch += line;
        if (++batchLines == kBatchLines) {
            endBatch();
            if (batches.size() == size_t(pool.maxThreadCount()))
                read = tallyBatches();
        }
    }
    // Checked before the last batch is parsed, because reading may have stopped in the middle of
    // the file and the rows gathered so far would pass for all of it.
    if (lines.problem() != BoundedReadProblem::None) {
        reportRowFileProblem(shown, lines);
        return std::nullopt;
    }
    // Queues the remainder: a file of 20000 lines leaves 3616 after its first batch. As batchLines
    // starts at 1, an empty file also makes one batch, and the reader of rows decides what to say
    // about it.
    if (read && (batchLines > 0 || (batches.empty() && index == 0)))
        endBatch();
    if (read && !batches.empty())
        read = tallyBatches();
    if (!read) {
        // A batch that does not read alone (a csv cell holding a line break, or a fault, whose
        // message names the line of the whole file): the whole file at once.
        tally = KeywordTally();
        // Batches before the failing one may be in the old tally already, so counting starts
        // afresh, and the first row gets to settle the name again.
        index = 0;
        seeds.clear();
        name = settings.wholeRun ? QString() : settings.seed;
        named = settings.wholeRun || !settings.seed.isEmpty();
        file.seek(0);
        const BoundedRead all = readBounded(file, kRowFileLimits);
        MinedKeywordReading whole = readMinedKeywords(all.bytes);
        if (!whole.rows) {
            reportLine(
                QStringLiteral("%1: %2").arg(quoted(QDir::toNativeSeparators(path)), whole.error));
            return std::nullopt;
        }
        tallyRows(*whole.rows);
    }
    // Only --seed can lead here, since otherwise the first row matches itself. A file with no rows
    // at all has no names either and passes as an empty list.
    if (index == 0 && !seeds.isEmpty()) {
        reportLine(Tr::tr("%1 has no keywords of the name %2; its names: %3")
                       .arg(*source, quoted(name), seeds.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    if (seeds.size() > 1 && !settings.wholeRun)
        *source = Tr::tr("%1, name %2").arg(*source, name);
    return tally.take();
}

// Prints the reason on failure, so callers only pass the nullopt on.
std::optional<WordList> readWordListOption(const QString &path)
{
    const WordListReading reading = readWordListFile(path);
    if (!reading.list)
        reportLine(reading.error);
    return reading.list;
}

} // namespace

// The descriptions are translated while the table is built, so a translator has to be installed
// before that to have an effect on the help.
AnalysisOptionTable::AnalysisOptionTable()
    : run(QStringLiteral("run"),
        Tr::tr("Analyse run ID (as \"history\" lists it) instead of the latest run of "
               "the names."),
        QStringLiteral("id"))
    , from(QStringLiteral("from"),
          Tr::tr("Analyse the rows of FILE, a tsv, csv or jsonl file written by this "
                 "program, instead of the history."),
          QStringLiteral("file"))
    , database(QStringLiteral("database"),
          Tr::tr("Read the history from FILE instead of %1.")
              .arg(QDir::toNativeSeparators(HistoryFile::defaultPath())),
          QStringLiteral("file"))
    , userDict(QStringLiteral("user-dict"),
          Tr::tr("Keep the words of FILE (one a line: brands, model numbers) whole, instead of "
                 "the window's user dictionary."),
          QStringLiteral("file"))
    , stopWords(QStringLiteral("stop-words"),
          Tr::tr("Leave out the words of FILE (one a line) instead of the window's stop "
                 "words."),
          QStringLiteral("file"))
    , seed(QStringLiteral("seed"),
          Tr::tr("Analyse the keywords of this name of the run (default: the first name)."),
          QStringLiteral("name"))
    , wholeRun(QStringLiteral("whole-run"),
          Tr::tr("Analyse the keywords of every name of the run together."))
{ }

void AnalysisOptionTable::addTo(QCommandLineParser &parser) const
{
    for (const QCommandLineOption &option : options())
        parser.addOption(option);
}

// The order here is the order in the command's help. An option left out of this list is unknown to
// the parser, and read would treat it as not given.
QList<QCommandLineOption> AnalysisOptionTable::options() const
{
    return {run, from, database, userDict, stopWords, seed, wholeRun};
}

// Checks each value first and the combinations last, stopping at the first fault with *error set.
// *settings may be partly filled by then and should not be used after a false.
bool AnalysisOptionTable::read(const QCommandLineParser &parser, const QString &command,
    AnalysisInputSettings *settings, QString *error) const
{
    settings->names = cleanNames(parser.positionalArguments());
    // Leaves the setting alone when the option is absent. An empty value is refused because an
    // empty path means "not given" further on: --from "" would otherwise quietly analyse the
    // history.
    const auto fileValue = [&](const QCommandLineOption &option, QString *value) {
        if (!parser.isSet(option))
            return true;
        *value = parser.value(option);
        if (!value->isEmpty())
            return true;
        *error
            = Tr::tr("--%1 takes a file name, not an empty text").arg(option.names().constFirst());
        return false;
    };
    if (!fileValue(from, &settings->fromPath) || !fileValue(userDict, &settings->userDictPath)
        || !fileValue(stopWords, &settings->stopWordsPath))
        return false;
    if (!readDatabaseOption(parser, database, &settings->databasePath, error))
        return false;
    if (parser.isSet(run)) {
        bool ok = false;
        settings->runId = parser.value(run).toLongLong(&ok);
        // Zero stands for "no run chosen" in the settings, so ids below 1 must not get through.
        if (!ok || settings->runId < 1) {
            *error = Tr::tr("--run takes a run id as \"history\" lists it, not %1")
                         .arg(quoted(parser.value(run)));
            return false;
        }
    }
    settings->wholeRun = parser.isSet(wholeRun);
    if (parser.isSet(seed)) {
        const QStringList seeds = cleanNames({parser.value(seed)});
        if (seeds.isEmpty()) {
            *error = Tr::tr("--seed takes a name of the run, not an empty text");
            return false;
        }
        if (settings->wholeRun) {
            *error = Tr::tr("--seed chooses one name, --whole-run every name; give one of them");
            return false;
        }
        settings->seed = seeds.constFirst();
    }
    // --seed and --whole-run are left out of this check because they narrow the rows of a file as
    // well as those of a run.
    const bool fromFile = !settings->fromPath.isEmpty();
    if (fromFile && (settings->runId || !settings->names.isEmpty() || parser.isSet(database))) {
        *error = Tr::tr("--from reads a file instead of the history; give no names, "
                        "--run or --database with it");
        return false;
    }
    if (settings->runId && !settings->names.isEmpty()) {
        *error = Tr::tr("--run chooses the run; give no names with it");
        return false;
    }
    if (!fromFile && !settings->runId && settings->names.isEmpty()) {
        *error = Tr::tr("%1 needs the names of a run, --run ID or --from FILE").arg(command);
        return false;
    }
    return true;
}

// The text describes what the functions above do, so a change to how names are chosen or listings
// counted has to be made here too. The whole text is also its translation key: altering one
// character leaves it untranslated until the translations follow.
QString analysisInputHelp()
{
    return Tr::tr(R"TEXT(
Keywords: those of the latest run kept in the history that planned every name given
and answered a query (--run ID for another run), or the rows of a tsv, csv or jsonl
file this program wrote (--from FILE). Of a run of several names, one product at a
time: the keywords of the first name given (or the run's first name), --seed NAME for
another, --whole-run for all of them. Keywords with the same normal form (full-width
letters as half-width, capitals as small letters, white space collapsed) are one.

Heat: the service lists its suggestions in its own order of importance. A keyword's
heat is the sum, over the answers that listed it, of 1 / its place (first place 1,
second 0.5, third 0.33...). A root word's heat is the sum, over the listings of the
keywords holding it, of 1 / √place (1, 0.71, 0.58...), so that words most suggestions
share come first; a word gets none from the answers to a name's expansion whose suffix
holds it (推荐 from 连衣裙推荐). From the history every answer counts; a file holds each
keyword once, with its place in the answer that found it first. The count (次数) is the
service's number, summed as it gave it; the service does not say what it counts, so it
is not search volume.

Words: keywords are cut into words with a built-in dictionary, the shipped shop lexicon
and the user dictionary kept whole (the window's user-dict.txt, or --user-dict); stop
words (the window's stop-words.txt, else the shipped list: 的, 了...; or --stop-words)
are left out. Each word has its kinds: 品类, 品牌, 属性, 修饰, 营销 or 店铺 from the
lexicon, 违禁 for words that Chinese advertising law forbids in listings (最, 第一,
国家级...), 其他 for the rest.
)TEXT");
}

namespace {

// The list at path, or the window's list fileName where there is one; the shipped list (or
// none) otherwise.
std::optional<WordList> readListOption(
    const QString &path, const QString &fileName, const std::optional<WordList> &fallback)
{
    // A file named by the user, or one the window has saved, must be readable: a failure there
    // gives nullopt and does not fall back to the shipped list.
    if (!path.isEmpty())
        return readWordListOption(path);
    const QString windows = userWordListPath(fileName);
    if (QFileInfo::exists(windows))
        return readWordListOption(windows);
    return fallback;
}

} // namespace

std::optional<AnalysisInput> loadAnalysisInput(const AnalysisInputSettings &settings)
{
    // The word lists are read before the keywords, so that a mistyped path is reported before a
    // long history or file has been gone through.
    const std::optional<WordList> userWords
        = readListOption(settings.userDictPath, kUserDictionaryFileName, WordList());
    if (!userWords)
        return std::nullopt;
    const std::optional<WordList> stopWords = readListOption(settings.stopWordsPath,
        kUserStopWordsFileName, shippedWordList(ShippedWordList::StopWords));
    if (!stopWords)
        return std::nullopt;

    AnalysisInput input;
    // Pairs of keyword and query are gathered only when settings ask for them; a null pointer
    // turns that off and saves holding two texts per listing.
    std::optional<QList<KeywordHeat>> keywords = settings.fromPath.isEmpty()
        ? historyKeywords(settings, &input.source, settings.withQueries ? &input.listed : nullptr)
        : fileKeywords(settings, &input.source, settings.withQueries ? &input.listed : nullptr);
    if (!keywords)
        return std::nullopt;
    input.keywords = std::move(*keywords);
    // The cutter and lexiconWords both come from this united lexicon, so the user's own words are
    // kept whole and also count as lexicon words.
    const Lexicon lexicon = shippedLexicon().united(*userWords);
    input.cutter = WordCutter(WordDictionary::builtIn(), lexicon);
    input.lexiconWords = lexicon.words();
    input.stopWords = *stopWords;
    input.banned = shippedWordList(ShippedWordList::Banned);
    return input;
}

// Moves the keywords out, so call it once per input and do not use input.keywords afterwards.
RootWordTable rootWordsOf(AnalysisInput &&input)
{
    return findRootWords(std::move(input.keywords), input.cutter, input.stopWords, input.banned);
}

// A run id takes precedence and the names are then ignored; 0 means the newest run for the names.
// nullopt comes with *error set, but a failed read of the store looks the same, so ask
// store.lastError() first.
std::optional<RunInfo> chooseAnalysisRun(
    HistoryReader &store, const QStringList &names, qint64 runId, QString *error)
{
    const QString file = quoted(QDir::toNativeSeparators(store.path()));
    if (runId) {
        std::optional<RunInfo> run = store.runById(runId);
        if (!run)
            *error = Tr::tr("there is no run %1 in %2").arg(runId).arg(file);
        return run;
    }
    std::optional<RunInfo> run = RunSelector(store).pairOf(names).newer;
    if (!run)
        *error = Tr::tr("no run of these names answered a query in %1").arg(file);
    return run;
}

} // namespace queyu
