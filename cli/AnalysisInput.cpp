#include "AnalysisInput.h"

#include "HistoryCommand.h"
#include "HistoryReader.h"
#include "KeywordTableExport.h"
#include "Messages.h"
#include "MinedKeywordReader.h"
#include "OptionReading.h"
#include "RunSelector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

using namespace queyu;

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(AnalysisInput)
};

QString localTime(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

KeywordListing listing(const QString &keyword, int position, const QString &count)
{
    return KeywordListing{keyword, position, count, keywordCountNumber(count).value_or(0)};
}

// The answers of the run in the history.
std::optional<QList<ListingAnswer>> historyAnswers(
    const AnalysisInputSettings &settings, QString *source)
{
    const std::unique_ptr<HistoryReader> store = openHistoryToRead(settings.databasePath);
    if (!store)
        return std::nullopt;
    QString error;
    const std::optional<RunInfo> run
        = chooseAnalysisRun(*store, settings.names, settings.runId, &error);
    if (!run) {
        reportLine(store->lastError().isEmpty() ? error : store->lastError());
        return std::nullopt;
    }
    const QList<RecordedAnswer> recorded = store->answers(run->id, settings.names);
    if (!store->lastError().isEmpty()) {
        reportLine(store->lastError());
        return std::nullopt;
    }
    QList<ListingAnswer> answers;
    answers.reserve(recorded.size());
    for (const RecordedAnswer &answer : recorded) {
        ListingAnswer listings;
        listings.reserve(answer.suggestions.size());
        for (const Suggestion &suggestion : answer.suggestions)
            listings.append(
                listing(suggestion.keyword, int(listings.size()) + 1, suggestion.count));
        answers.append(std::move(listings));
    }
    *source = Tr::tr("run %1 of %2 (%3)")
                  .arg(run->id)
                  .arg(localTime(run->started), run->names.join(QStringLiteral(", ")));
    return answers;
}

// The rows of a file of ours, each its own answer: a keyword with the place it had in the
// answer that found it first.
std::optional<QList<ListingAnswer>> fileAnswers(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportLine(Tr::tr("cannot read %1: %2")
                       .arg(quoted(QDir::toNativeSeparators(path)), file.errorString()));
        return std::nullopt;
    }
    const MinedKeywordReading reading = readMinedKeywords(file.readAll());
    if (!reading.rows) {
        reportLine(
            QStringLiteral("%1: %2").arg(quoted(QDir::toNativeSeparators(path)), reading.error));
        return std::nullopt;
    }
    QList<ListingAnswer> answers;
    answers.reserve(reading.rows->size());
    for (const MinedKeyword &row : *reading.rows)
        answers.append(ListingAnswer{listing(row.keyword, row.position, row.count)});
    return answers;
}

std::optional<WordList> readWordListOption(const QString &path)
{
    const WordListReading reading = readWordListFile(path);
    if (!reading.list)
        reportLine(reading.error);
    return reading.list;
}

} // namespace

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
          Tr::tr("Keep the words of FILE (one a line: brands, model numbers) whole."),
          QStringLiteral("file"))
    , stopWords(QStringLiteral("stop-words"),
          Tr::tr("Leave out the words of FILE (one a line) instead of the shipped stop "
                 "words."),
          QStringLiteral("file"))
{ }

void AnalysisOptionTable::addTo(QCommandLineParser &parser) const
{
    for (const QCommandLineOption *option : {&run, &from, &database, &userDict, &stopWords})
        parser.addOption(*option);
}

bool AnalysisOptionTable::read(const QCommandLineParser &parser, const QString &command,
    AnalysisInputSettings *settings, QString *error) const
{
    settings->names = cleanNames(parser.positionalArguments());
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
    if (parser.isSet(database)) {
        const std::optional<QString> path = databaseValue(parser.value(database), error);
        if (!path)
            return false;
        settings->databasePath = *path;
    }
    if (parser.isSet(run)) {
        bool ok = false;
        settings->runId = parser.value(run).toLongLong(&ok);
        if (!ok || settings->runId < 1) {
            *error = Tr::tr("--run takes a run id as \"history\" lists it, not %1")
                         .arg(quoted(parser.value(run)));
            return false;
        }
    }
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

QString analysisInputHelp()
{
    return Tr::tr(R"TEXT(
Keywords: those of the latest run kept in the history that planned every name given
and answered a query (--run ID for another run), or the rows of a tsv, csv or jsonl
file this program wrote (--from FILE). Keywords with the same normal form (full-width
letters as half-width, capitals as small letters, white space collapsed) are one.

Heat: the service lists its suggestions in its own order of importance. A keyword's
heat is the sum, over the answers that listed it, of 1 / its place (first place 1,
second 0.5, third 0.33...). From the history every answer counts; a file holds each
keyword once, with its place in the answer that found it first, so its heat is that
one 1 / place. The count (次数) is the service's number, summed as it gave it; the
service does not say what it counts, so it is not search volume.

Words: keywords are cut into words with a built-in dictionary, the shipped shop lexicon
and --user-dict kept whole; stop words (--stop-words, else the shipped list: 的, 了...)
are left out. Words that Chinese advertising law forbids in listings (最, 第一, 国家级...)
are marked banned.
)TEXT");
}

std::optional<AnalysisInput> loadAnalysisInput(const AnalysisInputSettings &settings)
{
    const std::optional<WordList> userWords
        = settings.userDictPath.isEmpty() ? WordList() : readWordListOption(settings.userDictPath);
    if (!userWords)
        return std::nullopt;
    const std::optional<WordList> stopWords = settings.stopWordsPath.isEmpty()
        ? shippedWordList(ShippedWordList::StopWords)
        : readWordListOption(settings.stopWordsPath);
    if (!stopWords)
        return std::nullopt;

    AnalysisInput input;
    const std::optional<QList<ListingAnswer>> answers = settings.fromPath.isEmpty()
        ? historyAnswers(settings, &input.source)
        : fileAnswers(settings.fromPath);
    if (!answers)
        return std::nullopt;
    if (!settings.fromPath.isEmpty())
        input.source = QDir::toNativeSeparators(settings.fromPath);
    input.keywords = tallyKeywordHeat(*answers);
    input.cutter = WordCutter(WordDictionary::builtIn(), shippedLexicon().united(*userWords));
    input.stopWords = *stopWords;
    input.banned = shippedWordList(ShippedWordList::Banned);
    return input;
}

RootWordTable rootWordsOf(const AnalysisInput &input)
{
    return findRootWords(input.keywords, input.cutter, input.stopWords, input.banned);
}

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
