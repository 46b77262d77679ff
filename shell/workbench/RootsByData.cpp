/*
 * Computes a run's root words and, when an import is chosen, joins them with its numbers and lists
 * the blue keywords. The import is loaded first; without one, or if loading fails, the roots are
 * computed from the run's keywords alone. Otherwise the joined keywords feed the roots, their
 * numbers and the blue table in turn. A failure is reported in error next to usable roots, so the
 * caller still has something to show.
 */
#include "RootsByData.h"

#include "BlueKeywords.h"
#include "ExportJoin.h"
#include "ImportHistory.h"
#include "ImportStore.h"
#include "ImportedTables.h"

namespace queyu {

RootsWithNumbers analyseRootsWithData(QList<KeywordHeat> keywords, const AnalysisWordLists &lists,
    const QString &historyPath, qint64 importId)
{
    RootsWithNumbers result;
    ExportTable table;
    if (importId > 0) {
        ImportHistory history;
        HistoryFileRefusal refusal;
        ImportInfo info;
        bool found = false;
        SqliteStatus status;
        // The tests run in order and stop at the first failure, so load() is not reached with an
        // unopened history, and the table is used further down only if error stayed empty.
        if (!history.open(historyPath, HistoryAccess::Read, &refusal))
            result.error = refusal.message;
        else if (!(status = ImportStore(history.db()).load(importId, &info, &table, &found)).ok())
            result.error = QStringLiteral("无法读取导入 %1：%2").arg(importId).arg(status.message);
        else if (!found)
            result.error = QStringLiteral("没有导入 %1").arg(importId);
    }
    // Covers both no import and a failed one; in the second case error is kept beside the plain
    // roots. keywords is moved either here or in the join below, not in both.
    if (importId == 0 || !result.error.isEmpty()) {
        result.roots = analyseRootWords(std::move(keywords), lists);
        result.blueSummary
            = QStringLiteral("在“词根”页选一份导入的数据，这里列出搜索人气多、在线商品少的蓝海词");
        return result;
    }
    const JoinedKeywords joined = joinExport(std::move(keywords), table);
    result.roots = analyseRootWords(joined.keywords, lists);
    // Has to come before rootNumbersOf(): it may change result.roots, and RootWordModel pairs
    // roots and numbers by position, so a later change of order would put numbers beside the wrong
    // words.
    placeRootsByRunKeywords(result.roots, joined);
    result.numbers = rootNumbersOf(result.roots, joined, table);
    if (const std::optional<BlueKeywords> blue = blueKeywordsOf(joined, table)) {
        result.blue = blueKeywordsTable(*blue, joined, table, 0);
        // The column name and the median go in with one arg() call, so a name from the import that
        // happens to contain %5 is not taken for a placeholder.
        result.blueSummary
            = QStringLiteral(
                "导入 %1：%2 个关键词中有 %3 个的%4不少于 %5（中位数），按需求供给比排列")
                  .arg(importId)
                  .arg(joined.keywords.size())
                  .arg(blue->keywords.size())
                  .arg(table.columns.at(blue->demandColumn).name, dataNumberText(blue->minDemand));
    } else {
        result.blueSummary
            = QStringLiteral("导入 %1 没有搜索人气或在线商品数的列，列不出蓝海词").arg(importId);
    }
    return result;
}

} // namespace queyu
