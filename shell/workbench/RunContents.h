#pragma once

#include "HistoryRun.h"
#include "KeywordHeat.h"
#include "MinedKeyword.h"
#include "RootWords.h"
#include "WordList.h"

#include <QList>
#include <QString>

namespace queyu {

// The word lists a run's keywords are cut and counted with in the workbench: the user's own
// copies beside the window's settings, which the workbench opens for editing.
struct AnalysisWordLists
{
    WordList userWords; // kept whole when cutting, with the shipped shop lexicon
    WordList stopWords; // left out of the root words
    WordList banned;    // marks a root word 违禁
    QString problem;    // why a shipped list stands in for one of them, in Chinese; empty if none
};

// The files of the user's dictionary and stop list (user-dict.txt, stop-words.txt), made the
// first time they are asked for (the dictionary empty but for a comment, the stop list from the
// shipped one), with the system's separators.
QString userDictionaryPath();
QString stopWordsPath();
// Reads the three lists. Cheap enough for the window's thread.
AnalysisWordLists readAnalysisWordLists();

// One run as the workbench shows it: every keyword once (keywords with the same normal form are
// one), in the order first listed, each with the query that listed it first, its 新 mark and
// its heat; and the run's root words.
struct RunContents
{
    RunInfo run;
    MinedKeywordList rows;
    QList<bool> marks;       // one a row: the previous answer to the row's query lacked it
    QList<KeywordHeat> heat; // one a row
    // The keywords of each name of the run (as its queries descend from it), in the run's order
    // of names: the root words are counted one product at a time.
    QList<std::pair<QString, QList<KeywordHeat>>> nameHeat;
    RootWordTable roots; // of the first name's keywords (of every keyword when there is one name)
    QString error;       // why the run could not be read, in Chinese; empty when it was
};

// Reads run runId from the history at historyPath (opened to read only) and analyses it with
// lists. Slow for large runs: meant for a thread other than the window's.
RunContents loadRunContents(
    const QString &historyPath, qint64 runId, const AnalysisWordLists &lists);
// The keywords of name (the whole run's when name is empty or not a name of contents).
QList<KeywordHeat> keywordsOfName(const RunContents &contents, const QString &name);
// The root words of keywords cut with lists.
RootWordTable analyseRootWords(QList<KeywordHeat> keywords, const AnalysisWordLists &lists);

} // namespace queyu
