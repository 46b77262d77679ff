#pragma once

#include "DataTable.h"
#include "KeywordHeat.h"
#include "RootNumbers.h"
#include "RootWords.h"
#include "RunContents.h"

#include <QList>
#include <QString>

namespace queyu {

// A run's root words with the seller's numbers beside them.
struct RootsWithNumbers
{
    RootWordTable roots;
    RootNumbers numbers; // empty without an import
    DataTable blue;      // the 蓝海词 (blueKeywordsTable()); empty without an import
    QString blueSummary; // what blue holds, or why there is none, in Chinese
    QString error;       // why the import could not be read, in Chinese; the roots stand alone
};

// The root words of keywords cut with lists, joined with the import importId kept in the history
// at historyPath (0: none): the import's keywords the run never found count too, and every root
// word gets its numbers (rootNumbersOf()); the 蓝海词 above the import's median 搜索人气 beside
// them. Opens the history to read only; meant for a thread
// other than the window's.
RootsWithNumbers analyseRootsWithData(QList<KeywordHeat> keywords, const AnalysisWordLists &lists,
    const QString &historyPath, qint64 importId);

} // namespace queyu
