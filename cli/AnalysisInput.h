#pragma once

#include "BoundedReading.h"
#include "CommandInput.h"
#include "HistoryReader.h"
#include "KeywordHeat.h"
#include "OptionReading.h"
#include "RootWords.h"
#include "WordCutter.h"
#include "WordList.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace queyu {

// What a file given to --from may hold: far more than any run's rows.
inline constexpr queyu::ReadLimits kRowFileLimits{256 * 1024 * 1024, 1024 * 1024, false, true};

// What "roots" and "title" analyse: the keywords of a run kept in the history, or of a file that
// queyuxingpan-cli wrote, with the word lists they are cut and counted with.
struct AnalysisInputSettings
{
    QStringList names; // the run's names (cleaned as mining names are); empty with run or fromPath
    qint64 runId = 0;  // --run: this run instead of the latest of the names
    QString fromPath;  // --from: a tsv, csv or jsonl file of ours instead of the history
    QString databasePath;     // --database; empty: HistoryFile::defaultPath()
    QString userDictPath;     // --user-dict: instead of the window's user dictionary
    QString stopWordsPath;    // --stop-words: instead of the window's (or the shipped) stop words
    QString seed;             // --seed: the keywords of this name of the run
    bool wholeRun = false;    // --whole-run: the keywords of every name of the run
    bool withQueries = false; // keep every listing's query (AnalysisInput::listed), to learn words
};

// The options both commands take, added to their parser and read back from it.
struct AnalysisOptionTable
{
    AnalysisOptionTable();
    void addTo(QCommandLineParser &parser) const;
    QList<QCommandLineOption> options() const;
    // Reads the options and the names from parser after parsing. Returns false with *error when
    // a value is wrong or the keywords' source is missing or given twice. Reads no file.
    bool read(const QCommandLineParser &parser, const QString &command,
        AnalysisInputSettings *settings, QString *error) const;

    QCommandLineOption run;
    QCommandLineOption from;
    QCommandLineOption database;
    QCommandLineOption userDict;
    QCommandLineOption stopWords;
    QCommandLineOption seed;
    QCommandLineOption wholeRun;
};

// Reads what "roots" and "title" share into *settings: table (with addTo(), help and input, an
// AnalysisOptionTable) is added to parser and the arguments parsed; then settings->help is set
// or the input options read. Returns false with *error when the arguments are wrong.
template<typename Table, typename Settings>
bool readAnalysisCommandLine(const CommandInput &input, const Table &table,
    QCommandLineParser &parser, const QString &command, Settings *settings, QString *error)
{
    table.addTo(parser);
    if (!decodeAndParse(parser, input.arguments, error))
        return false;
    settings->help = parser.isSet(table.help);
    return settings->help || table.input.read(parser, command, &settings->input, error);
}

// The help lines that both commands share: where the keywords come from and what heat is.
QString analysisInputHelp();

// The keywords and word lists, loaded.
struct AnalysisInput
{
    // What was read, for the user: "run 7 of 2026-12-14 09:41 (枸杞), name 枸杞" or the file's
    // path and the name.
    QString source;
    QList<queyu::KeywordHeat> keywords;
    queyu::WordCutter cutter{queyu::WordDictionary()};
    queyu::WordList stopWords;
    queyu::WordList banned;
    queyu::WordList lexiconWords; // the words the cutter keeps whole: the lexicon's and the user's
    // With AnalysisInputSettings::withQueries: every listing's keyword with the query it answered.
    QList<std::pair<QString, QString>> listed;
};

// Reads the history or the file and the word lists. The keywords are those of one name: --seed,
// else the first name given, else the run's (or the file's) first; all of them with --whole-run.
// The word lists are the window's (user-dict.txt and stop-words.txt beside its settings, where
// they are; the shipped stop words where there is none) unless --user-dict or --stop-words name
// others. On failure says why on standard error and returns nullopt.
std::optional<AnalysisInput> loadAnalysisInput(const AnalysisInputSettings &settings);

// The root words of the input's keywords.
// The input's keywords are moved into the table.
queyu::RootWordTable rootWordsOf(AnalysisInput &&input);

// The run "roots" and "title" read for names, by the history's one rule (RunSelector): the newest
// run that planned every one of them and answered a query of them; runId, when not 0, instead.
// nullopt with *error when there is none.
std::optional<queyu::RunInfo> chooseAnalysisRun(
    queyu::HistoryReader &store, const QStringList &names, qint64 runId, QString *error);

} // namespace queyu
