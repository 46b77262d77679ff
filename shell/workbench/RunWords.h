#pragma once

#include "KeywordHeat.h"
#include "MinedKeyword.h"
#include "NewWordDiscovery.h"
#include "RunContents.h"

#include <QList>
#include <QStringList>

namespace queyu {

// What the workbench shows of a run's words beside its root words: the cut of each keyword and
// the new words its keywords suggest for the user's dictionary.
struct RunWords
{
    QList<QStringList> cuts; // one a keyword, its words in order (as the root words count them)
    QList<NewWord> newWords; // the proposals, those of the most keywords first
};

// The words of heat's keywords (one a row of rows, in the same order) cut with lists, stop words
// left out and a word repeated kept once, as the root words count them; and the new words found
// in rows (each keyword with the query that listed it) that neither the dictionary, the shop
// lexicon nor the user's dictionary has. Meant for a thread other than the window's.
RunWords analyseRunWords(
    const QList<KeywordHeat> &heat, const MinedKeywordList &rows, const AnalysisWordLists &lists);

} // namespace queyu
