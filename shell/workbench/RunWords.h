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
    QList<QStringList> cuts; // one a keyword, its words in order
    QList<NewWord> newWords; // the proposals, those of the most keywords first
};

// The words of heat's keywords (one a row of rows, in the same order) cut with lists, and the
// new words found in rows (each keyword with the query that listed it), words the dictionary,
// the shop lexicon or the user's dictionary has left out. Meant for a thread other than the
// window's.
RunWords analyseRunWords(
    const QList<KeywordHeat> &heat, const MinedKeywordList &rows, const AnalysisWordLists &lists);

} // namespace queyu
