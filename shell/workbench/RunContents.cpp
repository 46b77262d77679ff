/*
 * Gathers what the workbench shows of one recorded run: its rows, new marks, heat and root words,
 * together with the word lists these are analysed with. readAnalysisWordLists() yields the lists
 * that loadRunContents() takes; it reads the run's answers, tallies them for the whole run and by
 * name, and passes the first tally on to analyseRootWords(). Failures come back as Chinese text in
 * the result: error for a run that could not be read, problem for a word list.
 */
#include "RunContents.h"

#include "EditableWordList.h"
#include "HistoryReader.h"
#include "KeywordTableExport.h"
#include "NewKeywordMarks.h"
#include "NormalForm.h"
#include "UserWordLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace queyu {

namespace {

const QString &kUserDictionaryFile = kUserDictionaryFileName;
const QString &kStopWordsFile = kUserStopWordsFileName;

// Makes the user's dictionary, empty but for its heading, where there is none yet: it has no
// shipped list to copy.
void makeUserDictionary(const QString &path)
{
    // An existing file is left as it is, so the user's own words are not overwritten by the
    // heading.
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile puts the file in place at commit(), so a write that fails halfway leaves no
    // partial dictionary behind.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            QStringLiteral("# 我的词典：切词时保持完整的词（品牌、型号、店铺用语），每行一个\n")
                .toUtf8());
        file.commit();
    }
}

// Reads the user's dictionary, made the first time; no file at all reads as an empty list.
WordListReading readUserDictionary(const QString &path)
{
    makeUserDictionary(path);
    // Still no file here means it could not be made; that counts as an empty dictionary, not as a
    // problem to report.
    if (!QFileInfo::exists(path))
        return WordListReading{WordList(), QString()};
    return readWordListFile(path);
}

// position counts from 1; a count text that gives no number is tallied as 0.
KeywordListing listingOf(const Suggestion &suggestion, int position)
{
    return KeywordListing{suggestion.keyword, position, suggestion.count,
        keywordCountNumber(suggestion.count).value_or(0)};
}

} // namespace

QString userDictionaryPath()
{
    const QString path = editableWordListPath(kUserDictionaryFile);
    // The file work takes Qt's separators, while the path returned keeps the form
    // editableWordListPath() gave it.
    makeUserDictionary(QDir::fromNativeSeparators(path));
    return path;
}

QString stopWordsPath()
{
    return editableWordList(ShippedWordList::StopWords, kStopWordsFile).path;
}

AnalysisWordLists readAnalysisWordLists()
{
    AnalysisWordLists lists;
    const EditableWordList stop = editableWordList(ShippedWordList::StopWords, kStopWordsFile);
    const EditableWordList banned
        = editableWordList(ShippedWordList::Banned, QStringLiteral("banned-words.txt"));
    lists.stopWords = stop.words;
    lists.banned = banned.words;
    // One problem is kept: the stop list's comes first, then the banned list's, then the
    // dictionary's below.
    lists.problem = !stop.problem.isEmpty() ? stop.problem : banned.problem;
    const QString userPath = editableWordListPath(kUserDictionaryFile);
    WordListReading user = readUserDictionary(QDir::fromNativeSeparators(userPath));
    if (user.list)
        lists.userWords = std::move(*user.list);
    else if (lists.problem.isEmpty())
        lists.problem = QStringLiteral("无法读取我的词典 %1：%2").arg(userPath, user.error);
    return lists;
}

RootWordTable analyseRootWords(QList<KeywordHeat> keywords, const AnalysisWordLists &lists)
{
    // The user's words join the shipped lexicon for this cutter alone, so an edited dictionary
    // takes effect at the next analysis.
    const WordCutter cutter(WordDictionary::builtIn(), shippedLexicon().united(lists.userWords));
    return findRootWords(std::move(keywords), cutter, lists.stopWords, lists.banned);
}

RunContents loadRunContents(
    const QString &historyPath, qint64 runId, const AnalysisWordLists &lists)
{
    RunContents contents;
    HistoryFileRefusal refusal;
    const std::unique_ptr<HistoryReader> reader = HistoryReader::open(historyPath, &refusal);
    if (!reader) {
        contents.error = QStringLiteral("无法读取历史记录：%1").arg(refusal.message);
        return contents;
    }
    const std::optional<RunInfo> run = reader->runById(runId);
    if (!run) {
        contents.error = QStringLiteral("历史记录中没有第 %1 次运行").arg(runId);
        return contents;
    }
    contents.run = *run;
    const QList<RecordedAnswer> answers = reader->answers(runId);
    // An empty list of answers may be a run without answers or a failed read; lastError() tells
    // them apart.
    if (!reader->lastError().isEmpty()) {
        contents.error
            = QStringLiteral("无法读取第 %1 次运行的结果：%2").arg(runId).arg(reader->lastError());
        return contents;
    }

    // Each keyword's first listing gives its row; the heat takes every listing.
    QList<ListingAnswer> listings;
    listings.reserve(answers.size());
    QHash<QString, MinedKeyword> firstRows;
    QHash<QString, QList<ListingAnswer>> byName;
    for (const RecordedAnswer &answer : answers) {
        const QString suffix
            = expansionSuffix(answer.query.seed, answer.query.query, answer.query.level);
        ListingAnswer listing;
        listing.reserve(answer.suggestions.size());
        for (const Suggestion &suggestion : answer.suggestions) {
            const int position = int(listing.size()) + 1;
            // Made once here, for the rows and for the tally.
            const QString normal = normalForm(suggestion.keyword);
            listing.append(listingOf(suggestion, position));
            listing.last().normal = normal;
            listing.last().suffix = suffix;
            // The first listing wins: a keyword at position 3 in the first answer and 1 in a later
            // one keeps the first query and position 3, while both listings go into the heat.
            if (!firstRows.contains(normal))
                firstRows.insert(normal,
                    MinedKeyword{answer.query.seed, answer.query.query, answer.query.level,
                        position, suggestion.keyword, suggestion.count});
        }
        // Copied before the move below empties listing. A run of one name skips this, so nameHeat
        // stays empty and the whole run's heat serves instead.
        if (run->names.size() > 1)
            byName[answer.query.seed].append(listing);
        listings.append(std::move(listing));
    }
    contents.heat = tallyKeywordHeat(listings);
    // Going by the run's names, not the hash, keeps their order; a name without answers gets no
    // entry.
    for (const QString &name : run->names) {
        const auto found = byName.constFind(name);
        if (found != byName.constEnd())
            contents.nameHeat.append({name, tallyKeywordHeat(*found)});
    }

    // 新: the previous answer to the row's query, in an earlier run, did not list it.
    NewKeywordMarks marks(*reader, runId);
    // rows, marks and heat run in parallel: the same index means the same keyword in all three, so
    // they must grow together.
    contents.rows.reserve(contents.heat.size());
    contents.marks.reserve(contents.heat.size());
    for (const KeywordHeat &keyword : std::as_const(contents.heat)) {
        MinedKeyword row = firstRows.value(keyword.normal,
            MinedKeyword{{}, {}, 0, keyword.bestPosition, keyword.keyword, keyword.count});
        // Asked while row still holds its query and keyword, before the move into rows.
        contents.marks.append(marks.isNew(row.query, row.keyword));
        contents.rows.append(std::move(row));
    }
    // With no nameHeat the name passed is empty, and keywordsOfName() then falls back to the heat
    // of the whole run.
    contents.roots = analyseRootWords(
        keywordsOfName(
            contents, contents.nameHeat.isEmpty() ? QString() : contents.nameHeat[0].first),
        lists);
    return contents;
}

QList<KeywordHeat> keywordsOfName(const RunContents &contents, const QString &name)
{
    for (const auto &[each, heat] : contents.nameHeat) {
        if (each == name)
            return heat;
    }
    return contents.heat;
}

} // namespace queyu
